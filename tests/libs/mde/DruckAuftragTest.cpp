/*
 * These tests run DruckAuftragTask against a real company database. Records read into the task are
 * booked as rows of tbArtikelPrintContainer, which are then queried from outside through shell(),
 * while unknown or refused records are looked up in the error CSV. SetUp provides two articles
 * that differ in their optional fields, and each test takes new tasks from task().
 * ClosingMessageBox is asked only after BookItems, since its title and text depend on that run's
 * errors.
 */
#include "BookingFixture.h"

#include <CSystem.h>
#include <DruckAuftragTask.h>

#include "common/Globals.h"

#include <Connection.h>

#include <gtest/gtest.h>

using namespace VyxMDEDaten;

namespace {

class DruckAuftragTest : public mdetest::BookingTest
{
protected:
    void SetUp() override
    {
        // Has to come first, as the inserts below need the company and its connection to be ready.
        BookingTest::SetUp();
        // The first article has a deposit and a Null second price; the next one has a second price
        // and leaves the deposit columns out. Together they show that set, Null and default values
        // are all copied as stored.
        gConnection->Execute(QStringLiteral(
            "INSERT INTO tbArtikel (EAN, Bezeichnung, WarenGruppe, VKPreis1, VKPreis2, SteuerSatz, IsPfand, PfandVKPreis, "
            "PfandSteuerSatz) VALUES ('4000000000017', 'Kiste Wasser', 'Getränke', 10, NULL, 19, -1, 0.25, 19);"));
        gConnection->Execute(QStringLiteral(
            "INSERT INTO tbArtikel (EAN, Bezeichnung, WarenGruppe, VKPreis1, VKPreis2, SteuerSatz) "
            "VALUES ('4000000000024', 'Brot', 'Backwaren', 2.5, 2.2, 7);"));
    }
    std::shared_ptr<DruckAuftragTask> task() const
    {
        auto job = std::make_shared<DruckAuftragTask>();
        job->setADOConnection(gConnection);
        return job;
    }
};

TEST_F(DruckAuftragTest, KnownArticlesAreQueuedAsStoredOneRowPerRecord)
{
    const auto job = task();
    // The apostrophe in 40'1 would end a text literal early if the EAN went into the SQL
    // unescaped; here it has to come out simply as an unknown article.
    read(*job, {QStringLiteral("4000000000017;2.5;24.12.2008;14:05:30"), QStringLiteral("4000000000017;3,5;;"),
                QStringLiteral("4000000000024;0;;"), QStringLiteral("40'1;1;01.02.2009;08:00:00"),
                QStringLiteral("4000000000017;1;;")});
    job->BookItems();

    EXPECT_EQ(job->ErrorCount(), 1);
    // Taken from the job's own system object, so the expected rows fit whichever computer runs the
    // test.
    const QString machine = job->MDE().Sys().ComputerName();
    // Labels are whole, halves to even; prices and the deposit price stay net; a Null stays Null.
    EXPECT_EQ(shell(QStringLiteral("SELECT Maschine, Anzahl, EAN, Bezeichnung, VKPreis1, IFNULL(VKPreis2, 'null'), "
                                   "SteuerSatz, IsPfand, PfandVKPreis FROM tbArtikelPrintContainer ORDER BY rowid;")),
              QStringList({machine + "|2|4000000000017|Kiste Wasser|10.0|null|19.0|-1|0.25",
                           machine + "|4|4000000000017|Kiste Wasser|10.0|null|19.0|-1|0.25",
                           machine + "|0|4000000000024|Brot|2.5|2.2|7.0|0|",
                           machine + "|1|4000000000017|Kiste Wasser|10.0|null|19.0|-1|0.25"}));
    const std::vector<QStringList> rows = errorRows(QStringLiteral("DruckAuftrag"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1], QStringList({"40'1", "1", "01.02.2009", "08:00:00"}));
}

TEST_F(DruckAuftragTest, TheClosingMessageFollowsEveryBooking)
{
    const QString file = errorFile(QStringLiteral("DruckAuftrag"));
    // The three outcomes are all booked, none booked and some booked. The first title ends in a
    // blank, unlike the others, and is compared exactly. The request to refresh the view appears
    // only where something was queued.
    const struct
    {
        QStringList lines;
        QString title;
        QString text;
    } cases[] = {
        {{"4000000000017;1;;", "4000000000024;2;;"}, "Systemmeldung... ",
         "Aktualisieren Sie Ihre Ansicht des Druckauftrages."},
        {{"1;1;;", "2;1;;"}, "Systemmeldung...",
         "Die gewünschten Artikel konnten nicht in Ihren Stammdaten gefunden werden.\r\n\r\n"
         "Diese wurden in die Datei '" + file + "' geschrieben.\r\n\r\n"
         "Erfassen Sie diese Daten manuell in der Artikelverwaltung."},
        {{"1;1;;", "4000000000024;2;;", "2;1;;"}, "Systemmeldung...",
         "2 Artikel konnten nicht in Ihren Stammdaten gefunden werden.\r\n\r\n"
         "Diese wurden in die Datei '" + file + "' geschrieben.\r\n\r\n"
         "Erfassen Sie diese Daten manuell in der Artikelverwaltung.\r\n\r\n"
         "Aktualisieren Sie Ihre Ansicht des Druckauftrages."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lines.join(QLatin1Char(' ')).toStdString());
        // A new job for each case, so that the records and errors of one case do not count in the
        // next.
        const auto job = task();
        read(*job, c.lines);
        job->BookItems();
        const auto [title, text] = job->ClosingMessageBox();
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(text, c.text);
    }
}

// A negative number of labels prints none and is filed; an empty one is one label.
TEST_F(DruckAuftragTest, ANegativeNumberOfLabelsPrintsNoneAndIsFiled)
{
    const auto job = task();
    // The sign is judged on the rounded number: -2 stays negative and is filed, while -0,5 rounds
    // to 0 and is queued as a row with no labels.
    read(*job, {QStringLiteral("4000000000017;-2;01.02.2009;08:00:00"), QStringLiteral("4000000000024;;;"),
                QStringLiteral("4000000000024;-0,5;;")});
    job->BookItems();
    EXPECT_EQ(job->ErrorCount(), 1);
    EXPECT_EQ(shell(QStringLiteral("SELECT Anzahl, EAN FROM tbArtikelPrintContainer ORDER BY rowid;")),
              QStringList({"1|4000000000024", "0|4000000000024"}));
    const std::vector<QStringList> rows = errorRows(QStringLiteral("DruckAuftrag"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1], QStringList({"4000000000017", "-2", "01.02.2009", "08:00:00"}));
}

} // namespace
