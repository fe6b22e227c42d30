/*
 * Builds the state every report window test starts from and gives the tests short helpers to drive
 * that window. Set-up empties the report table and the template folder and creates the main
 * window; tests then add rows or files, call openWindow and work through the stored window
 * pointer. That pointer is null until openWindow runs, so clicking, selecting and reading the
 * tree, status or message need it first. Tear-down destroys the main window before the database
 * check and the base class's own tear-down.
 */
#include "BerichteWindowFixture.h"
#include "DatabaseIntact.h"

#include "ModalDriver.h"

#include "common/Globals.h"
#include "partners/rights/Rechte.h"
#include "partners/rights/frmRechteTemp.h"
#include "shell/ModuleDispatch.h"
#include "shell/frmMDIMain.h"
#include "startup/CompanyDatabases.h"

#include <CaptionEdit.h>
#include <CommandBar.h>
#include <Connection.h>
#include <TreeView.h>
#include <WizardPane.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace berichtetest {

void BerichteWindowTest::SetUp()
{
    FirmaTest::SetUp();
    // Clearing the whole array first leaves Berichte as the one right granted, whatever ran
    // before.
    gRechte.fill(false);
    gRechte[Rechte::Berichte] = true;
    gRechteTemp = RechteTempRecord{};
    gReportAutoPreview = false;
    // Each test's templates in its own company: test programs run side by side.
    gFormularPath = gFirmenPath + QStringLiteral("Formulare/");
    gConnection->Execute(QStringLiteral("DELETE FROM tbBerichte;"));
    QDir(gFormularPath + QStringLiteral("Berichte")).removeRecursively();
    main = std::make_unique<frmMDIMain>();
}

void BerichteWindowTest::TearDown()
{
    main.reset();
    QApplication::processEvents();
    // Deferred deletes are requested by name because processEvents, called outside a running event
    // loop, does not deliver them.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    gRechte.fill(false);
    // The company's main database holds together, whatever the report window did to it.
    firmatest::expectIntact(gDatabasePath + QString::fromLatin1(mdlDezuzorurodu50::DatabaseFiles::Main));
    FirmaTest::TearDown();
}

qint32 BerichteWindowTest::bericht(const QString &name, const QString &sql, const QString &beschreibung)
{
    // The values are bound in column order, so beschreibung comes before sql, unlike in the
    // parameter list.
    gConnection->Execute(QStringLiteral("INSERT INTO tbBerichte (Name, Beschreibung, SQLCode) VALUES (?, ?, ?);"),
                         {name, beschreibung, sql});
    // Takes the highest BerichtID as the new row's, which holds as long as ids grow with each
    // insert.
    return value(QStringLiteral("SELECT MAX(BerichtID) FROM tbBerichte;")).toInt();
}

void BerichteWindowTest::vorlage(const QString &fileName, const QByteArray &content)
{
    QDir().mkpath(gFormularPath + QStringLiteral("Berichte"));
    QFile file(gFormularPath + QStringLiteral("Berichte/") + fileName);
    // A failed assertion leaves only this helper; the calling test carries on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QStringList BerichteWindowTest::vorlagen() const
{
    // A folder that does not exist gives an empty list, so no vorlage call is needed first.
    return QDir(gFormularPath + QStringLiteral("Berichte")).entryList(QDir::Files, QDir::Name);
}

frmBerichte *BerichteWindowTest::openWindow()
{
    EXPECT_TRUE(ModuleDispatch::Open(QStringLiteral("BERICHTE"), *main));
    window = frmBerichte::Loaded(*main);
    EXPECT_NE(window, nullptr);
    // The main window is not shown: the area's activation is the test's.
    window->Form_Activate();
    return window;
}

void BerichteWindowTest::click(const char *tool)
{
    window->mainToolBar()->ClickTool(QString::fromLatin1(tool));
}

void BerichteWindowTest::select(const QString &name)
{
    // The text must match exactly, including case; with duplicate names the first node wins.
    for (platform::ui::TreeNode *node : window->tvwBericht()->nodes()) {
        if (node->text() == name) {
            window->tvwBericht()->setSelectedItem(node);
            window->tvwBericht_NodeClick(node);
            return;
        }
    }
    ADD_FAILURE() << "no report " << name.toStdString();
}

QStringList BerichteWindowTest::treeTexts() const
{
    QStringList texts;
    for (const platform::ui::TreeNode *node : window->tvwBericht()->nodes())
        texts << node->text();
    return texts;
}

QString BerichteWindowTest::status() const
{
    return window->wizResult()->HeaderTitle();
}

QString BerichteWindowTest::message() const
{
    return window->sevMSG()->text();
}

int BerichteWindowTest::count(const QString &sql)
{
    return value(sql).toInt();
}

void BerichteWindowTest::edit(const char *tool, const std::optional<QString> &name,
                              const std::optional<QString> &beschreibung, const std::optional<QString> &sql)
{
    // Registered before the click below, because the modal dialog holds that call until it closes.
    vyxtest::whenModalOpens([=](QWidget *dialog) {
        // An empty string is still a value and clears the box; only nullopt leaves it alone.
        if (name)
            vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevName"))->setText(*name);
        if (beschreibung)
            vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevBeschreibung"))->setText(*beschreibung);
        if (sql)
            vyxtest::control<QPlainTextEdit>(dialog, QStringLiteral("sevSQLCode"))->setPlainText(*sql);
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
        // Still visible means OK did not close the dialog; without Cancel the click on the tool
        // would not return.
        if (dialog->isVisible())
            vyxtest::click(dialog, QStringLiteral("cmdCancel"));
    });
    click(tool);
}

} // namespace berichtetest
