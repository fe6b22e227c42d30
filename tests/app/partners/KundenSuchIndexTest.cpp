// The customer search's structure: through it the search gives exactly the rows of its plain
// statement, also right after any change of tbKunden by any connection.
#include "KundenFixture.h"

#include "common/Globals.h"
#include "common/SuchStruktur.h"
#include "partners/customerdialogs/KundenSuchIndex.h"
#include "partners/customerdialogs/frmKundenSearch.h"

#include <CaptionEdit.h>
#include <Connection.h>
#include <DataGrid.h>
#include <Field.h>
#include <ModalDriver.h>
#include <Recordset.h>

#include "DatabaseProbe.h"

#include <gtest/gtest.h>

#include <QApplication>

namespace {

QStringList numbers(ado::Connection &connection, const KundenSuche &statement)
{
    QStringList rows;
    const auto rs = connection.Execute(statement.sql, statement.params);
    for (; rs && !rs->Eof(); rs->MoveNext())
        rows << rs->Fields(QStringLiteral("KundenNr")).Value().toString();
    return rows;
}

// The rows of both forms of the search, compared; the narrowed form really narrows where the
// term has a run of three characters without wildcards.
QStringList expectSameRows(ado::Connection &connection, const QString &term)
{
    SCOPED_TRACE(term.toStdString());
    const KontaktSuche::Line line = frmKundenSearch::SearchLine();
    const KundenSuche narrowed = KontaktSuche::Build(connection, line, term, QStringLiteral("%"));
    const QStringList rows = numbers(connection, narrowed);
    EXPECT_EQ(rows, numbers(connection, frmKundenSearch::Statement(term, QStringLiteral("%"))));
    EXPECT_EQ(narrowed.sql.contains(QLatin1String("MATCH")), SuchStruktur::FesterTeil(term).toUcs4().size() >= 3);
    return rows;
}

class KundenSuchIndexTest : public partnerstest::KundenTest
{
protected:
    KundenSuchIndexTest()
    {
        gSearchWildCard = QStringLiteral("%");
        struct Row
        {
            int nr;
            const char *name, *vorname, *firma, *strasse, *plz, *ort, *email;
        };
        const Row rows[] = {
            {1, "Müller", "Jürgen", "Bäckerei Müller", "Hauptstraße 12", "12345", "Köln", "j.mueller@example.de"},
            {2, "MÜLLER", "Anna", "", "Gartenweg 5", "54321", "Düsseldorf", "anna@example.de"},
            {3, "Mueller", "Ömer", "Straßenbau GmbH", "Industriestr. 1", "80331", "München", ""},
            {4, "O'Brien", "Sean", "Pub \"Zum Iren\"", "Strasse 7", "12399", "Berlin", "sean@obrien.ie"},
            {5, "Rabatt", "", "50% Markt", "a_b-Weg 3", "01067", "Dresden", "info@50prozent.de"},
            {6, "Weiß", "", "", "Weißer Weg 2", "99999", "Weißwasser", ""},
            {12, "Zwölf", "", "", "", "", "", ""},
            // Cased letters beyond U+FFFF (Deseret, Osage, Adlam, Old Hungarian, Warang Citi).
            {7, "𐐔𐐯𐑅𐐯𐑉𐐯𐑃", "𐒰𐒱𐒲", "𞤀𞤁𞤂𞤃 GmbH", "𐲀𐲁𐲂𐲃straße 1", "70000", "𑢠𑢡𑢢", "𐐀𐐁@example.de"},
        };
        for (const Row &r : rows) {
            gConnection->Execute(QStringLiteral("INSERT INTO tbKunden (KundenNr, Name, Vorname, Firma, Strasse, PLZ, "
                                                "Ort, EMail) VALUES (?, ?, ?, ?, ?, ?, ?, ?);"),
                                 {r.nr, QString::fromUtf8(r.name), QString::fromUtf8(r.vorname),
                                  QString::fromUtf8(r.firma), QString::fromUtf8(r.strasse), QString::fromUtf8(r.plz),
                                  QString::fromUtf8(r.ort), QString::fromUtf8(r.email)});
        }
        // A row of Nulls.
        gConnection->Execute(QStringLiteral("INSERT INTO tbKunden (KundenNr) VALUES (13);"));
        // As every company has it after its start; filled from the rows there are.
        KundenSuchIndex::Einrichten(*gConnection);
    }

    ~KundenSuchIndexTest() override { gSearchWildCard.clear(); }
};

TEST_F(KundenSuchIndexTest, NarrowedAndPlainSearchesGiveTheSameRows)
{
    ASSERT_TRUE(KundenSuchIndex::Vorhanden(*gConnection));
    for (const char *term :
         {"müller", "MÜLLER", "Müll", "mueller", "ßen", "straße", "STRASSE", "weiß", "WEISS", "O'Brien", "'", "\"Zum",
          "50%", "%", "_", "a_b", "%markt", "m_ller", "123", "12", "12,5", "1234", "54321", "example.de", " Weg",
          "Weg ", "ö", "Ömer", "düss", "xyz", "sean@obrien.ie",
          // Letters beyond U+FFFF in the other case, and mixed: LIKE folds them, so must the
          // structure.
          "𐐼𐐯𐑅", "𐐔𐐇𐑅𐐇𐑉", "𐐼𐐯", "𐓘𐓙𐓚", "𞤢𞤣𞤤 gmbh", "𐳀𐳁𐳂𐳃STRAßE", "𑣀𑣁𑣂", "𐐨𐐩@", "𐐼_𐑅", "%𞤣𞤤%"}) {
        expectSameRows(*gConnection, QString::fromUtf8(term));
    }
    // The umlaut folds in both forms; a postcode matches only at its beginning.
    EXPECT_EQ(expectSameRows(*gConnection, QStringLiteral("müller")), (QStringList{"1", "2"}));
    EXPECT_EQ(expectSameRows(*gConnection, QStringLiteral("123")), (QStringList{"1", "4"}));
    EXPECT_EQ(expectSameRows(*gConnection, QStringLiteral("321")), QStringList{});
    EXPECT_EQ(expectSameRows(*gConnection, QStringLiteral("𐐼𐐯𐑅")), QStringList{"7"});
}

// A structure built while the lower-casing went one UTF-16 unit at a time, which left letters
// beyond U+FFFF in capitals, is built again, once, as the start-up adds what is missing.
TEST_F(KundenSuchIndexTest, AStructureOfTheFormerLowerCasingIsBuiltAgain)
{
    gConnection->Execute(QStringLiteral("DROP VIEW vyx_KundenSuche_Faltung;"));
    gConnection->Execute(QStringLiteral("UPDATE vyx_KundenSuche SET Name = '𐐔𐐯𐑅𐐯𐑉𐐯𐑃' "
                                        "WHERE rowid = (SELECT rowid FROM tbKunden WHERE KundenNr = 7);"));
    EXPECT_FALSE(KundenSuchIndex::Vorhanden(*gConnection));
    KundenSuchIndex::Einrichten(*gConnection);
    EXPECT_TRUE(KundenSuchIndex::Vorhanden(*gConnection));
    EXPECT_EQ(expectSameRows(*gConnection, QStringLiteral("𐐼𐐯𐑅")), QStringList{"7"});
}

TEST_F(KundenSuchIndexTest, TheDialogSearchesThroughTheStructure)
{
    frmKundenSearch dialog;
    dialog.show();
    QApplication::processEvents();
    vyxtest::control<platform::ui::CaptionEdit>(&dialog, QStringLiteral("sevSuchBegriff"))->setText(QStringLiteral("üller"));
    dialog.cmdSearch_Click();
    const auto *grid = vyxtest::control<platform::ui::DataGrid>(&dialog, QStringLiteral("sevResult"));
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->CellText(2, QStringLiteral("KundenNr")), QStringLiteral("2"));
    EXPECT_TRUE(dialog.RS_Result()->Source().contains(QLatin1String("MATCH")));
}

TEST_F(KundenSuchIndexTest, TheStructureFollowsEveryChangeOfAnyConnection)
{
    auto other = std::make_shared<ado::Connection>();
    other->Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + gConnection->databasePath());
    const auto finds = [](const char *term) { return expectSameRows(*gConnection, QString::fromUtf8(term)); };

    other->Execute(QStringLiteral("INSERT INTO tbKunden (KundenNr, Name, Ort) VALUES (20, 'Schäfer', 'Görlitz');"));
    EXPECT_EQ(finds("schäf"), QStringList{"20"});
    EXPECT_EQ(finds("görl"), QStringList{"20"});
    other->Execute(QStringLiteral("UPDATE tbKunden SET Name = 'Schulz', EMail = 'neu@görlitz.de' WHERE KundenNr = 20;"));
    EXPECT_TRUE(finds("schäf").isEmpty());
    EXPECT_EQ(finds("schulz"), QStringList{"20"});
    EXPECT_EQ(finds("neu@g"), QStringList{"20"});
    // An edit through a recordset, also of the key.
    ado::Recordset rs;
    rs.setCursorLocation(ado::adUseClient);
    rs.Open(QStringLiteral("SELECT * FROM tbKunden WHERE KundenNr = 20;"), other, ado::adOpenDynamic,
            ado::adLockOptimistic);
    rs.Fields(QStringLiteral("PLZ")).setValue(QStringLiteral("02826"));
    rs.Fields(QStringLiteral("KundenNr")).setValue(21);
    rs.Update();
    rs.Close();
    EXPECT_EQ(finds("0282"), QStringList{"21"});
    other->Execute(QStringLiteral("DELETE FROM tbKunden WHERE KundenNr = 21;"));
    EXPECT_TRUE(finds("schulz").isEmpty());
    other->Close();

    // A compacted copy keeps the structure in step with its rows.
    const auto compacted = vyxtest::compactedCopy(*gConnection, env.path(QStringLiteral("Kopie.mdb")));
    EXPECT_EQ(expectSameRows(*compacted, QStringLiteral("MÜLL")), (QStringList{"1", "2"}));
    compacted->Close();
}

} // namespace
