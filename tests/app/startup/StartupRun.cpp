#include "StartupRun.h"

#include "common/Globals.h"
#include "shell/frmMDIMain.h"
#include "startup/CompanyDatabases.h"
#include "startup/CompanyDialogs.h"
#include "startup/DEPAT.h"
#include "startup/ProgramEnd.h"
#include "startup/ProgramMain.h"
#include "startup/SingleInstance.h"

#include <CError.h>
#include <CaptionEdit.h>
#include <CSystem.h>
#include <Connection.h>
#include <Recordset.h>

#include "ModalDriver.h"

#include <QApplication>
#include <QDir>
#include <QPointer>

namespace startuptest {

StartupRun::StartupRun()
{
    QDir(dataRoot()).removeRecursively();
    mdlDezuzorurodu50::SetProgramEndHandler([this] { ++programEnds; });
}

StartupRun::~StartupRun()
{
    endRun();
    // A program starts with nobody signed in.
    gUser.reset();
    gError.reset();
    gOpos.reset();
    gDEPAT.reset();
    gKelvane.reset();
    // The country is the started company's; a test after an Austrian start is not Austrian.
    gCountryCode.clear();
    mdlDezuzorurodu50::SetCompanyDialogs({});
    mdlDezuzorurodu50::SetProgramEndHandler({});
    mdlDezuzorurodu50::SetRksvServices({});
    mdlDezuzorurodu50::ReleaseSingleInstance();
}

void StartupRun::endRun()
{
    QList<QPointer<frmMDIMain>> windows;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *main = qobject_cast<frmMDIMain *>(window))
            windows << main;
    }
    for (const QPointer<frmMDIMain> &main : std::as_const(windows))
        delete main.data();
    if (gFirmenDaten) {
        gFirmenDaten->Close();
        gFirmenDaten.reset();
    }
    mdlDezuzorurodu50::CloseDatabases();
    mdlDezuzorurodu50::ReleaseSingleInstance();
}

void StartupRun::makeStartedCompany(const QString &name, int rsvkActive)
{
    makeCompanyFromTemplates(name);
    openCompanyDatabases();
    openCompanyRow(true);
    gFirmenDaten->Fields("RSVKActive") = rsvkActive;
    gFirmenDaten->Update();
    gFirmenDaten->Close();
    gFirmenDaten.reset();
    gConnection->Execute(QStringLiteral("INSERT INTO tbPersonal (PersonalNr, Name, UserGruppe, LoginName, PIN, IsAdmin) "
                                        "VALUES (1, 'Sommer', 'Administratoren', 'Administrator', '4711', -1);"));
    mdlDezuzorurodu50::CloseDatabases();
}

bool StartupRun::runMain()
{
    const bool started = mdlDezuzorurodu50::Main();
    EXPECT_EQ(started, mainWindow() != nullptr);
    return started;
}

frmMDIMain *StartupRun::mainWindow() const
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *main = qobject_cast<frmMDIMain *>(window); main && main->isVisible())
            return main;
    }
    return nullptr;
}

void StartupRun::driveCompanyData(QWidget *form)
{
    EXPECT_EQ(form->objectName(), QStringLiteral("frmFirmenDaten"));
    EXPECT_EQ(gFirmenDatenDlg.Mode, -1);
    const std::pair<const char *, const char *> entries[] = {
        {"sevFirma1", "Feinkost Sonnenschein"}, {"sevStrasse", "Marktplatz 3"}, {"sevPLZ", "34117"},
        {"sevOrt", "Kassel"}, {"sevUstID", "DE123456789"}};
    for (const auto &[name, value] : entries) {
        if (auto *box = vyxtest::control<platform::ui::CaptionEdit>(form, QString::fromLatin1(name)))
            box->setText(QString::fromUtf8(value));
    }
    vyxtest::click(form, QStringLiteral("cmdOK"));
}

QString StartupRun::config(const QString &section, const QString &key) const
{
    return gSystem->ReadProfileString(section, key, gFirmenPath + QStringLiteral("Config.ini"));
}

} // namespace startuptest
