// Report packages and the result export: a package made by the export read by python's
// zipfile and taken in again, refused packages leaving catalogue and template folder as they
// were, an old program's package, and the result in the four file formats.
#include "BerichteWindowFixture.h"

#include "common/Globals.h"
#include "shell/frmMDIMain.h"
#include "startup/SchemaUpgrade.h"

#include <Connection.h>
#include <DataGrid.h>
#include <Field.h>
#include <Recordset.h>
#include <Template.h>
#include <TemplateFiles.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace berichtetest {
namespace {

// Packages built here are locked with this by default, so that the import can open them; the
// wrong-password case passes another one.
const QString Password = QStringLiteral("lumbrax");
// Shared by the refusals that concern the package itself; a report that already exists is answered
// with a message of its own.
const QString Invalid = QStringLiteral("Diese Datei ist beschädigt, oder enthält keine gültigen Berichtsdaten.");

// Runs a tool to its end and returns its output. A timeout or a nonzero exit code fails the test,
// and the output read up to then goes into the failure message instead of the result.
QString run(const QString &program, const QStringList &arguments, const QString &folder = QString())
{
    QProcess process;
    // Error text arrives together with the normal output, so a tool's complaint shows up in the
    // failure message.
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAll().toStdString();
    return QString::fromUtf8(process.readAll());
}

// A file that cannot be opened reads as empty, so callers that need the file to exist compare with
// known content.
QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Drives export and import through the window's own commands, with the file choices and messages
// answered by the scripted dialogs. Archives and their sources live in a temporary folder, apart
// from the company's own folders.
class PaketTest : public BerichteWindowTest
{
protected:
    void SetUp() override
    {
        BerichteWindowTest::SetUp();
        // Without a usable folder all paths below would be meaningless, so the setup stops.
        ASSERT_TRUE(work.isValid());
    }

    // A package of the given entries (name -> bytes), made by the zip tool with traditional
    // encryption, entries stored under the names as given (relative to a scratch folder).
    QString package(const QString &file, const std::vector<std::pair<QString, QByteArray>> &entries,
                    const QString &password = Password)
    {
        // Each archive gets its own source folder. Within one test the file names must differ: the
        // zip tool adds to an existing archive, so a repeated name would mix the entries of two
        // packages.
        const QString folder = work.path() + QStringLiteral("/src-") + file;
        QDir().mkpath(folder);
        QStringList names;
        for (const auto &[name, bytes] : entries) {
            // Creates the subfolder for an entry such as "sub/A.sql".
            QDir().mkpath(QFileInfo(folder + u'/' + name).path());
            QFile f(folder + u'/' + name);
            // This method returns a value, so a fatal assertion cannot be used here. The file
            // closes at the end of each pass, which puts its bytes on disk before the zip tool
            // reads them.
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
            names << name;
        }
        const QString archive = work.path() + u'/' + file;
        // The tool runs inside the source folder, so the entries keep their relative names. No
        // shell is involved, and a name such as "*.sql" reaches the tool unexpanded.
        run(QStringLiteral("zip"), QStringList{QStringLiteral("-q"), QStringLiteral("-P"), password, archive} + names, folder);
        return archive;
    }

    // Returns the path of a freshly written list template, not its bytes; callers copy the file or
    // pass the path to read(). Each call writes to the same path again.
    QString templateBytes()
    {
        const QString path = work.path() + QStringLiteral("/vorlage.lst");
        print::Template t = print::NewTemplate(print::TemplateKind::List);
        EXPECT_TRUE(print::SaveTemplateFile(path, t));
        return path;
    }

    // The import of the archive, answered by the message it is to show.
    void import(const QString &archive, const QString &message)
    {
        // File choice and message are both queued before the click, because the import asks for
        // them while the click is still running.
        dialogs.expectOpenFile(archive, 1);
        dialogs.expectMessage(QStringLiteral("Import..."), message, platform::ui::vbOK);
        click("FileImport");
    }

    // Removes itself with all archives when the test object goes.
    QTemporaryDir work;
};

// Makes the full round trip: export, look inside with an independent reader, delete the report,
// import it again and compare.
TEST_F(PaketTest, AnExportedPackageHoldsThreeEncryptedEntriesAndComesBackWhole)
{
    bericht(QStringLiteral("KUNDEN JE ORT"), QStringLiteral("SELECT Ort, COUNT(*) AS Anzahl\r\nFROM tbKunden GROUP BY Ort"),
            QStringLiteral("Kunden gezählt"));
    QDir().mkpath(gFormularPath + QStringLiteral("Berichte"));
    ASSERT_TRUE(QFile::copy(templateBytes(), gFormularPath + QStringLiteral("Berichte/KUNDEN JE ORT.lst")));
    // Kept in memory, because the file itself is deleted before the import.
    const QByteArray vorlage = read(gFormularPath + QStringLiteral("Berichte/KUNDEN JE ORT.lst"));
    openWindow();
    // The name is given without an extension and the archive is expected with ".zip" added; the
    // next test gives the extension and expects it unchanged.
    const QString archive = work.path() + QStringLiteral("/paket");
    dialogs.expectSaveFile(archive, 1);
    click("FileExport");
    EXPECT_EQ(dialogs.pending(), 0u);
    ASSERT_TRUE(QFile::exists(archive + QStringLiteral(".zip")));
    // Names and flags stand unencrypted in the archive's directory, so no password is needed to
    // list them. The lowest flag bit marks an encrypted entry, and each line therefore ends in 1.
    const QString listing = run(QStringLiteral("python3"),
                                {QStringLiteral("-c"),
                                 QStringLiteral("import sys, zipfile\n"
                                                "for i in zipfile.ZipFile(sys.argv[1]).infolist():\n"
                                                "    print(i.filename, i.flag_bits & 1)\n"),
                                 archive + QStringLiteral(".zip")});
    EXPECT_EQ(listing.split(u'\n', Qt::SkipEmptyParts).size(), 3) << listing.toStdString();
    for (const char *entry : {"KUNDEN JE ORT.sql 1", "KUNDEN JE ORT.lst 1", "KUNDEN JE ORT.dsc 1"})
        EXPECT_TRUE(listing.contains(QString::fromUtf8(entry))) << listing.toStdString();
    // No text is left beside the templates.
    EXPECT_EQ(vorlagen(), QStringList{QStringLiteral("KUNDEN JE ORT.lst")});

    // With the row still there the import would be refused as a duplicate. The template goes too,
    // so that the file compared later can only be the imported one.
    gConnection->Execute(QStringLiteral("DELETE FROM tbBerichte;"));
    QFile::remove(gFormularPath + QStringLiteral("Berichte/KUNDEN JE ORT.lst"));
    import(archive + QStringLiteral(".zip"), QStringLiteral("Ihr Bericht wurde ordnungsgemäß importiert."));
    EXPECT_EQ(dialogs.pending(), 0u);
    const auto row = gConnection->Execute(QStringLiteral("SELECT Name, SQLCode, Beschreibung FROM tbBerichte"));
    ASSERT_FALSE(row->Eof());
    EXPECT_EQ(row->Fields(0).Value().toString(), QStringLiteral("KUNDEN JE ORT"));
    // The line break inside the statement must come back as the same two characters.
    EXPECT_EQ(row->Fields(1).Value().toString(), QStringLiteral("SELECT Ort, COUNT(*) AS Anzahl\r\nFROM tbKunden GROUP BY Ort"));
    EXPECT_EQ(row->Fields(2).Value().toString(), QStringLiteral("Kunden gezählt"));
    EXPECT_EQ(read(gFormularPath + QStringLiteral("Berichte/KUNDEN JE ORT.lst")), vorlage);
    EXPECT_EQ(treeTexts(), QStringList{QStringLiteral("KUNDEN JE ORT")});
}

// A package carries a report from one company into another: the second company's catalogue and
// template folder get it, the first company keeps its own.
TEST_F(PaketTest, APackageOfOneCompanyComesWholeIntoAnother)
{
    // Selects on negative stock, so the report depends on the data of the company it runs in.
    const QString sql = QStringLiteral("SELECT Bezeichnung, IstBestand\r\nFROM tbArtikel WHERE IstBestand < 0");
    bericht(QStringLiteral("NEGATIVER BESTAND"), sql, QStringLiteral("Artikel unter null"));
    vorlage(QStringLiteral("NEGATIVER BESTAND.lst"), read(templateBytes()));
    const QString ersteVorlagen = gFormularPath + QStringLiteral("Berichte/");
    const QByteArray vorlageBytes = read(ersteVorlagen + QStringLiteral("NEGATIVER BESTAND.lst"));
    // The global changes with the second company; this copy is what lets the first one be examined
    // at the end.
    const QString ersteDatenbank = gDatabasePath;
    openWindow();
    const QString archive = work.path() + QStringLiteral("/bestand.zip");
    dialogs.expectSaveFile(archive, 1);
    click("FileExport");
    ASSERT_TRUE(QFile::exists(archive));

    // The second company, made and started up as the first; its window opened anew.
    main.reset();
    // Carries out the deletions still waiting in the event queue, so that nothing of the first
    // window is alive when the databases are exchanged.
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The order matters: the company's files must exist before its databases open, and these must
    // be open before the schema upgrade and the new main window.
    makeCompanyFromTemplates(QStringLiteral("Filiale"));
    openCompanyDatabases();
    openCompanyRow(true);
    ASSERT_TRUE(mdlDezuzorurodu50::RunSchemaUpgrade());
    ASSERT_NE(gDatabasePath, ersteDatenbank);
    // Points the template folder at the second company before its window opens; the first
    // company's folder stays reachable through ersteVorlagen.
    gFormularPath = gFirmenPath + QStringLiteral("Formulare/");
    // One article with negative stock gives the imported report exactly one row to find.
    addArtikel(QStringLiteral("4711"), 1, -3);
    main = std::make_unique<frmMDIMain>();
    // The new company may bring reports of its own, so the check is for one more than before and
    // not for a fixed number.
    const int vorher = count(QStringLiteral("SELECT COUNT(*) FROM tbBerichte"));
    openWindow();
    import(archive, QStringLiteral("Ihr Bericht wurde ordnungsgemäß importiert."));
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbBerichte")), vorher + 1);
    const auto row = gConnection->Execute(
        QStringLiteral("SELECT SQLCode, Beschreibung FROM tbBerichte WHERE Name = ?"), {QStringLiteral("NEGATIVER BESTAND")});
    ASSERT_FALSE(row->Eof());
    EXPECT_EQ(row->Fields(0).Value().toString(), sql);
    EXPECT_EQ(row->Fields(1).Value().toString(), QStringLiteral("Artikel unter null"));
    EXPECT_EQ(read(gFormularPath + QStringLiteral("Berichte/NEGATIVER BESTAND.lst")), vorlageBytes);
    EXPECT_TRUE(treeTexts().contains(QStringLiteral("NEGATIVER BESTAND")));
    // The imported report runs on the second company's data.
    select(QStringLiteral("NEGATIVER BESTAND"));
    click("FileRun");
    ASSERT_EQ(window->sevResult()->rowCount(), 1) << status().toStdString();
    EXPECT_EQ(window->sevResult()->CellValue(1, QStringLiteral("Bezeichnung")).toString(), QStringLiteral("Artikel 4711"));
    // The first company is as it was.
    EXPECT_EQ(QDir(ersteVorlagen).entryList(QDir::Files), QStringList{QStringLiteral("NEGATIVER BESTAND.lst")});
    // The program's connection now belongs to the second company, so the first database is read
    // from its file by the sqlite shell.
    EXPECT_EQ(startuptest::sqliteShell(ersteDatenbank + QStringLiteral("dbVyxKasse50.mdb"),
                                       QStringLiteral("SELECT Name FROM tbBerichte;"), true),
              QStringList{QStringLiteral("NEGATIVER BESTAND")});
}

// Tries each broken package against a catalogue that holds one report, and checks after every
// import that neither the catalogue nor the template folder has changed.
TEST_F(PaketTest, RefusedPackagesLeaveCatalogueAndTemplatesAsTheyWere)
{
    bericht(QStringLiteral("VORHANDEN"), QStringLiteral("SELECT 1 AS x"));
    vorlage(QStringLiteral("VORHANDEN.lst"));
    const QByteArray sql = "SELECT 1 AS x\r\n";
    const QByteArray lst = read(templateBytes());
    using Entries = std::vector<std::pair<QString, QByteArray>>;
    // Builds a well-formed set of entries under one stem. The order counts, because the variants
    // below change entries by index: 0 is the statement, 1 the template, 2 the description.
    auto three = [&](const QString &stem) {
        return Entries{{stem + QStringLiteral(".sql"), sql}, {stem + QStringLiteral(".lst"), lst},
                       {stem + QStringLiteral(".dsc"), "Text\r\n"}};
    };
    struct Case
    {
        const char *label;
        QString archive;
        QString message;
    };
    Entries two = three(QStringLiteral("A"));
    // Drops the description, the last of the three.
    two.pop_back();
    Entries four = three(QStringLiteral("A"));
    four.push_back({QStringLiteral("A.txt"), "x"});
    Entries differ = three(QStringLiteral("A"));
    differ[2].first = QStringLiteral("B.dsc");
    Entries notSelect = three(QStringLiteral("A"));
    // The set is complete and properly named; its statement, however, changes data instead of
    // selecting it.
    notSelect[0].second = "DELETE FROM tbArtikel\r\n";
    // Each row departs from an acceptable package in one point, so a refusal can be traced to that
    // point. "VORHANDEN" is well formed and fails just because the catalogue already has that
    // name.
    const std::vector<Case> cases = {
        {"two entries", package(QStringLiteral("zwei.zip"), two), Invalid},
        {"four entries", package(QStringLiteral("vier.zip"), four), Invalid},
        {"names differ", package(QStringLiteral("anders.zip"), differ), Invalid},
        {"folder part", package(QStringLiteral("ordner.zip"), three(QStringLiteral("sub/A"))), Invalid},
        {"wildcard", package(QStringLiteral("stern.zip"), three(QStringLiteral("*"))), Invalid},
        {"name outside the set", package(QStringLiteral("zeichen.zip"), three(QStringLiteral("A-B"))), Invalid},
        {"not a selection", package(QStringLiteral("delete.zip"), notSelect), Invalid},
        {"wrong password", package(QStringLiteral("kennwort.zip"), three(QStringLiteral("A")), QStringLiteral("falsch")), Invalid},
        {"exists", package(QStringLiteral("da.zip"), three(QStringLiteral("VORHANDEN"))),
         QStringLiteral("Dieser Bericht ist bereits in Ihrem System vorhanden.")},
    };
    // An entry that climbs out of its folder, written by python (the zip tool strips "../").
    const QString climbing = work.path() + QStringLiteral("/hoch.zip");
    // Python stores the names as given, with the leading "../" kept.
    run(QStringLiteral("python3"), {QStringLiteral("-c"),
                                    QStringLiteral("import sys, zipfile\n"
                                                   "z = zipfile.ZipFile(sys.argv[1], 'w')\n"
                                                   "for n in ('../A.sql', '../A.lst', '../A.dsc'):\n"
                                                   "    z.writestr(n, 'SELECT 1 AS x')\n"),
                                    climbing});
    std::vector<Case> all = cases;
    all.push_back({"entry outside the folder", climbing, Invalid});

    openWindow();
    // Taken once before the first import, so that a leftover from any case shows up in the cases
    // after it as well.
    const QStringList before = vorlagen();
    for (const Case &c : all) {
        SCOPED_TRACE(c.label);
        import(c.archive, c.message);
        EXPECT_EQ(dialogs.pending(), 0u);
        // One row is the report VORHANDEN made at the start.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbBerichte")), 1);
        EXPECT_EQ(vorlagen(), before);
    }
    // One step up from the reports' template folder is gFormularPath itself, which is where
    // "../A.lst" would have landed.
    EXPECT_FALSE(QFile::exists(QDir(gFormularPath).absoluteFilePath(QStringLiteral("A.lst"))));

    // A name test that cannot be made stops the import with its error report.
    const QString good = package(QStringLiteral("gut.zip"), three(QStringLiteral("NEU")));
    // With the table renamed, the query for an existing name fails. The package is otherwise
    // acceptable, so the error must end the import instead of being taken for a free name.
    gConnection->Execute(QStringLiteral("ALTER TABLE tbBerichte RENAME TO tbBerichteWeg;"));
    dialogs.expectOpenFile(good, 1);
    dialogs.expectMessage(QStringLiteral("frmBerichte.BerichtExists"));
    click("FileImport");
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(vorlagen(), before);
    // Puts the table back, as the count below needs it.
    gConnection->Execute(QStringLiteral("ALTER TABLE tbBerichteWeg RENAME TO tbBerichte;"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbBerichte")), 1);
}

// The description and the statement are taken over although the template is not usable here; the
// user gets a message about the template instead of a refusal.
TEST_F(PaketTest, AnOldProgramsPackageComesWithoutItsTemplate)
{
    // The template text is not one written by SaveTemplateFile. The byte \xe4 is "ä" in the
    // Western single-byte code page and would be invalid as UTF-8, so the result "Altär" proves
    // how the text is decoded.
    const QString archive = package(QStringLiteral("alt.zip"), {{QStringLiteral("ALT.sql"), "SELECT 1 AS x\r\n"},
                                                                {QStringLiteral("ALT.lst"), "[Projekt]\r\nfremd\r\n"},
                                                                {QStringLiteral("ALT.dsc"), "Alt\xe4r\r\n"}});
    openWindow();
    import(archive, QStringLiteral("Die Druckvorlage stammt aus einem anderen Programm"));
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(value(QStringLiteral("SELECT Beschreibung FROM tbBerichte WHERE Name = 'ALT'")).toString(),
              QStringLiteral("Altär"));
    // The foreign template must not reach the folder, not even as an unusable file.
    EXPECT_TRUE(vorlagen().isEmpty());
}

TEST_F(PaketTest, AnExportThatCannotBeWholeLeavesNoArchive)
{
    // The package texts are single-byte, and Omega has no place in the Western code page, so this
    // statement cannot be exported without loss.
    bericht(QStringLiteral("OMEGA"), QStringLiteral("SELECT 'Ω' AS x"));
    vorlage(QStringLiteral("OMEGA.lst"));
    // An archive that cannot be written: a folder that does not exist.
    bericht(QStringLiteral("ORDNER"), QStringLiteral("SELECT 1 AS x"));
    vorlage(QStringLiteral("ORDNER.lst"));
    openWindow();
    select(QStringLiteral("OMEGA"));
    // No file choice is queued here: the characters are tested before the user is asked for a
    // name.
    dialogs.expectMessage(QStringLiteral("Export..."), QStringLiteral("Der Bericht enthält Zeichen"), platform::ui::vbOK);
    click("FileExport");
    select(QStringLiteral("ORDNER"));
    // Its folder does not exist, so the failure comes after the file choice, at the writing
    // itself.
    const QString archive = work.path() + QStringLiteral("/fehlt/ordner.zip");
    dialogs.expectSaveFile(archive, 1);
    dialogs.expectMessage(QStringLiteral("Export..."), QStringLiteral("Beim Erstellen der Exportdatei ist ein Fehler aufgetreten!"),
                          platform::ui::vbOK);
    click("FileExport");
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_FALSE(QFile::exists(archive));
    // Looks for any archive in the work folder, which covers the first export too, where no name
    // was chosen.
    EXPECT_TRUE(QDir(work.path()).entryList({QStringLiteral("*.zip")}, QDir::Files).isEmpty());
    // Both templates are still there and no text file written for the export has stayed beside
    // them.
    EXPECT_EQ(vorlagen(), (QStringList{QStringLiteral("OMEGA.lst"), QStringLiteral("ORDNER.lst")}));
}

TEST_F(PaketTest, TheResultSavesInTheFourFormats)
{
    // Clears the customers first, because the saved files are compared row for row.
    gConnection->Execute(QStringLiteral("DELETE FROM tbKunden;"));
    // The quotation marks test the escaping and the "ö" the encoding of the saved text.
    gConnection->Execute(QStringLiteral("INSERT INTO tbKunden (KundenNr, Name, Ort) VALUES (1, 'Anna', 'Bremen'), "
                                        "(2, 'Bert \"B\"', 'Köln');"));
    bericht(QStringLiteral("KUNDEN"), QStringLiteral("SELECT Name, Ort FROM tbKunden ORDER BY KundenNr"));
    openWindow();
    click("FileRun");
    const struct
    {
        // The chosen filter decides the format: 1 and 2 are the two XML files, 3 the tab-separated
        // text and 4 the semicolon-separated one.
        int filterIndex;
        const char *file;
    } cases[] = {{1, "ergebnis.xls"}, {2, "ergebnis.xml"}, {3, "ergebnis.txt"}, {4, "ergebnis.csv"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = work.path() + u'/' + QString::fromLatin1(c.file);
        dialogs.expectSaveFile(path, c.filterIndex);
        click("FileSaveAs");
        ASSERT_TRUE(QFile::exists(path));
        // The .xls file is XML as well, so both are tested for being well formed; xmllint ends
        // with an error code otherwise, and run() turns that into a failure.
        if (c.filterIndex <= 2) {
            run(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
            continue;
        }
        // The two text formats are read by different rules: the csv file with quoting, the txt
        // file with quotation marks as ordinary characters. Both must give the same rows, so Bert
        // "B" has to be escaped in the one and left alone in the other.
        const QString rows = run(QStringLiteral("python3"),
                                 {QStringLiteral("-c"),
                                  QStringLiteral("import csv, sys\n"
                                                 "d = ';' if sys.argv[1].endswith('csv') else '\\t'\n"
                                                 "q = csv.QUOTE_MINIMAL if d == ';' else csv.QUOTE_NONE\n"
                                                 "for r in csv.reader(open(sys.argv[1], encoding='cp1252', newline=''), "
                                                 "delimiter=d, quotechar='\"', quoting=q):\n"
                                                 "    print('|'.join(r))\n"),
                                  path});
        EXPECT_EQ(rows, QStringLiteral("Name|Ort\nAnna|Bremen\nBert \"B\"|Köln\n")) << rows.toStdString();
    }
}

} // namespace
} // namespace berichtetest
