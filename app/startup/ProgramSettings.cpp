/*
 * Moves settings between the ini files and the program's globals, writing a default back for many
 * entries that are empty or unreadable, so that a first start fills the files. The file names are
 * built from gFirmenPath and gDatabasePath, which must be set before a loader runs. Most reads
 * pass through step, so one failing entry does not stop the rest; the two readers of the RKSV
 * rates let exceptions through. Tax rates go on from the globals to gColor, and
 * LoadRKSVSteuerSaetze can replace the finance rates and hand them over again. SetCompanyData
 * works the other way, copying the company row into the ini file.
 */
#include "ProgramSettings.h"

#include "CompanyDatabases.h"
#include "CompanyFolders.h"
#include <Folders.h>
#include <InstallationSecret.h>
#include "ProfileAccess.h"
#include "common/Globals.h"

#include <CColor.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <GermanFormat.h>
#include <Recordset.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>

#include <functional>

Q_LOGGING_CATEGORY(lcSettings, "vyx.startup.settings")

namespace mdlDezuzorurodu50 {

namespace {

const QString GLOBAL = QStringLiteral("GLOBAL");

// Built anew on each call, so it follows a change of company. gFirmenPath must end with a
// separator, because the name is simply appended.
QString configIni()
{
    return gFirmenPath + QStringLiteral("Config.ini");
}

QString globalConfigIni()
{
    return gDatabasePath + QStringLiteral("GlobalConfig.ini");
}

// A step that fails is skipped and its global keeps its value; the readers go on.
void step(const std::function<void()> &work)
{
    // Only exceptions derived from std::exception are stopped here. The callers assign their
    // global as the last action, after reading and writing back, so a throw in either leaves the
    // old value whole.
    try {
        work();
    } catch (const std::exception &e) {
        qCWarning(lcSettings) << "settings step skipped:" << e.what();
    }
}

// Kind A: on only for "1", never written. Kind B: "1"/"0", anything else is on and written
// back as "1". Kind C: the same with off and "0".
enum class Switch { A, B, C };

// Example with an empty entry: A gives false and leaves the file alone, B gives true and writes
// "1", C gives false and writes "0". An entry such as "yes" is treated like an empty one, so B and
// C overwrite it.
bool readSwitch(const QString &section, const QString &key, Switch kind, const QString &file)
{
    const QString value = ReadProfile(section, key, file);
    if (value == QLatin1String("1"))
        return true;
    // Kind A has to leave here for every value but "1"; past this line the entry is written.
    if (value == QLatin1String("0") || kind == Switch::A)
        return false;
    const bool on = kind == Switch::B;
    WriteProfile(section, key, on ? QStringLiteral("1") : QStringLiteral("0"), file);
    return on;
}

// The key is a plain literal converted as Latin-1, so it must not hold characters outside that
// set.
void switchInto(bool &global, const QString &section, const char *key, Switch kind, const QString &file)
{
    step([&] { global = readSwitch(section, QString::fromLatin1(key), kind, file); });
}

// A text whose empty value gets the default written back and used.
QString readText(const QString &section, const QString &key, const QString &fallback, const QString &file)
{
    // A missing key and an empty one are treated alike. With an empty fallback the key is written
    // empty, and the same write happens again on the next start.
    const QString value = ReadProfile(section, key, file);
    if (!value.isEmpty())
        return value;
    WriteProfile(section, key, fallback, file);
    return fallback;
}

void textInto(QString &global, const QString &section, const char *key, const QString &fallback,
              const QString &file)
{
    step([&] { global = readText(section, QString::fromLatin1(key), fallback, file); });
}

void makeFolder(const QString &path)
{
    if (!DirExists(path))
        platform::file::MakeFolder(path);
}

} // namespace

// Sets the data folders first, then the stock-taking database, then the DATABASE section. The
// second step needs gInventurPath from the first, so the two cannot change places.
void LoadDatabaseConfig()
{
    // The five paths are assigned before any folder is made. If making one folder throws, the
    // folders after it are skipped, but the paths are already in place for the later steps.
    step([] {
        gPictureArtikelPath = gDatabasePath + QStringLiteral("PictureArtikel/");
        gPictureKundenPath = gDatabasePath + QStringLiteral("PictureKunden/");
        gPicturePersonalPath = gDatabasePath + QStringLiteral("PicturePersonal/");
        gPDFPath = gDatabasePath + QStringLiteral("PDF/");
        gInventurPath = gDatabasePath + QStringLiteral("Inventur/");
        if (gDatabasePath.isEmpty())
            return; // no database folder: nothing may be made relative to the working folder
        for (const QString &folder : {gPictureArtikelPath, gPictureKundenPath, gPicturePersonalPath, gPDFPath, gInventurPath})
            makeFolder(folder);
    });

    step([] {
        // An existing file is enough to turn the function on; CreateInventurDB runs only when
        // there is none, so existing stock-taking data is not created over.
        if (QFile::exists(gInventurPath + QLatin1String(DatabaseFiles::Inventur))) {
            gInventurActive = true;
        } else if (!CreateInventurDB()) {
            platform::ui::MsgBox(QStringLiteral("Die Datenbank für Ihre Inventuren konnte nicht bereitgestellt werden.\n\n"
                                                "Die Funktion Inventur wird nicht aktiviert."),
                                 platform::ui::vbInformation, QStringLiteral("Systemmeldung..."));
            gInventurActive = false;
        }
        // Lets Qt handle waiting events, such as repaints, before the remaining settings are read.
        // Handlers can therefore run at this point, while the DATABASE entries are not loaded yet.
        QCoreApplication::processEvents();
    });

    const QString file = configIni();
    const QString section = QStringLiteral("DATABASE");
    textInto(gSearchWildCard, section, "SearchWildCard", QStringLiteral("%"), file);
    textInto(gDatumFormat, section, "DatumFormat", QStringLiteral("dd.mm.yyyy"), file);
    textInto(gDatumWildCard, section, "DatumWildCard", QStringLiteral("#"), file);
    // The date parts are separated by "."; a "#" there (the delimiter of the whole literal)
    // would make every date literal unreadable.
    textInto(gDatumTrennZeichen, section, "DatumTrennZeichen", QStringLiteral("."), file);
    // Kind C: without an entry the program starts with the server switched off and writes "0",
    // which leaves a visible key to change.
    switchInto(gSQLServerActive, section, "SQLServerActive", Switch::C, file);
    // The server login takes only a value found in the file; a default written now counts
    // from the next start on.
    const auto loginText = [&](QString &global, const char *key, const std::function<QString()> &fallback) {
        // Unlike textInto, a default goes to the file only. Without an SQLServer entry the
        // computer name is written and gSQLServer keeps its value; the next start finds the name
        // and takes it over. The fallback is a function so that ComputerName() is called only when
        // needed, and inside the step.
        step([&] {
            const QString value = ReadProfile(section, QString::fromLatin1(key), file);
            if (value.isEmpty())
                WriteProfile(section, QString::fromLatin1(key), fallback(), file);
            else
                global = value;
        });
    };
    loginText(gSQLServer, "SQLServer", [] { return ComputerName(); });
    loginText(gSQLDatabaseName, "SQLDatabaseName", [] { return QString(); });
    loginText(gSQLUser, "SQLUser", [] { return QStringLiteral("sa"); });
    loginText(gSQLPWD, "SQLPWD", [] { return QString(); });
    // Must follow the read of SQLPWD: it replaces the text from the file with the revealed one in
    // the same global.
    gSQLPWD = InstallationSecret::Reveal(gSQLPWD);
    switchInto(gSQLTrustedConnection, section, "SQLTrustedConnection", Switch::B, file);
}

// Loads the FINANCE rates and accounts and the PRESSE codes, then hands the two rates to gColor.
// The hand-over comes last because it copies whatever the globals hold at that moment.
void LoadFinanceConfig()
{
    const QString file = configIni();
    const QString finance = QStringLiteral("FINANCE");
    const auto rate = [&](double &global, const char *key, const char *fallback) {
        step([&] {
            const QString value = ReadProfile(finance, QString::fromLatin1(key), file);
            // An empty entry and one that is not a number both end in the fallback, and the
            // unreadable text is overwritten.
            if (const std::optional<double> number = GermanFormat::CDbl(value)) {
                global = *number;
            } else {
                WriteProfile(finance, QString::fromLatin1(key), QString::fromLatin1(fallback), file);
                global = QString::fromLatin1(fallback).toDouble();
            }
        });
    };
    rate(gHalfSteuerSatz, "HalfSteuerSatz", "7");
    rate(gFullSteuerSatz, "FullSteuerSatz", "19");
    textInto(gKontoDiverses, finance, "KontoDiverses", QStringLiteral("401-Diverses"), file);
    textInto(gKontoPresse, finance, "KontoPresse", QStringLiteral("401-Presse"), file);
    textInto(gKontoGutschein, finance, "KontoGutschein", QStringLiteral("401-Gutschein"), file);
    step([&] {
        const QString value = ReadProfile(finance, QStringLiteral("PrintNullTaxAtAuftrag"), file);
        // Only "1" turns this on. An empty entry is written back empty, so it stays off; other
        // text is left as it is.
        gPrintNullTaxAtAuftrag = value == QLatin1String("1");
        if (value.isEmpty())
            WriteProfile(finance, QStringLiteral("PrintNullTaxAtAuftrag"), QString(), file);
    });
    textInto(gKontoEinlagen, finance, "KontoEinlagen", QStringLiteral("401-Einlagen"), file);
    textInto(gKontoEntnahmen, finance, "KontoEntnahmen", QStringLiteral("401-Entnahmen"), file);

    const QString presse = QStringLiteral("PRESSE");
    textInto(gPresseCode, presse, "Code", QStringLiteral("41"), file);
    textInto(gPresseCodeExt, presse, "CodeExt", QStringLiteral("43"), file);
    const auto digit = [&](short &global, const char *key, const char *fallback) {
        step([&] {
            // Only an empty entry gets the fallback. Text that is no number stays in the file and
            // the global keeps its value.
            const QString value = readText(presse, QString::fromLatin1(key), QString::fromLatin1(fallback), file);
            // Whole numbers take the nearest value, a half going to the even one.
            const std::optional<qint32> number = GermanFormat::CLng(value);
            // The range is tested before narrowing: 40000 fits qint32 but not short, and the cast
            // would turn it into another number. Such an entry leaves the global unchanged.
            if (number && *number >= std::numeric_limits<short>::min() && *number <= std::numeric_limits<short>::max())
                global = short(*number);
        });
    };
    digit(gPresseFullSteuer, "FullSteuer", "4");
    digit(gPresseHalfSteuer, "HalfSteuer", "9");

    // gColor may not exist yet; then the rates stay in the globals only.
    step([] {
        if (gColor) {
            gColor->setHalfSteuerSatz(gHalfSteuerSatz);
            gColor->setFullSteuerSatz(gFullSteuerSatz);
        }
    });
}

// Reads the general switches and texts from the company's Config.ini and the voucher server's
// login from GlobalConfig.ini. The kind given to each switch decides what a missing entry means,
// so changing it alters behaviour for installations without that key.
void LoadGlobalConfig()
{
    const QString file = configIni();
    step([&] {
        const QString value = ReadProfile(GLOBAL, QStringLiteral("FarbSchema"), file);
        if (const std::optional<qint32> scheme = GermanFormat::CLng(value)) {
            // Schemes 0 to 5 are accepted; 7 or -1 becomes 0. An entry that is not a number does
            // not reach this line, and the current scheme stays.
            if (gColor)
                gColor->setColor(*scheme < 0 || *scheme > 5 ? 0 : int(*scheme));
        }
    });
    switchInto(gShowBackupDialog, GLOBAL, "ShowBackupDialog", Switch::A, file);
    switchInto(gAskKundenDaten, GLOBAL, "AskKundenDaten", Switch::A, file);
    switchInto(gAskPLZ, GLOBAL, "AskPLZ", Switch::A, file);
    switchInto(gAskStornoGrund, GLOBAL, "AskStornoGrund", Switch::A, file);
    switchInto(gCompressGlobalDB, GLOBAL, "CompressGlobalDB", Switch::A, file);
    switchInto(gCompressOrderDB, GLOBAL, "CompressOrderDB", Switch::A, file);
    switchInto(gLogoutAfterBuchung, GLOBAL, "LogoutAfterBuchung", Switch::A, file);
    switchInto(gShowWechselGeldDialog, GLOBAL, "ShowWechselGeldDialog", Switch::A, file);
    switchInto(gShowTotalDialog, GLOBAL, "ShowTotalDialog", Switch::B, file);
    // Taken as it stands: an empty entry empties the global, and no default is written.
    step([&] { gEHASTRA = ReadProfile(QStringLiteral("PRESSE"), QStringLiteral("EHASTRA"), file); });
    switchInto(gVMPInstalled, QStringLiteral("PRESSE"), "VMPInstalled", Switch::A, file);
    switchInto(gPrintZusatz1AtBon, GLOBAL, "PrintZusatz1AtBon", Switch::B, file);
    switchInto(gPrintZusatz2AtBon, GLOBAL, "PrintZusatz2AtBon", Switch::B, file);
    switchInto(gPrintZusatz3AtBon, GLOBAL, "PrintZusatz3AtBon", Switch::B, file);
    switchInto(gPrintEinzelPreisAtBon, GLOBAL, "PrintEinzelPreisAtBon", Switch::B, file);
    switchInto(gBeepAtSoundKarte, GLOBAL, "BeepAtSoundKarte", Switch::C, file);
    switchInto(gStartLabelEdit, GLOBAL, "StartLabelEdit", Switch::C, file);
    switchInto(gDisabledRefreshDisplay, GLOBAL, "DisabledRefreshDisplay", Switch::C, file);
    switchInto(gDisabledSteuerSatzAtKasse, GLOBAL, "DisabledSteuerSatzAtKasse", Switch::C, file);
    switchInto(gSetMousePos, GLOBAL, "SetMousePos", Switch::C, file);
    switchInto(gShowKassenMeldungToMsgBox, GLOBAL, "ShowKassenMeldungToMsgBox", Switch::B, file);
    switchInto(gReportAutoPreview, GLOBAL, "ReportAutoPreview", Switch::B, file);
    switchInto(gEnabledTaxFreeAtKasse, GLOBAL, "EnabledTaxFreeAtKasse", Switch::C, file);
    switchInto(gShowGoBDExportError, GLOBAL, "ShowGoBDExportError", Switch::C, file);
    switchInto(gAskForGutschein, GLOBAL, "AskForGutschein", Switch::B, file);
    switchInto(gAddLFToAuftragSerienNumber, GLOBAL, "AddLFToAuftragSerienNumber", Switch::B, file);
    const QString companyData = QStringLiteral("CompanyData");
    switchInto(gOverLoadCDataKassenbon, companyData, "OverLoadCDataKassenbon", Switch::C, file);
    switchInto(gOverLoadCDataKassenAbschluss, companyData, "OverLoadCDataKassenAbschluss", Switch::C, file);
    switchInto(gOverLoadCDataAuftrag, companyData, "OverLoadCDataAuftrag", Switch::C, file);
    switchInto(gOverLoadCDataGutschein, companyData, "OverLoadCDataGutschein", Switch::C, file);
    switchInto(gOverLoadCDataBerichte, companyData, "OverLoadCDataBerichte", Switch::C, file);
    step([&] { gCountryCode = ReadProfile(QStringLiteral("TSE"), QStringLiteral("CountryCode"), file); });
    step([&] {
        const QString value = ReadProfile(GLOBAL, QStringLiteral("MaxBetragValue"), file);
        // Text that is not numeric, the empty one included, becomes 9999 in both global and file.
        // A numeric entry that CLng cannot convert changes neither.
        if (GermanFormat::IsNumeric(value)) {
            if (const std::optional<qint32> number = GermanFormat::CLng(value))
                gMaxBetragValue = *number;
        } else {
            gMaxBetragValue = 9999;
            WriteProfile(GLOBAL, QStringLiteral("MaxBetragValue"), QStringLiteral("9999"), file);
        }
    });
    step([&] { gAutoDruckWarenGruppe = ReadProfile(QStringLiteral("AUTODRUCK"), QStringLiteral("WarenGruppe"), file); });
    step([&] { gAutoDruckVorlage = ReadProfile(QStringLiteral("AUTODRUCK"), QStringLiteral("Vorlage"), file); });

    // From here on the entries come from the database folder, not the company folder.
    const QString global = globalConfigIni();
    const QString server = QStringLiteral("GUTSCHEINSERVER");
    switchInto(gUseGutscheinServer, server, "UseGutscheinServer", Switch::C, global);
    // In contrast to the login in LoadDatabaseConfig, a default written here is also used in the
    // same start.
    step([&] { gGutscheinSQLServer = readText(server, QStringLiteral("SQLServer"), ComputerName(), global); });
    textInto(gGutscheinSQLDatabaseName, server, "SQLDatabaseName", QStringLiteral("dbGutscheine"), global);
    textInto(gGutscheinSQLUser, server, "SQLUser", QStringLiteral("sa"), global);
    textInto(gGutscheinSQLPWD, server, "SQLPWD", QString(), global);
    // Needs the text read just above, and replaces it in place.
    gGutscheinSQLPWD = InstallationSecret::Reveal(gGutscheinSQLPWD);
    switchInto(gGutscheinSQLTrustedConnection, server, "SQLTrustedConnection", Switch::B, global);
}

// Fills empty CompanyData keys from the company row once; SetData then marks it as done.
// gFirmenDaten must already be set and stand on that row.
void SetCompanyData()
{
    const QString file = configIni();
    const QString section = QStringLiteral("CompanyData");
    try {
        // This return leaves the whole function, while those inside the step below end only the
        // current key. If the flag cannot be read, the copy goes ahead, which does no harm to
        // filled keys because they are skipped.
        if (ReadProfile(section, QStringLiteral("SetData"), file) == QLatin1String("1"))
            return;
    } catch (const std::exception &e) {
        qCWarning(lcSettings) << "CompanyData not read:" << e.what();
    }
    // Key and the column of the company row it is filled from.
    static const char *const keys[][2] = {
        {"FirmenName1", "Firma1"}, {"FirmenName2", "Firma2"}, {"Land", "Land"},     {"Strasse", "Strasse"},
        {"PLZ", "PLZ"},            {"Ort", "Ort"},            {"Telefon", "Telefon"}, {"Telefax", "Telefax"},
        {"EMail", "EMail"},        {"Internet", "Internet"},  {"Bank", "Bank"},     {"BLZ", "BLZ"},
        {"KontoNr", "KontoNr"},    {"IBAN", "IBAN"},          {"BIC", "BIC"},       {"UstID", "UstID"},
    };
    for (const auto &entry : keys) {
        step([&] {
            const QString key = QString::fromLatin1(entry[0]);
            // A key that already has text wins over the database, so entries made by hand survive.
            if (!ReadProfile(section, key, file).isEmpty())
                return;
            const ado::Variant value = gFirmenDaten->Fields(QString::fromLatin1(entry[1])).Value();
            if (value.isNull() || value.isEmpty())
                return; // a Null column cannot be written; the key stays empty
            WriteProfile(section, key, value.toString(), file);
        });
    }
    // Written after the keys, so a run broken off earlier starts over next time. Once it is set,
    // later changes to the company row no longer reach the file, and a key emptied by hand stays
    // empty.
    step([&] { WriteProfile(section, QStringLiteral("SetData"), QStringLiteral("1"), file); });
}

namespace {

// Ties one RKSV key to its member in RKSVSteuerSaetze, so both readers below run through the same
// table and share its defaults.
struct RateSlot
{
    const char *key;
    double RKSVSteuerSaetze::*rate;
    double fallback;
    // Set together with financeGlobal or not at all: the loader tests only this pointer before it
    // writes through the other.
    const char *financeKey;
    // Holds the address, not the value, so the table always reaches the current global.
    double *financeGlobal;
};
// The fallbacks 20 and 10 differ from the 19 and 7 of LoadFinanceConfig. A new rate needs one more
// row here, with two null pointers if it has no finance counterpart.
const RateSlot RateSlots[] = {
    {"SteuerSatz_Normal", &RKSVSteuerSaetze::Normal, 20, "FullSteuerSatz", &gFullSteuerSatz},
    {"SteuerSatz_Ermaessigt1", &RKSVSteuerSaetze::Ermaessigt1, 10, "HalfSteuerSatz", &gHalfSteuerSatz},
    {"SteuerSatz_Ermaessigt2", &RKSVSteuerSaetze::Ermaessigt2, 13, nullptr, nullptr},
    {"SteuerSatz_Besonders", &RKSVSteuerSaetze::Besonders, 19, nullptr, nullptr},
};

} // namespace

// Reads the rates from a given file without side effects: defaults are returned but not written,
// and neither the finance globals nor gColor change. An exception from ReadProfile reaches the
// caller.
RKSVSteuerSaetze ReadRKSVSteuerSaetze(const QString &file)
{
    RKSVSteuerSaetze rates;
    for (const RateSlot &slot : RateSlots) {
        const std::optional<double> number =
            GermanFormat::CDbl(ReadProfile(QStringLiteral("RKSV"), QString::fromLatin1(slot.key), file));
        // The pointer to member picks the field, so the first row fills Normal with the number
        // read or with 20.
        rates.*slot.rate = number ? *number : slot.fallback;
    }
    return rates;
}

// Same result as ReadRKSVSteuerSaetze for the company's file, but each missing or unreadable rate
// is also written back. Without step, an exception ends the loop; rates handled before it are
// already stored.
RKSVSteuerSaetze LoadRKSVSteuerSaetze()
{
    const QString file = configIni();
    const QString section = QStringLiteral("RKSV");
    RKSVSteuerSaetze rates;
    for (const RateSlot &slot : RateSlots) {
        const QString value = ReadProfile(section, QString::fromLatin1(slot.key), file);
        if (const std::optional<double> number = GermanFormat::CDbl(value)) {
            rates.*slot.rate = *number;
            continue;
        }
        rates.*slot.rate = slot.fallback;
        const QString text = GermanFormat::CStr(slot.fallback);
        WriteProfile(section, QString::fromLatin1(slot.key), text, file);
        // Example: without SteuerSatz_Normal, 20 goes into the RKSV key, into
        // FINANCE/FullSteuerSatz and into gFullSteuerSatz, replacing a 19 loaded before. Once the
        // RKSV key holds a number, the loop has already moved on and the finance rate is left
        // alone.
        if (slot.financeKey) {
            WriteProfile(QStringLiteral("FINANCE"), QString::fromLatin1(slot.financeKey), text, file);
            *slot.financeGlobal = slot.fallback;
        }
    }
    // Repeats the hand-over of LoadFinanceConfig, since the loop may have changed both globals;
    // otherwise gColor would keep the earlier rates.
    if (gColor) {
        gColor->setHalfSteuerSatz(gHalfSteuerSatz);
        gColor->setFullSteuerSatz(gFullSteuerSatz);
    }
    return rates;
}

} // namespace mdlDezuzorurodu50
