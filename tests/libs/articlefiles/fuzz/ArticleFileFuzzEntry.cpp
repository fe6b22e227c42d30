/*
 * Pushes arbitrary bytes, split into lines, through the byte-level and text-level steps of both
 * record formats and drops the results. The seed list gives the fuzzer records close to valid ones
 * to mutate.
 */
#include "ArticleFileFuzzEntry.h"

#include "../RecordFixtures.h"

#include <BNNRecord.h>
#include <BuschDataRecord.h>
#include <Cp850.h>
#include <ReadFile.h>

namespace articlefilestest {

void FuzzArticleFiles(QByteArrayView data)
{
    // Static, so both records are built once, serve every input, and can be used in the lambda
    // without a capture.
    static const VyxBuschData::BuschDataRecord busch(19, 7);
    static const VyxBNN::BNNRecord bnn({7, 19, 10.7}, QStringLiteral("/nonexistent/BNNWG.ini"), nullptr);
    articlefiles::ForEachLine(data, [](QByteArrayView line) {
        const QString text = Cp850::Decode(line.toByteArray());
        busch.Line(line);
        busch.ParseLine(text);
        bnn.Line(line);
        bnn.ParseLine(text);
        busch.GetWarenGruppe(text.left(2));
        bnn.GetWarenGruppe(text.left(4));
    });
}

QList<QByteArray> FuzzSeeds()
{
    QList<QByteArray> seeds;
    // Each price is seven bytes wide, so the columns behind it keep their place whatever the
    // number looks like.
    for (const QByteArray &price : {QByteArray("0000499"), QByteArray("   12  "), QByteArray("1.234,5"),
                                    QByteArray("-000001"), QByteArray("1,5E3  "), QByteArray("&H1F   "),
                                    QByteArray("12-    "), QByteArray("\xff\x80\x81\x94\xe1\x9a\x8e")}) {
        seeds << buschArticle("4006381333931", "1", price, price);
        // Cutting to 127 and, below, adding a blank give lengths one to either side of the
        // 128-character record.
        seeds << buschArticle(" 400638133393", "2", price, "0000500").left(127);
        seeds << buschArticle("4006381333931", "3", "0000100", price) + ' ';
    }
    for (const QByteArray &number : {QByteArray("2,499"), QByteArray("1.234,56"), QByteArray("0.00"),
                                     QByteArray("-1,5"), QByteArray("1,5E+3"), QByteArray(" 7 "), QByteArray("&O17"),
                                     QByteArray("x"), QByteArray("")}) {
        for (int count : {68, 69, 70, 71}) {
            seeds << bnnRecord({{1, "A1"}, {5, "4012345000016"}, {7, "\"M\x81sli\" K\x84se's"}, {17, "123"},
                                {23, number}, {24, "St"}, {25, number}, {34, "3"}, {36, number}, {37, number},
                                {38, number}},
                               count);
        }
    }
    // One input mixes both formats and the three line ends CR LF, LF and CR.
    seeds << bnnArticle() + "\r\n" + buschArticle() + "\n" + bnnArticle(" 4012 ", "2") + "\r";
    seeds << QByteArray(128, ' ') << QByteArray(70, ';') << QByteArray("\"';\"';\r\n\r\n");
    return seeds;
}

} // namespace articlefilestest
