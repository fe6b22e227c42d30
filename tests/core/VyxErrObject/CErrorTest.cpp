/*
 * Drives the error object and its modal report dialog through GoogleTest, covering default values,
 * displayed text, sending a report and two ways that sending can fail. The fixture fills one error
 * object with known values, and the tests pass a callback that works the dialog while ShowErrorDlg
 * is running. Reports travel through ODBC, so the tests that send one first switch the
 * process-wide driver setting, and the fixture puts it back afterwards. Stored rows are then read
 * directly through the SQLite C API, independently of the code that wrote them.
 */
#include <CError.h>

#include <CColor.h>
#include <ComRegistry.h>
#include <Connection.h>

#include "ModalDriver.h"
#include "RecordingSystem.h"
#include "ScriptedDialogs.h"
#include "TestEnvironment.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include <CaptionEdit.h>

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace VyxErrObject;

namespace {

// The driver is given as a library path, so the tests that call makeReportDatabase need this file
// on the machine.
constexpr const char *SqliteOdbcDriver = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";

// The report table as a support database may hold it, with a key and a time stamp of its own.
constexpr const char *ReportTable =
    "CREATE TABLE tbError (ID INTEGER PRIMARY KEY AUTOINCREMENT, AppID INTEGER, "
    "AppVersion VARCHAR(50), ErrorNumber VARCHAR(50), ErrorSource VARCHAR(255), "
    "ErrorModul VARCHAR(255), ErrorDescription TEXT, OSVersion VARCHAR(100), "
    "OSServicePatch VARCHAR(100), OSSystem VARCHAR(255), CPUType VARCHAR(255), "
    "CPUSpeed VARCHAR(50), MemTotal VARCHAR(100), MemFree VARCHAR(100), IsFinished BIT, "
    "Received TIMESTAMP DEFAULT CURRENT_TIMESTAMP);";

class CErrorTest : public vyxtest::TempFolderTest
{
protected:
    // Remembers the driver before a test can change it; the setting is static and would otherwise
    // carry over into later tests in the same process.
    CErrorTest()
        : m_driver(ado::Connection::sqlServerDriver())
    {
        error.setAppName("Vyx Group Tessaro");
        error.setAppVersion("6.0.0");
        error.setAppID(7);
        error.setErrorModul("frmKasse.cmdOK_Click");
        error.setErrorNumber("3021");
        error.setErrorSource("VyxGroupTessaro");
        error.setErrorDescription("Kein aktueller Datensatz.\n\nZeile 2\nZeile 3");
    }
    // Runs even when an ASSERT ends the test body early, so the driver is restored on failure too.
    ~CErrorTest() override { ado::Connection::setSqlServerDriver(m_driver); }

    // A support database reached through the SQLite ODBC driver in place of SQL Server.
    QString makeReportDatabase()
    {
        const QString path = env.path("support.db");
        sqlite3 *db = nullptr;
        // EXPECT is used because ASSERT returns without a value, which does not compile in a
        // function returning QString.
        EXPECT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, ReportTable, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        ado::Connection::setSqlServerDriver(SqliteOdbcDriver);
        // The database file's path stands where a server database name would go. The password
        // holds a semicolon and a key=value pair, both of which have meaning in an ODBC connection
        // string.
        error.setReportDatabase({"localhost", path, "support", "geheim;Server=x"});
        return path;
    }

    // Runs ShowErrorDlg while drive works the dialog; drive must close it.
    void show(std::function<void(QWidget *)> drive)
    {
        // The callback has to be registered first, because ShowErrorDlg returns only once the
        // dialog has closed.
        vyxtest::whenModalOpens(std::move(drive));
        error.ShowErrorDlg();
    }

    CError error;

private:
    QString m_driver;
};

QStringList reportRows(const QString &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_stmt *stmt = nullptr;
    // Joins ten columns into one string, so section('|', n, n) picks a field: 0 is AppID, 5
    // ErrorDescription, 8 MemTotal, 9 IsFinished. In SQL, a NULL in any of them makes the whole
    // string NULL, and the row then reads as empty text.
    sqlite3_prepare_v2(db,
                       "SELECT AppID || '|' || AppVersion || '|' || ErrorNumber || '|' || ErrorSource || '|' || "
                       "ErrorModul || '|' || ErrorDescription || '|' || OSSystem || '|' || OSServicePatch || '|' || "
                       "MemTotal || '|' || IsFinished FROM tbError ORDER BY ID",
                       -1, &stmt, nullptr);
    QStringList rows;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        rows << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}


} // namespace

TEST_F(CErrorTest, NewObjectHoldsSnapshotAndDefaults)
{
    // Uses a fresh object rather than the fixture's, whose constructor has already overwritten
    // several defaults.
    const auto created = platform::com::CreateObject<CError>("VyxErrObject.CError");
    ASSERT_TRUE(created);
    EXPECT_TRUE(created->ShowSendButton());
    EXPECT_EQ(created->AppID(), 0);
    ASSERT_TRUE(created->Color());
    EXPECT_EQ(created->Color()->Color(), VyxUtils::csBlue);
    EXPECT_FALSE(created->OSSystem().isEmpty());
    EXPECT_FALSE(created->OSVersion().isEmpty());
    EXPECT_EQ(created->ServicePatch(), "");
    // The pattern also accepts an empty string, so a system that reports no clock speed passes.
    EXPECT_TRUE(QRegularExpression("^\\d*$").match(created->CPUSpeed()).hasMatch());
    // Accepts whole numbers or one to two decimals after a comma, such as "8192 MB" or "7985,25
    // MB" following the label and a tab.
    const QRegularExpression memory("^(Gesamter|Verfügbarer) Arbeitsspeicher\\t\\d+(,\\d{1,2})? MB$");
    EXPECT_TRUE(memory.match(created->MemTotal()).hasMatch()) << created->MemTotal().toStdString();
    EXPECT_TRUE(memory.match(created->MemFree()).hasMatch()) << created->MemFree().toStdString();
    // The pattern allows either label, so this check is what tells free memory from total.
    EXPECT_TRUE(created->MemFree().startsWith("Verfügbarer"));

    // A replaced colour object is the one the dialog draws with.
    auto color = std::make_shared<VyxUtils::CColor>();
    color->setColor(VyxUtils::csRed);
    created->setColor(color);
    // Compares the pointers, so an equal copy of the colour would not pass.
    EXPECT_EQ(created->Color(), color);
}

TEST_F(CErrorTest, DialogShowsTheErrorAndTheSystem)
{
    error.setShowSendButton(false);
    // Must exist before the dialog opens so that the beep is counted.
    vyxtest::RecordingSystem desktop;
    show([this, &desktop](QWidget *dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Vyx Group Tessaro");
        EXPECT_EQ(desktop.messageBeeps(), 1);
        EXPECT_FALSE(dialog->windowFlags() & Qt::WindowCloseButtonHint);
        auto *ok = vyxtest::control<QPushButton>(dialog, "cmdOK");
        EXPECT_TRUE(ok->isHidden());
        EXPECT_FALSE(ok->isEnabled());
        EXPECT_EQ(vyxtest::control<platform::ui::CaptionEdit>(dialog, "sevNumber")->text(), "3021");
        EXPECT_EQ(vyxtest::control<platform::ui::CaptionEdit>(dialog, "sevModul")->text(),
                  "frmKasse.cmdOK_Click");
        EXPECT_EQ(vyxtest::control<platform::ui::CaptionEdit>(dialog, "sevBeschreibung")->text(),
                  "Kein aktueller Datensatz.\n\nZeile 2\nZeile 3");
        const QStringList lines = vyxtest::control<QLabel>(dialog, "lblInfo")->text().split('\n');
        EXPECT_EQ(lines.size(), 14);
        // Guards the indexing below. An ASSERT here would leave the callback before cmdCancel is
        // clicked, and the dialog would stay open.
        if (lines.size() == 14) {
            EXPECT_EQ(lines[0], "Vyx Group Tessaro");
            EXPECT_EQ(lines[1], "Version: 6.0.0");
            EXPECT_EQ(lines[2], "");
            EXPECT_EQ(lines[3], error.OSSystem());
            EXPECT_EQ(lines[4], "  -  Version " + error.OSVersion());
            EXPECT_EQ(lines[7], error.RegisteredUser());
            EXPECT_TRUE(lines[10].startsWith("Gesamter Arbeitsspeicher\t"));
            EXPECT_TRUE(lines[11].startsWith("Verfügbarer Arbeitsspeicher\t"));
            EXPECT_EQ(lines[13], error.CPUType() + ",  " + error.CPUSpeed() + " MHz");
        }
        vyxtest::click(dialog, "cmdCancel");
    });
}

TEST_F(CErrorTest, EachSendAddsOneRow)
{
    const QString path = makeReportDatabase();
    vyxtest::ScriptedDialogs dialogs;
    // Two messages are scripted for the two clicks on cmdOK below.
    dialogs.expectMessage("Systemmeldung...", "erfolgreich an Vyx Group® weitergeleitet", platform::ui::vbOK)
        .expectMessage("Systemmeldung...", "Ihr Vyx Group® Entwickler Team...", platform::ui::vbOK);
    show([](QWidget *dialog) {
        auto *ok = vyxtest::control<QPushButton>(dialog, "cmdOK");
        EXPECT_FALSE(ok->isHidden());
        ok->click();
        ok->click();
        // Both buttons must be usable again after sending, or the user could neither resend nor
        // leave.
        EXPECT_TRUE(ok->isEnabled());
        EXPECT_TRUE(vyxtest::control<QPushButton>(dialog, "cmdCancel")->isEnabled());
        vyxtest::click(dialog, "cmdCancel");
    });
    const QStringList rows = reportRows(path);
    // Fatal on purpose, since rows[0] and rows[1] are read next.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].section('|', 0, 0), "7");
    // A section range keeps its separators, so fields 1 to 5 compare as one string, line breaks in
    // the description included.
    EXPECT_EQ(rows[0].section('|', 1, 5), "6.0.0|3021|VyxGroupTessaro|frmKasse.cmdOK_Click|Kein aktueller Datensatz.\n\nZeile 2\nZeile 3");
    EXPECT_TRUE(rows[0].section('|', 8, 8).startsWith("Gesamter Arbeitsspeicher\t"));
    EXPECT_EQ(rows[0].section('|', 9, 9), "0"); // IsFinished False
    // Compares only AppID to OSSystem between the two sends.
    EXPECT_EQ(rows[0].section('|', 0, 6), rows[1].section('|', 0, 6));
}

TEST_F(CErrorTest, UnreachableServerGivesThePlainFailure)
{
    ado::Connection::setSqlServerDriver("FreeTDS");
    // SQL Server's "host,port" notation: port 1 on the local machine, where the test relies on
    // nothing listening.
    error.setReportDatabase({"127.0.0.1,1", "Support", "support", "geheim"});
    vyxtest::ScriptedDialogs dialogs;
    dialogs.expectMessage("Systemmeldung...", "Ihr Fehlerbericht konnte leider nicht gesendet werden.",
                          platform::ui::vbOK);
    show([](QWidget *dialog) {
        vyxtest::click(dialog, "cmdOK");
        EXPECT_TRUE(vyxtest::control<QPushButton>(dialog, "cmdOK")->isEnabled());
        EXPECT_TRUE(vyxtest::control<QPushButton>(dialog, "cmdCancel")->isEnabled());
        EXPECT_TRUE(dialog->isVisible()); // stays open for another try
        vyxtest::click(dialog, "cmdCancel");
    });
    // Zero pending shows that the scripted failure message really appeared.
    EXPECT_EQ(dialogs.pending(), 0u);
}

TEST_F(CErrorTest, TableWithoutTheReportColumnsGivesThePlainFailure)
{
    const QString path = makeReportDatabase();
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    // Keeps the table name and AppID but drops the other columns, so the connection succeeds and
    // storing the report is what fails.
    sqlite3_exec(db, "DROP TABLE tbError; CREATE TABLE tbError (AppID INTEGER);", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    vyxtest::ScriptedDialogs dialogs;
    dialogs.expectMessage("Systemmeldung...", "konnte leider nicht gesendet werden", platform::ui::vbOK);
    show([](QWidget *dialog) {
        vyxtest::click(dialog, "cmdOK");
        vyxtest::click(dialog, "cmdCancel");
    });
    // Reopened only after the dialog has closed, so the count reflects the finished attempt.
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM tbError", -1, &stmt, nullptr);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    // The failed send must not leave a partial row holding just AppID.
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 0);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}
