// The DATEV account table on a company made by the start-up: the seeded rows, the locked
// description, an account edited in place and taken by the next posted line, a number too
// long for its column, an edit still open when the dialog closes, and its two openers.
#include "FirmaFixture.h"
#include "ModalDriver.h"
#include "NavigationItem.h"
#include "ScriptedDialogs.h"

#include "common/DatevKonten.h"
#include "common/Globals.h"
#include "partners/rights/Rechte.h"
#include "reports/frmDatevKonten.h"
#include "shell/MainNavigation.h"
#include "shell/ModuleDispatch.h"
#include "shell/frmMDIMain.h"

#include <Connection.h>
#include <DataGrid.h>
#include <NavBar.h>
#include <Recordset.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class DatevKontenTest : public firmatest::FirmaTest
{
protected:
    void SetUp() override
    {
        FirmaTest::SetUp();
        gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET DatevActive=-1, DatevKonto='1000';"));
        gFirmenDaten->Requery();
    }

    QString konto(int id, const char *column)
    {
        return value(QStringLiteral("SELECT %1 FROM tbDatevKonten WHERE KontoID=?;").arg(QString::fromLatin1(column)), {id})
            .toString();
    }

    // Types text into the cell, which stays open.
    static QLineEdit *type(frmDatevKonten &dialog, int row, const char *key, const QString &text)
    {
        dialog.show();
        dialog.sevKonten()->EditCell(row, QString::fromLatin1(key));
        auto *editor = dialog.sevKonten()->view()->findChild<QLineEdit *>(QStringLiteral("txtCell"));
        if (editor)
            editor->setText(text);
        return editor;
    }

    // Enter in the cell: the grid writes the text once the pending events ran.
    static void enter(QLineEdit *editor)
    {
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    vyxtest::ScriptedDialogs dialogs;
};

TEST_F(DatevKontenTest, TheSeventeenSeededRowsWithTheDescriptionLocked)
{
    frmDatevKonten dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Datev Konten verwalten..."));
    platform::ui::DataGrid *grid = dialog.sevKonten();
    ASSERT_EQ(grid->rowCount(), 17);
    for (int row = 1; row <= 17; ++row) {
        EXPECT_EQ(grid->CellValue(row, QStringLiteral("KontoID")).toInt(), row);
        const QString ertrag = grid->CellValue(row, QStringLiteral("ErtragKonto")).toString();
        const int kind = (row - 1) % 3;
        EXPECT_EQ(ertrag, row <= 12 ? (kind == 0 ? "8400" : kind == 1 ? "8300" : "0") : "0") << row;
        for (const char *column : {"SachKonto", "GegenKonto", "KostenStelle"})
            EXPECT_TRUE(grid->CellText(row, QString::fromLatin1(column)).isEmpty()) << row << column;
    }
    EXPECT_FALSE(grid->Column(QStringLiteral("KontoID"))->visible());
    EXPECT_TRUE(grid->Column(QStringLiteral("Bezeichnung"))->locked());
    for (const auto &[key, caption] : {std::pair{"ErtragKonto", "Ertragkonto"}, std::pair{"SachKonto", "Sachkonto"},
                                       std::pair{"GegenKonto", "Gegenkonto"}, std::pair{"KostenStelle", "Kostenstelle"}}) {
        EXPECT_EQ(grid->Column(QString::fromLatin1(key))->caption(), QString::fromLatin1(caption));
        EXPECT_EQ(grid->Column(QString::fromLatin1(key))->width(), 1500);
        EXPECT_EQ(grid->Column(QString::fromLatin1(key))->alignment(), platform::ui::Grid::AlignRight);
    }
    EXPECT_EQ(type(dialog, 1, "Bezeichnung", QStringLiteral("x")), nullptr);
}

// An account written in place reaches the table at once and the next line posted at the
// full rate in cash; a line posted before keeps what it was given.
TEST_F(DatevKontenTest, AnEditedAccountIsTakenByLinesPostedAfterwards)
{
    const auto line = [] {
        return mdlDezuzorurodu50::GetDatevKonten(0, QStringLiteral("1"), QString(), QStringLiteral("4711"), 19,
                                                 Currency::fromWhole(10), QStringLiteral("BAR"));
    };
    gConnection->Execute(QStringLiteral("UPDATE tbDatevKonten SET SachKonto='1', GegenKonto='2', KostenStelle='3';"));
    const mdlDezuzorurodu50::DatevKontenResult vorher = line();
    ASSERT_TRUE(vorher.IsActiv);
    EXPECT_EQ(vorher.ErloesKonto, QStringLiteral("8400"));

    frmDatevKonten dialog;
    QLineEdit *editor = type(dialog, 1, "ErtragKonto", QStringLiteral("8401"));
    ASSERT_NE(editor, nullptr);
    enter(editor);
    EXPECT_EQ(konto(1, "ErtragKonto"), QStringLiteral("8401"));
    EXPECT_EQ(line().ErloesKonto, QStringLiteral("8401"));
    EXPECT_EQ(vorher.ErloesKonto, QStringLiteral("8400"));
}

// Longer than ten characters: refused with its message and the cell reverts; an edit still
// open when the dialog closes is written, or refused, never dropped.
TEST_F(DatevKontenTest, ATooLongNumberIsRefusedAndAnOpenEditIsWrittenAtClosing)
{
    const struct
    {
        const char *text;
        bool closeOpen; // leave the editor open and close the dialog
        const char *stored;
    } cases[] = {
        {"12345678901", false, "8400"},
        {"1234567890", false, "1234567890"},
        {"12345678901", true, "8400"},
        {"4400", true, "4400"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        gConnection->Execute(QStringLiteral("UPDATE tbDatevKonten SET ErtragKonto='8400' WHERE KontoID=1;"));
        frmDatevKonten dialog;
        QLineEdit *editor = type(dialog, 1, "ErtragKonto", QString::fromLatin1(c.text));
        ASSERT_NE(editor, nullptr);
        if (QByteArray(c.text).size() > 10)
            dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                                  QStringLiteral("Eine Kontonummer darf höchstens 10 Zeichen lang sein."), platform::ui::vbOK);
        if (c.closeOpen)
            dialog.cmdCancel_Click();
        else
            enter(editor);
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_EQ(konto(1, "ErtragKonto"), QString::fromLatin1(c.stored));
        if (!c.closeOpen) {
            EXPECT_EQ(dialog.sevKonten()->CellText(1, QStringLiteral("ErtragKonto")), QString::fromLatin1(c.stored));
        }
    }
}

// The navigation asks ProgrammSetup (refused once, granted once); the settings' button opens
// the same line without a further check.
TEST_F(DatevKontenTest, TheNavigationAndTheSettingsOpenTheDialog)
{
    frmMDIMain main;
    gRechte.fill(false);
    int opened = 0;
    const auto closeWhenOpen = [&opened] {
        vyxtest::whenModalOpens([&opened](QWidget *dialog) {
            if (dialog->objectName() == QLatin1String("frmDatevKonten"))
                ++opened;
            vyxtest::click(dialog, QStringLiteral("cmdCancel"));
        });
    };
    closeWhenOpen();
    reportstest::ClickNavigationItem(main, "DATEVKONTEN");
    EXPECT_EQ(opened, 0);

    gRechte[Rechte::ProgrammSetup] = true;
    closeWhenOpen();
    reportstest::ClickNavigationItem(main, "DATEVKONTEN");
    EXPECT_EQ(opened, 1);

    gRechte.fill(false);
    closeWhenOpen();
    ASSERT_TRUE(ModuleDispatch::IsRegistered(QStringLiteral("DATEVKONTEN")));
    ModuleDispatch::Open(QStringLiteral("DATEVKONTEN"), main);
    EXPECT_EQ(opened, 2);
}

} // namespace
