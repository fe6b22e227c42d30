#pragma once

#include "stock/ErfassungsFrame.h"

#include <QString>

#include <memory>

namespace platform::ui {
class CommandTool;
class LoadedRow;
} // namespace platform::ui

// "Bestellung": the open purchase order of the supplier gKontaktAuswahl.Nr, which every station
// shares, shown modally. The head is found or made when the window loads; lines come by the
// supplier's order number, the article search, the order proposal and the mobile device; every
// change is written at once. Printing or mailing the order marks it sent and closes the window.
//
// The routines of each area live in a source file of their own: frmArtikelBestellung.cpp
// (controls, loading, supplier data, description, toolbar, export, closing, touch input),
// frmArtikelBestellungPositionen.cpp (adding lines, grid edits and deletes, the order value,
// the device), frmArtikelBestellungVorschlag.cpp (the proposal from the stock levels),
// frmArtikelBestellungDruck.cpp (print, preview, mail and the template designer).
//
// Controls: wizPane, sevBeschreibung, sevBestellNr, cmdOrder, sevRegister with the 19 supplier
// fields (sevKundenNr ... sevUstID), mainToolBar, sevArtikel, lblBestellSumme, cmdOK,
// cmdVorschau, cmdMail, cmdCancel, cmdKelvane.
class frmArtikelBestellung : public ErfassungsFrame
{
    Q_OBJECT
public:
    explicit frmArtikelBestellung(QWidget *owner = nullptr);
    ~frmArtikelBestellung() override;

    // Shows the window modally over owner for gKontaktAuswahl.Nr.
    static void Show(QWidget *owner);

    // Set-up and loading.
    void Form_Load();
    void InitGUI();
    void LoadLieferantDaten();
    void LoadBestellung();
    void UpdateToolBar();
    void SaveBestellung();
    void sevBeschreibung_LostFocus();
    void sevEMail_ButtonClick();
    void sevInternet_ButtonClick();
    void mainToolBar_Click(platform::ui::CommandTool *tool);
    void cmdCancel_Click();
    void cmdKelvane_Click();

    // Lines.
    void cmdOrder_Click();
    void FindArtikel();
    void AddArtikelFromMDE();
    void SUMBestellung();
    void BestellVorschlag();
    void sevArtikel_BeforeEdit(int row, int col, QString &editText, bool &cancel);
    void sevArtikel_BeforeUpdate(int row, int col, QString &newText, bool &cancel);
    void sevArtikel_BeforeDelete(bool &cancel);
    void sevArtikel_RowLoaded(int row, platform::ui::LoadedRow &rowObject);

    // Output.
    bool DefineFieldList();
    // Mode 0 print with the output dialog, 1 preview, 2 PDF by mail with gSendMail's texts.
    // True only when the order went out: the job delivered and its destination was no preview.
    bool PrintResult(int mode);
    void PageSetup();
    void cmdOK_Click();
    void cmdVorschau_Click();
    void cmdMail_Click();

    const std::shared_ptr<ado::Recordset> &RS_Lieferant() const { return m_rsLieferant; }
    const std::shared_ptr<ado::Recordset> &RS_Bestellung() const { return m_rsBestellung; }
    const std::shared_ptr<ado::Recordset> &RS_BestellungDetail() const { return m_rsBestellungDetail; }

private:
    qint64 bestellID() const;
    bool hasHead() const;
    // Re-reads the lines; on the last row, or on the row of the line id when it is not 0.
    void requeryLines(qint64 id);
    // The head was sent meanwhile: the message, then the supplier's open order is loaded.
    void bestellungAbgeschlossen();
    // Marks the order sent and closes the window; source names the handler for errors.
    void markSent(const QString &source);

    std::shared_ptr<ado::Recordset> m_rsLieferant;
    std::shared_ptr<ado::Recordset> m_rsBestellung;
    std::shared_ptr<ado::Recordset> m_rsBestellungDetail;

    platform::ui::CaptionEdit *m_sevBeschreibung = nullptr;
    platform::ui::CaptionEdit *m_sevBestellNr = nullptr;
    platform::ui::Button *m_cmdOrder = nullptr;
    QList<platform::ui::CaptionEdit *> m_lieferantFelder;
    platform::ui::CaptionEdit *m_sevEMail = nullptr;
    platform::ui::CaptionEdit *m_sevInternet = nullptr;
    QLabel *m_lblBestellSumme = nullptr;
    platform::ui::Button *m_cmdOK = nullptr;
    platform::ui::Button *m_cmdVorschau = nullptr;
    platform::ui::Button *m_cmdMail = nullptr;
    platform::ui::Button *m_cmdCancel = nullptr;
};
