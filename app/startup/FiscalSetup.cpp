/*
 * Brings up the fiscal side of the cash register for the open company. SetupFiscalMode settles the
 * country if that is still open, creates the device object gOpos and, in Austrian mode, the
 * signature unit gDEPAT with its key, its DEP and its start receipt. SetupReceiptOutput then
 * chooses templates by gRKSVActive, so it has to run after it. Results are left in globals, above
 * all gKasseActive, which tells whether the register is open. Trouble with the signature unit is
 * shown in a box and the start goes on with the register closed, whereas a missing shipped file or
 * component throws through fail.
 */
#include "FiscalSetup.h"

#include "CompanyArchives.h"
#include "DEPAT.h"
#include "ProfileAccess.h"
#include "ProgramSettings.h"
#include "RestoreChecks.h"
#include "StartupSupport.h"
#include "TableRepairs.h"
#include "common/Globals.h"

#include <CApplication.h>
#include <CPrinter.h>
#include <ComRegistry.h>
#include <DialogSeam.h>
#include <Error.h>
#include <GermanFormat.h>
#include <InstallationSecret.h>
#include <Recordset.h>
#include <RksvCrypto.h>
#include <TemplateFiles.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <AtomicFile.h>
#include <QFileInfo>
#include <QImage>

namespace mdlDezuzorurodu50 {

namespace {

using platform::ui::MsgBox;
namespace ui = platform::ui;

const QString RksvTitle = QStringLiteral("RKSV Sicherheitseinrichtung");
const QString CrLf = QStringLiteral("\r\n");

// Never returns, so a check that ends in this call also guards the code after it, as the null test
// of gOpos does.
[[noreturn]] void fail(int number, const QString &description)
{
    throw platform::Error(number, QStringLiteral("VyxGroupTessaro"), description);
}

// Put together at each call, because gFirmenPath is known only after a company has been chosen.
QString configIni()
{
    return gFirmenPath + QStringLiteral("Config.ini");
}

// The company row's mode: -1 means the country has not been asked yet, 1 means Austrian mode with
// the signature unit, and other values mean no unit. Null counts as 0, so such a row does not
// bring up the country question.
qint32 rsvkActive()
{
    const ado::Variant value = gFirmenDaten->Fields(QStringLiteral("RSVKActive")).Value();
    return value.isNull() ? 0 : value.toInt();
}

// The assignment changes just the current row's pending values; Update writes them to the
// database.
void saveRsvkActive(qint32 value)
{
    gFirmenDaten->Fields(QStringLiteral("RSVKActive")) = value;
    gFirmenDaten->Update();
}

// Copies a shipped file of the program folder to target unless a file of that name is
// there already (in any letter case). A shipped file that is missing is a broken
// installation: the start-up reports it and ends.
void copyWhenMissing(const QString &fileName, const QString &targetFolder, const QString &targetName)
{
    // The parts are joined as they stand, so the folder must end in a slash: "/d/Firma/" and
    // "dbDEP_K1.mdb" give "/d/Firma/dbDEP_K1.mdb".
    const QString target = targetFolder + targetName;
    if (print::ResolveExistingPath(target))
        return;
    // Checked before copying so that a missing source gets its own message; the later failure
    // carries the reason the copy reported.
    const QString source = gAppPath + fileName;
    if (!QFileInfo(source).isFile())
        fail(53, QStringLiteral("Die Datei '%1' wurde nicht gefunden.").arg(source));
    QString reason;
    if (!platform::file::CopyFile(source, target, &reason))
        fail(75, QStringLiteral("Die Datei '%1' konnte nicht nach '%2' kopiert werden: %3").arg(source, target, reason));
}

void copyTemplateWhenMissing(const QString &fileName)
{
    copyWhenMissing(fileName, gFormularPath, fileName);
}

// Settles the country of a company whose mode is still -1. Both answers store 0, so the question
// does not come back at the next start. No is the default button, so confirming without a choice
// means Germany.
void askCountry()
{
    const int answer = MsgBox(QStringLiteral("Wird die ausgewählte Firma in Österreich verwendet?"),
                              ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, gAppName);
    if (answer != ui::vbYes) {
        saveRsvkActive(0);
        WriteProfile(QStringLiteral("TSE"), QStringLiteral("CountryCode"), QStringLiteral("DE"), configIni());
        gCountryCode = QStringLiteral("DE");
        return;
    }
    // Copied before the mode is saved: if this throws, RSVKActive is still -1 and the next start
    // asks again.
    copyWhenMissing(QStringLiteral("dbDEPTemplate.mdb"), gFirmenPath,
                    QStringLiteral("dbDEP_") + ComputerName() + QStringLiteral(".mdb"));
    // Stays 0 although the answer was yes: the unit needs its card and reader first, and the user
    // turns it on in the company settings, as the message below says.
    saveRsvkActive(0);
    // SetupFiscalMode creates the device object after this question and points it at the same
    // OposConfig.ini, so the setting is in place before LoadConfig runs.
    WriteProfile(QStringLiteral("BonDrucker"), QStringLiteral("Type"), QStringLiteral("Deaktiviert"),
                 gFirmenPath + QStringLiteral("OposConfig.ini"));
    WriteProfile(QStringLiteral("TSE"), QStringLiteral("CountryCode"), QStringLiteral("AT"), configIni());
    gCountryCode = QStringLiteral("AT");
    MsgBox(QStringLiteral("Sie können die technische Sicherheitseinrichtung nach RKSV in den Firmeneinstellungen "
                          "aktivieren.")
               + CrLf + CrLf
               + QStringLiteral("ACHTUNG: Die Aktivierung der technischen Sicherheitseinrichtung erfordert die "
                                "benötigte Fiscal Hardware (USB Smartcard Reader, RK Chip-Signaturkarte)"),
           ui::vbInformation, RksvTitle);
}

// Creates gOpos and gives it the company's settings. It has to run before setupAustrianOutput and
// SetupReceiptOutput, which both use gOpos without a test.
void createDeviceObject()
{
    ShowStatus(QStringLiteral("Vyx Group® OPOS Gerätesteuerung wird initialisiert"));
    gOpos = platform::com::CreateObject<VyxOposDllExt::CApplication>(QStringLiteral("VyxOposDllExt.CApplication"));
    if (!gOpos)
        fail(429, QStringLiteral("Die Komponente VyxOposDllExt.CApplication konnte nicht erstellt werden."));
    gOpos->setColor(gColor);
    gOpos->setConfigFileName(gFirmenPath + QStringLiteral("OposConfig.ini"));
    gOpos->setDisabledAll(false);
    // The receipt template is not set here because it depends on the fiscal mode;
    // SetupReceiptOutput chooses it. The two templates named below are the same in both modes, and
    // SetupReceiptOutput copies their files when they are missing.
    const std::shared_ptr<VyxOposDllExt::CPrinter> printer = gOpos->Printer();
    printer->setPrintEinzelPreis(gPrintEinzelPreisAtBon);
    printer->setPrintZusatz1(gPrintZusatz1AtBon);
    printer->setPrintZusatz2(gPrintZusatz2AtBon);
    printer->setPrintZusatz3(gPrintZusatz3AtBon);
    printer->setTemplateFilename_Gutschein(gFormularPath + QStringLiteral("Gutschein_WinPrinter.crd"));
    printer->setTemplateFilename_KassenAbschluss(gFormularPath + QStringLiteral("KassenAbschluss_WinPrinter.lst"));
    gOpos->LoadConfig();
    QCoreApplication::processEvents();
}

// Only informs. The caller has to return by itself, which leaves gKasseActive at the false set at
// the beginning of setupRksvUnit.
void showUnitError(const QString &reason)
{
    MsgBox(QStringLiteral("Fehler beim Initialisieren der technischen Sicherheitseinrichtung") + CrLf + CrLf + reason,
           ui::vbCritical, RksvTitle);
}

// The company's AES key as Config.ini holds it: a protected value is revealed, a plain key
// (typed in from the registration text) is taken and stored protected at once. Empty with
// failure set when the stored value is no key this installation can use; empty without
// failure when none is stored.
QString storedAesKey(QString *failure)
{
    const QString stored = ReadProfile(QStringLiteral("RKSV"), QStringLiteral("AES-256"), configIni()).trimmed();
    if (stored.isEmpty())
        return {};
    // A plain key goes through Reveal as well; what comes back is the value that is checked,
    // protected and returned below.
    const QString key = InstallationSecret::Reveal(stored);
    // A protected value that reveals to nothing may be due to the installation's key itself, and
    // then that more exact reason is reported. With no such reason the empty key goes on to the
    // format check.
    if (InstallationSecret::IsProtected(stored) && key.isEmpty()) {
        if (const QString keyFailure = InstallationSecret::KeyFailure(); !keyFailure.isEmpty()) {
            *failure = keyFailure;
            return {};
        }
    }
    if (!platform::signature::RksvCrypto::IsAesKey(key)) {
        *failure = QStringLiteral("Der AES-Schlüssel in '%1' [RKSV] AES-256 ist kein gültiger Schlüssel oder lässt "
                                  "sich mit dem Schlüssel dieser Installation ('%2') nicht entschlüsseln. Bitte "
                                  "stellen Sie die Datei '%2' aus Ihrer Datensicherung wieder her oder tragen Sie den "
                                  "AES-Schlüssel aus den Registrierungsdaten ein.")
                       .arg(configIni(), QString::fromLatin1(InstallationSecret::Constants::KeyFileName));
        return {};
    }
    // Reached only with a valid key, so a mistyped plain value stays in the file as the user
    // entered it and can be corrected there.
    if (!InstallationSecret::IsProtected(stored))
        WriteProfile(QStringLiteral("RKSV"), QStringLiteral("AES-256"), InstallationSecret::Protect(key), configIni());
    return key;
}

// A new key for a register without a record, stored protected before anything is signed with
// it. Empty with failure set when it could not be stored.
QString newAesKey(QString *failure)
{
    // Called only while the DEP holds no rows of this register, since a new key cannot continue an
    // existing chain.
    const QString key = platform::signature::RksvCrypto::GenerateAesKey();
    WriteProfile(QStringLiteral("RKSV"), QStringLiteral("AES-256"), InstallationSecret::Protect(key), configIni());
    // Reading the value back and revealing it proves that the next start will get the same key.
    // Without this check a receipt could be signed with a key that is lost when the program ends.
    if (InstallationSecret::Reveal(ReadProfile(QStringLiteral("RKSV"), QStringLiteral("AES-256"), configIni())) != key) {
        *failure = QStringLiteral("Der AES-Schlüssel kann nicht in '%1' gespeichert werden.").arg(configIni());
        return {};
    }
    return key;
}

// The start receipt, or the import of the register's earlier bookings; true when the register
// has its chain afterwards.
bool createStartBeleg(const QString &commandLine)
{
    // The two closing remarks of the success message: p1 asks the user to wait for the
    // confirmation before booking and is the normal one, p2 replaces it after an import, where the
    // bookings already exist.
    const QString p1 = QStringLiteral("Bitte beachten Sie, dass erst nach Bestätigung des Startbeleges durch "
                                      "FinanzOnline Buchungen am Kassensystem vorgenommen werden dürfen.");
    const QString p2 = QStringLiteral("Setzen Sie sich mit Ihrem Finanzamt in Verbindung und klären Sie, ob der "
                                      "Startbeleg nachgereicht werden kann.")
                       + QString(12, QLatin1Char(' '));
    QString failure;
    // Leaves its result in failure, where empty means written. Date and time come from one clock
    // reading, so midnight cannot fall between them. In the time pattern nn stands for minutes:
    // 9:07:03 becomes "09:07:03".
    const auto createNow = [&failure] {
        const QDateTime now = QDateTime::currentDateTime();
        failure = gDEPAT->CreateStartBeleg(GermanFormat::Format(now.date(), QStringLiteral("dd.mm.yyyy")),
                                           GermanFormat::Format(now.time(), QStringLiteral("hh:nn:ss")));
    };

    QString closing = p1;
    const long count = GetRKSVBuchungenCount(gDEPAT->KassenID());
    const RksvServices &services = InstalledRksvServices();
    // The import is offered only if there are earlier bookings, the module has installed it and
    // the whole command line is the switch in any letter case: "/import_rksv" matches,
    // "/import_rksv /x" does not. Otherwise the start receipt is made at once without a question.
    if (count >= 1 && commandLine.toUpper() == QLatin1String("/IMPORT_RKSV") && services.ShowRSVKImport) {
        const QString question =
            QStringLiteral("Für die RKSV-KassenID: ") + gDEPAT->KassenID()
            + QStringLiteral(" wurde noch kein Datenerfassungsprotokoll mit Startbeleg angelegt.") + CrLf + CrLf
            + QStringLiteral("Seit dem 01.01.2017 befinden sich ") + QString::number(count)
            + QStringLiteral(" RKSV relevante Buchungen in Ihrer Datenbank.") + CrLf
            + QStringLiteral("Sie können jetzt nachträglich den Startbeleg erzeugen und die betreffenden Buchungen in "
                             "das Datenerfassungsprotokoll übertragen und digital signieren. Es wird zum "
                             "Jahreswechsel der Jahresbeleg erzeugt.")
            + CrLf + CrLf
            + QStringLiteral("ACHTUNG: Der Startbeleg wird vor der ersten Buchung erzeugt und ist nicht beim Finanzamt "
                             "bestätigt! - Wenn Sie sich unsicher sind, setzen Sie sich mit Ihrem Steuerberater oder "
                             "Finanzamt in Verbindung.")
            + CrLf + CrLf
            + QStringLiteral("Möchten Sie die bisherigen Buchungen jetzt ins Datenerfassungsprotokoll übertragen?");
        if (MsgBox(question, ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2,
                   QStringLiteral("RKSV - Datenerfassungsprotokoll"))
            == ui::vbYes) {
            failure = services.ShowRSVKImport();
            QCoreApplication::processEvents();
            closing = p2;
        } else {
            // Declining the import does not put off the start receipt; it is created now and the
            // earlier bookings stay out of the DEP.
            createNow();
        }
    } else {
        createNow();
    }
    // The import and createNow report alike, so one test covers both. On false the caller returns
    // before it activates the unit.
    if (!failure.isEmpty()) {
        MsgBox(QStringLiteral("Der Startbeleg für diese Kasse konnte nicht erstellt werden.") + CrLf + CrLf + failure
                   + CrLf + CrLf + QStringLiteral("Die Kassenfunktionen bleiben gesperrt."),
               ui::vbCritical, RksvTitle);
        return false;
    }

    MsgBox(QStringLiteral("Es wurde ein Startbeleg für diese Kasse erstellt.") + CrLf + CrLf
               + QStringLiteral("Öffen Sie in der Navigationsleiste den Punkt 'RKSV TSE' und wählen Sie den Eintrag "
                                "'DEP Datenprotokoll'.")
               + CrLf
               + QStringLiteral("In diesem Programmteil erhalten Sie Informationen zur Anmeldung der Kasse bei "
                                "FinanzOnline und können Start-, Monats-, und Jahresbelege drucken.")
               + CrLf + CrLf
               + QStringLiteral("Für Prüfungen durch das Finanzamt können Sie das Datenerfassungsprotokoll einsehen "
                                "und als Datei speichern.")
               + CrLf + CrLf + closing,
           ui::vbInformation, RksvTitle);
    return true;
}

// Austrian mode: the signature unit and its DEP. gKasseActive becomes true only when the
// unit is active with an open DEP and the register has its start receipt.
void setupRksvUnit(const QString &commandLine)
{
    ShowStatus(QStringLiteral("Vyx Group® TSE - Technische Sicherheitseinrichtung wird initialisiert"));
    // Stays true even if the unit fails below: the company remains in Austrian mode, so
    // SetupFiscalMode still sets up the Austrian output and SetupReceiptOutput leaves gTSEActive
    // false.
    gRKSVActive = true;
    // Closed from the outset, so that every early return below leaves the register closed without
    // further steps.
    gKasseActive = false;

    const RksvServices &services = InstalledRksvServices();
    // Calling an empty std::function would throw, so a module that is not installed is turned into
    // a null unit here.
    gDEPAT = services.CreateDEPAT ? services.CreateDEPAT() : nullptr;
    if (!gDEPAT) {
        // Without the unit no receipt can be signed: the register stays closed, the rest of
        // the program works.
        showUnitError(QStringLiteral("Die RKSV Sicherheitseinrichtung steht in dieser Programmversion nicht zur "
                                     "Verfügung. Die Kassenfunktionen bleiben gesperrt."));
        LoadRKSVSteuerSaetze();
        return;
    }

    gDEPAT->setSQLServerActive(gSQLServerActive);
    // The register ID before Initialize: the unit belongs to the register.
    gDEPAT->setKassenID(ComputerName());
    const RKSVSteuerSaetze rates = LoadRKSVSteuerSaetze();
    gDEPAT->setSteuerSatz_Null(rates.Null);
    gDEPAT->setSteuerSatz_Normal(rates.Normal);
    gDEPAT->setSteuerSatz_Ermaessigt1(rates.Ermaessigt1);
    gDEPAT->setSteuerSatz_Ermaessigt2(rates.Ermaessigt2);
    gDEPAT->setSteuerSatz_Besonders(rates.Besonders);
    // From here on a failure leaves gDEPAT set but inactive; the only activation is at the very
    // end.
    gDEPAT->setActive(false);

    // Settings restored without the installation's key: named as the restore names it.
    if (const QString missingKey = CompanyArchives::MissingKeyFor(gFirmenPath); !missingKey.isEmpty()) {
        showUnitError(CompanyArchives::MissingKeyText(missingKey));
        return;
    }
    // A register that signed with these books in another company folder keeps its one chain there.
    if (const QString secondChain = RestoreChecks::SecondChainRefusal(gFirmenPath, gDatabasePath, gDEPAT->KassenID());
        !secondChain.isEmpty()) {
        showUnitError(secondChain + CrLf + CrLf + QStringLiteral("Die Kassenfunktionen bleiben gesperrt."));
        return;
    }
    // Comes after the two refusals above, so a refused company gets neither as far as the card nor
    // as far as its DEP.
    if (!gDEPAT->Initialize()) {
        showUnitError(gDEPAT->ErrorMessage());
        return;
    }
    // There are three outcomes: a usable key, a failure, or neither when no key is stored. The
    // last is not an error yet, because whether a key may be missing depends on what the DEP
    // holds, which is known only once it is open.
    QString keyFailure;
    QString key = storedAesKey(&keyFailure);
    if (!keyFailure.isEmpty()) {
        showUnitError(keyFailure);
        return;
    }
    if (!key.isEmpty())
        gDEPAT->SetAesKey(key);

    gDEPAT->OpenDEP();
    if (!gDEPAT->DEPIsOpen()) {
        // OpenDEP returns nothing, so the state is asked for separately. The reason may be empty,
        // as in DEPAT's own DEPFailure, and its paragraph is then left out.
        const QString reason = gDEPAT->DEPFailure();
        MsgBox(QStringLiteral("Das System konnte das DEP - Datenerfassungsprotokoll nicht öffenen.") + CrLf + CrLf
                   + (reason.isEmpty() ? QString() : reason + CrLf + CrLf)
                   + QStringLiteral("Die RKSV Sicherheitseinrichtung kann nicht aktiviert werden."),
               ui::vbCritical, RksvTitle);
        return;
    }
    if (gDEPAT->StartBelegExist()) {
        if (key.isEmpty()) {
            // A chain goes on only with the key it was started with.
            showUnitError(QStringLiteral("Für diese Kasse bestehen bereits signierte Belege, aber in '%1' [RKSV] AES-256 "
                                         "ist kein AES-Schlüssel hinterlegt. Bitte tragen Sie den AES-Schlüssel aus den "
                                         "Registrierungsdaten ein.")
                              .arg(configIni()));
            return;
        }
    } else {
        // A key already stored is used before a new one is made. If newAesKey stored a key at one
        // start and the start receipt then failed, the next start finds that key and tries again
        // with it.
        if (key.isEmpty()) {
            key = newAesKey(&keyFailure);
            if (key.isEmpty()) {
                showUnitError(keyFailure);
                return;
            }
            gDEPAT->SetAesKey(key);
        }
        if (!createStartBeleg(commandLine))
            return;
    }
    // Reached only with an open DEP, a key, and a start receipt that was there before or has just
    // been written.
    gDEPAT->setActive(true);
    // Read back rather than assumed: if the unit does not report itself active, the register stays
    // closed.
    gKasseActive = gDEPAT->Active();
}

// Runs whenever gRKSVActive is set, also after the unit failed to come up, so gDEPAT may be null
// here while gOpos must exist.
void setupAustrianOutput()
{
    gOpos->setRSVK_Active(true);
    const QString picturePath = gAppPath + QStringLiteral("qrcode_default.bmp");
    const QImage picture(picturePath);
    // QImage is null for a missing file and also for one it cannot decode; both end the set-up
    // with this error.
    if (picture.isNull())
        fail(53, QStringLiteral("Die Datei '%1' wurde nicht gefunden.").arg(picturePath));
    gOpos->setRSVK_DefaultQRCodePicture(picture);

    const std::shared_ptr<VyxOposDllExt::CPrinter> printer = gOpos->Printer();
    printer->setTemplateFilename_Kassenbon(gFormularPath + QStringLiteral("Kassenbon_WinPrinter_AT.lst"));
    printer->setTemplateFilename_StartBeleg(gFormularPath + QStringLiteral("StartBeleg_AT.crd"));
    printer->setTemplateFilename_MonatsBeleg(gFormularPath + QStringLiteral("MonatsBeleg_AT.crd"));
    printer->setTemplateFilename_JahresBeleg(gFormularPath + QStringLiteral("JahresBeleg_AT.crd"));
    printer->setTemplateFilename_EndBeleg(gFormularPath + QStringLiteral("EndBeleg_AT.crd"));
    // The files behind the paths set above, and Quittung_AT.lst, which is given no path here.
    // Templates the company already has are kept.
    for (const char *name : {"Kassenbon_WinPrinter_AT.lst", "StartBeleg_AT.crd", "EndBeleg_AT.crd",
                             "MonatsBeleg_AT.crd", "JahresBeleg_AT.crd", "Quittung_AT.lst"})
        copyTemplateWhenMissing(QString::fromLatin1(name));

    // The unit may have been activated a moment ago by setupRksvUnit; if the register's last DEP
    // row is an end receipt, it is switched off again.
    if (gDEPAT && gDEPAT->AusserBetrieb())
        gDEPAT->setActive(false);
}

} // namespace

// The arguments without the program name, joined by blanks: "/import_rksv" as the sole argument
// gives exactly the text that createStartBeleg compares.
QString ProgramCommandLine()
{
    return QCoreApplication::arguments().mid(1).join(QLatin1Char(' '));
}

// Needs the company row open and the company's paths set. The order matters: the country first,
// then the device object, then the unit, and last the Austrian output, which uses both.
void SetupFiscalMode(const QString &commandLine)
{
    if (!gFirmenDaten)
        fail(91, QStringLiteral("Die Firmendaten sind nicht geöffnet."));
    if (rsvkActive() == -1)
        askCountry();

    createDeviceObject();

    // Drops a unit from an earlier call, so that outside Austrian mode gDEPAT is null.
    gDEPAT.reset();
    // Read again because askCountry may have changed it. As that stores 0 for either answer, a
    // start that asked the question always takes the else branch.
    if (rsvkActive() == 1) {
        setupRksvUnit(commandLine);
    } else {
        gRKSVActive = false;
        // Just the text "1" opens the register here; a missing entry or any other text leaves it
        // closed.
        gKasseActive = ReadProfile(QStringLiteral("GLOBAL"), QStringLiteral("EnabledNonTSEKasse"), configIni())
                       == QLatin1String("1");
    }

    if (gRKSVActive)
        setupAustrianOutput();
}

// Needs gOpos and the gRKSVActive that SetupFiscalMode leaves behind; a call before it would find
// no device object.
void SetupReceiptOutput()
{
    // Always the opposite of gRKSVActive, so one of the two modes is on, never both.
    gTSEActive = !gRKSVActive;
    gOpos->Printer()->setTemplateFilename_Kassenbon(
        gFormularPath + (gRKSVActive ? QStringLiteral("Kassenbon_WinPrinter_AT.lst")
                                     : QStringLiteral("KassenbonTSE_WinPrinter.lst")));
    // This and the copies below are made in both modes, so an Austrian company gets the TSE
    // templates too.
    copyTemplateWhenMissing(QStringLiteral("KassenbonTSE_WinPrinter.lst"));
    copyTemplateWhenMissing(QStringLiteral("QuittungTSE.lst"));
    // The device library's closing and voucher templates, so that a Windows receipt printer
    // prints them from the first day.
    copyTemplateWhenMissing(QStringLiteral("KassenAbschluss_WinPrinter.lst"));
    copyTemplateWhenMissing(QStringLiteral("Gutschein_WinPrinter.crd"));

    const QString value = ReadProfile(QStringLiteral("GLOBAL"), QStringLiteral("TSEDefaultBelegFormular"), configIni());
    gTSEDefaultBelegFormular = value == QLatin1String("1");
    // Brings the entry to "0" or "1": "1" and "0" stay as they are, while a missing entry or a
    // text such as "ja" counts as false and is rewritten as "0".
    if (!gTSEDefaultBelegFormular && value != QLatin1String("0"))
        WriteProfile(QStringLiteral("GLOBAL"), QStringLiteral("TSEDefaultBelegFormular"), QStringLiteral("0"),
                     configIni());

    gOpos->setTSE_Active(gTSEActive);
}

} // namespace mdlDezuzorurodu50
