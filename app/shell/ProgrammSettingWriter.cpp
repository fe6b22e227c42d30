#include "ProgrammSettingWriter.h"

#include "FormSupport_p.h"

#include "common/Globals.h"
#include <InstallationSecret.h>
#include "startup/ProtectionPassword.h"

#include <AdoConstants.h>
#include <CColor.h>
#include <Error.h>
#include <Field.h>
#include <GermanFormat.h>
#include <ProfileString.h>
#include <Recordset.h>

#include <cmath>

namespace ProgrammSettingWriter {

namespace {

const QString Source = QStringLiteral("frmProgrammSetting");

constexpr int DR_SoapUrlLength = 255;

QString configIni()
{
    return gFirmenPath + QStringLiteral("Config.ini");
}

QString firmenIni()
{
    return gBasePath + QStringLiteral("Firmen.ini");
}

QString switchText(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

double rateOf(const ado::Variant &value)
{
    return value.isNull() || value.isEmpty() ? 0.0 : value.toDouble();
}

// The text as a 16-bit whole number, rounded as the old runtime's CInt rounded (half to even).
short wholeNumber16(const QString &text, const QString &what)
{
    const std::optional<double> number = GermanFormat::CDbl(text);
    if (!number)
        throw platform::Error(13, Source, QStringLiteral("Typen unverträglich: %1").arg(what));
    const double rounded = std::nearbyint(*number);
    if (rounded < -32768.0 || rounded > 32767.0)
        throw platform::Error(6, Source, QStringLiteral("Überlauf: %1").arg(what));
    return short(rounded);
}

qint64 wholeNumber64(const QString &text, const QString &what)
{
    const std::optional<double> number = GermanFormat::CDbl(text);
    if (!number || std::fabs(*number) > 9.0e15)
        throw platform::Error(13, Source, QStringLiteral("Typen unverträglich: %1").arg(what));
    return qint64(std::nearbyint(*number));
}

// The company-management password as Def.ini will hold it: a new password hashed, an untouched
// one kept (an older plain one hashed now), an emptied one removed.
QString storedPassword(const Entries &entries)
{
    if (entries.pwdEdited)
        return ProtectionPassword::Hash(entries.pwd);
    const QString current = ProtectionPassword::ReadStored(gDatabasePath).trimmed();
    if (ProtectionPassword::IsSet(current) && !current.startsWith(QLatin1String(ProtectionPassword::Constants::Prefix)))
        return ProtectionPassword::Hash(current);
    return current;
}

} // namespace

std::optional<Refusal> Check(const Entries &e)
{
    const QString dots = QStringLiteral("Systemmeldung...");
    const QString rateMessage = QStringLiteral("Sie müssen ein gültigen Steuersatz angeben.");
    const auto badRate = [](const ado::Variant &value) {
        const double rate = rateOf(value);
        return rate > 99 || rate <= 0;
    };
    const struct
    {
        bool fails;
        const char *field;
        QString message;
        QString title;
        int tab;
    } checks[] = {
        {e.kontoDiverses.trimmed().isEmpty(), "sevKontoDiverses",
         QStringLiteral("Sie müssen ein Buchungskonto Diverses angeben."), QStringLiteral("Systemmeldung"), 2},
        {e.kontoEinlagen.trimmed().isEmpty(), "sevKontoEinlagen",
         QStringLiteral("Sie müssen ein Buchungskonto Einlagen angeben."), dots, 2},
        {e.kontoEntnahmen.trimmed().isEmpty(), "sevKontoEntnahmen",
         QStringLiteral("Sie müssen ein Buchungskonto Entnahmen angeben."), dots, 2},
        {e.kontoGutschein.trimmed().isEmpty(), "sevKontoGutschein",
         QStringLiteral("Sie müssen ein Buchungskonto Gutscheine angeben."), dots, 2},
        {badRate(e.vollerSteuersatz), "sevVollerSteuersatz", rateMessage, dots, 2},
        {badRate(e.halberSteuersatz), "sevHalberSteuersatz", rateMessage, dots, 2},
        {e.datevKontoNr.trimmed().isEmpty(), "sevDatevKontoNr",
         QStringLiteral("Sie müssen eine Datev Konto-Nr. für diese Kasse eingeben."), dots, 2},
        {e.kontoPresse.trimmed().isEmpty(), "sevKontoPresse",
         QStringLiteral("Sie müssen ein Buchungskonto für Presseerzeugnisse angeben."), dots, 3},
        {!e.mehrzweckGutschein && rateOf(e.gsSteuerSatz) == 0, "sevGSSteuerSatz",
         QStringLiteral("Sie müssen einen gültigen Steuersatz für Ihre Gutscheine eingeben"), dots, 5},
    };
    for (const auto &check : checks) {
        if (check.fails)
            return Refusal{QString::fromLatin1(check.field), check.message, check.title, check.tab};
    }
    return std::nullopt;
}

Plan MakePlan(const Entries &e)
{
    Plan plan;
    const QString config = configIni();
    const QString global = QStringLiteral("GLOBAL");
    const QString finance = QStringLiteral("FINANCE");
    const QString presse = QStringLiteral("PRESSE");
    const QString autoDruck = QStringLiteral("AUTODRUCK");

    const auto key = [&plan](const QString &file, const QString &section, const char *name, const QString &value,
                             std::function<void()> setGlobal = {}) {
        plan.ini.push_back({file, section, QString::fromLatin1(name), value, std::move(setGlobal), false});
    };
    const auto switchKey = [&](const QString &file, const QString &section, const char *name, bool on, bool &target) {
        key(file, section, name, switchText(on), [on, &target] { target = on; });
    };
    const auto textKey = [&](const QString &section, const char *name, const QString &text, QString &target) {
        key(config, section, name, text, [text, &target] { target = text; });
    };

    const double fullRate = rateOf(e.vollerSteuersatz);
    const double halfRate = rateOf(e.halberSteuersatz);
    const short presseFull = wholeNumber16(e.presseVollerSteuersatz, QStringLiteral("Code Voller Steuersatz"));
    const short presseHalf = wholeNumber16(e.presseHalberSteuersatz, QStringLiteral("Code Halber Steuersatz"));

    switchKey(config, global, "ShowTotalDialog", e.showTotalDialog, gShowTotalDialog);
    switchKey(config, global, "ShowBackupDialog", e.askBackup, gShowBackupDialog);
    switchKey(config, global, "AskKundenDaten", e.askKundenDaten, gAskKundenDaten);
    switchKey(config, global, "AskPLZ", e.askPLZ, gAskPLZ);
    switchKey(config, global, "AskStornoGrund", e.askStornoGrund, gAskStornoGrund);
    switchKey(config, global, "CompressGlobalDB", e.compressGlobalDB, gCompressGlobalDB);
    switchKey(config, global, "CompressOrderDB", e.compressOrderDB, gCompressOrderDB);
    switchKey(config, global, "LogoutAfterBuchung", e.logoutAfterBuchung, gLogoutAfterBuchung);
    switchKey(firmenIni(), global, "ShowDlg", e.showDlgFirma, gShowFirmenDlg);
    key(gDatabasePath + QLatin1String(ProtectionPassword::Constants::FileName),
        QLatin1String(ProtectionPassword::Constants::Section), ProtectionPassword::Constants::Key, storedPassword(e));
    switchKey(config, global, "ShowWechselGeldDialog", e.showWechselGeld, gShowWechselGeldDialog);
    switchKey(config, presse, "VMPInstalled", e.vmpInstalled, gVMPInstalled);
    if (gTSEActive) {
        const bool formular = e.tseDefaultBelegTyp != 0;
        key(config, global, "TSEDefaultBelegFormular", switchText(formular),
            [formular] { gTSEDefaultBelegFormular = formular; });
        plan.ini.back().globalAfterKey = true;
    }
    key(config, global, "FarbSchema", QString::number(e.farbschema));
    textKey(QStringLiteral("PATH"), "BerichtToEMail", e.eMail.trimmed(), gBerichtToEMail);
    textKey(finance, "KontoDiverses", e.kontoDiverses.trimmed(), gKontoDiverses);
    textKey(finance, "KontoEinlagen", e.kontoEinlagen.trimmed(), gKontoEinlagen);
    textKey(finance, "KontoEntnahmen", e.kontoEntnahmen.trimmed(), gKontoEntnahmen);
    textKey(finance, "KontoGutschein", e.kontoGutschein.trimmed(), gKontoGutschein);
    textKey(finance, "KontoPresse", e.kontoPresse.trimmed(), gKontoPresse);
    key(config, finance, "HalfSteuerSatz", GermanFormat::CStr(halfRate), [halfRate] { gHalfSteuerSatz = halfRate; });
    key(config, finance, "FullSteuerSatz", GermanFormat::CStr(fullRate), [fullRate] { gFullSteuerSatz = fullRate; });
    textKey(presse, "EHASTRA", e.ehastra.trimmed(), gEHASTRA);
    textKey(presse, "Code", e.presseCode, gPresseCode);
    textKey(presse, "CodeExt", e.presseCodeExt, gPresseCodeExt);
    key(config, presse, "FullSteuer", QString::number(presseFull), [presseFull] { gPresseFullSteuer = presseFull; });
    key(config, presse, "HalfSteuer", QString::number(presseHalf), [presseHalf] { gPresseHalfSteuer = presseHalf; });
    textKey(autoDruck, "WarenGruppe", e.ticketWarenGruppe, gAutoDruckWarenGruppe);
    textKey(autoDruck, "Vorlage", e.ticketVorlage, gAutoDruckVorlage);

    plan.colorScheme = e.farbschema;
    plan.halfSteuerSatz = halfRate;
    plan.fullSteuerSatz = fullRate;

    plan.row.emplace_back(QStringLiteral("DatevActive"), e.datevAktiv);
    plan.row.emplace_back(QStringLiteral("DatevKonto"),
                          wholeNumber64(e.datevKontoNr.trimmed(), QStringLiteral("Datev Konto-Nr.")));
    plan.row.emplace_back(QStringLiteral("GS_MZ"), e.mehrzweckGutschein);
    plan.row.emplace_back(QStringLiteral("GS_SteuerSatz"), e.mehrzweckGutschein ? 0.0 : rateOf(e.gsSteuerSatz));
    if (gTSEActive) {
        plan.drUrl = e.drUrl.endsWith(QLatin1Char('/')) ? e.drUrl : e.drUrl + QLatin1Char('/');
        if (plan.drUrl.size() > DR_SoapUrlLength)
            throw platform::Error(
                3163, Source,
                QStringLiteral("Die Url zur API darf höchstens %1 Zeichen lang sein.").arg(DR_SoapUrlLength));
        plan.row.emplace_back(QStringLiteral("DR_SoapUrl"), plan.drUrl);
        plan.row.emplace_back(QStringLiteral("DR_LoginEMail"), e.drLoginEMail);
        // The service's password must be sent again, so it is kept encrypted, not hashed.
        plan.row.emplace_back(QStringLiteral("DR_LoginPWD"),
                              e.drLoginPWD.isEmpty() ? QString() : InstallationSecret::Protect(e.drLoginPWD));
        plan.row.emplace_back(QStringLiteral("DR_VertragNr"), e.drVertragNr);
        plan.row.emplace_back(QStringLiteral("DR_SendLangText"), e.drSendLangText);
        plan.row.emplace_back(QStringLiteral("DR_SendZusatz"), e.drSendZusatz);
    }
    return plan;
}

void Apply(const Plan &plan)
{
    for (const IniWrite &write : plan.ini) {
        if (write.setGlobal && !write.globalAfterKey)
            write.setGlobal();
        if (!platform::ini::WriteProfileString(write.section, write.key, write.value, write.file))
            throw platform::Error(75, Source,
                                  QStringLiteral("Die Einstellung %1 konnte nicht in die Datei %2 geschrieben werden.")
                                      .arg(write.key, write.file));
        if (write.setGlobal && write.globalAfterKey)
            write.setGlobal();
    }

    if (const std::shared_ptr<VyxUtils::CColor> color = gColor) {
        color->setColor(plan.colorScheme);
        color->setHalfSteuerSatz(plan.halfSteuerSatz);
        color->setFullSteuerSatz(plan.fullSteuerSatz);
    }

    const std::shared_ptr<ado::Recordset> row = ShellForms::CompanyRow(Source);
    try {
        for (const auto &[column, value] : plan.row)
            row->Fields(column) = value;
        row->Update();
        row->Requery();
    } catch (const platform::Error &) {
        ShellForms::CancelPendingEdit(row);
        throw;
    }
}

} // namespace ProgrammSettingWriter
