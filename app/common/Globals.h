#pragma once

#include <Currency.h>
#include <Variant.h>

#include <QDate>
#include <QString>
#include <QTime>

#include <array>
#include <memory>

// The main program's global records and objects. They live for the whole run; the start-up
// sets them and every subsystem reads them.

// The product name of the program's version record: title of message boxes and error texts.
extern QString gAppName;

// ---- Start-up, company and databases ----------------------------------------------------

namespace ado { class Connection; class Recordset; }
namespace VyxUtils { class CColor; class CSystem; }

// INI access, computer name and special folders; the colour scheme with the two VAT rates.
extern std::shared_ptr<VyxUtils::CSystem> gSystem;
extern std::shared_ptr<VyxUtils::CColor> gColor;

// The company's databases, open for the whole run: main database, list catalogues
// (Settings.mdb), the register's working tables (Order.mdb), stock-taking (only while on),
// and the voucher server, opened around each use.
extern std::shared_ptr<ado::Connection> gConnection;
extern std::shared_ptr<ado::Connection> gSettingsConnection;
extern std::shared_ptr<ado::Connection> gOrderConnection;
extern std::shared_ptr<ado::Connection> gInventurConnection;
extern std::shared_ptr<ado::Connection> gGutscheinConnection;
// The one company row, "SELECT * FROM tbFirmenDaten;", kept open and updatable.
extern std::shared_ptr<ado::Recordset> gFirmenDaten;

// Folders fixed at start-up, each ending with "/".
extern QString gAppPath;
extern QString gBasePath;
extern QString gFirmenName;
extern QString gFirmenPath;
extern QString gDatabasePath;
extern QString gFormularPath;
extern QString gBackupPath;
extern QString gPictureArtikelPath;
extern QString gPictureKundenPath;
extern QString gPicturePersonalPath;
extern QString gPDFPath;
extern QString gInventurPath;
extern QString gBerichtToEMail;

// The company selection's record, and the wish to see it at every start.
struct SelectFirmaRecord
{
    bool bOK = false;
    bool bRestore = false;
    QString Firma;
};
extern SelectFirmaRecord gSelectFirma;
extern bool gShowFirmenDlg;

// Shared by the company data form and the company wizard: Mode -1 creates the company row.
struct FirmenDatenDlgRecord
{
    short Mode = 0;
    bool bOK = false;
};
extern FirmenDatenDlgRecord gFirmenDatenDlg;

// Config.ini [DATABASE] and stock-taking.
extern bool gInventurActive;
extern QString gSearchWildCard;
extern QString gDatumFormat;
extern QString gDatumWildCard;
extern QString gDatumTrennZeichen;
extern bool gSQLServerActive;
extern QString gSQLServer;
extern QString gSQLDatabaseName;
extern QString gSQLUser;
extern QString gSQLPWD;
extern bool gSQLTrustedConnection;

// Config.ini [FINANCE] and [PRESSE].
extern double gHalfSteuerSatz;
extern double gFullSteuerSatz;
extern QString gKontoDiverses;
extern QString gKontoPresse;
extern QString gKontoGutschein;
extern bool gPrintNullTaxAtAuftrag;
extern QString gKontoEinlagen;
extern QString gKontoEntnahmen;
extern QString gPresseCode;
extern QString gPresseCodeExt;
extern short gPresseFullSteuer;
extern short gPresseHalfSteuer;
extern QString gEHASTRA;
extern bool gVMPInstalled;

// Config.ini [GLOBAL], [CompanyData] switches, [TSE], [AUTODRUCK].
extern bool gShowBackupDialog;
extern bool gAskKundenDaten;
extern bool gAskPLZ;
extern bool gAskStornoGrund;
extern bool gCompressGlobalDB;
extern bool gCompressOrderDB;
extern bool gLogoutAfterBuchung;
extern bool gShowWechselGeldDialog;
extern bool gShowTotalDialog;
extern bool gPrintZusatz1AtBon;
extern bool gPrintZusatz2AtBon;
extern bool gPrintZusatz3AtBon;
extern bool gPrintEinzelPreisAtBon;
extern bool gBeepAtSoundKarte;
extern bool gStartLabelEdit;
extern bool gDisabledRefreshDisplay;
extern bool gDisabledSteuerSatzAtKasse;
extern bool gSetMousePos;
extern bool gShowKassenMeldungToMsgBox;
extern bool gReportAutoPreview;
extern bool gEnabledTaxFreeAtKasse;
extern bool gShowGoBDExportError;
extern bool gAskForGutschein;
extern bool gAddLFToAuftragSerienNumber;
extern bool gOverLoadCDataKassenbon;
extern bool gOverLoadCDataKassenAbschluss;
extern bool gOverLoadCDataAuftrag;
extern bool gOverLoadCDataGutschein;
extern bool gOverLoadCDataBerichte;
extern QString gCountryCode;
extern qint32 gMaxBetragValue;
extern QString gAutoDruckWarenGruppe;
extern QString gAutoDruckVorlage;
// Under the TSE rules: receipts go to the A4 form by default instead of the receipt printer.
extern bool gTSEDefaultBelegFormular;

// GlobalConfig.ini [GUTSCHEINSERVER] of the database folder.
extern bool gUseGutscheinServer;
extern QString gGutscheinSQLServer;
extern QString gGutscheinSQLDatabaseName;
extern QString gGutscheinSQLUser;
extern QString gGutscheinSQLPWD;
extern bool gGutscheinSQLTrustedConnection;

// ---- Login, print output ------------------------------------------------------------------

// The signed-in user's row of tbPersonal; none before the first login.
extern std::shared_ptr<ado::Recordset> gUser;

// The mail dialog's record: the caller fills it (bOK False), shows frmSendMail and mails
// only when bOK is True afterwards.
struct SendMailRecord
{
    bool bOK = false;
    QString Title;
    QString MailTo;
    QString Subject;
    QString Body;
};
extern SendMailRecord gSendMail;

// The order editor's template dialog (frmAuftragPrintTemplate): the caller sets Result False,
// Path empty, BelegTyp (the document-type index 1 to 5) and FileName (the preset); the dialog
// hands back Result, the chosen FileName (without folder) and its template folder Path
// (ending with "/").
struct AuftragPrintTemplateRecord
{
    bool Result = false;
    qint32 BelegTyp = 0;
    QString FileName;
    QString Path;
};
extern AuftragPrintTemplateRecord gAuftragPrintTemplate;

// ---- Staff and rights ----------------------------------------------------------------------

// The signed-in user's rights by the indexes of partners/rights/Rechte.h: all False at start,
// overwritten by each sign-in from the user's group row of tbRechte. A right changed in the
// rights window takes effect at the next sign-in.
extern std::array<bool, 37> gRechte;

// The one-time grant of a missing right (frmRechteTemp; partners/rights/frmRechteTemp.h has
// the calling functions). PersonalNr and LoginName name the member on whose behalf an action
// runs: the signed-in user, or after a grant the granting member. Nothing of a grant is stored.
struct RechteTempRecord
{
    bool bOK = false;
    QString RechtName;   // the tbRechte column the granting member's group must hold
    QString Caption;     // the action's title: the dialog's header and its refusal text
    qint32 PersonalNr = 0;
    QString LoginName;
};
extern RechteTempRecord gRechteTemp;

// The staff record dialog's record (frmPersonalDetail): the caller fills it, the dialog
// reports bLoaded and bOK. RS_Personal stays the caller's; the dialog appends to it or edits
// its current row and never closes it.
struct PersonalDetailRecord
{
    bool bNew = false;
    bool bOK = false;
    bool bLoaded = false;
    bool bCopy = false;
    bool bAdmin = false;
    std::shared_ptr<ado::Recordset> RS_Personal;
    bool bRequery = false;
};
extern PersonalDetailRecord gPersonalDetail;

// ---- Shared routines and common dialogs -----------------------------------------------------

namespace VyxErrObject { class CError; }
namespace VyxKelvane { class CKelvane; }

// The error object, made early in the start-up; until then ShowError shows a plain box.
extern std::shared_ptr<VyxErrObject::CError> gError;
// The optional touch-input component; empty when it is not installed.
extern std::shared_ptr<VyxKelvane::CKelvane> gKelvane;

// frmInputBox's record; it keeps its values between uses. InputType is the field's format
// code: 0 text, 1 number (up to 9 decimals with bDecimals), 2 date, 4 whole number, 10 and
// 11 like the date. bShowButton shows the field's own button for 1, 2, 10 and 11.
struct InputBoxRecord
{
    bool bOK = false;
    qint32 InputType = 0;
    bool bDecimals = false;
    ado::Variant Value;
    QString Caption;
    QString Title;
    QString Description;
    QString FieldCaption;
    bool bShowButton = false;
    // The most characters the field takes, told where more are typed; 0: no limit. A caller
    // that sets it sets it back after the dialog.
    int MaxLength = 0;
};
extern InputBoxRecord gInputBox;

// frmDatumBetween's record: the period, preset in and chosen out.
struct DatumBetweenRecord
{
    bool bOK = false;
    QDate DatumVon;
    QDate DatumBis;
};
extern DatumBetweenRecord gDatumBetween;

// frmKennwort's record: the password as typed; the caller compares it.
struct KennwortRecord
{
    bool bOK = false;
    QString Kennwort;
};
extern KennwortRecord gKennwort;

// The search dialogs' record: the caller clears both fields before it shows a search or
// choice dialog (the article choice dialog takes the searched code in szValue); a taken
// result sets bOK and hands its key back in szValue (the article search: "WarenGruppe|EAN",
// the article choice: the EAN, the customer search: "KUNDEN|" and the number).
struct SucheRecord
{
    bool bOK = false;
    QString szValue;
};
extern SucheRecord gSuche;

// ---- Customer dialogs ------------------------------------------------------------------------

// The receipt's customer address (frmPrintKundenDaten): the caller sets bOK False and the
// seven texts; only after bOK came back True do the texts hold the confirmed, trimmed address.
struct PrintKundenDatenRecord
{
    bool bOK = false;
    QString Anrede;
    QString Name;
    QString Vorname;
    QString Firma;
    QString Strasse;
    QString PLZ;
    QString Ort;
};
extern PrintKundenDatenRecord gPrintKundenDaten;

// ---- The register ---------------------------------------------------------------------------

// frmKasseAddSWPLU's record: the key's caption and value in, the trimmed entries out.
struct KasseAddSWPLURecord
{
    bool bOK = false;
    QString Bezeichnung;
    QString Value;
};
extern KasseAddSWPLURecord gKasseAddSWPLU;

// frmKasseAddSWBericht's record: the key's caption and report number (0: none) in, the
// trimmed caption and the chosen report's BerichtID out.
struct KasseAddSWBerichtRecord
{
    bool bOK = false;
    QString Bezeichnung;
    qint32 BerichtID = 0;
};
extern KasseAddSWBerichtRecord gKasseAddSWBericht;

// The current-article record: the values of the next sale line. Every kind of new line
// travels through it (article lookup, press and in-store codes, miscellaneous article,
// subtotal, vouchers); frmKasse.AddBestellung writes it into tbBestellung. Never cleared as a
// whole: whoever prepares a line sets its fields. Prices, quantities and totals are Doubles.
struct KasseArtikelRecord
{
    QString EAN;
    QString WarenGruppe;
    QString Bezeichnung;
    QString LangText;
    QString Zusatz1;
    QString Zusatz2;
    QString Zusatz3;
    QString FileName;
    QString SerienNummer;
    QString Konto;
    double BasisMenge = 0;
    double Menge = 0;
    QString Einheit;
    double SteuerSatz = 0;
    double EKPreis = 0;
    double VKPreis = 0;
    double OriginalPreis = 0;
    double Rabatt = 0;
    double EinzelPreis = 0;
    double EinzelPreisBrutto = 0;
    double GesamtPreis = 0;
    double GesamtPreisBrutto = 0;
    bool IsLager = false;
    bool IsNegativBuchung = false;
    bool IsRabatt = false;
    bool IsSNAngabe = false;
    bool IsPreisAngabe = false;
    bool IsPreisAktion = false;
    qint32 AktionID = 0;
};
extern KasseArtikelRecord gKasseArtikel;

// The customer of the sale open at the register, rebuilt by frmKasse.FindKunde (never
// stored): the standard customer is number 0, "Standardkunde", liable to VAT, price group 1,
// no discount.
struct KasseKundeRecord
{
    qint32 KundenNr = 0;
    QString Anrede;
    QString Name = QStringLiteral("Standardkunde");
    QString Vorname;
    QString Firma;
    QString Zusatz;
    QString AnsprechPartner;
    QString Strasse;
    QString PLZ;
    QString Ort;
    QString Land;
    QString EMail;
    QString BankName;
    QString BLZ;
    QString KontoNr;
    QString IBAN;
    QString BIC;
    QString UstID;
    qint32 ZahlZiel = 0;
    QString ZahlArt;
    bool IsSteuerBar = true;
    qint16 PreisGruppe = 1;
    double Rabatt = 0;
};
extern KasseKundeRecord gKasseKunde;

// frmKassePreisAngabe's record: the gross price offered in, the entered one out.
struct KassePreisAngabeRecord
{
    bool bOK = false;
    Currency Preis;
};
extern KassePreisAngabeRecord gKassePreisAngabe;

// frmKasseDiverserArtikel's record: preset by the caller, written back only by a valid
// "B&uchen". Betrag is the gross amount of one piece.
struct KasseDiverserArtikelRecord
{
    bool bOK = false;
    QString Bezeichnung;
    QString LangText;
    Currency Betrag;
    double SteuerSatz = 0;
};
extern KasseDiverserArtikelRecord gKasseDiverserArtikel;

// frmKasseSerienNummer's record: the article's EAN in, the chosen serial number out.
struct KasseSerienNummerRecord
{
    bool bOK = false;
    QString EAN;
    QString SerienNummer;
};
extern KasseSerienNummerRecord gKasseSerienNummer;

// frmKasseRabatt's record: the discount in percent (0 to 100).
struct KasseRabattRecord
{
    bool bOK = false;
    double Rabatt = 0;
};
extern KasseRabattRecord gKasseRabatt;

// frmKasseBuchungEdit's record: the sale's recordset, standing on the line to edit; bOK after
// the line was saved; bEntfernen (with bOK False) when the quantity 0 asks for the line to be
// voided instead.
struct KasseBuchungEditRecord
{
    bool bOK = false;
    bool bEntfernen = false;
    std::shared_ptr<ado::Recordset> RS_Bestellung;
};
extern KasseBuchungEditRecord gKasseBuchungEdit;

// frmKasseWiegeWare's record: the article's unit in, the weighed quantity out.
struct WiegeWareRecord
{
    bool bOK = false;
    double Menge = 0;
    QString Einheit;
};
extern WiegeWareRecord gWiegeWare;

// Receipt cancellation
// frmSetBelegStorno's record: the caller clears it before the dialog; bOK when the dialog was
// confirmed, StornoGrund the reason typed, trimmed (empty when none was required).
struct BelegStornoRecord
{
    bool bOK = false;
    QString StornoGrund;
    // The document the dialog names in its heading ("Rechnung Nr. 6"); empty: "Beleg".
    QString Beleg;
};
extern BelegStornoRecord gBelegStorno;

// ---- Fiscal mode, sign-in and the main window ----------------------------------------------

// Set by the start-up: the Austrian RKSV mode is in force; the German TSE rules are in force
// (exactly when the RKSV mode is not); register bookings are allowed (the RKSV unit is
// active, or Config.ini [GLOBAL] EnabledNonTSEKasse is "1").
extern bool gRKSVActive;
extern bool gTSEActive;
extern bool gKasseActive;

// PersonalNr of the last user signed in during this run (0 at start); the login preselects it.
extern qint32 gLastPersonalNr;
// Hand-shake with the register window: the sign-in clears it before the register loads, the
// register's load sets it as its last step once the till period is open.
extern bool gKasseLoaded;
// True when the program settings form was closed with a save; the navigation then repaints
// the loaded windows in the new colours.
extern bool gSettingsSaved;

// ---- Register payment and closing -----------------------------------------------------------

// The payment in progress: the payment step fills it just before the wait form posts the sale
// (bOK: the tendered-amount dialog was confirmed).
struct KasseZahlungRecord
{
    bool bOK = false;
    Currency curBrutto;
    Currency curGegeben;
    Currency curZurueck;
};
extern KasseZahlungRecord gKasseZahlung;

// Cash and card payment: the postcode prompt frmPLZDaten. The opener sets bOK False and PLZ
// empty; "OK" hands the field's text back unchanged.
struct PLZDatenRecord
{
    bool bOK = false;
    QString PLZ;
};
extern PLZDatenRecord gPLZDaten;

// The figures of one till period (FillStruktur_KassenAbschluss): what the X report, the Z
// closing, the withdrawals and the closing print read. bOK and IstBestand come from the count
// dialog, bAbschluss from the register closing; a fill resets bOK, the figures and the staff.
struct KassenAbschlussRecord
{
    bool bOK = false;
    bool bAbschluss = false;
    QString Maschine;
    QString PersonalName;
    qint32 PersonalNr = 0;
    qint32 AbschlussID = 0;
    QDate StartDatum;
    QTime StartZeit;
    QDate EndDatum;
    QTime EndZeit;
    qint32 BARAnzahl = 0;
    Currency BARBrutto;
    Currency BARNetto;
    qint32 KarteAnzahl = 0;
    Currency KarteBrutto;
    Currency KarteNetto;
    qint32 EntnahmenAnzahl = 0;
    Currency Entnahmen;
    qint32 EinlagenAnzahl = 0;
    Currency Einlagen;
    qint32 StornosAnzahl = 0;
    Currency Stornos;
    qint32 KundenAnzahl = 0;
    Currency Kunden;
    qint32 KassenOeffnungen = 0;
    Currency WechselGeld;
    Currency SollBestand;
    Currency IstBestand;
};
extern KassenAbschlussRecord gKassenAbschluss;

// ---- Start-up: devices, RKSV unit, restore, texts --------------------------------------------

namespace VyxOposDllExt { class CApplication; }
class DEPAT;

// The point-of-sale device object, made by the start-up for the whole run.
extern std::shared_ptr<VyxOposDllExt::CApplication> gOpos;
// The RKSV signature unit of an Austrian company; empty in German mode.
extern std::shared_ptr<DEPAT> gDEPAT;
// The restore dialog's result: true after a restore that went through.
extern bool gRestoreOK;
// The notice the voucher sale shows when single-purpose vouchers are set up.
extern QString gMehrzweckGutscheinHinweis;

// ---- Article window and its dialogs -------------------------------------------------------

// frmArtikelDetail's record. The caller clears bOK, sets Mode (-1 new, also for a copy; 0 edit
// the current row of RS), bCopy (with Mode -1: pre-fill from the current row of RS), RS (its
// updatable recordset on tbArtikel, which the dialog never opens nor closes), EAN (the number
// preset for a new article) and bArtikelWindow (the article window is open: the product-group
// list and preset come from its tree, and a save brings the window up to date). The dialog
// sets bLoaded when its load went through and bOK when "&Speichern" saved; after a save the
// current row of RS is the saved article.
struct ArtikelDetailRecord
{
    qint16 Mode = 0;
    bool bOK = false;
    bool bLoaded = false;
    bool bCopy = false;
    std::shared_ptr<ado::Recordset> RS;
    QString EAN;
    bool bArtikelWindow = false;
};
extern ArtikelDetailRecord gArtikelDetail;

// frmArtikelLieferant's record: Mode -1 adds a supplier row for the article window's current
// article, 0 edits the current row of its supplier pane; EKPreis is the price preset into a
// new row (the article's purchase price). bLoaded and bOK as in the other dialog records.
struct ArtikelLieferantRecord
{
    qint16 Mode = 0;
    double EKPreis = 0;
    bool bOK = false;
    bool bLoaded = false;
};
extern ArtikelLieferantRecord gArtikelLieferant;

// The supplier record dialog's record (frmLieferantenDetail): bNew adds a supplier to
// RS_Lieferant, bCopy starts one from its current row; bFromList: the supplier list window
// called it (it requeries RS_Lieferant after a save and offers "Speichern && Neu").
// nLieferantNr is the number of the supplier saved last.
struct LieferantDetailRecord
{
    bool bNew = false;
    bool bOK = false;
    bool bLoaded = false;
    bool bCopy = false;
    std::shared_ptr<ado::Recordset> RS_Lieferant;
    bool bFromList = false;
    qint32 nLieferantNr = 0;
};
extern LieferantDetailRecord gLieferantDetail;

// frmArtikelMoveToWarenGruppe's record: the caller clears both; a confirmed choice hands back
// the group with every apostrophe removed, otherwise as entered.
struct ArtikelMoveToWarenGruppeRecord
{
    bool bOK = false;
    QString WarenGruppe;
};
extern ArtikelMoveToWarenGruppeRecord gArtikelMoveToWarenGruppe;

// frmArtikelSteuerSaetze's record: the rate in use to replace, the new rate (both percent),
// and ChangeVKPreis (true: keep the gross sale prices, the net prices are recomputed), which
// the caller presets true.
struct ArtikelSteuerSaetzeRecord
{
    bool bOK = false;
    double SteuerSatz = 0;
    double SteuerSatzNeu = 0;
    bool ChangeVKPreis = true;
};
extern ArtikelSteuerSaetzeRecord gArtikelSteuerSaetze;
// ---- Vouchers and invoice payment at the register -------------------------------------------

// The new-voucher dialog's record (frmGutscheinDetail): the caller sets bOK False,
// GutscheinID 0, the staff member, the presets and the VAT rate; after a save bOK is True and
// GutscheinID, Bezeichnung and LangText hold what was stored. Betrag stays the preset. The
// register sets bGesperrt for the vouchers it sells or pays out (stored blocked until their
// sale is posted) and bBetragFest for the payout voucher (its amount is the amount booked);
// other callers leave both False.
struct GutscheinDetailRecord
{
    bool bOK = false;
    qint32 PersonalNr = 0;
    QString PersonalName;
    QString Bezeichnung;
    QString LangText;
    qint32 GutscheinID = 0;
    Currency Betrag;
    double SteuerSatz = 0;
    bool bGesperrt = false;
    bool bBetragFest = false;
};
extern GutscheinDetailRecord gGutscheinDetail;

// The invoice payment's choice (frmKasseRechnungsZahlung): the caller sets the customer text
// and the amount, bOK and bKarte False; the dialog sets bOK when a payment kind was chosen and
// bKarte for the card.
struct RechnungsZahlungRecord
{
    bool bOK = false;
    bool bKarte = false;
    QString KundenDaten;
    Currency Betrag;
};
extern RechnungsZahlungRecord gRechnungsZahlung;
