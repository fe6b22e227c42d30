#pragma once

#include "common/AuftragStatus.h"
#include "common/BelegInhalt.h"
#include "common/Buchung.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

namespace ado { class Recordset; }
namespace platform::ui {
class Button;
class CaptionEdit;
class CommandBar;
class DataGrid;
class LoadedRow;
} // namespace platform::ui
namespace VyxWizardControls {
class WizardCtl;
class WizardPane;
} // namespace VyxWizardControls
class QLabel;
class QTabWidget;

// The hand-over record between the order editor and the routines that open it (new, open,
// copy, carry forward, the collective invoice, the register's hand-over). Each opener fills it
// before it loads the editor; the editor writes only bOK, bLoaded and Inhalt.
struct AuftragDetailRecord
{
    bool bOK = false;            // the editor was left through Finish
    bool bPositionenNeu = false; // the lines it opens with have moved no stock yet
    bool bLoaded = false;        // the editor loaded head and lines
    std::shared_ptr<ado::Recordset> rsAuftrag; // positioned on the document's head row
    qint32 nBelegTyp = 0;        // 1 RG, 2 AG, 3 LS, 4 BS, 5 GS
    qint32 nKundenNr = 0;
    bool bBelegNrEdit = false;   // the number field is editable
    // Heads a carried-forward document comes from: the save bills them as they stood when the
    // editor loaded them, or is refused, and marks them (IsInBeleg) inside its transaction.
    // Empty for every other opener.
    QList<qint32> SourceBuchungIDs;
    // Their lines as the opener copied them (in SourceBuchungIDs' order), read inside the
    // copy's transaction; a source without them is read as the editor loads.
    QList<mdlDezuzorurodu50::BelegZeilen> SourceZeilen;
    // The document as stored when the editor last read or wrote it: an opener that abandons a
    // new document removes it only while it still stands so.
    mdlDezuzorurodu50::BelegInhalt Inhalt;
};
extern AuftragDetailRecord gAuftragDetail;

// The order editor: a three-page wizard for one invoice, offer, delivery note, customer order
// or credit note. Page 0 the customer and head data, page 1 the positions (working lines in
// the station's Order.mdb), page 2 closing text, delivery, payment and totals. Finish writes
// head, lines, stock, serial numbers and DATEV columns in one transaction.
class frmAuftragDetail : public QDialog
{
    Q_OBJECT
public:
    explicit frmAuftragDetail(QWidget *owner = nullptr);
    ~frmAuftragDetail() override;

    // Sets the window up for gAuftragDetail and loads the document; gAuftragDetail.bLoaded
    // tells whether it may be shown.
    void Form_Load();

    // Window handlers, public so that tests can drive them as the controls do.
    void mainWizard_NextClick(qint16 nAktPane);
    void mainWizard_PreviousClick(qint16 nAktPane);
    void mainWizard_CloseClick();
    void mainWizard_FinishClick();
    void ShowPositionEdit(bool bNeu, bool bShow);

    // Position entry on page 1.
    void FindArtikel(const QString &text);
    void AddManualArtikel();
    void EditPosition();
    void ShowPreisAktion(const QString &ean);
    void cmdAddArtikel_Click();
    void cmdCancelArtikel_Click();
    bool CheckSNAngabe();
    bool CheckSNVerkauft();
    void LoadEinheiten();
    // The grid's tools: delete the current line, move it up (-1) or down (+1).
    void DeletePosition();
    void PosMove(int richtung);
    // The positions toolbar's tools by name.
    void mainToolBar_Click(const QString &tool);
    // Field handlers: touch input, article search, text blocks, delivery address.
    void cmdKelvane_Click();
    void sevEAN_ButtonClick();
    void TextBausteinAnhaengen(platform::ui::CaptionEdit *feld);
    void cmdLieferAdresse_Click();
    // The cell texts of one grid row.
    void sevArtikel_RowLoaded(platform::ui::LoadedRow &row);

    // Page 2 and the toolbar's running total.
    void LoadZahlArten();
    void LoadZahlungsDaten();
    void UpdateGesamtBetrag();
    void UpdateZahlungsBedingung();
    QString GetFirmaBankText() const;
    QString GetKundeBankText() const;
    QString GetKundeIBAN() const;
    QString GetKundeBIC() const;
    QString GetFirmaIBAN() const;
    QString GetFirmaBIC() const;

    // Esc: the wizard's cancel, except while the save runs.
    void reject() override;

    // State seen by tests and the callers.
    qint32 BuchungID() const { return nBuchungID; }
    const Buchung &StornoBuchungen() const { return colBuchung; }
    std::shared_ptr<ado::Recordset> WorkingLines() const { return rsAuftragDetail; }
    bool IsSaving() const { return m_saving; }
    QString GesamtBetragText() const { return m_gesamtBetrag; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void BuildPages();
    void SetupFelder();
    QList<platform::ui::CaptionEdit *> TouchFelder() const;
    void InitGUI();
    void LoadSQLAuftragDetailFieldList();
    bool LoadAuftragDaten();
    bool CopyBuchungDetail();
    void SetWindowTitleForPage(int page);
    bool CheckPage0();
    bool IsBelegNrFrei(qint32 belegNr) const;
    // Why the document may not be written now: it no longer stands as the editor last read or
    // wrote it (its state, any column of its head or lines), or a document it is carried
    // forward from changed its state or its lines since the editor loaded it. Read again by
    // their keys, inside the write's transaction; a plain sentence naming the document. Empty
    // when it may.
    QString Verweigerung() const;
    // What the editor compares the stored document with from now on (as read after loading and
    // after each of its own writes, inside the write's transaction), here and in gAuftragDetail.
    void MerkeInhalt(const mdlDezuzorurodu50::BelegInhalt &inhalt);
    void SaveDocument();
    void EmptyWorkingLines();
    void RestoreHead();
    void Unload(int result);

    // Form variables
    qint32 nBuchungID = 0;
    QString szSQLFieldList;
    std::shared_ptr<ado::Recordset> rsAuftragDetail;
    Buchung colBuchung;
    QString szBelegName;
    // The position being entered or edited.
    struct PositionRecord
    {
        bool bNeu = false;
        qint32 Pos = 0;
        QString EAN, WarenGruppe, Bezeichnung, LangText, Zusatz1, Zusatz2, Zusatz3, SerienNummer, Konto;
        double BasisMenge = 0, Menge = 0;
        QString Einheit;
        double SteuerSatz = 0, EKPreis = 0, VKPreis = 0;
        bool IsLager = false, IsPreisAktion = false, IsRabatt = false, IsSNAngabe = false, IsNegativBuchung = false;
        double Rabatt = 0, OriginalPreis = 0, AktionID = 0;
        bool IsNew = false;
    };
    PositionRecord tPosition;
    void ShowEntryFields();
    double PreisFeld(double nettoPreis) const;
    bool MoveToRow(qint32 pos);
    bool m_entryMode = false;

    // What the document held when it was loaded: its stored head and lines (a second station's
    // save shows as a change of them), their serial numbers by article, the booking date and
    // time of each stored line by the ID of its working line (a line saved again keeps them),
    // and the number and discount that page 0 may write before Finish.
    mdlDezuzorurodu50::BelegInhalt m_inhalt;
    QList<QPair<QString, QString>> m_storedSerials;
    struct GebuchteZeile
    {
        qint64 id = 0; // the stored line's key
        ado::Variant datum;
        ado::Variant zeit;
    };
    QHash<qint64, GebuchteZeile> m_gebucht;
    QVariant m_loadedBelegNr;
    // The document as stored when it was loaded, and its sources then, each taken as still open
    // (not cancelled, not carried forward).
    mdlDezuzorurodu50::BelegStand m_geladen;
    QList<mdlDezuzorurodu50::BelegQuelle> m_quellen;
    QVariant m_loadedKundenRabatt;
    bool m_headChanged = false;
    bool m_saving = false;
    bool m_unloaded = false;
    QString m_gesamtBetrag;

    // Controls
    VyxWizardControls::WizardCtl *mainWizard = nullptr;
    VyxWizardControls::WizardPane *wizPane[3] = {nullptr, nullptr, nullptr};
    platform::ui::Button *cmdKelvane = nullptr;
    platform::ui::Button *cmdLieferAdresse = nullptr;
    platform::ui::CaptionEdit *sevKundenNr = nullptr, *sevAnrede = nullptr, *sevName = nullptr, *sevVorname = nullptr,
                              *sevFirma = nullptr, *sevAnsprechPartner = nullptr, *sevZusatz = nullptr,
                              *sevStrasse = nullptr, *sevPLZ = nullptr, *sevOrt = nullptr, *sevLand = nullptr,
                              *sevEMail = nullptr, *sevAuftragBeschreibung = nullptr;
    platform::ui::CaptionEdit *sevBelegNr = nullptr, *sevDatum = nullptr, *sevLieferDatum = nullptr,
                              *sevProjektNr = nullptr, *sevKundenRabatt = nullptr, *sevPreisGruppe = nullptr;
    platform::ui::CaptionEdit *sevEAN = nullptr, *sevBezeichnung = nullptr, *sevMenge = nullptr,
                              *sevEinheit = nullptr, *sevSteuerSatz = nullptr, *sevVKPreis = nullptr,
                              *sevRabatt = nullptr, *sevZusatz1 = nullptr, *sevZusatz2 = nullptr,
                              *sevZusatz3 = nullptr, *sevLangText = nullptr, *sevSerienNummer = nullptr;
    platform::ui::Button *cmdAddArtikel = nullptr, *cmdCancelArtikel = nullptr;
    platform::ui::DataGrid *sevArtikel = nullptr;
    QTabWidget *sevRegisterInfo = nullptr, *sevRegisterSteuerInfo = nullptr;
    QLabel *lblInfo = nullptr, *lblSteuerInfo = nullptr, *lblZahlungsBedingung = nullptr;
    platform::ui::CommandBar *mainToolBar = nullptr;
    platform::ui::CaptionEdit *sevSchlussText = nullptr, *sevLieferArt = nullptr, *sevZahlungsBedingung = nullptr,
                              *sevZahlungBis = nullptr, *sevGesamtNetto = nullptr, *sevGesamtUst = nullptr,
                              *sevGesamtBrutto = nullptr;
};
