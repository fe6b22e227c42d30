/*
 * Follows template files on disk: saving and loading, finding a file under a differently written
 * name, keeping a backup, and filling a folder with defaults. The tests build their files in the
 * temporary folder of the fixture and compare whole Template values, paths or raw file contents.
 */
#include <TemplateFiles.h>

#include <PrintTestSupport.h>
#include <TestEnvironment.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace print;

namespace {

// A file that cannot be opened reads as empty, so a comparison with a non-empty text also fails
// when the file is missing.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Fills in as many different parts of a template as possible, because the test that saves it
// compares the whole value. A property left at its default here would compare equal even if saving
// or loading dropped it, so a new property needs a value of its own in this function.
Template everyObjectKind()
{
    Template t = vyxtest::SmallListTemplate();
    TemplateObject picture;
    picture.type = ObjectType::Picture;
    picture.pictureSource = PictureSource::Embedded;
    // The length is given explicitly, and the first byte is not valid UTF-8 on its own, so the
    // data must come back as bytes and not as text.
    picture.pictureData = QByteArray("\x89PNG fake", 9);
    TemplateObject bound = picture;
    bound.pictureSource = PictureSource::Variable;
    // bound began as a copy of picture; clearing the data leaves the variable name as its only
    // source.
    bound.pictureData.clear();
    bound.pictureVariable = QStringLiteral("Artikelbild");
    TemplateObject barcode;
    barcode.type = ObjectType::Barcode;
    barcode.symbology = Symbology::Ean13;
    barcode.text = QStringLiteral("{EAN}");
    barcode.showText = false;
    TemplateObject line;
    line.type = ObjectType::Line;
    line.lineWidth = 0.5;
    TemplateObject frame;
    frame.type = ObjectType::Frame;
    frame.condition = QStringLiteral("Titel <> \"\"");
    t.objects << picture << bound << barcode << line << frame;
    // Needs a first line layout with at least two cells in the small list template.
    t.table.lines.first().cells[1].align = Align::Center;
    t.table.lines.first().cells.append(TableCell(QStringLiteral("{Code}"), std::nullopt, CellType::Barcode,
                                                 Symbology::Qr));
    t.table.hasPageFooter = true;
    t.table.pageFooter.cells = {TableCell{QStringLiteral("Übertrag {#Summe(Betrag)}")}};
    t.page.roll = true;
    return t;
}

} // namespace

class TemplateFilesTest : public vyxtest::TempFolderTest
{
};

TEST_F(TemplateFilesTest, SavedTemplatesReadBackUnchanged)
{
    const QString path = env.path(QStringLiteral("Formulare/Liste.lst"));
    const Template t = everyObjectKind();
    QString error;
    ASSERT_TRUE(SaveTemplateFile(path, t, &error)) << error.toStdString();
    const LoadedTemplate loaded = LoadTemplateFile(path);
    ASSERT_TRUE(loaded.tpl) << loaded.error.toStdString();
    EXPECT_EQ(*loaded.tpl, t);

    // This file exists but is no readable template. The result must differ from that for an absent
    // file: missing stays false, and the error names the file.
    env.writeFile(QStringLiteral("Formulare/Alt.lst"), "*LL10 binary template*");
    const LoadedTemplate foreign = LoadTemplateFile(env.path(QStringLiteral("Formulare/Alt.lst")));
    EXPECT_FALSE(foreign.tpl);
    EXPECT_FALSE(foreign.missing);
    EXPECT_TRUE(foreign.error.contains(QStringLiteral("Alt.lst")));
}

TEST_F(TemplateFilesTest, FindsTemplatesRegardlessOfLetterCase)
{
    env.writeFile(QStringLiteral("Formulare/Wareneingang.lst"), "{}");
    env.writeFile(QStringLiteral("Formulare/Berichte/Umsatz.lst"), "{}");
    // The two names differ only in case, so this needs a file system that tells them apart; on
    // another one the second write would replace the first file.
    env.writeFile(QStringLiteral("Formulare/Doppelt.lst"), "{}");
    env.writeFile(QStringLiteral("Formulare/DOPPELT.lst"), "{}");
    const QString root = env.path(QStringLiteral("Formulare"));
    struct Case { QString asked; QString found; };
    // Case may differ in the folder, the name and the extension at once, and a path written with
    // backslashes must be found too. An empty found means that no path is returned.
    const Case cases[] = {
        {root + QStringLiteral("/WarenEingang.lst"), root + QStringLiteral("/Wareneingang.lst")},
        {root + QStringLiteral("/berichte/UMSATZ.LST"), root + QStringLiteral("/Berichte/Umsatz.lst")},
        {QString(root).replace(QLatin1Char('/'), QLatin1Char('\\')) + QStringLiteral("\\Wareneingang.lst"),
         root + QStringLiteral("/Wareneingang.lst")},
        {root + QStringLiteral("/doppelt.lst"), QString()},   // two candidates: none is taken
        {root + QStringLiteral("/Fehlt.lst"), QString()},
        {QString(), QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ResolveExistingPath(c.asked).value_or(QString()), c.found) << c.asked.toStdString();
}

TEST_F(TemplateFilesTest, SavingKeepsThePreviousVersionAsBackup)
{
    const QString path = env.path(QStringLiteral("Formulare/Liste.lst"));
    Template first = vyxtest::SmallListTemplate();
    ASSERT_TRUE(SaveTemplateFile(path, first));
    EXPECT_FALSE(QFile::exists(BackupPathFor(path)));
    // Has to be read before the second save, which replaces the contents of this path.
    const QByteArray firstText = readFile(path);

    Template second = first;
    second.description = QStringLiteral("zweite Fassung");
    ASSERT_TRUE(SaveTemplateFile(path, second));
    // The tilde goes in front of the extension, so Liste.lst is kept as Liste.~lst in the same
    // folder.
    EXPECT_EQ(BackupPathFor(path), env.path(QStringLiteral("Formulare/Liste.~lst")));
    EXPECT_EQ(readFile(BackupPathFor(path)), firstText);
    EXPECT_EQ(LoadTemplateFile(path).tpl->description, QStringLiteral("zweite Fassung"));

}

TEST_F(TemplateFilesTest, DefaultsAreCopiedOnlyWhereMissing)
{
    env.writeFile(QStringLiteral("ship/Formulare/Kassenjornal.lst"), "default journal");
    env.writeFile(QStringLiteral("ship/Formulare/Artikel/Artikelliste.lst"), "default list");
    env.writeFile(QStringLiteral("ship/Formulare/Liesmich.txt"), "not a template");
    // The same name as the shipped journal except for case, so it counts as present and must not
    // be replaced.
    env.writeFile(QStringLiteral("firma/Formulare/kassenjornal.LST"), "the shop's own journal");

    const int copied = CopyMissingTemplates(env.path(QStringLiteral("ship/Formulare")),
                                            env.path(QStringLiteral("firma/Formulare")));
    // Of the three shipped files only Artikelliste.lst is copied, together with its subfolder: the
    // journal is already there, and the text file is not a template.
    EXPECT_EQ(copied, 1);
    EXPECT_EQ(readFile(env.path(QStringLiteral("firma/Formulare/Artikel/Artikelliste.lst"))), "default list");
    EXPECT_EQ(readFile(env.path(QStringLiteral("firma/Formulare/kassenjornal.LST"))), "the shop's own journal");
    // A second spelling beside the shop's own file would leave two candidates for one name, and
    // ResolveExistingPath takes neither in that case.
    EXPECT_FALSE(QFile::exists(env.path(QStringLiteral("firma/Formulare/Kassenjornal.lst"))));
    EXPECT_FALSE(QFile::exists(env.path(QStringLiteral("firma/Formulare/Liesmich.txt"))));
}
