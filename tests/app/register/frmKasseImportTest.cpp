// Articles as the supplier-file import writes them, sold at the register: the VAT rate and the
// price the file means reach the sale line, and a record the import refused is no article.
#include "SaleFixture.h"

#include "common/Globals.h"
#include "shell/frmMDIMain.h"

#include <BNNRecord.h>
#include <Connection.h>
#include <ImportArtikel.h>
#include <ImportRun.h>
#include <ReadFile.h>
#include <SuchStrukturPflege.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using registertest::SaleTest;

// A BNN record of 70 fields with EAN, name, long text, quantities, unit, VAT code and sale price.
QByteArray bnnLine(const QByteArray &ean, const QByteArray &vat, const QByteArray &vk,
                   const QByteArray &langText = "Bio")
{
    QList<QByteArray> fields(70);
    fields[0] = "A-" + ean.right(3);
    fields[4] = ean;
    fields[6] = "Hafer " + ean.right(3);
    fields[7] = langText;
    fields[22] = "1";
    fields[23] = "St";
    fields[24] = "1";
    fields[33] = vat;
    fields[35] = vk;
    fields[37] = "1,00";
    return fields.join(';');
}

class ImportierteArtikelTest : public SaleTest
{
protected:
    // Reads the lines as the BNN wizard reads its file and imports its rows in one run; the
    // records not imported.
    std::vector<VyxDataConnector::RowFailure> importBnn(const QList<QByteArray> &lines)
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("artikel.bnn"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(lines.join("\r\n") + "\r\n");
        file.close();
        VyxBNN::BNNRecord record({7, 19, 10.7}, QStringLiteral("/nonexistent/BNNWG.ini"), nullptr);
        articlefiles::ReadFileOutcome read = articlefiles::ReadFile(
            path, [&](QByteArrayView line) { return record.Record(line); }, {}, {},
            [&](QByteArrayView line) { record.Learn(line); });
        std::vector<VyxDataConnector::PreviewRow> rows;
        for (qsizetype i = 0; i < read.rows.size(); ++i)
            rows.push_back(articlefiles::RowFromCells(articlefiles::FileKind::BNN, read.rows[i], read.rowLines[i]));
        articlefiles::WriterOptions options;
        options.kind = articlefiles::FileKind::BNN;
        options.user = {QStringLiteral("KASSE1"), 7, QStringLiteral("kasse7")};
        articlefiles::ImportArtikel writer(*gConnection, options);
        const VyxDataConnector::RunOutcome run = VyxDataConnector::RunImport(
            *gConnection, rows, [&](const VyxDataConnector::PreviewRow &row) { writer.importRow(row); }, {}, {},
            &VyxRegeln::SuchStruktur::ArtikelSuche());
        EXPECT_FALSE(run.aborted) << run.abortReason.toStdString();
        std::vector<VyxDataConnector::RowFailure> all = read.skipped;
        all.insert(all.end(), run.failures.begin(), run.failures.end());
        return all;
    }
};

TEST_F(ImportierteArtikelTest, TheRateAndPriceTheFileMeansAreWhatTheRegisterSells)
{
    const std::vector<VyxDataConnector::RowFailure> refused = importBnn({
        bnnLine("4100000000011", "1 ", "2,99"),                      // 1: the reduced rate's code with a blank
        bnnLine("4100000000028", "19", "3,49"),                      // 2: the full rate written as a rate
        bnnLine("4100000000035", "7%", "1,29"),                      // 3: the reduced rate with its sign
        bnnLine("4100000000042", "0", "4,99"),                       // 4: no code of the format
        bnnLine("4100000000059", "", "4,99"),                        // 5: no code at all
        bnnLine("4100000000066", "2", "1000000000000000"),           // 6: beyond the money type
        bnnLine("4100000000073", "2", "4,20", "Bienenwachs\t20 cm"), // 7: a TAB inside a text
    });
    std::vector<std::pair<int, QString>> reasons;
    for (const VyxDataConnector::RowFailure &f : refused)
        reasons.emplace_back(f.line, f.reason);
    EXPECT_EQ(reasons, (std::vector<std::pair<int, QString>>{
                           {4, QString::fromUtf8("'0' ist kein MwSt-Kennzeichen und kein Steuersatz der Firma (Feld 34)")},
                           {5, QStringLiteral("MwSt-Kennzeichen fehlt (Feld 34)")},
                           {6, QString::fromUtf8("'1000000000000000' ist zu groß (VK Preis)")}}));

    struct Sale
    {
        const char *ean;
        double rate;
        double gross;
    };
    const Sale sales[] = {{"4100000000011", 7, 2.99}, {"4100000000028", 19, 3.49}, {"4100000000035", 7, 1.29},
                          {"4100000000073", 19, 4.20}};
    int index = 0;
    for (const Sale &s : sales) {
        SCOPED_TRACE(s.ean);
        enter(QString::fromLatin1(s.ean));
        ASSERT_EQ(lineCount(), index + 1);
        EXPECT_DOUBLE_EQ(line(index, "SteuerSatz").toDouble(), s.rate);
        EXPECT_DOUBLE_EQ(line(index, "GesamtPreisBrutto").toDouble(), s.gross);
        ++index;
    }
    EXPECT_EQ(line(3, "LangText").toString(), QStringLiteral("Bienenwachs\t20 cm"));
    // The refused records are no articles: the register finds none of them, never at 0 % or 0,00.
    for (const char *ean : {"4100000000042", "4100000000059", "4100000000066"}) {
        SCOPED_TRACE(ean);
        kasse->messages.clear();
        enter(QString::fromLatin1(ean));
        EXPECT_EQ(kasse->messages, QStringList{QStringLiteral("Artikel konnte nicht gefunden werden...")});
    }
    EXPECT_EQ(lineCount(), 4);
    EXPECT_EQ(total(), QStringLiteral("11,97"));
}

} // namespace
