/*
 * Tests RtfReader and RtfWriter against each other, against stored sample files and against
 * damaged input. Most checks read RTF into a QTextDocument and then compare its plain text, its
 * block formats or the runs that runsOf collects. The round trip builds a document by cursor,
 * writes it and reads it back. Further tests hold the reader to limits on time, nesting depth and
 * value ranges, and the last one feeds it mutated samples for a set time. The samples come from
 * the folder that VYX_RTF_FIXTURES names at compile time.
 */
#include <RtfReader.h>
#include <RtfWriter.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>

#include <RandomEdits.h>

#include <gtest/gtest.h>

#include <limits>
#include <random>

using namespace VyxSerienMail;

namespace {

// A file that cannot be opened marks the test as failed but does not stop it; the caller then goes
// on with an empty array.
QByteArray corpusFile(const QString &name)
{
    QFile file(QDir(QStringLiteral(VYX_RTF_FIXTURES)).filePath(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// Sorted by name, so that the fixed random seed meets the samples in the same order on each
// machine.
QList<QByteArray> corpus()
{
    QList<QByteArray> seeds;
    const QDir folder(QStringLiteral(VYX_RTF_FIXTURES));
    for (const QString &name : folder.entryList(QDir::Files, QDir::Name))
        seeds << corpusFile(name);
    return seeds;
}

// A copy of the attributes compared here, so that a test need not hold on to fragments or their
// formats.
struct TextRun
{
    QString text;
    bool bold;
    bool italic;
    bool underline;
    QString family;
    double size;
    QColor color;
};

// The runs of a document, block by block.
QList<QList<TextRun>> runsOf(const QTextDocument &document)
{
    QList<QList<TextRun>> blocks;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QList<TextRun> runs;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            // The first family is the one compared; value(0) gives an empty string where a run
            // names no family, so an unset font does not fail on an index.
            const QStringList families = f.fontFamilies().toStringList();
            // A run without a foreground brush gets an invalid QColor. That keeps "no colour set"
            // apart from black, which a brush without a style would otherwise report.
            runs.append({it.fragment().text(), f.fontWeight() >= QFont::Bold, f.fontItalic(), f.fontUnderline(),
                         families.value(0), f.fontPointSize(),
                         f.foreground().style() == Qt::NoBrush ? QColor() : f.foreground().color()});
        }
        blocks.append(runs);
    }
    return blocks;
}

} // namespace

TEST(RtfCodecTest, WriterAndReaderKeepTextAndAttributes)
{
    QTextDocument source;
    QTextCursor c(&source);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setFontFamilies({QStringLiteral("DejaVu Sans")});
    bold.setFontPointSize(14);
    QTextCharFormat colour;
    colour.setFontItalic(true);
    colour.setFontUnderline(true);
    colour.setForeground(QColor(200, 10, 30));
    colour.setFontPointSize(10);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    c.setBlockFormat(centred);
    c.insertText(QStringLiteral("Hallo <#KD_NAME#>,"), bold);
    c.insertText(QStringLiteral(" Grüße \\ {x} € \u4E2D"), colour);
    QTextBlockFormat indented;
    // Block formats hold margins in pixels while RTF counts twips, so the margin is set as 600
    // twips converted, and compared in twips again after reading.
    indented.setLeftMargin(600 / RtfTwipsPerPixel);
    indented.setAlignment(Qt::AlignRight);
    c.insertBlock(indented);
    c.insertText(QStringLiteral("eingerückt"), QTextCharFormat());
    // A plain block format first: insertBlock would otherwise be followed by a list that inherits
    // the right alignment and the margin.
    c.insertBlock(QTextBlockFormat());
    QTextListFormat list;
    list.setStyle(QTextListFormat::ListDisc);
    c.createList(list);
    c.insertText(QStringLiteral("Punkt"));

    const QString rtf = RtfWriter::write(source);
    EXPECT_TRUE(rtf.startsWith(QStringLiteral("{\\rtf1\\ansi\\ansicpg1252")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("{\\fonttbl")));
    // The empty entry before the first semicolon is index 0, the automatic colour, so the red set
    // above becomes index 1.
    EXPECT_TRUE(rtf.contains(QStringLiteral("{\\colortbl ;\\red200\\green10\\blue30;}")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("<#KD_NAME#>"))) << "a placeholder stands together";

    QTextDocument back;
    RtfReader::read(rtf, &back);
    EXPECT_EQ(back.toPlainText(), source.toPlainText());
    const auto runs = runsOf(back);
    // Three paragraphs: the centred one, the indented one and the bullet. The first holds exactly
    // two runs because the two inserted texts differ in format.
    ASSERT_EQ(runs.size(), 3);
    ASSERT_EQ(runs[0].size(), 2);
    EXPECT_TRUE(runs[0][0].bold);
    EXPECT_EQ(runs[0][0].family, QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(runs[0][0].size, 14);
    EXPECT_TRUE(runs[0][1].italic && runs[0][1].underline && !runs[0][1].bold);
    EXPECT_EQ(runs[0][1].color, QColor(200, 10, 30));
    // The mask drops the vertical alignment bits, which are not part of the comparison.
    EXPECT_EQ(back.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(back.begin().next().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_DOUBLE_EQ(back.begin().next().blockFormat().leftMargin() * RtfTwipsPerPixel, 600);
    EXPECT_TRUE(back.lastBlock().textList());
    EXPECT_FALSE(back.begin().textList());
}

TEST(RtfCodecTest, AWordProcessorsTemplateLoadsAsItsTextAndFormatting)
{
    QTextDocument document;
    RtfReader::read(corpusFile(QStringLiteral("wordprocessor.rtf")), &document);
    EXPECT_EQ(document.toPlainText(),
              QStringLiteral("Grüße fett und rot\nPreis 5 €\nPunkt eins\nPunkt zwei\nkursiv"));
    const auto runs = runsOf(document);
    ASSERT_GE(runs.size(), 5);
    const QTextBlock first = document.begin();
    EXPECT_EQ(first.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    bool sawBold = false;
    bool sawRed = false;
    for (const TextRun &r : runs[0]) {
        EXPECT_EQ(r.family, QStringLiteral("Calibri"));
        EXPECT_EQ(r.size, 14);
        // Format and text must meet in one run: bold that spread to a neighbouring word would
        // change the run's text and leave the flag false.
        sawBold = sawBold || (r.bold && r.text == QStringLiteral("fett"));
        sawRed = sawRed || (r.color == QColor(255, 0, 0) && r.text == QStringLiteral("rot"));
    }
    EXPECT_TRUE(sawBold);
    EXPECT_TRUE(sawRed);
    EXPECT_DOUBLE_EQ(first.next().blockFormat().leftMargin() * RtfTwipsPerPixel, 600);
    const QTextBlock bullet1 = first.next().next();
    ASSERT_TRUE(bullet1.textList());
    // Both bullet lines belong to the same QTextList object, not to two lists of one line each.
    // The paragraph after them is in no list.
    EXPECT_EQ(bullet1.next().textList(), bullet1.textList());
    EXPECT_FALSE(bullet1.next().next().textList());
    EXPECT_TRUE(runs[4].value(0).italic);
    EXPECT_FALSE(document.toPlainText().contains(QStringLiteral("0100090000")));
}

// A long template keeps all its runs and bullets: every line of a run of bullet lines is a
// disc bullet, every run has its own format, and the load is no step the editor's undo takes
// back.
TEST(RtfCodecTest, ManyRunsAndBulletLinesLoadWhole)
{
    QByteArray runs = "{\\rtf1\\ansi ";
    // Bold and italic alternate because QTextDocument joins neighbouring text of equal format into
    // one fragment; only so can 1000 runs be counted as 1000 fragments.
    for (int i = 0; i < 1000; ++i)
        runs += i % 2 ? "{\\b fett}" : "{\\i kursiv}";
    runs += "\\par\n";
    for (int i = 0; i < 1000; ++i)
        runs += "{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt}\\fi-200\\li200 Punkt " + QByteArray::number(i) + "\\par\n";
    runs += "}";
    QTextDocument document;
    document.setUndoRedoEnabled(true);
    RtfReader::read(runs, &document);
    // Undo stays switched on, yet there is nothing to undo: otherwise the first undo after loading
    // would empty the editor.
    EXPECT_FALSE(document.isUndoAvailable());
    EXPECT_TRUE(document.isUndoRedoEnabled());
    const QTextBlock first = document.firstBlock();
    int fragments = 0;
    for (QTextBlock::iterator it = first.begin(); !it.atEnd(); ++it)
        ++fragments;
    EXPECT_EQ(fragments, 1000);
    int bullets = 0;
    QTextBlock last;
    // The last line also ends in a par, and still no empty paragraph may follow it, since a block
    // without a list would stop the test here.
    for (QTextBlock b = first.next(); b.isValid(); b = b.next()) {
        ASSERT_NE(b.textList(), nullptr) << b.text().toStdString();
        EXPECT_EQ(b.textList()->format().style(), QTextListFormat::ListDisc);
        // The number in the text shows that no line was lost, doubled or moved.
        EXPECT_EQ(b.text(), QStringLiteral("Punkt %1").arg(bullets));
        ++bullets;
        last = b;
    }
    EXPECT_EQ(bullets, 1000);

    // Written again, every line is still a bullet, and read back the same.
    QTextDocument back;
    RtfReader::read(RtfWriter::write(document), &back);
    EXPECT_EQ(back.toPlainText(), document.toPlainText());
    int writtenBullets = 0;
    for (QTextBlock b = back.begin(); b.isValid(); b = b.next())
        writtenBullets += b.textList() ? 1 : 0;
    EXPECT_EQ(writtenBullets, 1000);
}

// Reading a run of bullet lines costs what its length does: the 8,000-line template takes no
// more than a few times eight times the 1,000-line one (a list built line by line as one grew
// with the square of its length: 64 times).
TEST(RtfCodecTest, BulletLinesReadAtTheCostOfTheirNumber)
{
    const auto bulletLines = [](int count) {
        QByteArray rtf = "{\\rtf1\\ansi ";
        // These lines are marked by ls1 alone, without the pntext and pn groups of the test above.
        for (int i = 0; i < count; ++i)
            rtf += "\\ls1 Punkt " + QByteArray::number(i) + "\\par\n";
        return rtf + "}";
    };
    const auto readTime = [](const QByteArray &rtf) {
        qint64 best = std::numeric_limits<qint64>::max();
        // The fastest of three rounds counts, as other load on the machine can only make a round
        // slower.
        for (int round = 0; round < 3; ++round) {
            QTextDocument document;
            QElapsedTimer timer;
            timer.start();
            RtfReader::read(rtf, &document);
            best = std::min(best, timer.nsecsElapsed());
        }
        return best;
    };
    const qint64 small = readTime(bulletLines(1000));
    const qint64 large = readTime(bulletLines(8000));
    // If 1,000 lines take 2 ms, 8,000 may take up to 48 ms. Linear growth needs about 16 ms and
    // passes, quadratic growth needs about 128 ms and fails.
    EXPECT_LT(large, small * 8 * 3) << small << " ns for 1,000 lines, " << large << " ns for 8,000";
}

// Groups nested deeper than any word processor writes are refused with a message, without the
// memory a stack of that depth would take; a thousand levels are still read.
TEST(RtfCodecTest, NestingDeeperThanATemplateIsRefused)
{
    // The outer rtf1 group adds one level: depth 998 opens 999 groups and is read, depth 1000
    // opens 1001 and is refused.
    const auto nested = [](int depth) {
        return "{\\rtf1\\ansi " + QByteArray(depth, '{') + "tief" + QByteArray(depth, '}') + "}";
    };
    QTextDocument document;
    QString error;
    EXPECT_TRUE(RtfReader::read(nested(998), &document, &error));
    EXPECT_EQ(document.toPlainText(), QStringLiteral("tief"));

    // Text put in beforehand shows that a refused read leaves an empty document behind and not the
    // old content.
    document.setPlainText(QStringLiteral("vorher"));
    EXPECT_FALSE(RtfReader::read(nested(1000), &document, &error));
    EXPECT_TRUE(document.isEmpty());
    EXPECT_TRUE(error.contains(QStringLiteral("verschachtelt"))) << error.toStdString();

    // 50 MB of opening braces: refused at once.
    error.clear();
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(RtfReader::read(QByteArray(50 * 1024 * 1024, '{'), &document, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_LT(timer.elapsed(), 2000);
}

TEST(RtfCodecTest, OutOfRangeValuesAndBrokenGroupsAreHeld)
{
    QTextDocument document;
    RtfReader::read(corpusFile(QStringLiteral("ranges.rtf")), &document);
    const QString text = document.toPlainText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("A\uFFFDB\uFFFD Cgrossx"))) << text.toStdString();
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        // Margins have to end up between 0 and 31680 twips and font sizes at 1638 points or less,
        // whatever the sample asks for.
        EXPECT_LE(b.blockFormat().leftMargin() * RtfTwipsPerPixel, 31680);
        EXPECT_GE(b.blockFormat().leftMargin(), 0);
        for (auto it = b.begin(); !it.atEnd(); ++it)
            EXPECT_LE(it.fragment().charFormat().fontPointSize(), 1638);
    }
    // The document is used again without clearing it; the exact comparison below also shows that a
    // read replaces what was there. Text in a group that is never closed is kept.
    RtfReader::read(corpusFile(QStringLiteral("nesting.rtf")), &document);
    EXPECT_EQ(document.toPlainText(), QStringLiteral("tief offen nicht geschlossen"));
}

// The reader on the seeds and on random and mutated input with a fixed seed: nothing may
// crash or hang. VYX_FUZZ_SECONDS makes the run longer (a minute for a release check).
TEST(RtfCodecTest, FuzzSeedsAndMutations)
{
    const QList<QByteArray> seeds = corpus();
    // Without samples there would be nothing to mutate and the run would prove nothing.
    ASSERT_FALSE(seeds.isEmpty());
    QTextDocument document;
    for (const QByteArray &seed : seeds)
        RtfReader::read(seed, &document);

    // An unset or unreadable variable counts as 0, which qMax raises to one second for the normal
    // run.
    const int seconds = qMax(1, qEnvironmentVariableIntValue("VYX_FUZZ_SECONDS"));
    // Fragments that aim at the reader's edges: lone braces, cut-off escapes, numbers far out of
    // range, and groups opened but not closed.
    const QByteArray pieces[] = {"{", "}", "\\", "\\'", "\\'f", "\\u99999999", "\\u-40000?", "\\fs99999999",
                                 "\\li-99999999", "\\uc9", "{\\*\\x ", "{\\pict ", "\\bin5 ", "\\par", "\\pntext",
                                 "\\pnlvlblt", "\\cf999", "\\f77", "{\\fonttbl", "{\\colortbl;", "\xff\x00\x80"};
    // The seed fixes the sequence of inputs, while the number of rounds depends on the time given
    // and the speed of the machine.
    std::mt19937 random(20261217);
    // Besides the pieces, one mutation inserts a block of up to 1999 braces of one kind, which
    // drives the nesting limit and surplus closing braces. The reader's own result is not looked
    // at, as refusing an input is allowed.
    const auto [rounds, ms] = vyxtest::MutateForSeconds(
        seeds, random, pieces, 12,
        [&](QByteArray &in, qsizetype at) { in.insert(at, QByteArray(int(random() % 2000), "{}"[random() % 2])); }, seconds,
        [&document](const QByteArray &input) {
            RtfReader::read(input, &document);
            return true;
        });
    EXPECT_GT(rounds, 10);
    std::cout << "[ fuzz ] " << rounds << " inputs in " << ms << " ms\n";
}
