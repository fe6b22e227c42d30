/*
 * Drives the GoBD export wizard from its first click to its outcome page and checks the page texts
 * together with the files left on disk. A typical test fills the company, takes an export object
 * and hands it to run, whose hook is called with a file name during the export and lets the test
 * interfere at that point. Tables are changed through the global gConnection before a run, so the
 * export meets that state. The full-disk test exports in a child process instead, because its file
 * size limit applies to a whole process.
 */
#include "ExportChild.h"
#include "GoBDFixture.h"

#include "common/Globals.h"
#include "FirmaFixture.h"


#include <Connection.h>
#include <Error.h>
#include <Export.h>
#include <ModalDriver.h>
#include <TransactionGuard.h>
#include <WizardPane.h>
#include <frmGoBDExport52.h>

#include <QCheckBox>
#include <QDir>

#include <gtest/gtest.h>


namespace {

using gobdtest::GoBDTest;
using gobdtest::at;
using gobdtest::clock;

// Last sentence of a failure description. The reasons put before it bring their own trailing blank
// line.
const QString Closing = QStringLiteral("Der Vorgang für die Datenträgerüberlassung wurde abgebrochen.");

// The outcome page of a run: its title and description.
struct Page
{
    QString title;
    QString description;
};

class DecisionsTest : public GoBDTest
{
protected:
    // Each call walks through a new wizard, while the Export object belongs to the caller and
    // keeps its settings from one call to the next. The texts are copied into the Page because the
    // pane goes away with the wizard on return.
    Page run(VyxGoBDExport::Export &object, std::function<void(const QString &)> hook = {}, bool articles = true)
    {
        VyxGoBDExport::frmGoBDExport52 wizard;
        wizard.setExportObject(&object);
        wizard.setRunStepHook(std::move(hook));
        // Set in both directions, so the result does not depend on the box's initial state.
        vyxtest::control<QCheckBox>(&wizard, QStringLiteral("chkArtikelExport"))->setChecked(articles);
        vyxtest::click(&wizard, QStringLiteral("cmdNext"));
        // The outcome is read right after this click, so the export must be over when it returns.
        vyxtest::click(&wizard, QStringLiteral("cmdFinish"));
        auto *page = gobdtest::wizardPage(&wizard, 1);
        return {page->HeaderTitle(), page->HeaderDescription()};
    }

    // Every file of the period folder with its bytes.
    std::map<QString, QByteArray> snapshotOfPeriodFolder() const
    {
        // Comparing two of these maps finds added and missing names as well as changed bytes.
        std::map<QString, QByteArray> files;
        for (const QString &name : entries(periodFolder()))
            files[name] = readFile(periodFolder() + name);
        return files;
    }
};

// Receipts and lines go to separate files. If each were read from the current state, the second
// could hold lines of a receipt that the first does not have.
TEST_F(DecisionsTest, TheRunReadsOneStateOfTheDatabase)
{
    fillCompany();
    auto object = exportObject();
    // Another station books a receipt with its lines while the run stands between the
    // receipts and their lines.
    auto station = std::make_shared<ado::Connection>(gConnection->ConnectionString());
    // A connection of its own is needed: rows inserted through gConnection would belong to the
    // run's own transaction and be visible to it.
    station->Open();
    bool booked = false;
    const Page outcome = run(*object, [&](const QString &file) {
        if (file != QStringLiteral("KassenBuchung.csv"))
            return;
        ado::TransactionGuard booking(*station);
        station->Execute(QStringLiteral("INSERT INTO tbBuchung (BelegTyp, BelegNr, Datum, Zeit) VALUES ('BN', 77, ?, ?);"),
                         {at(2024, 7, 7), clock(12, 0, 0)});
        // Read inside the same transaction, so the highest id is that of the receipt just
        // inserted.
        const qint64 id =
            station->Execute(QStringLiteral("SELECT MAX(BuchungID) FROM tbBuchung;"))->Fields(0).Value().toLongLong();
        station->Execute(QStringLiteral("INSERT INTO tbBuchungDetail (BuchungID, Datum, Bezeichnung, Menge) "
                                        "VALUES (?, ?, 'Nachzügler', 1);"),
                         {id, at(2024, 7, 7)});
        // Committed inside the hook, so the rows are in the database before the run goes on to the
        // lines.
        booking.commit();
        booked = true;
    });
    // Without this check the two negative checks below would also pass if the hook had never
    // booked anything.
    ASSERT_TRUE(booked);
    EXPECT_EQ(outcome.title, QStringLiteral("Vorgang abgeschlossen..."));
    // The leading line break ties 77 to the first column; a number such as 177 or a 77 further
    // along the line does not match.
    EXPECT_FALSE(readFile(periodFolder() + QStringLiteral("KassenBuchung.csv")).contains("\r\n77;"));
    // Searches for the ASCII start of the word only, so the encoding of the umlaut plays no part.
    EXPECT_FALSE(readFile(periodFolder() + QStringLiteral("KassenBuchungDetail.csv")).contains("Nachz"));
    // The booking is there for the next export.
    EXPECT_EQ(gConnection->transactionLevel(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tbBuchung WHERE BelegNr=77;")).toLongLong(), 1);
}

TEST_F(DecisionsTest, AFailedRunLeavesAnEarlierPeriodFolderAsItWas)
{
    fillCompany();
    auto object = exportObject();
    // Without an earlier export: nothing at all remains.
    gConnection->Execute(QStringLiteral("ALTER TABLE tbStornos RENAME TO tbStornosWeg;"));
    Page outcome = run(*object);
    EXPECT_EQ(outcome.title, QStringLiteral("Export fehlgeschlagen..."));
    EXPECT_EQ(outcome.description, QStringLiteral("Die Sofortstornos konnten nicht exportiert werden.\r\n\r\n"
                                                  "Es ist ein Fehler in der Tabelle tbStornos aufgetreten.\r\n\r\n")
                                       + Closing);
    EXPECT_EQ(entries(outputFolder()), QStringList());

    // With the table back under its name the next run succeeds and leaves the folder that the
    // later failure must not touch.
    gConnection->Execute(QStringLiteral("ALTER TABLE tbStornosWeg RENAME TO tbStornos;"));
    ASSERT_EQ(run(*object).title, QStringLiteral("Vorgang abgeschlossen..."));
    const auto before = snapshotOfPeriodFolder();
    // Makes the data differ from the first export. Otherwise a failed run that rewrote the earlier
    // files could produce the same bytes and go unnoticed.
    gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET ZahlArt='Karte';"));
    gConnection->Execute(QStringLiteral("ALTER TABLE tbStornos RENAME TO tbStornosWeg;"));
    EXPECT_EQ(run(*object).title, QStringLiteral("Export fehlgeschlagen..."));
    EXPECT_EQ(snapshotOfPeriodFolder(), before);
    EXPECT_EQ(entries(outputFolder()), QStringList{QStringLiteral("GDPdU_20240101_20241231")});
}

// The first export has to succeed, so that there is a period folder to replace and a snapshot to
// compare it with after the failure.
TEST_F(DecisionsTest, AFailedMoveIntoPlaceIsReported)
{
    fillCompany();
    auto object = exportObject();
    ASSERT_EQ(run(*object).title, QStringLiteral("Vorgang abgeschlossen..."));
    const auto before = snapshotOfPeriodFolder();
    // The written set vanishes before it could be put into place.
    const Page outcome = run(*object, [&](const QString &file) {
        // The set is still in its temporary folder at this point, named like the period folder
        // with a leading dot and .tmp at the end. Removing it leaves nothing to move.
        if (file == QStringLiteral("gdpdu-01-09-2004.dtd"))
            QDir(outputFolder() + QStringLiteral(".GDPdU_20240101_20241231.tmp")).removeRecursively();
    });
    EXPECT_EQ(outcome.title, QStringLiteral("Export fehlgeschlagen..."));
    EXPECT_EQ(outcome.description,
              QStringLiteral("Die Datenträgerüberlassung konnte nicht in den Ausgabeordner übernommen werden.\r\n\r\n"
                             "Der Ordner GDPdU_20240101_20241231 konnte nicht angelegt oder ersetzt werden.\r\n\r\n")
                  + Closing);
    EXPECT_EQ(snapshotOfPeriodFolder(), before);
}

TEST_F(DecisionsTest, AnErrorOutsideTheWritersShowsTheFailurePage)
{
    fillCompany();
    auto object = exportObject();
    // The read snapshot cannot begin inside a transaction the connection holds open.
    gConnection->BeginTrans();
    Page outcome = run(*object);
    // Rolled back before the checks, so that the second half of the test starts without an open
    // transaction.
    gConnection->RollbackTrans();
    EXPECT_EQ(outcome.title, QStringLiteral("Export fehlgeschlagen..."));
    EXPECT_EQ(outcome.description,
              QStringLiteral("Eine Lesetransaktion kann nicht innerhalb einer offenen Transaktion beginnen.\r\n\r\n")
                  + Closing);
    EXPECT_EQ(entries(outputFolder()), QStringList());

    // With the error box switched on the box comes too; an error of a step of the run as well.
    object->setShowErrorDialog(true);
    // Registered before the run, because the box comes up while the click on cmdFinish is still
    // being handled. Number and text are those of the error thrown in the hook below.
    dialogs.expectMessage(QStringLiteral("Fehlermeldung..."), QStringLiteral("Fehler-Nr.: 5\r\n\r\nabgebrochen"),
                          platform::ui::vbOK);
    outcome = run(*object, [](const QString &file) {
        if (file == QStringLiteral("Kunden.csv"))
            throw platform::Error(5, QStringLiteral("Test"), QStringLiteral("abgebrochen"));
    });
    // An error from outside a writer stands alone on the page, without a sentence about the data
    // that could not be exported.
    EXPECT_EQ(outcome.description, QStringLiteral("abgebrochen\r\n\r\n") + Closing);
    EXPECT_EQ(entries(outputFolder()), QStringList());
}

TEST_F(DecisionsTest, AWriterShowsItsErrorOnlyWithTheErrorBoxSwitchedOn)
{
    fillCompany();
    auto object = exportObject();
    gConnection->Execute(QStringLiteral("ALTER TABLE tbKassenAbschluss RENAME TO tbKassenAbschlussWeg;"));
    // Expected twice, with the box off and on: the box comes in addition to the page and does not
    // change its text.
    const QString failure = QStringLiteral("Die Kassenabschlüsse konnten nicht exportiert werden.\r\n\r\nEs ist ein Fehler "
                                           "in der Tabelle tbKassenAbschluss aufgetreten.\r\n\r\n")
                            + Closing;
    EXPECT_EQ(run(*object).description, failure);
    object->setShowErrorDialog(true);
    // Only the label is given here, as the number comes from the database error and not from the
    // test.
    dialogs.expectMessage(QStringLiteral("Fehlermeldung..."), QStringLiteral("Fehler-Nr.: "), platform::ui::vbOK);
    EXPECT_EQ(run(*object).description, failure);
    EXPECT_EQ(dialogs.requests().back().style, platform::ui::vbInformation | platform::ui::vbOKOnly);
}

// The chosen output folder is made where it is missing (a fresh account has no documents
// folder yet); a folder that cannot be made fails the run with the reason, not with the table.
TEST_F(DecisionsTest, AMissingOutputFolderIsMadeAndOneThatCannotBeMadeIsNamed)
{
    fillCompany();
    // Both refusals below begin with this sentence, whether the article box is ticked or not.
    const QString first = QStringLiteral("Die steuerrelevanten Artikeldaten konnten nicht exportiert werden.\r\n\r\n");
    for (const bool articles : {true, false}) {
        SCOPED_TRACE(articles);
        // Takes away the documents folder too, so the run has to make several levels at once. In
        // the second pass it also clears the export and the file Datei left by the first.
        QDir(env.documents()).removeRecursively();
        auto object = exportObject();
        const QString missing = env.documents() + QStringLiteral("/Neu/Prüfung");
        object->setOutputFolder(missing);
        EXPECT_EQ(run(*object, {}, articles).title, QStringLiteral("Vorgang abgeschlossen..."));
        EXPECT_EQ(entries(missing), QStringList{QStringLiteral("GDPdU_20240101_20241231")});

        // A file where a folder of the path must be.
        env.writeFile(QStringLiteral("documents/Datei"), "kein Ordner");
        // Datei is a regular file, so no folder can be made below it, whatever rights the user
        // has. A folder without write permission would not stop root.
        const QString blocked = env.documents() + QStringLiteral("/Datei/Export");
        object->setOutputFolder(blocked);
        const Page refused = run(*object, {}, articles);
        EXPECT_EQ(refused.title, QStringLiteral("Export fehlgeschlagen..."));
        // The message shows the folder with a slash at the end, although it was set without one.
        EXPECT_EQ(refused.description, first + QStringLiteral("Der Ordner '") + blocked
                                           + QStringLiteral("/' konnte nicht angelegt werden (Kein Ordner (Not a directory)).\r\n\r\n")
                                           + Closing);

        // An empty output folder is no folder: nothing is made in the working folder.
        object->setOutputFolder(QString());
        EXPECT_EQ(run(*object, {}, articles).description,
                  first + QStringLiteral("Es ist kein Ausgabeordner festgelegt.\r\n\r\n") + Closing);
        EXPECT_FALSE(QDir(QDir::currentPath() + QStringLiteral("/.GDPdU_20240101_20241231.tmp")).exists());
    }
}

TEST_F(DecisionsTest, WithoutAConnectionTheFirstWriterFails)
{
    auto object = exportObject();
    object->setDBConn(nullptr);
    // The article box is off, yet the error names tbArtikelWarenEingang: that table's writer runs
    // first even then.
    EXPECT_EQ(run(*object, {}, false).description,
              QStringLiteral("Die steuerrelevanten Artikeldaten konnten nicht exportiert werden.\r\n\r\n"
                             "Es ist ein Fehler in der Tabelle tbArtikelWarenEingang aufgetreten.\r\n\r\n")
                  + Closing);
    EXPECT_EQ(entries(outputFolder()), QStringList());
}

TEST_F(DecisionsTest, ControlCharactersOfTheSupplierLeaveIndexXmlValid)
{
    fillCompany();
    auto object = exportObject();
    // The space after \x01 ends the escape; a hex digit in its place would be read as part of it.
    object->setFirma(QStringLiteral("Bäckerei\x01 Müller <&> Söhne\x1F"));
    object->setAnsprechPartner(QStringLiteral("Anna\x07 Schmidt"));
    ASSERT_EQ(run(*object).title, QStringLiteral("Vorgang abgeschlossen..."));
    const QByteArray index = readFile(periodFolder() + QStringLiteral("index.xml"));
    // The control characters are dropped, not replaced: a blank in place of \x01 would leave two
    // before Müller. Of the markup characters < and & are escaped, while > stays as it is.
    EXPECT_TRUE(index.contains(QStringLiteral("    <Name>Bäckerei Müller &lt;&amp;> Söhne</Name>\r\n").toUtf8()));
    EXPECT_TRUE(index.contains("Ansprechpartner Anna Schmidt, Tel. 0221 12345</Comment>"));
    const Outcome lint = xmllint(periodFolder());
    EXPECT_EQ(lint.exitCode, 0) << lint.err.toStdString();
}

// The limit of 340 bytes counts for each file, not for their sum. It must lie between the sizes of
// the stock and the price protocol, so changed company data can shift which file fails first.
TEST_F(DecisionsTest, AFullDiskFailsTheWriterWithItsText)
{
    fillCompany();
    gobdtest::ExportChild child;
    // Room for the article file and the stock protocol, not for the price protocol.
    child.start(outputFolder(), 340);
    // The child exits with 0 although its export fails, because it only prints the outcome and
    // asserts nothing about it.
    ASSERT_TRUE(child.finish()) << child.output().toStdString();
    EXPECT_TRUE(child.output().contains("WRITTEN ArtikelLagerProtokoll.csv\n"));
    EXPECT_EQ(child.outcomeTitle(), QStringLiteral("Export fehlgeschlagen..."));
    // The reason is the disk, not the table, and the user reads it without the error box.
    EXPECT_EQ(child.outcomeDescription(),
              QStringLiteral("Die steuerrelevanten Artikeldaten konnten nicht exportiert werden.\r\n\r\n"
                             "Datenträger voll: ")
                  + outputFolder()
                  + QStringLiteral(".GDPdU_20240101_20241231.tmp/ArtikelPreisProtokoll.csv (File too large)\r\n\r\n")
                  + Closing);
    EXPECT_EQ(entries(outputFolder()), QStringList());
}

} // namespace
