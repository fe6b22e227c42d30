#include "Globals.h"

QString gAppName;

std::shared_ptr<VyxUtils::CSystem> gSystem;
std::shared_ptr<VyxUtils::CColor> gColor;

std::shared_ptr<ado::Connection> gConnection;
std::shared_ptr<ado::Connection> gSettingsConnection;
std::shared_ptr<ado::Connection> gOrderConnection;
std::shared_ptr<ado::Connection> gInventurConnection;
std::shared_ptr<ado::Connection> gGutscheinConnection;
std::shared_ptr<ado::Recordset> gFirmenDaten;

QString gAppPath;
QString gBasePath;
QString gFirmenName;
QString gFirmenPath;
QString gDatabasePath;
QString gFormularPath;
QString gBackupPath;
QString gPictureArtikelPath;
QString gPictureKundenPath;
QString gPicturePersonalPath;
QString gPDFPath;
QString gInventurPath;
QString gBerichtToEMail;

SelectFirmaRecord gSelectFirma;
bool gShowFirmenDlg = false;
FirmenDatenDlgRecord gFirmenDatenDlg;

bool gInventurActive = false;
QString gSearchWildCard;
QString gDatumFormat;
QString gDatumWildCard;
QString gDatumTrennZeichen;
bool gSQLServerActive = false;
QString gSQLServer;
QString gSQLDatabaseName;
QString gSQLUser;
QString gSQLPWD;
bool gSQLTrustedConnection = false;

double gHalfSteuerSatz = 0;
double gFullSteuerSatz = 0;
QString gKontoDiverses;
QString gKontoPresse;
QString gKontoGutschein;
bool gPrintNullTaxAtAuftrag = false;
QString gKontoEinlagen;
QString gKontoEntnahmen;
QString gPresseCode;
QString gPresseCodeExt;
short gPresseFullSteuer = 0;
short gPresseHalfSteuer = 0;
QString gEHASTRA;
bool gVMPInstalled = false;

bool gShowBackupDialog = false;
bool gAskKundenDaten = false;
bool gAskPLZ = false;
bool gAskStornoGrund = false;
bool gCompressGlobalDB = false;
bool gCompressOrderDB = false;
bool gLogoutAfterBuchung = false;
bool gShowWechselGeldDialog = false;
bool gShowTotalDialog = false;
bool gPrintZusatz1AtBon = false;
bool gPrintZusatz2AtBon = false;
bool gPrintZusatz3AtBon = false;
bool gPrintEinzelPreisAtBon = false;
bool gBeepAtSoundKarte = false;
bool gStartLabelEdit = false;
bool gDisabledRefreshDisplay = false;
bool gDisabledSteuerSatzAtKasse = false;
bool gSetMousePos = false;
bool gShowKassenMeldungToMsgBox = false;
bool gReportAutoPreview = false;
bool gEnabledTaxFreeAtKasse = false;
bool gShowGoBDExportError = false;
bool gAskForGutschein = false;
bool gAddLFToAuftragSerienNumber = false;
bool gOverLoadCDataKassenbon = false;
bool gOverLoadCDataKassenAbschluss = false;
bool gOverLoadCDataAuftrag = false;
bool gOverLoadCDataGutschein = false;
bool gOverLoadCDataBerichte = false;
QString gCountryCode;
qint32 gMaxBetragValue = 0;
QString gAutoDruckWarenGruppe;
QString gAutoDruckVorlage;
bool gTSEDefaultBelegFormular = false;

bool gUseGutscheinServer = false;
QString gGutscheinSQLServer;
QString gGutscheinSQLDatabaseName;
QString gGutscheinSQLUser;
QString gGutscheinSQLPWD;
bool gGutscheinSQLTrustedConnection = false;

std::shared_ptr<ado::Recordset> gUser;
SendMailRecord gSendMail;
AuftragPrintTemplateRecord gAuftragPrintTemplate;
PrintKundenDatenRecord gPrintKundenDaten;

std::array<bool, 37> gRechte{};
RechteTempRecord gRechteTemp;
PersonalDetailRecord gPersonalDetail;

std::shared_ptr<VyxErrObject::CError> gError;
std::shared_ptr<VyxKelvane::CKelvane> gKelvane;
InputBoxRecord gInputBox;
DatumBetweenRecord gDatumBetween;
KennwortRecord gKennwort;
SucheRecord gSuche;
KasseAddSWPLURecord gKasseAddSWPLU;
KasseAddSWBerichtRecord gKasseAddSWBericht;
KasseArtikelRecord gKasseArtikel;
KasseKundeRecord gKasseKunde;
KassePreisAngabeRecord gKassePreisAngabe;
KasseDiverserArtikelRecord gKasseDiverserArtikel;
KasseSerienNummerRecord gKasseSerienNummer;
KasseRabattRecord gKasseRabatt;
KasseBuchungEditRecord gKasseBuchungEdit;
WiegeWareRecord gWiegeWare;
// Receipt cancellation
BelegStornoRecord gBelegStorno;

bool gRKSVActive = false;
bool gTSEActive = false;
bool gKasseActive = false;
qint32 gLastPersonalNr = 0;
bool gKasseLoaded = false;
bool gSettingsSaved = false;

KasseZahlungRecord gKasseZahlung;
// Cash and card payment
PLZDatenRecord gPLZDaten;
KassenAbschlussRecord gKassenAbschluss;

std::shared_ptr<VyxOposDllExt::CApplication> gOpos;
std::shared_ptr<DEPAT> gDEPAT;
bool gRestoreOK = false;
QString gMehrzweckGutscheinHinweis;

// Article window and its dialogs
ArtikelDetailRecord gArtikelDetail;
ArtikelLieferantRecord gArtikelLieferant;
LieferantDetailRecord gLieferantDetail;
ArtikelMoveToWarenGruppeRecord gArtikelMoveToWarenGruppe;
ArtikelSteuerSaetzeRecord gArtikelSteuerSaetze;
// Vouchers and invoice payment at the register
GutscheinDetailRecord gGutscheinDetail;
RechnungsZahlungRecord gRechnungsZahlung;
