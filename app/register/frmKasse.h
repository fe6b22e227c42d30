#pragma once

#include "output/KasseAccess.h"
#include "shell/ModuleDispatch.h"

#include <Variant.h>
#include <Windows.h>

#include <QWidget>

#include <array>
#include <memory>

class Currency;
class QFrame;
class QLabel;
class QLineEdit;
class ListenGrid;
class frmMDIMain;

namespace ado { class Recordset; }
namespace platform::ui {
class Button;
class CaptionEdit;
class CommandBar;
class CommandTool;
class DataGrid;
class KeyPreview;
class LoadedRow;
class Panel;
class TabStrip;
class TabStripTab;
} // namespace platform::ui

// The register "Kassenbetrieb": one per run, a window inside the main window, maximised and
// without a close box. Its load opens (or continues) this station's till period; it shows the
// current sale and the journal above, the shortcut keys, the article list and the cashier
// display below, the picture and the input panel on the right, and the popup menus of the
// shortcut keys in its (invisible) toolbar control. Every register message goes through
// ArtikelNotFound.
//
// The routines of each part of the register live in a source file of their own:
// frmKasse.cpp (load, activation, keys, the "*" rule, the message line), frmKasseLayout.cpp
// (controls, colours, placement, views, toolbar commands), frmKasseSWTasten.cpp (shortcut
// keys), frmKasseDirectFunction.cpp (direct functions), frmKasseArtikelListe.cpp (article
// list tab) and frmKasseWaits.cpp (the routines of the sale entry, payment, receipt output and
// closing, which refuse until those are built). The routines of those other parts are
// virtual, so that tests put recording doubles in their place.
//
// Controls: mainToolBar, sevRegisterBestellung (tabs ORDER, JORNAL) with sspBuchungToolBar
// (cmdBestellungEdit, cmdBestellungListe, lblLagerBestand), sevBestellung, sspJornalToolBar
// (cmdJornalDelete, cmdJornalStorno, cmdJornalPrint, cmdJornalPageSetupAbschluss,
// cmdJornalPageSetupQuittung, cmdJornalListe), sevJornal; sspArtikel_BG with sevRegister
// (tabs SWTasten, Artikel, Display): cmdGruppe(0..9), cmdArtikel(0..19),
// sevArtikelListeWarenGruppe, sevArtikelListeArtikel, cmdArtikelListeOK,
// cmdArtikelListeRefresh, cmdArtikelListeEditListe, sspDisplay (lblDisplayText1..3,
// DisplayLine); sevRegisterArtikelBild with sspArtikelBild; sevRegisterEingabe with cmdEnter,
// cmdKarte, cmdBar, cmdClear, cmdDecimal, cmdMal, cmdMinus, cmdPlus, cmdNumber(0..9),
// cmdSearch, cmdLaden, cmdParken, cmdZwischenSumme, cmdStorno, cmdKunde, sevGesamt, txtInput,
// txtMal; sevResultBericht.
class frmKasse : public QWidget, public KasseSignOff, public KasseAccess, public platform::ui::InitGuiForm
{
    Q_OBJECT
public:
    explicit frmKasse(frmMDIMain &main, QWidget *parent = nullptr);
    ~frmKasse() override;

    // The opener of the navigation item KASSE and of the sign-in: the register comes to the
    // front when it is loaded; otherwise it is loaded and shown when its load set
    // gKasseLoaded, and unloaded again when not. A failing load unloads it and throws on to
    // the opener's error report.
    static void Open(frmMDIMain &main);

    // ---- Form, till period, keys ------------------------------------------------------------

    // Opens or continues the till period (asking the opening float when so set up), loads the
    // keys, the article list's columns and the saved view; sets gKasseLoaded as its last step.
    // Without a trap of its own: a failure throws to the opener, gKasseLoaded stays False.
    void Form_Load();
    void Form_Activate();
    // Closes the till period's recordset; the period itself stays open.
    void Form_QueryUnload();
    void Form_KeyDown(int &keyCode, int &shift);
    void Form_KeyPress(int &keyAscii);
    void Form_KeyUp(int &keyCode, int &shift);
    // The "*" rule of the input line.
    void txtInput_Change();
    // The register message line: shows szText in the sale toolbar panel and signals it (box,
    // sound or tones, by the settings); then empties the input line and the multiplier.
    void ArtikelNotFound(const QString &szText) override;
    int BestellungCount() const override;

    // What the receipt output asks of the register (KasseAccess): the till period and the
    // journal recordsets below, the journal grid's refresh and the focus to the input line.
    std::shared_ptr<ado::Recordset> TillPeriod() const override;
    std::shared_ptr<ado::Recordset> Journal() const override;
    void RefreshJornal() override;
    void SetFocusInput() override;

    // ---- Layout, views, toolbar -------------------------------------------------------------

    void InitGUI() override;
    void LoadRegisterView();
    void sevRegister_SelectChanged(platform::ui::TabStripTab *tab);
    void sevRegisterBestellung_SelectChanged(platform::ui::TabStripTab *tab);
    void Form_Resize();
    void sspArtikel_BG_Resize();
    void sspBuchungToolBar_Resize();
    void sspJornalToolBar_Resize();
    void sspDisplay_Resize();
    void mainToolBar_Click(platform::ui::CommandTool *tool);

    // ---- Shortcut keys ----------------------------------------------------------------------

    void LoadSWGroups();
    void LoadSWTasten(int GroupID);
    void cmdGruppe_Click(int Index);
    void cmdArtikel_Click(int Index);
    void cmdGruppe_MouseDown(int Index, int Button, int Shift, int X, int Y);
    void cmdArtikel_MouseDown(int Index, int Button, int Shift, int X, int Y);
    void AddSWGroup();
    void DeleteSWGroup();
    void AddSWArtikel();
    void AddSWPLU();
    void AddSWBericht();
    void ChangeSWBackColor(bool bReset);
    void DeleteSWTaste();

    // ---- Direct functions -------------------------------------------------------------------

    void DirectFunction(int nFunction);
    void AddDirectFunction(int nFunction, const QString &Bezeichnung);

    // ---- Article list tab -------------------------------------------------------------------

    void LoadSQLFieldListArtikelListe();
    void LoadArtikelListe_WarenGruppen();
    void LoadArtikelListe_Artikel(const QString &WarenGruppe);
    void sevArtikelListeWarenGruppe_Click();
    void sevArtikelListeArtikel_RowLoaded(int row, platform::ui::LoadedRow &rowObject);
    void sevArtikelListeArtikel_DblClick();
    void sevArtikelListeArtikel_KeyPress(int &keyAscii);
    void cmdArtikelListeOK_Click();
    void cmdArtikelListeRefresh_Click();
    void cmdArtikelListeEditListe_Click();

    // ---- Routines of the sale entry, payment, receipt output and closing --------------------
    // Until those parts are built, each refuses through the message line with
    // "Die Funktion "<caption>" steht noch nicht zur Verfügung." (the button's or key's
    // caption, or the direct function's menu entry), or, where its Part only fills a list or a
    // display, leaves it empty.

    virtual void cmdEnter_Click();
    virtual void cmdStorno_Click();
    virtual void cmdZwischenSumme_Click();
    virtual void cmdKunde_Click();
    virtual void cmdParken_Click();
    virtual void cmdLaden_Click();
    virtual void cmdSearch_Click();
    virtual void cmdBestellungEdit_Click();
    virtual void cmdBestellungListe_Click();
    virtual void cmdNumber_Click(int Index);
    virtual void cmdDecimal_Click();
    virtual void cmdMal_Click();
    virtual void cmdPlus_Click();
    virtual void cmdMinus_Click();
    virtual void cmdClear_Click();
    virtual void SetEinzelRabatt();
    virtual void SetGesamtRabatt();
    virtual void ShowGewinnDialog();
    virtual void PreisAbfrage();
    // The article search frmArtikelSearch, modal over the main window, its result in gSuche.
    virtual void ShowArtikelSearch();
    virtual void LoadSQLFieldListBestellung();
    void LoadBestellungen() override;
    virtual void ShowGesamtSumme();
    virtual void FindKunde(qint32 KundenNr);
    virtual void DisplayTextOut(const QString &text1, int align1, const QString &text2, int align2,
                                const QString &text3, int align3, bool bToDevice);
    virtual void cmdBar_Click();
    virtual void cmdKarte_Click();
    // Posts the current sale as a register receipt; its BuchungID, 0 when nothing was posted.
    qint32 AddBuchung(const QString &szZahlArt, const QString &szKartenTyp, const QString &szSchlussText,
                      Currency curBrutto, Currency curGegeben, Currency curZurueck) override;
    virtual qint32 AddGutschein(bool bGeschenkGutschein, Currency curBetrag, bool bAnzahlung, bool bAddToBestellung,
                                bool bUseGutscheinSteuer);
    virtual void GutscheinRetour();
    virtual void WarenRueckgabe();
    virtual void RechnungToKasse();
    virtual void cmdJornalPrint_Click();
    virtual void LoadSQLFieldListKasseBuchung();
    virtual void LoadKasseBuchungen();
    // frmMDIMain.OpenKassenLade: opens the drawer and counts the opening in the till period.
    virtual void OpenKassenLade();
    virtual void KassenAbschluss(bool bAbschluss);
    virtual void AuftragHandling(int nKind);
    virtual void PrintEtikettDirect();
    virtual void LoadMDEBestellung();

    // ---- Public recordsets -----------------------------------------------------------------

    std::shared_ptr<ado::Recordset> tmpArtikel;
    std::shared_ptr<ado::Recordset> RS_Bestellung;
    std::shared_ptr<ado::Recordset> RS_KasseBuchung;
    std::shared_ptr<ado::Recordset> RS_KassenAbschluss;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

    // The refusal of a routine that is not built yet: the message line names the caption,
    // or the menu entry of the direct function that called it. The direct function then
    // leaves out its after-steps.
    void Refuse(const QString &caption);
    // The input line gets the focus.
    void FocusInput();
    // True while Form_Load runs.
    bool isLoading() const { return m_loading; }

private:
    void buildControls();
    void buildToolBar();
    void placeInput();
    void openTillPeriod();
    // The rights check of every change of the shortcut keys.
    bool checkSWTasten();
    // Stores caption and value on the current key and reloads the keys.
    void storeOnKey(const QString &caption, const QString &value);
    void showView(const QString &key);
    void writeView(const QString &value);
    QString readConfig(const QString &section, const QString &key) const;
    void writeConfig(const QString &section, const QString &key, const QString &value) const;

    frmMDIMain &m_main;
    std::unique_ptr<ListenGrid> m_artikelListe;
    std::shared_ptr<ado::Recordset> RS_ArtikelListe;

    // Controls
    platform::ui::KeyPreview *m_keyPreview = nullptr;
    platform::ui::CommandBar *m_mainToolBar = nullptr;
    platform::ui::TabStrip *m_sevRegisterBestellung = nullptr;
    platform::ui::Panel *m_sspBuchungToolBar = nullptr;
    platform::ui::Button *m_cmdBestellungEdit = nullptr;
    platform::ui::Button *m_cmdBestellungListe = nullptr;
    QLabel *m_lblLagerBestand = nullptr;
    platform::ui::DataGrid *m_sevBestellung = nullptr;
    platform::ui::Panel *m_sspJornalToolBar = nullptr;
    std::array<platform::ui::Button *, 6> m_jornalButtons{};
    platform::ui::DataGrid *m_sevJornal = nullptr;
    platform::ui::Panel *m_sspArtikel_BG = nullptr;
    platform::ui::TabStrip *m_sevRegister = nullptr;
    std::array<platform::ui::Button *, 10> m_cmdGruppe{};
    std::array<platform::ui::Button *, 20> m_cmdArtikel{};
    platform::ui::CaptionEdit *m_sevArtikelListeWarenGruppe = nullptr;
    platform::ui::DataGrid *m_sevArtikelListeArtikel = nullptr;
    platform::ui::Button *m_cmdArtikelListeOK = nullptr;
    platform::ui::Button *m_cmdArtikelListeRefresh = nullptr;
    platform::ui::Button *m_cmdArtikelListeEditListe = nullptr;
    platform::ui::Panel *m_sspDisplay = nullptr;
    std::array<QLabel *, 3> m_lblDisplayText{};
    QFrame *m_displayLine = nullptr;
    platform::ui::TabStrip *m_sevRegisterArtikelBild = nullptr;
    platform::ui::Panel *m_sspArtikelBild = nullptr;
    platform::ui::TabStrip *m_sevRegisterEingabe = nullptr;
    platform::ui::CaptionEdit *m_sevGesamt = nullptr;
    QLineEdit *m_txtInput = nullptr;
    QLineEdit *m_txtMal = nullptr;
    std::array<platform::ui::Button *, 10> m_cmdNumber{};
    QList<platform::ui::Button *> m_inputButtons;
    std::array<QFrame *, 2> m_separators{};
    platform::ui::DataGrid *m_sevResultBericht = nullptr;

    // State shared by the register's parts
    bool m_bKassiervorgang = false;
    qint16 m_nAktSWGroup = 0;
    qint16 m_nAktSWTaste = 0;
    qint32 m_nLastDisplayRow = 0;
    bool m_loading = false;
    bool m_activateConnected = false;
    // Set by a direct function while its routine runs: the menu entry a refusal names, and
    // whether the routine refused.
    QString m_functionCaption;
    bool m_refused = false;
};
