#include "GoBDFixture.h"

#include "common/Globals.h"

#include <Connection.h>
#include <Export.h>
#include <ModalDriver.h>
#include <WizardPane.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using gobdtest::GoBDTest;

const QStringList ArticleFiles = {QStringLiteral("Artikel.csv"), QStringLiteral("ArtikelLagerProtokoll.csv"),
                                  QStringLiteral("ArtikelPreisProtokoll.csv")};

// What xmllint says beyond the published DTD's own notice (libxml2 prints it for the unchanged
// DTD on every document: the notice line, the line it points at and its marker).
QString beyondTheNotice(const QString &errors)
{
    QStringList rest;
    for (const QString &line : errors.split(u'\n')) {
        if (line.contains(QStringLiteral("Content model of Media is not determinist")) || line.trimmed() == u"^"
            || line.trimmed() == u"</Media>" || line.trimmed().isEmpty())
            continue;
        rest << line;
    }
    return rest.join(u'\n');
}

class ExportSetTest : public GoBDTest, public ::testing::WithParamInterface<bool>
{
protected:
    // The export as a user runs it: the navigation's object, its wizard shown modally, Next,
    // Finish, and Close on the outcome page; returns that page's title.
    QString exportThroughTheDialog(VyxGoBDExport::Export &object, bool articles)
    {
        QString outcome;
        vyxtest::whenModalOpens([&](QWidget *wizard) {
            vyxtest::control<QCheckBox>(wizard, QStringLiteral("chkArtikelExport"))->setChecked(articles);
            vyxtest::click(wizard, QStringLiteral("cmdNext"));
            vyxtest::click(wizard, QStringLiteral("cmdFinish"));
            outcome = gobdtest::wizardPage(wizard, 1)
                          ->HeaderTitle();
            vyxtest::click(wizard, QStringLiteral("cmdCancel"));
        });
        object.ShowExportDialog(0);
        return outcome;
    }
};

TEST_P(ExportSetTest, TheWizardWritesASetThatOutsideReadersRead)
{
    const bool articles = GetParam();
    fillCompany();
    auto object = exportObject();
    ASSERT_EQ(exportThroughTheDialog(*object, articles), QStringLiteral("Vorgang abgeschlossen..."));
    EXPECT_EQ(object->ExportArtikelDaten(), articles);

    // Only the period folder: no temporary folder is left.
    EXPECT_EQ(entries(outputFolder()), QStringList{QStringLiteral("GDPdU_20240101_20241231")});
    QStringList expected = {QStringLiteral("Gutschrift.csv"),
                            QStringLiteral("GutschriftDetail.csv"),
                            QStringLiteral("KassenAbschluss.csv"),
                            QStringLiteral("KassenBuchung.csv"),
                            QStringLiteral("KassenBuchungDetail.csv"),
                            QStringLiteral("Kunden.csv"),
                            QStringLiteral("Rechnung.csv"),
                            QStringLiteral("RechnungDetail.csv"),
                            QStringLiteral("SofortStornos.csv"),
                            QStringLiteral("Wareneingang.csv"),
                            QStringLiteral("gdpdu-01-09-2004.dtd"),
                            QStringLiteral("index.xml")};
    if (articles)
        expected << ArticleFiles;
    expected.sort();
    EXPECT_EQ(entries(periodFolder()), expected);
    EXPECT_EQ(expected.size(), articles ? 15 : 12);

    const Outcome lint = xmllint(periodFolder());
    EXPECT_EQ(lint.exitCode, 0) << lint.err.toStdString();
    EXPECT_EQ(beyondTheNotice(lint.err), QString()) << lint.err.toStdString();

    const Outcome read = readSet(periodFolder());
    EXPECT_EQ(read.exitCode, 0) << read.out.toStdString() << read.err.toStdString();
    QStringList tables = {QStringLiteral("Wareneingang.csv 2"),      QStringLiteral("KassenAbschluss.csv 2"),
                          QStringLiteral("KassenBuchung.csv 2"),     QStringLiteral("KassenBuchungDetail.csv 8"),
                          QStringLiteral("Rechnung.csv 2"),          QStringLiteral("RechnungDetail.csv 1"),
                          QStringLiteral("Gutschrift.csv 1"),        QStringLiteral("GutschriftDetail.csv 0"),
                          QStringLiteral("Kunden.csv 2"),            QStringLiteral("SofortStornos.csv 2")};
    if (articles)
        tables = QStringList{QStringLiteral("Artikel.csv 3"), QStringLiteral("ArtikelLagerProtokoll.csv 2"),
                             QStringLiteral("ArtikelPreisProtokoll.csv 2")}
                 + tables;
    EXPECT_EQ(read.out.trimmed().split(u'\n'), tables + QStringList{QStringLiteral("ok")});
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutArticles, ExportSetTest, ::testing::Values(true, false),
                         [](const auto &info) { return info.param ? "Articles" : "NoArticles"; });

class ExportFilesTest : public GoBDTest
{
};

TEST_F(ExportFilesTest, TheFilesAreThoseWrittenByHandFromTheDescription)
{
    fillCompany();
    auto object = exportObject();
    ASSERT_EQ(runWizard(*object), QStringLiteral("Vorgang abgeschlossen..."));
    for (const char *name : {"index.xml", "Rechnung.csv", "KassenBuchungDetail.csv", "Kunden.csv", "KassenAbschluss.csv",
                             "ArtikelPreisProtokoll.csv"}) {
        const QString file = QString::fromLatin1(name);
        EXPECT_EQ(readFile(periodFolder() + file), golden(file)) << name;
    }
    const QByteArray dtd = readFile(periodFolder() + QStringLiteral("gdpdu-01-09-2004.dtd"));
    EXPECT_TRUE(dtd.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n  <!--Versions available:\r\n"));
    EXPECT_EQ(dtd.count("<?xml"), 1);
    EXPECT_TRUE(dtd.endsWith("<!-- End Complex Types -->\r\n\r\n"));
    QFile published(QStringLiteral(VYX_GOBD_DTD));
    ASSERT_TRUE(published.open(QIODevice::ReadOnly));
    EXPECT_EQ(QByteArray(dtd).replace("\r\n", "\n"), published.readAll() + "\n") << "the published text, unchanged";
}

TEST_F(ExportFilesTest, TheOdbcPathWritesTheSameBytes)
{
    const QString driver = QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so");
    if (!QFileInfo::exists(driver))
        GTEST_SKIP() << "SQLite ODBC driver not installed";
    fillCompany();
    auto direct = exportObject();
    ASSERT_EQ(runWizard(*direct), QStringLiteral("Vorgang abgeschlossen..."));

    auto odbc = std::make_shared<ado::Connection>();
    odbc->Open(QStringLiteral("Driver=%1;Database=%2;LoadExt=%3;")
                   .arg(driver, gDatabasePath + QStringLiteral("dbVyxKasse50.mdb"),
                        gAppPath + QStringLiteral("VyxJetSqlite.so")));
    ASSERT_EQ(odbc->backend(), ado::Connection::Backend::Odbc);
    auto overOdbc = exportObject();
    overOdbc->setDBConn(odbc);
    const QString otherFolder = env.documents() + QStringLiteral("/Odbc/");
    QDir().mkpath(otherFolder);
    overOdbc->setOutputFolder(otherFolder);
    ASSERT_EQ(runWizard(*overOdbc), QStringLiteral("Vorgang abgeschlossen..."));
    const QString odbcPeriod = otherFolder + QStringLiteral("GDPdU_20240101_20241231/");
    ASSERT_EQ(entries(odbcPeriod), entries(periodFolder()));
    for (const QString &name : entries(periodFolder()))
        EXPECT_EQ(readFile(odbcPeriod + name).toStdString(), readFile(periodFolder() + name).toStdString()) << name.toStdString();
}

TEST_F(ExportFilesTest, ASecondExportReplacesTheSetAndKeepsOtherFiles)
{
    fillCompany();
    auto object = exportObject();
    ASSERT_EQ(runWizard(*object), QStringLiteral("Vorgang abgeschlossen..."));
    env.writeFile(QStringLiteral("documents/Export/GDPdU_20240101_20241231/Notiz.txt"), "vom Prüfer");
    env.writeFile(QStringLiteral("documents/Export/GDPdU_20240101_20241231/Belege/scan.pdf"), "%PDF");
    gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET ZahlArt='Karte' WHERE BelegTyp='RG' AND BelegNr=2;"));

    ASSERT_EQ(runWizard(*object, false), QStringLiteral("Vorgang abgeschlossen..."));
    EXPECT_TRUE(readFile(periodFolder() + QStringLiteral("Rechnung.csv")).contains(";Karte;"));
    EXPECT_EQ(readFile(periodFolder() + QStringLiteral("Notiz.txt")), QByteArray("vom Prüfer"));
    EXPECT_EQ(readFile(periodFolder() + QStringLiteral("Belege/scan.pdf")), QByteArray("%PDF"));
    // As before: a file that is not of the new set stays, though index.xml no longer names it.
    EXPECT_TRUE(QFileInfo::exists(periodFolder() + QStringLiteral("Artikel.csv")));
    EXPECT_FALSE(readFile(periodFolder() + QStringLiteral("index.xml")).contains("Artikel.csv"));
    EXPECT_EQ(entries(outputFolder()), QStringList{QStringLiteral("GDPdU_20240101_20241231")});
}

} // namespace
