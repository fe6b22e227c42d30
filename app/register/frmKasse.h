#pragma once

#include "output/KasseAccess.h"
#include "register/KartenVorgang.h"
#include "shell/ModuleDispatch.h"

#include <Currency.h>
#include <Variant.h>
#include <Windows.h>

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>
#include <set>
#include <vector>

struct KasseKundeRecord;
class QFrame;
class QLabel;
class QLineEdit;
class ListenGrid;
class frmMDIMain;
class KasseAuftragDienste;

namespace ado { class Recordset; }
namespace mdlDezuzorurodu50 { struct BelegInhalt; }
namespace print { class ReportEngine; }
namespace VyxOposDllExt { class CTerminal; }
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
// list tab), frmKasseEingabe.cpp (input line and keypad), frmKasseArtikel.cpp (article lookup,
// new lines, press, in-store and miscellaneous codes, promotions, deposit lines),
// frmKasseBestellung.cpp (the sale's lines and total, quantity, void, subtotal, profit, line
// edit, discounts, the sale grid's events and the display lines), frmKasseKunde.cpp (customer),
// frmKasseParken.cpp (parked sales), frmKasseSuche.cpp (search key and price query),
// frmKasseZahlung.cpp and frmKasseBuchung.cpp (payment and posting), frmKasseJornal.cpp and
// frmKasseStorno.cpp (journal and cancellation), frmKasseGutschein.cpp, frmKasseRueckgabe.cpp
// and frmKasseRechnung.cpp (vouchers, goods return, invoice payment), frmKasseAbschluss.cpp and
// frmKasseKassenBewegung.cpp (closings, deposits and withdrawals), frmKasseAuftrag.cpp (hand-over
// to order management), frmKasseBericht.cpp, frmKasseEigenBedarf.cpp, frmKasseEtikett.cpp,
// frmKasseMDE.cpp and frmKasseWaits.cpp (the receipt output's drawer routine). The routines
// that reach other parts of the program are virtual, so that tests put recording doubles in
// their place.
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
    // The receipts whose card payment went back to the card while their cancellation failed
    // (KartenRueckzahlung, and those of this run that Order.mdb did not take): they can only be
    // cancelled, without a second reversal. Throws platform::Error when Order.mdb cannot be read.
    std::set<qint32> KartenZurueckGezahlt() const;
    bool KartenZahlungZurueck(qint32 BuchungID) const;
    // A cash payment's drawer and customer display (m_barAusgabe), once its posting committed;
    // nothing for any other posting.
    void BuchungFestgeschrieben() override;

    // ---- Layout, views, toolbar -------------------------------------------------------------

    void InitGUI() override;
    void LoadRegisterView();
    void sevRegister_SelectChanged(platform::ui::TabStripTab *tab);
    void sevRegisterBestellung_SelectChanged(platform::ui::TabStripTab *tab);
    void Form_Resize();
    void sspArtikel_BG_Resize();
    void sspBuchungToolBar_Resize();
    // The stock of the current line beside the message line: the label takes the width its
    // text needs, the message line the rest.
    void ShowLagerBestand(const QString &text);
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

    // ---- Sale entry: input line and keypad -------------------------------------------------

    // Enter: carries out the text of the input line, trying in this order a quantity change
    // ("+" or "-" and a number), a miscellaneous amount, the article lookup, press, voucher and
    // in-store codes and the commands GR, SW, FN, BR and KD.
    virtual void cmdEnter_Click();
    virtual void cmdNumber_Click(int Index);
    virtual void cmdDecimal_Click();
    virtual void cmdMal_Click();
    virtual void cmdPlus_Click();
    virtual void cmdMinus_Click();
    virtual void cmdClear_Click();

    // ---- Sale entry: article lookup and new lines ------------------------------------------

    // Looks the code up by EAN, PLU and (from 8 characters) scan code, on SQL Server also
    // through the reference table, asks the choice, price and weight as the article needs and
    // fills gKasseArtikel with the complete line; the input line then shows the article's EAN.
    // False when nothing was found, a dialog was cancelled or a step failed.
    bool LoadArtikel(const QString &code);
    // The DestEAN of the code's first row of tbArtikelReference; empty when none or on failure.
    QString GetArtikelReference(const QString &code);
    // Writes gKasseArtikel as a new line of the sale for gKasseKunde, refreshes grid, total and
    // displays. True when the line was saved; a failure is reported and gives False.
    bool AddBestellung();
    // Press codes and in-store price codes: True when the code is one and gKasseArtikel holds
    // its line. No message.
    bool LoadPresseArtikel(const QString &code);
    bool LoadPreisCodeArtikel(const QString &code);
    // A miscellaneous amount (a number with a comma above 0): asks text, amount and rate in
    // frmKasseDiverserArtikel and fills gKasseArtikel; False when the text is none or the
    // dialog was cancelled.
    bool LoadDiverserArtikel(const QString &text);
    // Puts a running promotion's price into gKasseArtikel (VyxRegeln::FindPreisAktion).
    void GetPreisAktion(const QString &EAN);
    // The deposit line after the line of a looked-up article that carries a deposit; then
    // refreshes grid, total and displays in any case, as after the article's line.
    void AddPfand(const QString &code);

    // ---- Sale entry: the sale's lines -------------------------------------------------------

    virtual void LoadSQLFieldListBestellung();
    // Reloads the lines (subtotals first), shows the total, and for an empty sale the idle
    // display and the standard customer.
    void LoadBestellungen() override;
    void LoadBestellungenNachBuchung() override;
    // The sale total into sevGesamt as Currency: the sum of the lines' gross totals without
    // the subtotal lines. Moves the grid to its last line.
    virtual void ShowGesamtSumme();
    virtual void cmdBestellungListe_Click();
    // Raises or lowers the quantity of the selected line by Anzahl (above 0).
    bool AddMenge(double Anzahl);
    bool RemoveMenge(double Anzahl);
    // Voids the selected line ("Fehlbuch. (Entf)", Delete), logging article lines in tbStornos.
    virtual void cmdStorno_Click();
    // Adds a subtotal line ("Zwischensumme (F5)").
    virtual void cmdZwischenSumme_Click();
    // The running sums of the subtotal lines, written into them.
    void UpdateZwischenSummen();
    // Direct function 11: the profit of the selected line.
    virtual void ShowGewinnDialog();
    // "Position bearb." and direct function 3: frmKasseBuchungEdit on the selected line.
    virtual void cmdBestellungEdit_Click();
    // Direct functions 5 and 6: a discount on the selected line or on every eligible line.
    virtual void SetEinzelRabatt();
    virtual void SetGesamtRabatt();

    // The sale grid's events.
    void sevBestellung_RowChange(int row);
    void sevBestellung_CellFormat(int row, platform::ui::LoadedRow &rowObject);
    void sevBestellung_GotFocus();

    // The register's three display lines (alignment 0 left, 1 right, 2 centred) and, with
    // bRefreshDisplay, the customer display (CustomerDisplayOut); failures are passed over.
    virtual void DisplayTextOut(const QString &szLine1, int Align1, const QString &szLine2, int Align2,
                                const QString &szLine3, int Align3, bool bRefreshDisplay);

    // ---- Sale entry: customer, parked sales, search ------------------------------------------

    // Sets gKasseKunde and the sale grid's caption for the number (0 or below: the standard
    // customer).
    virtual void FindKunde(qint32 KundenNr);
    virtual void cmdKunde_Click();
    virtual void cmdParken_Click();
    virtual void cmdLaden_Click();
    bool IsGeparkteBuchung();
    // "Suche (F3)": the article search; the chosen article is sold as if its EAN was typed.
    virtual void cmdSearch_Click();
    // Direct function 34: the three gross prices of an EAN in a message.
    virtual void PreisAbfrage();
    // The article search frmArtikelSearch, modal over the main window, its result in gSuche.
    virtual void ShowArtikelSearch();

    // ---- Routines that reach other parts of the program ---------------------------------------
    // Virtual, so that tests put recording doubles in their place.

    // The customer search frmKundenSearch, modal over the main window, its result in gSuche.
    virtual void ShowKundenSearch();
    // A voucher code ("WGS" and the voucher number, any letter case): fills gKasseArtikel with
    // the redeemed voucher's line. False for any other text.
    virtual bool LoadGutschein(const QString &code);
    // Runs and prints the stored report.
    virtual void RunBericht(qint32 BerichtID);
    // Whether tickets of the ticket product group can be printed (PrintTicket exists); the
    // line's question is asked only then.
    virtual bool CanPrintTicket() const;
    virtual void PrintTicket();
    // Clears the customer display and writes the two lines to it, when it is active.
    virtual void CustomerDisplayOut(const QString &szLine1, int Align1, const QString &szLine2, int Align2);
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
    // The journal after a booking, without reading the period again: the receipts with these
    // BuchungIDs are read again, a new one taken in where the journal's order puts it, a
    // changed one refreshed in place, one that no longer belongs to the journal (an invoice
    // whose payment was cancelled) taken out. The journal then shows what LoadKasseBuchungen
    // would. While the journal is not loaded for the open period (or cannot be refreshed) it
    // is loaded whole.
    void RefreshKasseBuchungen(const std::vector<qint32> &buchungIDs);
    // frmMDIMain.OpenKassenLade: opens the drawer and counts the opening in the till period.
    virtual void OpenKassenLade();
    virtual void KassenAbschluss(bool bAbschluss);
    virtual void AuftragHandling(int nKind);
    virtual void PrintEtikettDirect();
    virtual void LoadMDEBestellung();

    // Reports from the register (frmKasseBericht.cpp): prints the result of RunBericht with the
    // report's list template; declares the company block, "Titel" and one field per column.
    virtual void PrintBerichtResult(const QString &name, std::shared_ptr<ado::Recordset> &result);
    virtual bool DefineFieldListBericht();
    static QString BerichtTemplatePath(const QString &name);

    // Own consumption (frmKasseEigenBedarf.cpp): the sale's stock-kept lines leave (or, when
    // negative, enter) the stock with the typed booking text, all in one transaction; then the
    // sale is emptied. AskEigenBedarfText asks that text in frmInputBox; false on cancel.
    void GetEigenBedarf();
    virtual bool AskEigenBedarfText(QString &text);

    // Article labels and tickets (frmKasseEtikett.cpp): the label catalogue of 47 variables
    // (company block, then the article's columns) for the article's current row; false after
    // any failure, the declarations made so far staying.
    bool DefineVarList_Etikett(ado::Recordset &artikel);
    // frmInputBox with gInputBox filled; its bOK.
    virtual bool AskInputBox(const QString &caption, const QString &title, const QString &description,
                             const QString &fieldCaption, int inputType, const ado::Variant &value);

    // Handing a sale over to order management (frmKasseAuftrag.cpp). Open hands in the order
    // editor and the customer search (setAuftragDienste); a register without them (a test's)
    // refuses the hand-over through Refuse.
    // AddBuchungToAuftrag writes number, head and lines in one transaction and opens the
    // editor: the new BuchungID when the user finished it, else 0 (the document removed).
    void setAuftragDienste(std::shared_ptr<KasseAuftragDienste> dienste);
    qint32 AddBuchungToAuftrag(int nKind);
    bool IsGutscheinInBestellung();

    // ---- Vouchers, invoice payment, goods return ---------------------------------------------
    // The sale grid after a line was written into RS_Bestellung from outside (goods return):
    // grid refreshed, total shown, the last line selected and on the displays.
    void RefreshBestellung();
    // frmMDIMain.PrintGutschein: prints the voucher (the current row of voucher); true when it
    // went out.
    virtual bool PrintGutschein(ado::Recordset &voucher);
    // The receipt of an invoice paid at the register (the current row of rs), through the wait
    // form's output routine; true when a receipt was given out.
    virtual bool RechnungBelegAusgabe(const std::shared_ptr<ado::Recordset> &rs);

    // ---- Payment and posting ----------------------------------------------------------------

    // The gross total of the open sale as the payments see it: the sum of the lines' gross
    // totals without subtotal lines, read from Order.mdb; 0 for none or on an error (reported).
    Currency GetGesamtSumme();
    // The same, nullopt when it could not be read (the error has been shown): a payment stops
    // there instead of going on with 0.
    std::optional<Currency> gesamtSummeLesen();
    // Blocks (stamping today's return date) or releases one voucher by its number as text, in
    // the main database or on the voucher server. A number that is no whole number or names no
    // voucher changes nothing. False when blocking meets a voucher already blocked, or when the
    // voucher server cannot be opened. Throws platform::Error on a database failure.
    bool SetGutscheinGesperrt(const QString &sGutscheinID, bool bGesperrt);
    // Settles a payment that a crash interrupted (tbKassiervorgang of Order.mdb): a posted sale
    // leaves the register with the register message that names its receipt. True then.
    bool SettleKassiervorgang();
    // Settles a card payment or reversal that the terminal was given and whose answer was
    // never booked (the program ended meanwhile): the cashier is told what it was and what
    // the terminal last reported, and books it as paid or reversed, drops it, or leaves it
    // for later. True while it stays unsettled, or when its settling posted the sale: the
    // payment or cancellation asked for must not go on.
    bool KartenVorgangKlaeren();

    // Cash and card payment: the dialogs and the wait form they show, modal over the main
    // window (tests put doubles in their place). ShowKasseTotal answers gKasseZahlung.bOK;
    // ShowWaitForm the posted receipt's BuchungID, 0 when nothing was posted.
    virtual void ShowPLZDaten();
    virtual bool ShowKasseTotal();
    virtual qint32 ShowWaitForm(const QString &szZahlArt, bool bFromGutschein, qint32 nGutscheinID,
                                Currency curGutscheinBetrag, Currency curValueFromGutschein);

    // ---- Public recordsets -----------------------------------------------------------------

    std::shared_ptr<ado::Recordset> tmpArtikel;
    std::shared_ptr<ado::Recordset> RS_Bestellung;
    std::shared_ptr<ado::Recordset> RS_KasseBuchung;
    std::shared_ptr<ado::Recordset> RS_KassenAbschluss;

    // ---- Register journal and receipt cancellation ----------------------------------------
    // The journal page lists this station's receipts ("BN") and invoices paid here ("RG") of
    // the open till period, newest first (RS_KasseBuchung); its toolbar acts on the selected
    // row. LoadSQLFieldListKasseBuchung, LoadKasseBuchungen and cmdJornalPrint_Click are
    // declared with the routines above (frmKasseJornal.cpp, frmKasseStorno.cpp).

    // The journal's message line: shows szText in the journal toolbar panel and signals it
    // (box, sound or tones, by the settings), then empties the input line and the multiplier.
    // An empty text signals too.
    void SetJornalMessage(const QString &szText);
    virtual void cmdJornalListe_Click();
    virtual void cmdJornalPageSetupQuittung_Click();
    virtual void cmdJornalPageSetupAbschluss_Click();
    // "Stornieren": cancels the selected receipt as one booking.
    virtual void cmdJornalStorno_Click();
    void sevJornal_RowLoaded(int row, platform::ui::LoadedRow &rowObject);
    void sevJornal_GotFocus();
    // How a card receipt's payment was dealt with before its cancellation: no active terminal,
    // cancelled by hand while the terminal was not open (both cancel without a reversal),
    // refused or reversed at the terminal.
    enum class KartenStorno { KeinTerminal, VonHand, Abgelehnt, Storniert };

protected:
    // What the journal calls of the devices and of receipt printing; tests put doubles in
    // their place. The output kind of CApplication.PrinterDialog (0 none, 1 receipt printer,
    // 2 form); the print of the journal row (PrintKassenBeleg), true when it went out.
    virtual qint32 JornalPrinterDialog();
    virtual bool JornalPrintKassenBeleg(ado::Recordset &xRS_Buchung, qint32 nType);
    // The card reversal of receipt BuchungID on the terminal (CTerminal.Storno, the receipt's
    // amount as the one to give back) when the terminal is active: KeinTerminal without an
    // active terminal; with one that is not open VonHand when the cashier chose to cancel by
    // hand, else Abgelehnt; with an open one Storniert when the terminal reversed that amount,
    // else Abgelehnt.
    virtual KartenStorno TerminalStorno(qint32 BuchungID);

public:
    // ---- Cash management and closing --------------------------------------------------------
    // KassenAbschluss (declared above) runs the X report (False) or the Z closing (True) of
    // this station's till period (frmKasseAbschluss.cpp). Cash deposit, withdrawal and
    // withdrawal to the bank each book a register receipt "BN" with its one line, in one
    // transaction with its number and signature (frmKasseKassenBewegung.cpp).
    // KassenEntnahmeBank books under the member the Z closing left in gRechteTemp and answers
    // whether the receipt was written.
    void KassenEinlage();
    void KassenEntnahme();
    bool KassenEntnahmeBank();

protected:
    // Cash management and closing: what the Z closing calls of the card terminal, the closing
    // print and the sign-off; tests put doubles in their place. KassenSchnitt runs the
    // terminal's end of day when the terminal is active.
    enum class KassenSchnittErgebnis { KeinTerminal, Fehlgeschlagen, Durchgefuehrt };
    virtual KassenSchnittErgebnis TerminalKassenSchnitt();
    virtual bool AbschlussDrucken(qint32 nType, bool bAbschluss, bool bKopie);
    virtual void AbschlussAbmelden();

private:
    // The journal toolbar's button i in twips, and all six beside each other with their gaps.
    double jornalButtonWidth(std::size_t i) const;
    double jornalButtonsWidth() const;

    // The head row of a new register receipt "BN" (posting and cash movements), written on
    // gConnection inside the caller's booking transaction; its BuchungID. The customer's
    // columns come from kunde (none: empty texts and neutral values), the TSE columns carry "-".
    struct BelegKopf
    {
        qint32 belegNr = 0;
        QDate heute;
        QTime zeit;
        ado::Variant personalNr;
        ado::Variant personalName;
        const KasseKundeRecord *kunde = nullptr;
        Currency brutto;
        Currency netto;
        Currency ust;
        Currency gegeben;
        Currency rueckGeld;
        QString zahlArt;
        QString schlussText;
        QString kartenTyp;
        ado::Variant abschlussID;
        // The receipt of a cancelled invoice payment: when the payment came in (none: the
        // receipt's day), what it paid, its cancellation and the invoice it stands for.
        QDateTime zahlungEingang;
        QString beschreibung;
        bool storniert = false;
        QString stornoGrund;
        QString sourceBelegTyp;
        ado::Variant sourceBelegNr = 0;
    };
    static qint32 addBelegKopf(const BelegKopf &kopf);
    // The cash or card payment of the invoice BuchungID taken at the register, cancelled: a
    // receipt of its own (kind "BN", the next receipt number, its head written by addBelegKopf)
    // in the payment's till period and station, dated and cancelled at the cancellation's day and
    // time (jetzt), the payment's own day keeping what it booked, carrying the invoice's
    // customer, its amounts with one line "Rechnung Nr. ..." per VAT rate of the invoice, the
    // payment's kind, tendered amount and change, and the cancellation (reason, cancelling
    // user), and naming the invoice it paid (SourceBelegTyp "RG", SourceBelegNr). Like any
    // cancelled receipt it counts among the closings' cancellations and neither as cash nor as
    // card. Inside the caller's booking; its BuchungID.
    static qint32 rechnungsZahlungStornieren(qint32 BuchungID, const QDateTime &jetzt);
    enum class KassenBewegungArt { Einlage, Entnahme, EntnahmeBank };
    bool kassenBewegung(KassenBewegungArt art);
    // Writes the closing into the period's row while it is open; false when the row was
    // closed meanwhile (reported).
    bool abschlussSpeichern();

public:
protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

    // The payments' common first steps (refusals, settling, postcode); for the card also the
    // total. The end of a payment that reached the wait form.
    bool zahlungPruefen(bool karte, Currency &gesamt);
    void zahlungBeendet();
    // The end of a payment that posted nothing (cancelled, refused, or its posting failed):
    // the sale stays and shows again, the focus in the input line.
    void zahlungOhneBuchung();
    // The payout voucher's line on the sale and its account on every line.
    bool addAuszahlungsGutschein(qint32 gutscheinID, Currency betrag);
    // The card payment of the amount set at the terminal (a sale's, or invoice belegNr's with
    // its BuchungID). Sent to an open terminal it is written down first as art (vorgang then
    // true) with what the terminal reports of it, and settled at once when the terminal did
    // not take it. True when it did; m_kartenDaten then holds the terminal's data of it. The
    // caller settles vorgang once the payment is booked, or calls kartenzahlungNichtGebucht.
    bool amTerminalBezahlen(VyxOposDllExt::CTerminal &terminal, KartenVorgang::Art art, qint32 buchungID,
                            qint32 belegNr, bool &vorgang);
    // A card payment the terminal accepted whose booking failed; its written-down record
    // (vorgang) is settled after.
    void kartenzahlungNichtGebucht(VyxOposDllExt::CTerminal &terminal, bool vorgang);
    // The posting's steps after a failed booking, and the journal on the new receipt.
    void buchungFehlgeschlagen(bool markerWritten, const std::vector<qint32> &serverGesperrt);
    void openJournalOn(qint32 buchungID);
    // LoadBestellungen, with the journal's reload or without it.
    void loadBestellungen(bool mitJornal);

    // The refusal of a routine whose services were not handed in (the hand-over to order
    // management without them): the message line says "Die Funktion "<caption>" steht noch
    // nicht zur Verfügung." with the caption, or the menu entry of the direct function that
    // called it. The direct function then leaves out its after-steps.
    void Refuse(const QString &caption);
    // The input line gets the focus.
    void FocusInput();
    // True while Form_Load runs.
    bool isLoading() const { return m_loading; }

private:
    // Invoice payment: the paid invoice row (rs) written, tied to the till period and signed in
    // one transaction, while the invoice stands as gezeigt (head and lines when its amount was
    // shown); false (reported) when nothing was written.
    bool bucheRechnung(ado::Recordset &rs, const mdlDezuzorurodu50::BelegInhalt &gezeigt, const QString &zahlArt,
                       const QString &kartenTyp);
    // The invoice payment booked (bucheRechnung), its card payment's record (vorgang) settled,
    // the drawer opened for cash and the receipt given out; false when nothing was booked.
    bool rechnungBezahlt(const std::shared_ptr<ado::Recordset> &rs, const mdlDezuzorurodu50::BelegInhalt &gezeigt,
                         const QString &zahlArt, const QString &kartenTyp, bool vorgang);
    // KartenVorgangKlaeren for an invoice's card payment: one booked before the kill is
    // settled without a word; else the cashier books the invoice as paid by card (while it is
    // unpaid and of the amount the terminal was given), drops the record, or leaves it.
    bool rechnungsKartenzahlungKlaeren(const KartenVorgang::Eintrag &offen);

    // Reports from the register: the sixteen company variables and "Titel".
    void declareBerichtVariables(print::ReportEngine &engine) const;
    // Article labels and tickets: the article by EAN (a bound parameter); the catalogue and
    // one label job of copies labels, after which the article is closed.
    std::shared_ptr<ado::Recordset> openEtikettArtikel(const QString &ean);
    void printEtiketten(const QString &path, ado::Recordset &artikel, qint16 copies);

    // Holds the sale grid's row changes off for a block (m_holdRowChange).
    struct HoldRowChange
    {
        explicit HoldRowChange(bool &flag) : m_flag(flag), m_before(flag) { m_flag = true; }
        ~HoldRowChange() { m_flag = m_before; }
        HoldRowChange(const HoldRowChange &) = delete;
        HoldRowChange &operator=(const HoldRowChange &) = delete;
        bool &m_flag;
        bool m_before;
    };

    // The sale-lines tab in front and the pointer to the middle of the screen, as the sale's
    // commands begin.
    void showSaleTab();
    // The quantity change of the selected line; raise False for RemoveMenge. A change beyond
    // the sale's limits is refused with its message in grenze (when given).
    bool changeMenge(double Anzahl, bool raise, QString *grenze = nullptr);
    // The price recomputation of a discount on the current line of RS_Bestellung.
    void applyRabatt(double rabatt);
    // Whether a line of this EAN is a voucher or subtotal line.
    static bool isGutscheinEAN(const QString &ean);
    // The text of the multiplier as a number, when it is one.
    std::optional<double> multiplier() const;
    // The sale total as sevGesamt shows it.
    Currency gesamtSumme() const;
    // The grid's row change for its current line, written anew to the displays.
    void showCurrentLine();
    // The parts of AddBestellung and AddPfand: gKasseArtikel written as the sale's new line,
    // false when refused or failed (reported); the deposit line after it, true when one was
    // written; and the sale shown with its new lines: total, grid on its last line, displays
    // and for the article of gKasseArtikel (whose line's gross is artikelBrutto) the customer
    // display and the ticket question. The input line writes an article and its deposit
    // before it shows them once.
    // Why the sale cannot be paid as its vouchers stand now (one redeemed, sold, blocked or
    // deleted meanwhile), before any question of the payment: the posting's own refusal text.
    // Nothing when they stand as the posting needs them, or cannot be read (the posting checks
    // again and tells).
    std::optional<QString> GutscheineAbgelehnt();
    bool zeileSchreiben();
    bool pfandZeileSchreiben(const QString &code);
    void neueZeilenZeigen(double artikelBrutto);
    double aktuellesBrutto() const;
    void buildControls();
    void buildToolBar();
    void placeInput();
    // The input panel's width in twips: its design width, wider where a key's caption needs it.
    double inputWidth() const;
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
    std::unique_ptr<ListenGrid> m_bestellung;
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

    // Handing a sale over to order management: its neighbours, none until they exist.
    std::shared_ptr<KasseAuftragDienste> m_auftragDienste;

    // Register journal and receipt cancellation
    void buildJornal();
    // The pointer to the middle of the screen (only while the pointer setting is on).
    void pointerToCentre();
    // The register's message in a toolbar panel, signalled by the settings (ArtikelNotFound,
    // SetJornalMessage).
    void showKassenMeldung(platform::ui::Panel *panel, const QString &szText);
    // In the Austrian mode with the signature unit inactive: its message ("RKSV Meldung") and
    // true, the action ends. Outside that mode the unit is not asked.
    bool rksvGate();
    // The cancellation's booking (steps after the terminal); its outcome.
    bool bucheStorno(qint32 BuchungID);
    std::unique_ptr<ListenGrid> m_jornal;
    // Card receipts whose payment went back to the card while their cancellation was not
    // booked: those of this run, beside their record in Order.mdb (which may fail to take it),
    // and those Order.mdb held when the journal was loaded, which the journal marks.
    std::set<qint32> m_kartenZurueck;
    // The receipt bucheStorno booked for the cancelled payment of an invoice, for its print.
    qint32 m_letzteZahlungsBewegung = 0;
    // The filter values (till period, station) the journal was last loaded with.
    ado::ParameterList m_jornalFilter;
    // The journal's filter values for the open till period; throws 3021 without one.
    ado::ParameterList jornalFilter() const;

    // The customer display's two lines of the cash payment waiting for its posting; set while
    // one waits, the drawer opens with them once it is posted.
    struct BarAnzeige
    {
        QString zeile1;
        int align1 = 0;
        QString zeile2;
        int align2 = 1;
    };
    std::optional<BarAnzeige> m_barAusgabe;

    // State shared by the register's parts
    bool m_bKassiervorgang = false;
    // What the terminal reported for the card payment being posted: the posting keeps it
    // with the receipt.
    std::optional<KartenVorgang::TerminalDaten> m_kartenDaten;
    qint16 m_nAktSWGroup = 0;
    qint16 m_nAktSWTaste = 0;
    qint32 m_nLastDisplayRow = 0;
    // While lines are written or reloaded the sale grid's row changes wait; the routine shows
    // the line it ends on once the total is up to date (showCurrentLine).
    bool m_holdRowChange = false;
    bool m_loading = false;
    bool m_activateConnected = false;
    // Set by a direct function while its routine runs: the menu entry a refusal names, and
    // whether the routine refused.
    QString m_functionCaption;
    bool m_refused = false;
};
