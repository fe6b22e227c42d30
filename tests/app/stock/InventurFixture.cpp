/*
 * Sets up and takes down the stock-taking database around each test and offers short helpers for
 * reading both databases and operating the stock-taking wizard. SetUp() opens the database on top
 * of the company made by FirmaTest, and TearDown() goes the reverse way. openInventurOfStation()
 * is a free function because station processes, which have no fixture object, need the same
 * opening steps.
 */
#include "InventurFixture.h"
#include "DatabaseIntact.h"

#include "ModalDriver.h"

#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "stock/inventur/frmInventurAssistent.h"
#include "startup/CompanyDatabases.h"

#include <Connection.h>
#include <Controls.h>
#include <Field.h>
#include <Recordset.h>
#include <WizardCtl.h>

#include <QDir>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace inventurtest {

InventurTest::InventurTest()
{
    // Set in the constructor because gtest calls SetUp() afterwards, and that starts with
    // FirmaTest::SetUp().
    m_demoData = true;
}

void openInventurOfStation()
{
    // gDatabasePath must end with a separator, as none is added here.
    gInventurPath = gDatabasePath + QStringLiteral("Inventur/");
    QDir().mkpath(gInventurPath);
    // An existing file is kept, so a station process works on the rows its test has prepared.
    if (!QFile::exists(gInventurPath + QStringLiteral("dbVyxInventur.mdb")))
        mdlDezuzorurodu50::CreateInventurDB();
    if (!mdlDezuzorurodu50::OpenInventurDB())
        throw std::runtime_error("stock-taking database did not open");
    gInventurActive = true;
}

void InventurTest::SetUp()
{
    FirmaTest::SetUp();
    openInventurOfStation();
    gInventur = {};
}

void InventurTest::TearDown()
{
    gInventur = {};
    // The connection is closed before the file is checked, and both checks come before
    // FirmaTest::TearDown().
    mdlDezuzorurodu50::CloseConnection(gInventurConnection);
    gInventurActive = false;
    // Both database files of every company a test made hold together for the sqlite3 shell
    // with the program's extension.
    firmatest::expectIntact(gDatabasePath + QString::fromLatin1(mdlDezuzorurodu50::DatabaseFiles::Main));
    firmatest::expectIntact(gInventurPath + QString::fromLatin1(mdlDezuzorurodu50::DatabaseFiles::Inventur));
    FirmaTest::TearDown();
}

int InventurTest::inventurCount(const QString &sql, const ado::ParameterList &params)
{
    return int(value(*gInventurConnection, sql, params).toLongLong());
}

QString InventurTest::inventurText(const QString &sql, const ado::ParameterList &params)
{
    return mdlDezuzorurodu50::TextOf(value(*gInventurConnection, sql, params));
}

int InventurTest::mainCount(const QString &sql, const ado::ParameterList &params)
{
    return int(value(sql, params).toLongLong());
}

int InventurTest::addInventur(const QString &name, bool finished, const ado::Variant &abgleichOption)
{
    gInventurConnection->Execute(
        QStringLiteral("INSERT INTO tbInventur (Bezeichnung, Datum, IsFinish, AbgleichOption) VALUES (?, ?, ?, ?);"),
        {name, QDate(2026, 1, 31), finished, abgleichOption});
    // Takes the highest InventurID as that of the row just inserted.
    return inventurCount(QStringLiteral("SELECT MAX(InventurID) FROM tbInventur;"));
}

void next(frmInventurAssistent &wizard)
{
    vyxtest::click(&wizard, QStringLiteral("cmdNext"));
}

void back(frmInventurAssistent &wizard)
{
    vyxtest::click(&wizard, QStringLiteral("cmdBack"));
}

void choose(frmInventurAssistent &wizard, const char *option, int index)
{
    // click() acts like the user's click and emits the button's signals; option and index must
    // name a radio button of the wizard.
    qobject_cast<QRadioButton *>(platform::ui::FindControl(&wizard, QLatin1String(option), index))->click();
}

int paneOf(frmInventurAssistent &wizard)
{
    return vyxtest::control<VyxWizardControls::WizardCtl>(&wizard, QStringLiteral("mainWizard"))->PaneNumber();
}

} // namespace inventurtest
