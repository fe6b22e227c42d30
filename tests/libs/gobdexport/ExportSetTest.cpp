#include "GoBDFixture.h"

#include "common/Globals.h"

#include <Connection.h>
#include <ExportTable.h>
#include <ExportTables.h>
#include <Recordset.h>
#include <Export.h>
#include <ModalDriver.h>
#include <WizardPane.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <optional>

namespace {

using gobdtest::GoBDTest;
using gobdtest::at;
using gobdtest::clock;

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
protected:
    // A value as the reader types it (check_export_set.py): numbers with "." and the column's
    // decimals, dates and times in ISO form, Booleans by their map, texts with the line breaks
    // the file's description takes out, Null as "".
    static QString typed(const ado::Variant &value, const VyxGoBDExport::ExportColumn &column)
    {
        using VyxGoBDExport::FieldKind;
        if (column.kind == FieldKind::Boolean)
            return !value.isNull() && value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        if (value.isNull() || value.isEmpty())
            return QString();
        switch (column.kind) {
        case FieldKind::Date:
            return value.toLocalDateTime().date.toString(Qt::ISODate);
        case FieldKind::Time:
            return value.toLocalDateTime().time.toString(QStringLiteral("HH:mm:ss"));
        default:
            break;
        }
        if (column.type == VyxGoBDExport::IndexType::Numeric)
            return QString::number(value.toDouble(), 'f', VyxGoBDExport::Decimals(column.kind));
        QString text = value.toString();
        if (column.lineBreaks == VyxGoBDExport::LineBreaks::Dash)
            text.replace(QStringLiteral("\r\n"), QStringLiteral(" - "));
        return text.remove(QStringLiteral("\r\n"));
    }

    // The rows of a file as the database holds them for the period of exportObject().
    static QList<QStringList> databaseRows(const VyxGoBDExport::ExportTable &table)
    {
        const VyxGoBDExport::TableDefinition &definition = table.definition();
        const auto rows = gConnection->Execute(table.Query(), table.Parameters(QDate(2024, 1, 1), QDate(2024, 12, 31)));
        QList<QStringList> read;
        std::optional<ado::Variant> previousKey;
        for (; !rows->Eof(); rows->MoveNext()) {
            // A customer's line is the first of its number.
            const ado::Variant key = rows->Fields(0).Value();
            const bool repeated = previousKey && *previousKey == key;
            previousKey = key;
            if (definition.firstRowPerKey && repeated)
                continue;
            QStringList row;
            for (size_t c = 0; c < definition.columns.size(); ++c)
                row << typed(rows->Fields(int(c)).Value(), definition.columns[c]);
            read << row;
        }
        return read;
    }
};

// The set of a company with a customer whose name Windows-1252 cannot write: valid by the
// published DTD, and an auditor's import that takes index.xml literally (code page, separator,
// decimal symbol, accuracy and column names as declared) reads every row of every file back as
// the database holds it, the customer's name and every digit included. Only the files holding
// such a character are UTF-8.
TEST_F(ExportFilesTest, AnImportThatTakesIndexXmlLiterallyReadsTheDatabaseBack)
{
    fillCompany();
    beleg("RG", 5, at(2024, 8, 1), clock(11, 0, 0),
          {{"KundenNr", 1004}, {"Vorname", "Łukasz"}, {"Name", "Żak"}, {"Strasse", "ul. Świętokrzyska"},
           {"PLZ", "90-001"}, {"Ort", "Łódź"}, {"Land", "Polen"}, {"KundenRabatt", 12.5}, {"Netto", 10.0},
           {"Brutto", 11.9}, {"Ust", 1.9}, {"ZahlArt", "Überweisung"}});
    auto object = exportObject();
    object->setFirma(QStringLiteral("Bäckerei & Café"));
    ASSERT_EQ(runWizard(*object), QStringLiteral("Vorgang abgeschlossen..."));

    const Outcome lint = xmllint(periodFolder());
    EXPECT_EQ(lint.exitCode, 0) << lint.err.toStdString();
    const QByteArray index = readFile(periodFolder() + QStringLiteral("index.xml"));
    EXPECT_TRUE(index.contains(QStringLiteral("<Name>Bäckerei &amp; Café</Name>").toUtf8()));

    const QString json = env.path(QStringLiteral("rows.json"));
    const Outcome read = readSet(periodFolder(), json);
    ASSERT_EQ(read.exitCode, 0) << read.out.toStdString() << read.err.toStdString();
    QFile file(json);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject tables = QJsonDocument::fromJson(file.readAll()).object();
    for (const VyxGoBDExport::TableId id : VyxGoBDExport::IndexOrder(true)) {
        const VyxGoBDExport::ExportTable table(id);
        SCOPED_TRACE(table.fileName().toStdString());
        const QJsonObject readBack = tables.value(table.fileName()).toObject();
        QStringList columns;
        for (const QJsonValue &name : readBack.value(QStringLiteral("columns")).toArray())
            columns << name.toString();
        EXPECT_EQ(columns.join(u';'), table.FieldList(true));
        QList<QStringList> rows;
        for (const QJsonValue &row : readBack.value(QStringLiteral("rows")).toArray()) {
            QStringList values;
            for (const QJsonValue &value : row.toArray())
                values << value.toString();
            rows << values;
        }
        EXPECT_EQ(rows, databaseRows(table));
    }

    // The customer's file is UTF-8 and says so; the files without such a character keep
    // Windows-1252 and declare nothing.
    QStringList utf8;
    QByteArray url;
    for (const QByteArray &element : index.split('\n')) {
        if (element.contains("<URL>"))
            url = element.trimmed().mid(5, element.trimmed().size() - 11);
        if (element.contains("<UTF8/>"))
            utf8 << QString::fromLatin1(url);
    }
    EXPECT_EQ(utf8, (QStringList{QStringLiteral("KassenBuchungDetail.csv"), QStringLiteral("Kunden.csv")}));
    EXPECT_TRUE(readFile(periodFolder() + QStringLiteral("Kunden.csv"))
                    .contains(QStringLiteral("1004;;Żak;Łukasz;;;ul. Świętokrzyska;90-001;Łódź;Polen;12,50;\r\n").toUtf8()));
    const QByteArray rechnung = readFile(periodFolder() + QStringLiteral("Rechnung.csv"));
    EXPECT_TRUE(rechnung.contains(";20240801;110000;")) << rechnung.toStdString();
    EXPECT_TRUE(rechnung.contains(";\xDC" "berweisung;")) << rechnung.toStdString();
}

// Where a document's line and its cancellation go, for the year 2024: a line by its own day (a
// line without one by its head's, an invoice paid at the register by the day it was paid), a
// document cancelled with its day recorded once more on that day with its prices negated, a
// head in every period of its day, its lines or its cancellation; an old cancellation without
// its day as before. The set stays what the auditor's import reads.
TEST_F(ExportFilesTest, ACorrectionBelongsToThePeriodOfItsOwnDay)
{
    const ado::Variant null = ado::Variant::null();
    const auto zeile = [](qint64 id, const ado::Variant &datum, const char *ean, double netto) {
        line(id, datum, {{"Zeit", clock(8, 0, 0)}, {"EAN", ean}, {"Bezeichnung", ean}, {"Menge", 1.0},
                         {"Einheit", "Stück"}, {"SteuerSatz", 19.0}, {"EinzelPreis", netto},
                         {"EinzelPreisBrutto", netto * 1.19}, {"GesamtPreis", netto}, {"GesamtPreisBrutto", netto * 1.19},
                         {"Rabatt", 0.0}, {"OriginalPreis", netto}});
    };
    // A head for customer 1000 + nr, its further columns set after.
    const auto dokument = [](const char *kind, int nr, const ado::Variant &datum,
                             std::initializer_list<gobdtest::Column> more) {
        const qint64 id = beleg(kind, nr, datum, clock(8, 0, 0),
                                {{"KundenNr", 1000 + nr}, {"Name", "Kunde"}, {"Netto", 10.0}, {"Brutto", 11.9},
                                 {"Ust", 1.9}, {"ZahlArt", "Rechnung"}, {"IsStorniert", 0}, {"StornoGrund", ""}});
        for (const auto &[column, wert] : more)
            gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET %1=? WHERE BuchungID=?;").arg(QLatin1String(column)),
                                 {wert, id});
        return id;
    };
    const std::initializer_list<gobdtest::Column> storniert = {{"IsStorniert", -1}, {"StornoGrund", "Irrtum"}};
    // A line added in the new year to an invoice of the old one.
    const qint64 rg20 = dokument("RG", 20, at(2023, 12, 30), {});
    zeile(rg20, at(2023, 12, 30), "ALT", 10);
    zeile(rg20, at(2024, 1, 5), "NEU", 5);
    // Cancelled in the new year, at 09:15.
    const qint64 rg21 = dokument("RG", 21, at(2023, 12, 20), storniert);
    gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET StornoDatum=?, StornoZeit=? WHERE BuchungID=?;"),
                         {at(2024, 1, 10), clock(9, 15, 0), rg21});
    zeile(rg21, at(2023, 12, 20), "STORNO", 10);
    // Cancelled after the period.
    const qint64 rg22 = dokument("RG", 22, at(2024, 12, 31), storniert);
    gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET StornoDatum=?, StornoZeit=? WHERE BuchungID=?;"),
                         {at(2025, 1, 2), clock(10, 0, 0), rg22});
    zeile(rg22, at(2024, 12, 31), "SPAET", 10);
    // Made and cancelled within the period: booked, then booked back.
    const qint64 rg23 = dokument("RG", 23, at(2024, 6, 1), storniert);
    gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET StornoDatum=?, StornoZeit=? WHERE BuchungID=?;"),
                         {at(2024, 6, 2), clock(11, 0, 0), rg23});
    zeile(rg23, at(2024, 6, 1), "HINUNDHER", 10);
    // Cancelled before the day of a cancellation was kept.
    zeile(dokument("RG", 24, at(2023, 11, 30), storniert), at(2023, 11, 30), "ALTSTORNO", 10);
    // Paid at the register in the new year: the head shows the payment there, the line stays in
    // the old year; one of the period paid after it stays in the period, head and line.
    zeile(dokument("RG", 25, at(2023, 12, 31), {{"ZahlArt", "BAR"}, {"IsVerbucht", -1}, {"ZahlungEingang", at(2024, 1, 2, 10)}}),
          at(2023, 12, 31), "KASSE", 10);
    zeile(dokument("RG", 26, at(2024, 12, 30), {{"ZahlArt", "KARTE"}, {"IsVerbucht", -1}, {"ZahlungEingang", at(2025, 1, 2, 10)}}),
          at(2024, 12, 30), "KASSESPAET", 10);
    // A line without a day of its own.
    zeile(dokument("RG", 27, at(2024, 3, 3), {}), null, "OHNETAG", 10);
    // A credit note of the old year cancelled in the new one.
    const qint64 gs30 = dokument("GS", 30, at(2023, 12, 28), storniert);
    gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET StornoDatum=?, StornoZeit=? WHERE BuchungID=?;"),
                         {at(2024, 2, 1), clock(12, 0, 0), gs30});
    zeile(gs30, at(2023, 12, 28), "GUTSCHRIFT", -10);

    auto object = exportObject();
    ASSERT_EQ(runWizard(*object, false), QStringLiteral("Vorgang abgeschlossen..."));
    const Outcome read = readSet(periodFolder());
    EXPECT_EQ(read.exitCode, 0) << read.out.toStdString() << read.err.toStdString();
    const auto daten = [this](const char *file) {
        QStringList lines = QString::fromLatin1(readFile(periodFolder() + QLatin1String(file))).split(QStringLiteral("\r\n"));
        lines.removeFirst();
        lines.removeAll(QString());
        return lines;
    };
    const auto spalten = [](const QStringList &lines, std::initializer_list<int> columns) {
        QStringList out;
        for (const QString &line : lines) {
            QStringList cells;
            for (const int c : columns)
                cells << line.split(u';').value(c);
            out << cells.join(u';');
        }
        return out;
    };
    // BelegNr, Datum, Zeit, EAN, Menge, EPNetto, GPBrutto
    EXPECT_EQ(spalten(daten("RechnungDetail.csv"), {0, 1, 2, 3, 5, 8, 11}),
              (QStringList{QStringLiteral("20;20240105;080000;NEU;1,000;5,0000;5,9500"),
                           QStringLiteral("21;20240110;091500;STORNO;1,000;-10,0000;-11,9000"),
                           QStringLiteral("22;20241231;080000;SPAET;1,000;10,0000;11,9000"),
                           QStringLiteral("23;20240601;080000;HINUNDHER;1,000;10,0000;11,9000"),
                           QStringLiteral("23;20240602;110000;HINUNDHER;1,000;-10,0000;-11,9000"),
                           QStringLiteral("26;20241230;080000;KASSESPAET;1,000;10,0000;11,9000"),
                           QStringLiteral("27;;080000;OHNETAG;1,000;10,0000;11,9000")}));
    // BelegNr, Datum, IstStorniert
    EXPECT_EQ(spalten(daten("Rechnung.csv"), {0, 2, 14}),
              (QStringList{QStringLiteral("20;20231230;0"), QStringLiteral("21;20231220;-1"),
                           QStringLiteral("22;20241231;-1"), QStringLiteral("23;20240601;-1"),
                           QStringLiteral("25;20231231;0"), QStringLiteral("26;20241230;0"),
                           QStringLiteral("27;20240303;0")}));
    EXPECT_EQ(spalten(daten("GutschriftDetail.csv"), {0, 1, 2, 11}),
              QStringList{QStringLiteral("30;20240201;120000;11,9000")});
    EXPECT_EQ(spalten(daten("Gutschrift.csv"), {0, 14}), QStringList{QStringLiteral("30;-1")});
    EXPECT_EQ(spalten(daten("Kunden.csv"), {0}),
              (QStringList{QStringLiteral("1020"), QStringLiteral("1021"), QStringLiteral("1022"), QStringLiteral("1023"),
                           QStringLiteral("1025"), QStringLiteral("1026"), QStringLiteral("1027"),
                           QStringLiteral("1030")}));
}

// A line's quantity, unit prices and totals agree in sign and value in every table of lines:
// a return (quantity -1, every price negated as the line holds it) exports its unit price as
// the price of one unit, so that quantity times unit price gives its negative total; a
// deposit's net unit price is that of one deposit, whether six were sold or one was voided.
TEST_F(ExportFilesTest, QuantityTimesUnitPriceGivesTheLinesTotal)
{
    const auto zeile = [](qint64 id, const char *ean, double menge, double netto, double brutto, double gesamt,
                          double gesamtBrutto) {
        line(id, at(2024, 3, 1), {{"Zeit", clock(9, 0, 0)}, {"EAN", ean}, {"Bezeichnung", ean}, {"Menge", menge},
                                  {"Einheit", "Stück"}, {"SteuerSatz", 19.0}, {"EinzelPreis", netto},
                                  {"EinzelPreisBrutto", brutto}, {"GesamtPreis", gesamt},
                                  {"GesamtPreisBrutto", gesamtBrutto}, {"Rabatt", 0.0}, {"OriginalPreis", netto}});
    };
    const qint64 bon = beleg("BN", 40, at(2024, 3, 1), clock(9, 0, 0),
                             {{"ZahlArt", "BAR"}, {"Netto", -3.1353}, {"Brutto", -3.73}, {"Ust", -0.5947},
                              {"IsStorniert", 0}, {"StornoGrund", ""}});
    zeile(bon, "VERKAUF", 2, 2.1008, 2.5, 4.2017, 5);
    zeile(bon, "RUECKGABE", -1, -3.7731, -4.49, -3.7731, -4.49);
    zeile(bon, "PFAND", 6, 0.1267, 0.15, 0.76, 0.9);
    insert("tbStornos", {{"Datum", at(2024, 3, 1, 9)}, {"Maschine", "KASSE1"}, {"PersonalNr", 7},
                         {"PersonalName", "Anna Schmidt"}, {"EAN", "PFAND"}, {"WarenGruppe", "Pfand"},
                         {"ArtikelName", "PFAND"}, {"Menge", 1.0}, {"Einheit", "Stück"}, {"SteuerSatz", 19.0},
                         {"EinzelPreis", 0.13}, {"EinzelPreisBrutto", 0.15}, {"GesamtPreis", 0.13},
                         {"GesamtPreisBrutto", 0.15}});
    insert("tbStornos", {{"Datum", at(2024, 3, 1, 9, 5)}, {"Maschine", "KASSE1"}, {"PersonalNr", 7},
                         {"PersonalName", "Anna Schmidt"}, {"EAN", "RUECKGABE"}, {"WarenGruppe", "Waren"},
                         {"ArtikelName", "RUECKGABE"}, {"Menge", -1.0}, {"Einheit", "Stück"}, {"SteuerSatz", 19.0},
                         {"EinzelPreis", -3.7731}, {"EinzelPreisBrutto", -4.49}, {"GesamtPreis", -3.7731},
                         {"GesamtPreisBrutto", -4.49}});

    auto object = exportObject();
    ASSERT_EQ(runWizard(*object, false), QStringLiteral("Vorgang abgeschlossen..."));
    // EAN, quantity, net and gross unit price, net and gross total of each row.
    const auto rows = [this](const char *file, std::initializer_list<int> columns) {
        QStringList lines = QString::fromUtf8(readFile(periodFolder() + QLatin1String(file))).split(QStringLiteral("\r\n"));
        lines.removeFirst();
        lines.removeAll(QString());
        QStringList out;
        for (const QString &text : std::as_const(lines)) {
            QStringList cells;
            for (const int c : columns)
                cells << text.split(u';').value(c);
            out << cells.join(u';');
        }
        return out;
    };
    EXPECT_EQ(rows("KassenBuchungDetail.csv", {3, 5, 8, 9, 10, 11}),
              (QStringList{QStringLiteral("VERKAUF;2,000;2,1008;2,5000;4,2017;5,0000"),
                           QStringLiteral("RUECKGABE;-1,000;3,7731;4,4900;-3,7731;-4,4900"),
                           QStringLiteral("PFAND;6,000;0,1261;0,1500;0,7600;0,9000")}));
    EXPECT_EQ(rows("SofortStornos.csv", {4, 7, 10, 11, 12, 13}),
              (QStringList{QStringLiteral("RUECKGABE;-1,000;3,7731;4,4900;-3,7731;-4,4900"),
                           QStringLiteral("PFAND;1,000;0,1261;0,1500;0,1300;0,1500")}));
    // The set stays what the auditor's import reads.
    const Outcome read = readSet(periodFolder());
    EXPECT_EQ(read.exitCode, 0) << read.out.toStdString() << read.err.toStdString();
}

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
