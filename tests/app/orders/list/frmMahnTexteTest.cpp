// The dunning texts: the three levels loaded by ID, saved under their level whatever the table
// held, other rows left alone, the length limits, and nothing saved without "Speichern".
#include "AuftragListeFixture.h"

#include "ModalDriver.h"

#include "common/Globals.h"
#include "orders/list/frmMahnTexte.h"

#include <CaptionEdit.h>
#include <Connection.h>
#include <TabStrip.h>

#include <QCloseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace auftraglistetest {
namespace {

class MahnTexteTest : public AuftragListeTest
{
protected:
    void SetUp() override
    {
        AuftragListeTest::SetUp();
        // Empties the table after the base setup, so that a test knows exactly which levels are
        // stored.
        gConnection->Execute(QStringLiteral("DELETE FROM tbMahnTexte;"));
    }
    // Derives the two texts from the title, so a row can be recognised as a whole: "Alt2" is
    // stored with "Alt2 Text" and "Alt2 Schluss".
    void row(int id, const QString &titel)
    {
        gConnection->Execute(QStringLiteral("INSERT INTO tbMahnTexte (ID, Titel, MahnText, MahnSchlusstext) VALUES (?, ?, ?, ?);"),
                             {id, titel, titel + QStringLiteral(" Text"), titel + QStringLiteral(" Schluss")});
    }
    // The rows as "ID:Titel|MahnText|MahnSchlusstext" by ID.
    QStringList rows()
    {
        QStringList result;
        const int count = anzahl(QStringLiteral("SELECT COUNT(*) FROM tbMahnTexte;"));
        // value() yields a single field, so the rows are fetched one by one through OFFSET; ORDER
        // BY ID keeps the offsets on the same rows from call to call.
        for (int i = 0; i < count; ++i)
            result << value(QStringLiteral("SELECT ID || ':' || Titel || '|' || MahnText || '|' || MahnSchlusstext "
                                           "FROM tbMahnTexte ORDER BY ID LIMIT 1 OFFSET ?;"),
                            {i})
                          .toString();
        return result;
    }
};

TEST_F(MahnTexteTest, EachLevelIsStoredUnderItsId)
{
    struct Case
    {
        std::vector<int> stored;
        QStringList shown;   // the three titles the dialog shows
        QStringList after;
    };
    // An empty table, a table holding the middle level alone, and one with the IDs 0 and 4 on
    // either side of the levels. Loading by position would show "Alt2" or "Alt0" on the first
    // page; loading by ID leaves that page empty.
    const Case cases[] = {
        {{}, {"", "", ""}, {"1:T1|M1|S1", "2:T2|M2|S2", "3:T3|M3|S3"}},
        {{2}, {"", "Alt2", ""}, {"1:T1|M1|S1", "2:T2|M2|S2", "3:T3|M3|S3"}},
        {{0, 4}, {"", "", ""}, {"0:Alt0|Alt0 Text|Alt0 Schluss", "1:T1|M1|S1", "2:T2|M2|S2", "3:T3|M3|S3",
                                "4:Alt4|Alt4 Text|Alt4 Schluss"}},
    };
    for (const Case &c : cases) {
        gConnection->Execute(QStringLiteral("DELETE FROM tbMahnTexte;"));
        for (int id : c.stored)
            row(id, QStringLiteral("Alt%1").arg(id));
        // The rows have to be stored before this line, since the dialog is expected to show them
        // without being opened.
        frmMahnTexte dialog;
        EXPECT_EQ(dialog.sevRegister()->selectedItem()->key(), QStringLiteral("ID_1"));
        for (int i = 0; i < 3; ++i) {
            // Page i stands for ID i + 1, so the page with index 1 shows the row with ID 2.
            EXPECT_EQ(dialog.sevTitle(i)->text(), c.shown[i]) << i;
            dialog.sevTitle(i)->setText(QStringLiteral("T%1").arg(i + 1));
            dialog.sevMahnText(i)->setText(QStringLiteral("M%1").arg(i + 1));
            dialog.sevMahnSchlussText(i)->setText(QStringLiteral("S%1").arg(i + 1));
        }
        dialog.cmdOK_Click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        // Missing levels were inserted and the existing one overwritten, with no second row for
        // it; the rows 0 and 4 keep their old texts.
        EXPECT_EQ(rows(), c.after);
    }
}

TEST_F(MahnTexteTest, NothingIsSavedWithoutSpeichern)
{
    row(1, QStringLiteral("Erste"));
    const QStringList before = rows();
    // Three ways out: the button, the Escape key and closing the window. They can take different
    // paths through the dialog, so all are tried.
    const std::function<void(frmMahnTexte &)> closers[] = {
        [](frmMahnTexte &d) { vyxtest::click(&d, QStringLiteral("cmdCancel")); },
        [](frmMahnTexte &d) { QTest::keyClick(&d, Qt::Key_Escape); },
        [](frmMahnTexte &d) { d.close(); },
    };
    for (const auto &close : closers) {
        frmMahnTexte dialog;
        // The dialog runs its real modal loop here. The title is changed first, because without a
        // change an unwanted save would leave the rows looking the same.
        vyxtest::execDriven(dialog, [&](QDialog &) {
            EXPECT_EQ(dialog.sevTitle(0)->text(), QStringLiteral("Erste"));
            dialog.sevTitle(0)->setText(QStringLiteral("Geändert"));
            close(dialog);
        });
        EXPECT_EQ(rows(), before);
    }
}

TEST_F(MahnTexteTest, TextsStopAtTheirLimits)
{
    frmMahnTexte dialog;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(dialog.sevTitle(i)->maxLength(), 100);
        EXPECT_EQ(dialog.sevMahnText(i)->maxLength(), 500);
        EXPECT_EQ(dialog.sevMahnSchlussText(i)->maxLength(), 500);
    }
    // Typed as key strokes into the inner editor, as a user would: of the 120 characters the last
    // 20 are dropped.
    QTest::keyClicks(dialog.sevTitle(0)->editorWidget(), QString(120, u'x'));
    EXPECT_EQ(dialog.sevTitle(0)->text().size(), 100);
}

} // namespace
} // namespace auftraglistetest
