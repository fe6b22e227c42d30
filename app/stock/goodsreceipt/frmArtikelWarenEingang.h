#pragma once

#include "stock/ErfassungsFrame.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace platform::ui {
class CommandTool;
class Panel;
} // namespace platform::ui
namespace VyxMDEDaten {
class AnzahlReader;
}

// "Wareneingang": the working list of received goods that every station of the company shares
// (the unbooked rows of tbArtikelWarenEingang), shown modally. Articles are looked up by code
// and added with a quantity, serial numbers are captured per line, and "&Wareneingang
// verbuchen" books every unbooked line into stock in one transaction.
//
// The routines of each area live in a source file of their own: frmArtikelWarenEingang.cpp
// (controls, list, adding, grid edits and deletes, toolbar, closing, touch input),
// frmArtikelWarenEingangImport.cpp (CSV and device imports, export), frmArtikelWarenEingangDruck.cpp
// (printing and the template designer),
// frmArtikelWarenEingangSuche.cpp (the article lookup and the information panel),
// frmArtikelWarenEingangBuchung.cpp (the booking), frmArtikelWarenEingangSerienNummern.cpp
// (serial numbers of a line).
//
// Controls: wizPane, sevEAN, sevAnzahl, cmdAdd, sevRegister with sevBezeichnung, sevEinheit,
// sevSollBestand, sevIstBestand, sevVEMenge, sevZusatz1..3 and sspPicture, mainToolBar,
// sevArtikel, lblInfo, sevSerienNummer, cmdAddSN, cmdDeleteSN, sevSN, cmdOK, cmdCancel,
// cmdKelvane.
class frmArtikelWarenEingang : public ErfassungsFrame
{
    Q_OBJECT
public:
    explicit frmArtikelWarenEingang(QWidget *owner = nullptr);
    ~frmArtikelWarenEingang() override;

    // Shows the window modally over owner; the navigation and the article window open it so.
    static void Show(QWidget *owner);

    // What one booking did.
    struct Buchung
    {
        int Zeilen = 0;           // lines booked
        QStringList Fehlend;      // EANs of lines whose article is gone: nothing was booked
        QString SerienNummer;     // a serial number the article already has: nothing was booked
        QString SerienNummerEAN;
        // What went into stock, one entry per article in the order of its first line: the
        // quantity booked and the stock as it stands after the commit.
        struct Zugang
        {
            QString EAN;
            QString Bezeichnung;
            QString Einheit;
            double Menge = 0;
            double Bestand = 0;
        };
        std::vector<Zugang> Zugaenge;
    };
    // The confirmation of a booking: how many lines, and per article what came in and the stock
    // it now has.
    static QString BuchungsMeldung(const Buchung &buchung);
    // Books every unbooked line of every station as it stands now, in one transaction: stock
    // movement with its protocol row (an empty stock counts from 0), with bEtiketten the label
    // rows of this station (Menge rounded half to even, times VEMenge), the article serial
    // numbers, and the line marked booked. A line claimed by another station meanwhile is
    // skipped. Lines of missing articles and serial numbers the article already has stop it
    // before anything lands (reported in the result); any other failure throws, and nothing of
    // the booking stays. The stock-taking mirror follows the commit.
    static Buchung Verbuchen(bool bEtiketten);

    // Set-up and list.
    void Form_Load();
    void InitGUI();
    void CheckArtikelFormLoaded();
    void LoadWarenEingang();
    void UpdateToolBar();

    // Adding lines.
    void cmdAdd_Click();
    bool AddArtikelFromCSV(const QString &line);

    // Lines from a sent purchase order. AddArtikelFromOrder adds one order line's article
    // with the ordered quantity, marked with the order (a line whose article is gone is
    // skipped); false only when the line could not be written, which it reports.
    void AddFromOrder();
    bool AddArtikelFromOrder(const QString &EAN, double Menge, qint64 BestellID);
    // The purchase orders among the unbooked lines that were booked as a goods receipt
    // before: each order with the day of its first receipt, lowest order first.
    static std::vector<std::pair<qint64, QDate>> FruehereEingaenge();

    // Imports and export.
    void ImportFromCSV();
    void ImportFromMDE();
    void SaveWarenEingang();

    // Printing the list and its template.
    bool DefineFieldList();
    void PageSetup();
    void PrintResult(int mode);

    // The lookup and the information panel.
    void SearchArtikel();
    void FindArtikel();
    void ShowArtikelInfo(const QString &EAN);
    void ClearArtikelInfo();

    // Serial numbers of the current line.
    void LoadSerienNummern(long EingangID);
    void cmdAddSN_Click();
    void cmdDeleteSN_Click();

    void mainToolBar_Click(platform::ui::CommandTool *tool);
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdKelvane_Click();

    // Grid events.
    void sevArtikel_BeforeEdit(int row, int col, QString &editText, bool &cancel);
    void sevArtikel_BeforeUpdate(int row, int col, QString &newText, bool &cancel);
    void sevArtikel_BeforeDelete(bool &cancel);
    void sevArtikel_RowChange(int newRow);

    // Esc and the window manager's close run "B&eenden".
    void reject() override;

    const std::shared_ptr<ado::Recordset> &RS_WarenEingang() const { return m_rsWarenEingang; }
    const std::shared_ptr<ado::Recordset> &RS_Artikel() const { return m_rsArtikel; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void requeryList(bool toLast);
    void addLine(const ado::Recordset &artikel, const QString &ean, double menge, qint64 bestellID = 0);
    // The reason a line of an import file is not added; none when it is.
    std::optional<QString> csvLine(const QString &line, const VyxMDEDaten::AnzahlReader &counts);
    void fillArtikelInfo();
    void showPicture();
    void setEntryEnabled(bool enabled);
    long currentEingangID() const;
    QString currentEAN() const;
    void refreshArtikelFenster(bool etiketten);
    // The line was booked by another station: the message and the list read again.
    void positionVerbucht();

    std::shared_ptr<ado::Recordset> m_rsArtikel;
    std::shared_ptr<ado::Recordset> m_rsWarenEingang;
    std::shared_ptr<ado::Recordset> m_rsSerienNummern;
    // The EAN of the article the last lookup found; "Hinzufügen" adds only that one.
    QString m_gesucht;
    bool m_closing = false;

    platform::ui::CaptionEdit *m_sevEAN = nullptr;
    platform::ui::CaptionEdit *m_sevAnzahl = nullptr;
    platform::ui::Button *m_cmdAdd = nullptr;
    platform::ui::CaptionEdit *m_sevBezeichnung = nullptr;
    platform::ui::CaptionEdit *m_sevEinheit = nullptr;
    platform::ui::CaptionEdit *m_sevSollBestand = nullptr;
    platform::ui::CaptionEdit *m_sevIstBestand = nullptr;
    platform::ui::CaptionEdit *m_sevVEMenge = nullptr;
    platform::ui::CaptionEdit *m_sevZusatz[3] = {nullptr, nullptr, nullptr};
    platform::ui::Panel *m_sspPicture = nullptr;
    QLabel *m_lblInfo = nullptr;
    platform::ui::CaptionEdit *m_sevSerienNummer = nullptr;
    platform::ui::Button *m_cmdAddSN = nullptr;
    platform::ui::Button *m_cmdDeleteSN = nullptr;
    platform::ui::DataGrid *m_sevSN = nullptr;
    platform::ui::Button *m_cmdOK = nullptr;
    platform::ui::Button *m_cmdCancel = nullptr;
};
