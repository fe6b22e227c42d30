/*
 * Runs short scripts of print calls through an Engine into a PDF and reads the pages back, to
 * check where a list breaks onto a new page. While a script runs, the result of printLine is
 * compared with what the step expects. After the export, the pages are checked for title, line
 * numbers, table header and closing footer. Steps and pages of a case therefore describe the same
 * run from two sides and have to be changed together.
 */
#include "EngineFixture.h"

#include <QRegularExpression>

using namespace print;
using namespace print::Constants;

namespace {

// A case is a script of steps and what each page must show:
//   "T<x>"  declares the variable Titel = x
//   "P"     printPage
//   "L<n>"  declares the field Text = "Zeile <n>", Betrag = n and calls printLine (expects 0)
//   "L<n>!" the same, expecting PageFull
//   "X" / "X!" a line taller than the whole table (expects 0 / PageFull)
//   "N"     a line whose layouts all fail their condition (expects 0)
// pages: per page, "title|line numbers" ("A|1 2 3"); a trailing "+" marks the page with the
// closing footer.
struct PageCase
{
    const char *name;
    bool roll;
    const char *steps;
    // The number of entries is also the expected page count, and it is the total that the title
    // text of a page has to show after "von".
    QStringList pages;
};

// Numbers come back in text order with duplicates kept, so a line that is lost at a break or
// printed twice makes the comparison fail. The word "Zeile" in the pattern keeps page numbers and
// amounts out of the result.
QList<int> lineNumbers(const QString &page)
{
    QList<int> numbers;
    static const QRegularExpression line(QStringLiteral("Zeile (\\d+)"));
    auto it = line.globalMatch(page);
    while (it.hasNext())
        numbers.append(it.next().captured(1).toInt());
    return numbers;
}

} // namespace

class PageFullTest : public EngineTest
{
};

TEST_F(PageFullTest, LinesBreakOntoNewPagesExactlyOnce)
{
    // In the first case L4 gets PageFull, so the script has to send it again after the next P, and
    // it may show up only on page 2. Titel changes between the two calls: page 1 must still read
    // A, page 2 already B.
    const PageCase cases[] = {
        {"exact fit, then full; the pending line opens the next page", false,
         "TA P L1 L2 L3 L4! TB P L4 L5", {"A|1 2 3", "B|4 5+"}},
        {"printLine before any printPage opens page 1", false, "TA L1 L2", {"A|1 2+"}},
        {"an empty list prints its page with the empty table", false, "TA P", {"A|+"}},
        {"a line taller than the table fits a fresh page, clipped", false,
         "TA P X L1! P L1", {"A|", "A|1+"}},
        {"never two PageFull in a row for one line", false, "TA P L1 X! P X", {"A|1", "A|", "A|+"}},
        {"the footer that does not fit goes onto a page of its own", false, "TA P L1 L2 L3", {"A|1 2 3", "A|+"}},
        {"lines without an active layout print nothing", false, "TA P L1 N L2", {"A|1 2+"}},
        {"roll paper never runs full", true, "TA P L1 L2 L3 L4 L5 L6 L7 X L8", {"A|1 2 3 4 5 6 7 8+"}},
    };
    for (const PageCase &c : cases) {
        SCOPED_TRACE(c.name);
        Template tpl = vyxtest::SmallListTemplate();
        tpl.page.roll = c.roll;
        // Step N declares Text as "nichts" and so fails this condition, while "Zeile 1" or "Lang"
        // passes it.
        tpl.table.lines.first().condition = QStringLiteral("Text <> \"nichts\"");
        const QString path = saveTemplate(QStringLiteral("Liste.lst"), tpl);
        Engine engine;
        const QString pdf = exportPdf(engine, ProjectList, path, [&](Engine &e) {
            for (const QString &step : QString::fromLatin1(c.steps).split(QLatin1Char(' '))) {
                // "L4!" becomes full = true and s = "L4". The mark is cut off before the step is
                // compared, so "X!" takes the same branch as "X".
                const bool full = step.endsWith(QLatin1Char('!'));
                const QString s = full ? step.chopped(1) : step;
                if (s.startsWith(QLatin1Char('T'))) {
                    e.declareVariable(QStringLiteral("Titel"), s.mid(1), TypeText);
                    continue;
                }
                if (s == QLatin1String("P")) {
                    EXPECT_EQ(e.printPage(), Ok);
                    continue;
                }
                if (s == QLatin1String("X")) {
                    // Makes 61 rows, with one CRLF break after "Lang" and plain LF breaks after
                    // that. The text holds no "Zeile", so a page that shows only this line counts
                    // as a page without line numbers.
                    QStringList tall(60, QStringLiteral("hoch"));
                    e.declareField(QStringLiteral("Text"), QStringLiteral("Lang\r\n") + tall.join(QLatin1Char('\n')), TypeText);
                    e.declareField(QStringLiteral("Betrag"), QStringLiteral("0"), TypeNumber);
                } else if (s == QLatin1String("N")) {
                    e.declareField(QStringLiteral("Text"), QStringLiteral("nichts"), TypeText);
                    e.declareField(QStringLiteral("Betrag"), QStringLiteral("100"), TypeNumber);
                } else {
                    e.declareField(QStringLiteral("Text"), QStringLiteral("Zeile ") + s.mid(1), TypeText);
                    e.declareField(QStringLiteral("Betrag"), s.mid(1), TypeNumber);
                }
                EXPECT_EQ(e.printLine(), full ? PageFull : Ok) << step.toStdString();
            }
        });
        const QStringList pages = vyxtest::PdfPages(pdf);
        // Has to be an ASSERT, because the loop below indexes c.pages by the page number of the
        // PDF.
        ASSERT_EQ(pages.size(), c.pages.size());
        // Runs on across the pages of a case and is not reset: 1 2 3 on page 1 and 4 5 on page 2
        // make the closing footer read "15,00 €".
        int expectedSum = 0;
        for (qsizetype i = 0; i < pages.size(); ++i) {
            const QString expected = c.pages.at(i);
            const QString title = expected.section(QLatin1Char('|'), 0, 0);
            // "A|1 2+" leaves "1 2+" here, then footer = true and the numbers 1 and 2. "A|+" ends
            // as an empty string, which SkipEmptyParts turns into no numbers instead of a single
            // 0.
            QString numbers = expected.section(QLatin1Char('|'), 1);
            const bool footer = numbers.endsWith(QLatin1Char('+'));
            if (footer)
                numbers.chop(1);
            QList<int> lines;
            for (const QString &n : numbers.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                lines.append(n.toInt());
                expectedSum += n.toInt();
            }
            EXPECT_TRUE(pages.at(i).contains(QStringLiteral("Titel: %1 Seite %2 von %3")
                                                 .arg(title).arg(i + 1).arg(pages.size())))
                << pages.at(i).toStdString();
            EXPECT_EQ(lineNumbers(pages.at(i)), lines) << "page " << i + 1;
            EXPECT_TRUE(pages.at(i).contains(QStringLiteral("Bezeichnung"))) << "header on page " << i + 1;
            // Compares both ways: the sum must also be absent from a page without the "+".
            EXPECT_EQ(pages.at(i).contains(QStringLiteral("Summe")), footer) << "footer on page " << i + 1;
            if (footer) {
                EXPECT_TRUE(pages.at(i).contains(QStringLiteral("%1,00 €").arg(expectedSum)))
                    << pages.at(i).toStdString();
            }
        }
    }
}
