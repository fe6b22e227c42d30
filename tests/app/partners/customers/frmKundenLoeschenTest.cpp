// Deleting customers: their contacts, addresses, notes and the queue rows of every station go
// with them in one transaction, their documents stay, and a failure leaves everything.
#include "KundenWindowFixture.h"

#include "common/Globals.h"
#include "shell/frmMDIMain.h"

#include <CommandBar.h>
#include <Connection.h>
#include <DataGrid.h>

#include <gtest/gtest.h>

namespace kundentest {
namespace {

class LoeschenTest : public KundenWindowTest
{
protected:
    void SetUp() override
    {
        KundenWindowTest::SetUp();
        for (qint32 nr : {1, 2, 3, 4}) {
            kunde(nr, QStringLiteral("K%1").arg(nr));
            gConnection->Execute(QStringLiteral("INSERT INTO tbKundenAnsprechPartner (KundenNr, AnsprechPartner) VALUES (?, 'AP');"), {nr});
            gConnection->Execute(QStringLiteral("INSERT INTO tbKundenLieferAdressen (KundenNr, Firma) VALUES (?, 'LA');"), {nr});
            gConnection->Execute(QStringLiteral("INSERT INTO tbKundenNotiz (KundenNr, Notiz) VALUES (?, 'N');"), {nr});
            for (const char *station : {"KASSE1", "KASSE2"})
                gConnection->Execute(QStringLiteral("INSERT INTO tbKundenPrintContainer (Maschine, Anzahl, KundenNr) VALUES (?, 1, ?);"),
                                     {QString::fromLatin1(station), nr});
            beleg(100 + nr, nr, QStringLiteral("RG"), QStringLiteral("2026-01-0%1").arg(nr));
        }
    }

    // The rows of each table for these numbers.
    QString counts(const QString &numbers)
    {
        QStringList parts;
        for (const char *table : {"tbKunden", "tbKundenAnsprechPartner", "tbKundenLieferAdressen", "tbKundenNotiz",
                                  "tbKundenPrintContainer", "tbBuchung"})
            parts << QString::number(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE KundenNr IN (%2);")
                                               .arg(QString::fromLatin1(table), numbers)));
        return parts.join(QLatin1Char(' '));
    }
};

TEST_F(LoeschenTest, SelectedCustomersGoWithTheirSideRowsButNotTheirDocuments)
{
    openWindow();
    selectRows({2, 3, 4});
    dialogs.expectMessage(QStringLiteral("Löschen..."), QStringLiteral("ausgewählten Kunden wirklich löschen"), platform::ui::vbNo);
    clickMain("EditDeleteKunde");
    EXPECT_EQ(counts(QStringLiteral("2,3,4")), QStringLiteral("3 3 3 3 6 3"));

    dialogs.expectMessage(QStringLiteral("Löschen..."), QStringLiteral("ausgewählten Kunden wirklich löschen"), platform::ui::vbYes);
    clickMain("EditDeleteKunde");
    EXPECT_EQ(counts(QStringLiteral("2,3,4")), QStringLiteral("0 0 0 0 0 3"));
    EXPECT_EQ(counts(QStringLiteral("1")), QStringLiteral("1 1 1 1 2 1"));
    EXPECT_EQ(window->sevKunden()->rowCount(), 1);
}

TEST_F(LoeschenTest, ARefusedDeleteLeavesAllCustomersWithTheirRows)
{
    gConnection->Execute(QStringLiteral("CREATE TRIGGER tgKeinKunde BEFORE DELETE ON tbKunden WHEN OLD.KundenNr=3 "
                                        "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END;"));
    openWindow();
    selectRows({2, 3, 4});
    dialogs.expectMessage(QStringLiteral("Löschen..."), QStringLiteral("ausgewählten Kunden wirklich löschen"), platform::ui::vbYes);
    dialogs.expectMessage(QStringLiteral("Fehler beim Löschen..."), QStringLiteral("gesperrt"), platform::ui::vbOK);
    clickMain("EditDeleteKunde");
    EXPECT_EQ(counts(QStringLiteral("2,3,4")), QStringLiteral("3 3 3 3 6 3"));
    EXPECT_EQ(window->sevKunden()->rowCount(), 4);
    EXPECT_EQ(value(QStringLiteral("PRAGMA integrity_check;")).toString(), QStringLiteral("ok"));
}

} // namespace
} // namespace kundentest
