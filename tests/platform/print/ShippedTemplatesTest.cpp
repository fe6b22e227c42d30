/*
 * Exports the templates that lie beside the test program to PDF and judges them by what the PDF
 * holds: text, word positions, barcodes and images. Two tests print a customer list and a customer
 * card with fixed data, the third prints the lists that use company data for two different
 * companies. In the export callbacks, values are declared before the printPage or printLine that
 * is to show them.
 */
#include "EngineFixture.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>

#include <algorithm>

using namespace print;
using namespace print::Constants;

namespace {

// The path starts at the program's own folder, so the result does not depend on the working
// directory.
QString shipped(const QString &name)
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Formulare/") + name;
}

void declareCompany(Engine &e)
{
    e.declareVariable(QStringLiteral("Firmendaten.Firmenname1"), QStringLiteral("Laden Müller"), TypeText);
    e.declareVariable(QStringLiteral("Firmendaten.Strasse"), QStringLiteral("Hauptstraße 1"), TypeText);
    e.declareVariable(QStringLiteral("Firmendaten.PLZ"), QStringLiteral("1010"), TypeText);
    e.declareVariable(QStringLiteral("Firmendaten.Ort"), QStringLiteral("Wien"), TypeText);
}

// Declares the same names and values either as fields, for a list that prints one line per
// customer, or as variables, for a card that prints one page. A list calls it again before the
// next printLine to replace the values of the line before.
void declareCustomer(Engine &e, bool asFields, int number, const QString &name, bool blocked,
                     const QString &picture = QString())
{
    auto declare = [&](const char *n, const QString &v, int type) {
        if (asFields)
            e.declareField(QString::fromLatin1(n), v, type);
        else
            e.declareVariable(QString::fromLatin1(n), v, type);
    };
    declare("KundenNr", QString::number(number), TypeNumber);
    declare("Name", name, TypeText);
    declare("Vorname", QStringLiteral("Anna"), TypeText);
    declare("Firma", QString(), TypeText);
    declare("PLZ", QStringLiteral("1010"), TypeText);
    declare("Ort", QStringLiteral("Wien"), TypeText);
    declare("Telefon1", QStringLiteral("01 234"), TypeText);
    // Blocked is declared as -1, not 1; the list test expects "(gesperrt)" behind the name for
    // this value.
    declare("Gesperrt", blocked ? QStringLiteral("-1") : QStringLiteral("0"), TypeNumber);
    declare("Kundenbild", picture, TypePicturePath);
    declare("KundenBarcode", QStringLiteral("KD%1").arg(number), TypeBarcode);
}

} // namespace

class ShippedTemplatesTest : public EngineTest
{
};

TEST_F(ShippedTemplatesTest, CustomerListShowsEveryLineLayoutAndItsCount)
{
    const QString path = shipped(QStringLiteral("Kunden/Kundenliste.lst"));
    ASSERT_TRUE(LoadTemplateFile(path).tpl) << path.toStdString();
    Engine engine;
    const QString pdf = exportPdf(engine, ProjectList, path, [](Engine &e) {
        declareCompany(e);
        e.printPage();
        // The two customers differ in the blocked flag, so the list has to use both of its line
        // layouts.
        declareCustomer(e, true, 7, QStringLiteral("Berg"), false);
        e.printLine();
        declareCustomer(e, true, 30045, QStringLiteral("Huber"), true);
        e.printLine();
    });
    // The pages are joined because the checks ask only whether a text was printed, not on which
    // page.
    const QString text = vyxtest::PdfPages(pdf).join(QString());
    for (const char *expected : {"Laden Müller", "Kundenliste", "Berg, Anna", "Huber, Anna (gesperrt)", "2 Kunden",
                                 "Seite 1 von 1"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    }
    // The whole list is compared, so the blocked customer 30045 must not add a barcode of its own.
    EXPECT_EQ(vyxtest::DecodeBarcodes(pdf), QStringList{"CODE-128:KD7"});
}

TEST_F(ShippedTemplatesTest, CustomerCardCarriesPictureAndBarcode)
{
    QImage photo(60, 80, QImage::Format_RGB32);
    photo.fill(Qt::gray);
    const QString photoPath = env.path(QStringLiteral("Kundenbilder/berg.jpg"));
    // QImage::save does not create folders, so the folder has to exist before the photo is
    // written.
    QDir().mkpath(env.path(QStringLiteral("Kundenbilder")));
    ASSERT_TRUE(photo.save(photoPath));
    const QString path = shipped(QStringLiteral("Kunden/Kundenkarte.crd"));
    Engine engine;
    const QString pdf = exportPdf(engine, ProjectCard, path, [&](Engine &e) {
        declareCompany(e);
        declareCustomer(e, false, 30045, QStringLiteral("Berg"), false, photoPath);
        // The card takes its data from variables, so one printPage prints it and no printLine
        // follows.
        e.printPage();
    });
    EXPECT_TRUE(vyxtest::PdfPages(pdf).join(QString()).contains(QStringLiteral("Kunden-Nr. 30045")));
    EXPECT_EQ(vyxtest::DecodeBarcodes(pdf), QStringList{"CODE-128:KD30045"});
    QProcess images;
    images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    images.waitForFinished(30000);
    // pdfimages -list writes two heading rows and then one row per image, so 2 + 2 stands for two
    // images. If the tool does not start, its output is empty and the count is 0, which fails as
    // well.
    EXPECT_EQ(QString::fromUtf8(images.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 2 + 2);
}

// Every shipped list that prints the company's name and address, for the long company of a
// newcomer's shop and for the longest name the company form takes: each word of the name, the
// owner's line, the address and the bank comes out whole, in at least the least size a box
// shrinks to, no word lies over another, and none crosses a rule (the sender line's rule under
// the sender line). pdftotext reports clipped text as well: a name wrapped into the next box
// shows as two words over each other.
TEST_F(ShippedTemplatesTest, ALongCompanyNamePrintsWholeWithoutOverlapOnEveryList)
{
    using Company = QList<std::pair<const char *, QString>>;
    // The names are the part after "Firmendaten."; the prefix is added when they are declared.
    // Firmenname1 has to stay first, because the long variant and the trace text below reach it by
    // index 0.
    const Company newcomer = {
        {"Firmenname1", QStringLiteral("Getränke & Delikatessen Müller-Wöllstein")},
        {"Firmenname2", QStringLiteral("Inh. Margarethe Müller-Wöllstein e.K.")},
        {"Strasse", QStringLiteral("Lindwurmstraße 127-131")},
        {"PLZ", QStringLiteral("80337")},
        {"Ort", QStringLiteral("München")},
        {"Land", QStringLiteral("Deutschland")},
        {"Telefon", QStringLiteral("+49 (0) 89 / 1234 5678-90")},
        {"Telefax", QStringLiteral("+49 (0) 89 / 1234 5678-99")},
        {"EMail", QStringLiteral("bestellung@getraenke-mueller-woellstein.de")},
        {"Internet", QStringLiteral("www.getraenke-mueller-woellstein.de")},
        {"Bank", QStringLiteral("Stadtsparkasse München")},
        {"BLZ", QStringLiteral("70150000")},
        {"Konto", QStringLiteral("1234567890")},
        {"IBAN", QStringLiteral("IT60 X054 2811 1010 0000 0123 456")},
        {"BIC", QStringLiteral("SSKMDEMMXXX")},
        {"UstID", QStringLiteral("DE123456789")},
    };
    // The hundred characters the form's first name line takes.
    Company longest = newcomer;
    longest[0].second = QStringLiteral("Getränke, Feinkost & Delikatessen Müller-Wöllstein Großhandel und Einzelhandel "
                                       "Gesellschaft mbH & Co");
    // Makes sure that the text still has the full length after an edit. An umlaut counts as one
    // character here.
    ASSERT_EQ(longest[0].second.size(), 100);

    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/Formulare/");
    QStringList lists;
    QDirIterator it(folder, {QStringLiteral("*.lst")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // Searches the raw file for a company variable, since a list without one has nothing to
        // show for this test.
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains("{Firmendaten."))
            lists << path;
    }
    // The directory iterator promises no order; sorting keeps the order of the runs the same on
    // different machines.
    lists.sort();
    // Without this, a missing or half-filled folder would let the loops below pass with little or
    // nothing checked.
    ASSERT_GE(lists.size(), 10);
    const double leastHeight = 5.0; // points: a word's box is its font's ascent and descent

    for (const Company &company : {newcomer, longest}) {
        for (const QString &path : std::as_const(lists)) {
            SCOPED_TRACE(QStringLiteral("%1 with %2").arg(path.mid(folder.size()), company[0].second).toStdString());
            const LoadedTemplate loaded = LoadTemplateFile(path);
            ASSERT_TRUE(loaded.tpl);
            Engine engine;
            const QString pdf = exportPdf(engine, ProjectList, path, [&company](Engine &e) {
                for (const auto &[name, value] : company)
                    e.declareVariable(QStringLiteral("Firmendaten.") + QLatin1String(name), value, TypeText);
                // No line is printed, so the checks cover what the page itself shows.
                e.printPage();
            });
            const QList<vyxtest::PdfWord> words = vyxtest::PdfWords(pdf);
            QStringList printed;
            // A comma stands at a word where a template joins two values with one.
            const auto bare = [](const QString &word) {
                return word.endsWith(QLatin1Char(',')) ? word.chopped(1) : word;
            };
            for (const vyxtest::PdfWord &w : words)
                printed << bare(w.text);
            QStringList used;
            // Demands only the values that an object of this template refers to. The search text
            // includes the closing brace, so one variable name cannot match as the beginning of a
            // longer one. Values are split at spaces because the PDF is read word by word:
            // "Lindwurmstraße 127-131" must be found as two words.
            for (const auto &[name, value] : company) {
                if (loaded.tpl->objects.end()
                    != std::find_if(loaded.tpl->objects.begin(), loaded.tpl->objects.end(), [&](const TemplateObject &o) {
                           return o.text.contains(QStringLiteral("{Firmendaten.%1}").arg(QLatin1String(name)));
                       }))
                    used << value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            }
            // Both sides drop a trailing comma, so "Getränke," from the long name still matches
            // although the comma belongs to the value.
            for (const QString &word : std::as_const(used))
                EXPECT_TRUE(printed.contains(bare(word))) << word.toStdString() << " missing";
            for (qsizetype i = 0; i < words.size(); ++i) {
                const QRectF &a = words[i].box;
                EXPECT_GE(a.height(), leastHeight) << words[i].text.toStdString();
                // Starting at i + 1 compares a pair of words once and never a word with itself.
                for (qsizetype j = i + 1; j < words.size(); ++j) {
                    const QRectF both = a.intersected(words[j].box);
                    // Boxes may touch or overlap by up to 0.3 points in one direction. An overlap
                    // 20 points wide and 0.2 high passes, one of 20 by 1 fails.
                    EXPECT_FALSE(both.width() > 0.3 && both.height() > 0.3)
                        << words[i].text.toStdString() << " over " << words[j].text.toStdString();
                }
            }
            for (const TemplateObject &o : loaded.tpl->objects) {
                // Only horizontal rules are checked; a line with a height has no single y to
                // compare with.
                if (o.type != ObjectType::Line || o.height != 0)
                    continue;
                // Template positions are in millimetres, word boxes in points: 25.4 mm become 72
                // points.
                const double y = o.y * 72 / 25.4;
                const double left = o.x * 72 / 25.4;
                const double right = (o.x + o.width) * 72 / 25.4;
                for (const vyxtest::PdfWord &w : words) {
                    if (w.box.right() > left && w.box.left() < right) {
                        // A word from 70 to 80 points is crossed by a rule at 72, but not by one
                        // at 79.8, which lies within the margin of 0.3. Words to the left or right
                        // of the rule were left out before.
                        EXPECT_FALSE(w.box.top() + 0.3 < y && w.box.bottom() - 0.3 > y)
                            << w.text.toStdString() << " crosses the rule " << o.name.toStdString();
                    }
                }
            }
        }
    }
}
