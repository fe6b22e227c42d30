#include "ProgramMain.h"

#include "AppVersion.h"
#include "CompanyDatabases.h"
#include "CompanyDialogs.h"
#include "CompanyFolders.h"
#include "FiscalSetup.h"
#include "rksv/RksvModule.h"
#include <InstallationSettings.h>
#include <MD5HashText.h>
#include "ListCatalogues.h"
#include "ProfileAccess.h"
#include "ProgramSettings.h"
#include "SchemaUpgrade.h"
#include "SingleInstance.h"
#include "StartupDialogs_p.h"
#include "StartupSupport.h"
#include "TableRepairs.h"
#include "common/CKelvane.h"
#include "common/KelvaneKeyboard.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"
#include "common/Protokolle.h"
#include "frmFirmenAssistent.h"
#include "frmRestore.h"
#include "frmSelectFirma.h"
#include "frmSplash.h"
#include "orders/AuftragEditorRoutinen.h"
#include "partners/rights/Rechte.h"
#include "register/KartenRueckzahlung.h"
#include "register/KartenVorgang.h"
#include "register/SignierteStornierungen.h"
#include "partners/staff/frmPersonalDetail.h"
#include "shell/frmFirmenDaten.h"
#include "shell/frmMDIMain.h"

#include <CColor.h>
#include <CError.h>
#include <CSystem.h>
#include <ComRegistry.h>
#include <Connection.h>
#include <DialogSeam.h>
#include <Error.h>
#include <DatabaseFile.h>
#include <GermanFormat.h>
#include <Recordset.h>
#include <ToolkitTranslations.h>
#include <Windows.h>

#include <QApplication>
#include <QPointer>

#include <memory>
#include <optional>
#include <utility>

namespace mdlDezuzorurodu50 {

namespace {

namespace ui = platform::ui;

using StartupDialogs::SystemTitle;
const auto paragraphs = StartupDialogs::Paragraphs;

QString versionText()
{
    return QStringLiteral("%1.%2.%3").arg(AppVersion::Major).arg(AppVersion::Minor).arg(AppVersion::Revision);
}

void showMessage(const QString &text, int icon)
{
    ui::MsgBox(text, icon, SystemTitle);
}

void showStructureFailure()
{
    showMessage(paragraphs({QStringLiteral("Das System konnte Ihre Datenbankstruktur nicht anpassen."),
                            QStringLiteral("Bitte stellen Sie sicher, dass kein weiterer Benutzer auf das "
                                           "Kassensystem zugreift und wiederholen Sie den Vorgang.")}),
                ui::vbExclamation);
}

void closeCompanyRow()
{
    if (!gFirmenDaten)
        return;
    try {
        gFirmenDaten->Close();
    } catch (const platform::Error &) {
    }
    gFirmenDaten.reset();
}

// A start ended for want of company data or of an administrator leaves with the company row
// and three connections closed, in this order.
void closeFourConnections()
{
    closeCompanyRow();
    CloseConnection(gConnection);
    CloseConnection(gSettingsConnection);
    CloseConnection(gOrderConnection);
}

QString mehrzweckGutscheinHinweis()
{
    return paragraphs({QStringLiteral("In Ihrer Systemkonfiguration sind Einzweck Gutscheine aktiviert. Diese "
                                      "Gutscheine müssen über die Kasse verkauft werden."),
                       QStringLiteral("Alternativ können Sie einen steuerfreien Mehrzweck Gutschein erstellen."),
                       QStringLiteral("Fragen Sie Ihren Steuerberater, ob dieses Vorgehen für Sie rechtliche "
                                      "Konsequenzen hat."),
                       QStringLiteral("Möchten Sie jetzt auf Mehrzweck Gutscheine umstellen?")});
}

void installCompanyDialogs()
{
    CompanyDialogs dialogs;
    dialogs.ShowFirmenAssistent = [] {
        frmFirmenAssistent wizard;
        wizard.exec();
    };
    dialogs.ShowSelectFirma = [] {
        frmSelectFirma dialog;
        dialog.exec();
    };
    dialogs.ShowFirmenDaten = [] { ShowFirmenDaten(nullptr, gFirmenDatenDlg.Mode); };
    SetCompanyDialogs(std::move(dialogs));
}

void applyColourScheme()
{
    const QString scheme = ReadProfile(QStringLiteral("GLOBAL"), QStringLiteral("FarbSchema"),
                                       gFirmenPath + QStringLiteral("Config.ini"));
    gColor->setColor(GermanFormat::CLng(scheme).value_or(0));
}

bool runRestore()
{
    gRestoreOK = false;
    {
        frmRestore dialog;
        dialog.exec();
    }
    if (!gRestoreOK)
        return false;
    QCoreApplication::processEvents();
    // A restored system archive brings back the Config.ini of its day; the database folder
    // of this run stays the one in force.
    WriteProfile(QStringLiteral("PATH"), QStringLiteral("Database"), gDatabasePath,
                 gFirmenPath + QStringLiteral("Config.ini"));
    QCoreApplication::processEvents();
    return true;
}

void createErrorObject()
{
    gError = platform::com::CreateObject<VyxErrObject::CError>(QStringLiteral("VyxErrObject.CError"));
    if (!gError)
        throw platform::Error(429, QStringLiteral("VyxGroupTessaro"),
                              QStringLiteral("Die Komponente VyxErrObject.CError konnte nicht erstellt werden."));
    gError->setColor(gColor);
    gError->setAppID(0);
    gError->setAppName(gAppName);
    gError->setAppVersion(versionText());
    gError->setShowSendButton(false);
}

bool openMainDatabase()
{
    ShowStatus(gSQLServerActive ? QStringLiteral("Stelle Verbindung mit SQL Server ") + gSQLServer + QStringLiteral(" her")
                                : QStringLiteral("Programmdatenbank wird geöffnet"));
    if (OpenMainDatabase())
        return true;
    // Another program holds the company: the start lets go of everything before it says so.
    if (gConnection && gConnection->Errors().Count() > 0
        && gConnection->Errors().Item(0).Number == ado::ErrorNumber::AlreadyOpen) {
        const ado::ErrorEntry entry = gConnection->Errors().Item(0);
        gConnection->Errors().Clear();
        throw platform::Error(entry.Number, entry.Source, entry.Description);
    }
    if (gConnection && gConnection->Errors().Count() > 0) {
        const ado::ErrorEntry &entry = gConnection->Errors().Item(0);
        ShowError(entry.Number, entry.Source, QStringLiteral("Sub Main"), entry.Description,
                  QStringLiteral("Eine Verbindung mit dem Datenbank Server konnte nicht hergestellt werden."));
    } else {
        ShowError(-1, QStringLiteral("Datenbank Treiber"), QStringLiteral("Sub Main"), QStringLiteral("Unbekannter Fehler"),
                  QStringLiteral("Eine Verbindung mit dem Datenbank Server, oder Datenbank konnte nicht hergestellt "
                                 "werden."));
    }
    if (gConnection)
        gConnection->Errors().Clear();
    return false;
}

bool ensureCompanyRow()
{
    gFirmenDaten = std::make_shared<ado::Recordset>();
    gFirmenDaten->setCursorLocation(ado::adUseClient);
    gFirmenDaten->Open(QStringLiteral("SELECT * FROM tbFirmenDaten;"), gConnection, ado::adOpenDynamic,
                       ado::adLockOptimistic);
    if (gFirmenDaten->RecordCount() != 0)
        return true;
    gFirmenDatenDlg = FirmenDatenDlgRecord{-1, false};
    if (InstalledCompanyDialogs().ShowFirmenDaten)
        InstalledCompanyDialogs().ShowFirmenDaten();
    if (gFirmenDatenDlg.bOK) {
        gFirmenDaten->Requery();
        return true;
    }
    showMessage(QStringLiteral("Es wurden keine Firmendaten angelegt. Das Programm wird beendet."), ui::vbInformation);
    closeFourConnections();
    return false;
}

// A member of the staff as the system protocol names him.
struct ProtokollUser
{
    qint64 PersonalNr = 0;
    QString LoginName;
};

// The member the start last showed in the staff form (as he stands after the form): the start's
// held protocol rows are his.
std::optional<ProtokollUser> &askedAdministrator()
{
    static std::optional<ProtokollUser> asked;
    return asked;
}

// Shows the staff form on the member the recordset stands on, or on a new one, as the start's
// own questions about the administrator do; the form lets go of the recordset whatever happens.
// The member the form stood on when it closed is the one asked. Whether the form saved.
bool showAdministrator(const std::shared_ptr<ado::Recordset> &admins, bool bNew, bool bAdmin)
{
    gPersonalDetail = PersonalDetailRecord{};
    gPersonalDetail.bNew = bNew;
    gPersonalDetail.bAdmin = bAdmin;
    gPersonalDetail.RS_Personal = admins;
    struct Release
    {
        ~Release() { gPersonalDetail.RS_Personal.reset(); }
    } release;
    const bool saved = ShowPersonalDetail(nullptr);
    if (!admins->Eof() && !admins->Bof() && !GetFieldValue(admins->Fields(QStringLiteral("PersonalNr"))).isNull())
        askedAdministrator() = ProtokollUser{admins->Fields(QStringLiteral("PersonalNr")).Value().toLongLong(),
                                             TextOf(GetFieldValue(admins->Fields(QStringLiteral("LoginName"))))};
    return saved;
}

// Companies of earlier versions may hold administrators without a PIN, and an empty PIN
// signs nobody in. When no member with administrator rights has one, the first of them (the
// administrator account before the group's members) is shown in the staff form, which does
// not save him without a PIN, as the first start asks for the administrator. Cancelled, the
// start goes on to the sign-in and asks again next time.
void askAdministratorPin()
{
    if (AdministratorMitPin())
        return;
    auto admins = std::make_shared<ado::Recordset>();
    admins->setCursorLocation(ado::adUseClient);
    admins->Open(QStringLiteral("SELECT * FROM tbPersonal WHERE (IsAdmin<>0 OR UPPER(UserGruppe)=?) AND IsGesperrt=0 "
                                "ORDER BY CASE WHEN IsAdmin<>0 THEN 0 ELSE 1 END, PersonalNr;"),
                 gConnection, ado::adOpenDynamic, ado::adLockOptimistic,
                 {QString::fromLatin1(Rechte::AdministratorGruppe).toUpper()});
    if (admins->Eof()) {
        admins->Close();
        return;
    }
    showAdministrator(admins, false, GetFieldValue(admins->Fields(QStringLiteral("IsAdmin"))).toBool());
    admins->Close();
}

// The member the start's held protocol rows are written with: the one the start asked in the
// staff form; when it asked nobody, the administrator account, else a member of the group
// "Administratoren", else any member, the lowest number first. Only a company without staff
// drops them.
bool writeHeldRows()
{
    if (const std::optional<ProtokollUser> asked = std::exchange(askedAdministrator(), std::nullopt))
        return WriteHeldProtokollRows(asked->PersonalNr, asked->LoginName);
    const auto member = gConnection->Execute(
        QStringLiteral("SELECT PersonalNr, LoginName FROM tbPersonal ORDER BY CASE WHEN IsAdmin<>0 THEN 0 "
                       "WHEN UPPER(UserGruppe)=? THEN 1 ELSE 2 END, PersonalNr;"),
        {QString::fromLatin1(Rechte::AdministratorGruppe).toUpper()});
    if (!member || member->Eof())
        return false;
    return WriteHeldProtokollRows(member->Fields(0).Value().toLongLong(), TextOf(GetFieldValue(member->Fields(1))));
}

// Steps from the start-up window to the main window; false ends the program.
bool startCompany(frmSplash &splash)
{
    // The first start saves the company data and the administrator before anybody can sign
    // in: their system protocol rows wait for the administrator. Rows still held when the
    // start ends otherwise are dropped.
    HoldProtokollRows();
    askedAdministrator().reset();
    struct HeldRowsEnd
    {
        ~HeldRowsEnd() { DropHeldProtokollRows(); }
    } heldRowsEnd;

    ShowStatus(QStringLiteral("Globale Fehlerbehandlung wird initialisiert."));
    splash.setTitle(gAppName);
    QCoreApplication::processEvents();
    createErrorObject();

    // The settings database is taken first, before the compactions: every start takes the
    // company's databases in one order, so that of two starting at once the first keeps the
    // company and the other is refused at its first one, holding nothing of it.
    ShowStatus(QStringLiteral("Konfigurationsdatenbank wird geöffnet"));
    gSettingsConnection = OpenCompanyDatabase(gFirmenPath, QString::fromLatin1(DatabaseFiles::Settings));
    AddTSEListFields();

    if (gCompressOrderDB) {
        ShowStatus(QStringLiteral("Lokale Buchungsdatenbank wird komprimiert"));
        CompactOrderDB();
    }
    if (gCompressGlobalDB && !gSQLServerActive) {
        ShowStatus(QStringLiteral("Zentrale Datenbank wird komprimiert"));
        CompactGlobalDB();
    }

    ShowStatus(QStringLiteral("Buchungsdatenbank wird geöffnet"));
    gOrderConnection = OpenCompanyDatabase(gFirmenPath, QString::fromLatin1(DatabaseFiles::Order));
    if (!ModifiedBestellungTemp() || !AddRetourDetailColumns()) {
        ui::MsgBox(paragraphs({QStringLiteral("Das System konnte die Datenbank ") + gFirmenPath
                                   + QStringLiteral("Order.mdb nicht anpassen."),
                               QStringLiteral("Stellen Sie sicher, dass Sie über ausreichend Systemrechte verfügen "
                                              "und wiederholen Sie den Vorgang.")}),
                   ui::vbCritical, SystemTitle);
        CloseConnection(gSettingsConnection);
        CloseConnection(gOrderConnection);
        return false;
    }

    if (gInventurActive) {
        ShowStatus(QStringLiteral("Inventurdatenbank wird geöffnet"));
        if (!OpenInventurDB()) {
            showMessage(paragraphs({QStringLiteral("Das System konnte die Inventurdatenbank nicht öffnen."),
                                    QStringLiteral("Die Funktion Inventur wurde nicht aktiviert.")}),
                        ui::vbExclamation);
            gInventurActive = false;
        }
        if (gInventurActive && !ExistsInventurFields() && !CreateInventurFieldTables()) {
            showMessage(paragraphs({QStringLiteral("Das System konnte benötigte Tabellen für die Inventur in der "
                                                   "Datenbank Settings.mdb nicht erstellen."),
                                    QStringLiteral("Die Funktion Inventur wurde nicht aktiviert.")}),
                        ui::vbExclamation);
            gInventurActive = false;
        }
    }

    if (!openMainDatabase())
        return false;
    // The company is this program's now: the choice of the selection is kept for the next start.
    WriteCompanyChoice();

    if (!ExistsFirmenDaten() && !ConvertFirmaTable()) {
        showStructureFailure();
        return false;
    }
    if (!AddRSVKActiveColumn() || !AddWarenEingangBestellColumn()) {
        showStructureFailure();
        return false;
    }
    // Every station's kept card reversals (the register goes on with its own where it is missing).
    KartenRueckzahlung::HauptTabelleAnlegen(*gConnection);
    KartenVorgang::HauptTabelleAnlegen(*gConnection);
    if (!ensureCompanyRow())
        return false;

    if (!RunSchemaUpgrade())
        return false;

    if (!ExistsProtokoll()) {
        ShowStatus(QStringLiteral("Tabelle für die Systemprotokollierung wird erstellt..."));
        Pause(500);
        if (!CreateProtokollTable()) {
            showMessage(paragraphs({QStringLiteral("Das System konnte die Tabelle für die Systemprotokollierung nicht "
                                                   "in der Datenbank erstellen."),
                                    QStringLiteral("Bitte stellen Sie sicher, dass kein weiterer Benutzer auf das "
                                                   "Kassensytem zugreift und wiederholen Sie den Vorgang.")}),
                        ui::vbExclamation);
            return false;
        }
    }

    AddWiegeWareListField(QStringLiteral("tbFieldsArtikel"));
    AddWiegeWareListField(QStringLiteral("tbFieldsArtikelKasse"));
    AddRetourDetailListField();
    AddDatevKonten();
    SetCompanyData();

    if (!IsAdminKontoRaedy()) {
        showMessage(QStringLiteral("Es wurde kein Administrator Konto angelegt. Das Programm wird beendet."),
                    ui::vbInformation);
        closeFourConnections();
        return false;
    }
    try {
        askAdministratorPin();
    } catch (const platform::Error &e) {
        ShowError(e, QStringLiteral("Sub Main"));
    }
    Internal::PassOver([] { writeHeldRows(); });

    CreateKelvane();
    SetupFiscalMode(ProgramCommandLine());
    // What a restore behind the DEP left to book: the cancellations the register signed.
    SignierteStornierungenBuchen();

    const int version = GetSPVersion();
    if (version > 10)
        AddScanCodesListFields();
    if (version > 11)
        AddCleanUpListFields();

    SetupReceiptOutput();
    return true;
}

} // namespace

void CreateKelvane()
{
    ShowStatus(QStringLiteral("Vyx Group® Kelvane wird gesucht..."));
    Pause(500);
    KelvaneKeyboard::Register();
    gKelvane = platform::com::CreateObject<VyxKelvane::CKelvane>(QStringLiteral("VyxKelvane.CKelvane"));
    if (gKelvane) {
        ShowStatus(QStringLiteral("Vyx Group® Kelvane wird initialisiert"));
        Pause(800);
    } else {
        ShowStatus(QStringLiteral("Vyx Group® Kelvane nicht installiert"));
        Pause(300);
    }
}

bool IsAdminKontoRaedy()
{
    std::shared_ptr<ado::Recordset> admins;
    try {
        admins = std::make_shared<ado::Recordset>();
        admins->setCursorLocation(ado::adUseClient);
        admins->Open(QStringLiteral("SELECT * FROM tbPersonal WHERE IsAdmin<>0;"), gConnection, ado::adOpenDynamic,
                     ado::adLockOptimistic);
        if (admins->RecordCount() != 0) {
            admins->Close();
            return true;
        }
        const bool saved = showAdministrator(admins, true, true);
        if (saved && gPersonalDetail.bLoaded)
            admins->Requery();
        admins->Close();
        return saved && gPersonalDetail.bLoaded;
    } catch (const platform::Error &e) {
        ShowError(e, QStringLiteral("mdlDezuzorurodu50.IsAdminKontoRaedy"));
        return false;
    }
}

bool Main()
{
    std::unique_ptr<frmSplash> splash;
    try {
        gKasseActive = false;
        gMehrzweckGutscheinHinweis = mehrzweckGutscheinHinweis();

        if (!AcquireSingleInstance()) {
            showMessage(QStringLiteral("Diese Anwendung wurde bereits gestartet."), ui::vbInformation);
            return false;
        }

        gAppName = QString::fromUtf8(AppVersion::ProductName);
        gColor = platform::com::CreateObject<VyxUtils::CColor>(QStringLiteral("VyxUtils.CColor"));
        gSystem = platform::com::CreateObject<VyxUtils::CSystem>(QStringLiteral("VyxUtils.CSystem"));
        if (!gColor || !gSystem)
            throw platform::Error(429, QStringLiteral("VyxGroupTessaro"),
                                  QStringLiteral("Die Komponente VyxUtils konnte nicht erstellt werden."));
        gColor->setColor(0);
        // What an older version left open to others, private before the key is first read.
        MakeDataRootPrivate();
        // Before the first connection: the company dialogs already open databases.
        ado::Connection::setSqlServerDriver(InstallationSettings::SqlServerDriver());
        VyxGoBDExport::SetMD5HashText(InstallationSettings::MD5HashText());

        installCompanyDialogs();
        // RKSV: the signature unit of an Austrian register
        rksv::InstallRksvModule();
        if (!LoadFirmen())
            return false;
        applyColourScheme();

        if (gSelectFirma.bRestore && !runRestore())
            return false;

        splash = std::make_unique<frmSplash>();
        splash->show();
        SetStatusSink([page = QPointer<frmSplash>(splash.get())](const QString &text) {
            if (page)
                page->ShowStatus(text);
        });
        const bool started = startCompany(*splash);
        SetStatusSink({});
        if (!started)
            return false;

        auto *mainWindow = new frmMDIMain;
        mainWindow->setAttribute(Qt::WA_DeleteOnClose);
        mainWindow->show();
        splash.reset();
        QCoreApplication::processEvents();
        return true;
    } catch (const platform::Error &e) {
        SetStatusSink({});
        // Another program took the company between the choice and the opening of its files.
        if (e.number() == ado::ErrorNumber::AlreadyOpen) {
            closeCompanyRow();
            ReleaseCompanyConnections();
            const QString held = CompanyHeldMessage(gFirmenName);
            showMessage(held.isEmpty() ? e.description() : held, ui::vbInformation);
            return false;
        }
        ShowError(e, QStringLiteral("Sub Main"));
        return false;
    }
}

} // namespace mdlDezuzorurodu50

int RunProgram(QApplication &app)
{
    QApplication::setApplicationName(QString::fromUtf8(AppVersion::ProductName));
    QApplication::setApplicationVersion(mdlDezuzorurodu50::versionText());
    QApplication::setQuitOnLastWindowClosed(true);
    // The toolkit's own texts (file dialogs, standard buttons) in German, as the program's.
    platform::ui::InstallToolkitTranslations(app);
    // No window opens larger than the screen, whatever size its design gave it.
    platform::ui::KeepWindowsOnScreen(app);

    // The order editor's entry points for the windows that open documents.
    static AuftragEditorRoutinen auftragEditor;
    AuftragEditor::Install(&auftragEditor);

    int code = 0;
    if (mdlDezuzorurodu50::Main())
        code = app.exec();
    mdlDezuzorurodu50::ReleaseSingleInstance();
    return code;
}
