// The article statements: on the embedded database their indexed forms give exactly the rows
// of the plain statements, also right after any change of tbArtikel by any connection.
#include "FirmaFixture.h"

#include "articles/ArtikelAbfragen.h"
#include "articles/ArtikelSuchIndex.h"
#include "common/Globals.h"
#include "common/SuchStruktur.h"
#include "startup/SchemaUpgrade.h"

#include <AdoConstants.h>
#include <Connection.h>
#include <DatabaseFile.h>
#include <Field.h>
#include <Recordset.h>

#include "DatabaseProbe.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <set>

namespace {

using ArtikelAbfragen::Abfrage;

QStringList eans(ado::Connection &connection, const Abfrage &abfrage)
{
    QStringList rows;
    const auto rs = connection.Execute(abfrage.sql, abfrage.params);
    for (; rs && !rs->Eof(); rs->MoveNext())
        rows << rs->Fields(QStringLiteral("EAN")).Value().toString();
    return rows;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// The scan-code pieces hold exactly what their view derives from the article rows.
void expectPiecesAsDerived(ado::Connection &connection)
{
    for (const char *sql : {"SELECT COUNT(*) FROM (SELECT Teil, Artikel FROM vyx_ArtikelScanCodes EXCEPT SELECT Teil, "
                            "Artikel FROM vyx_ArtikelScanCodeAbschnitte);",
                            "SELECT COUNT(*) FROM (SELECT Teil, Artikel FROM vyx_ArtikelScanCodeAbschnitte EXCEPT SELECT Teil, "
                            "Artikel FROM vyx_ArtikelScanCodes);"}) {
        const auto rows = connection.Execute(QString::fromLatin1(sql));
        EXPECT_EQ(rows->Fields(0).Value().toInt(), 0) << sql;
    }
    // ... and they are the pieces of the lower-cased codes: from every position up to the next
    // "#" or sixteen characters, where that is eight characters or more.
    std::set<std::pair<QString, qint64>> expected;
    for (auto rs = connection.Execute(QStringLiteral("SELECT rowid, ScanCodes FROM tbArtikel WHERE ScanCodes IS NOT NULL;"));
         !rs->Eof(); rs->MoveNext()) {
        QList<uint> points = rs->Fields(1).Value().toString().toUcs4();
        for (uint &point : points)
            point = QChar::toLower(char32_t(point));
        for (qsizetype i = 0; i < points.size(); ++i) {
            qsizetype end = i;
            while (end < points.size() && end - i < 16 && points[end] != uint('#'))
                ++end;
            if (end - i >= 8)
                expected.emplace(QString::fromUcs4(reinterpret_cast<const char32_t *>(points.constData() + i), end - i),
                                 rs->Fields(0).Value().toLongLong());
        }
    }
    std::set<std::pair<QString, qint64>> stored;
    for (auto rs = connection.Execute(QStringLiteral("SELECT Teil, Artikel FROM vyx_ArtikelScanCodes;")); !rs->Eof();
         rs->MoveNext())
        stored.emplace(rs->Fields(0).Value().toString(), rs->Fields(1).Value().toLongLong());
    EXPECT_EQ(stored, expected);
}

class ArtikelAbfragenTest : public firmatest::FirmaTest
{
protected:
    void SetUp() override
    {
        FirmaTest::SetUp();
        const struct
        {
            const char *ean, *plu, *gruppe, *name, *lang, *z1, *z3, *konto, *scan;
        } rows[] = {
            {"4000000000017", "17", "Obst", "Äpfel", "Frische Äpfel aus dem Alten Land", "rot", "", "8400",
             "#12345678#ABCDEFGHIJ"},
            {"4000000000024", "24", "Obst", "Apfel", "", "grün", "1 kg", "8400", ""},
            {"4000000000031", "31", "Bäckerei", "Straße-Brot", "", "", "", "8300", "#MÜSLI-123"},
            {"4000000000048", "48", "Getränke", "O'Neill Saft", "50% Fruchtgehalt", "", "", "8300", ""},
            {"4000000000055", "55", "Getränke", "Wasser_still", "a_b", "", "", "", ""},
            {"O'NEILL", "ONEILL", "Sonstiges", "Test", "", "", "", "", ""},
            {"4000000000062", "4000000000017", "Obst", "Birne", "", "", "", "", ""},
            {"STRASSE", "", "Straße", "Kiosk", "", "", "", "", ""},
            {"@@21", "", "Theke", "Wurst", "", "", "", "", ""},
            {"@@2", "", "Theke", "Käse", "", "", "", "", ""},
            {"@@", "", "Theke", "Hausware", "", "", "", "", ""},
            {"A@@5", "", "Theke", "Kein Thekenartikel", "", "", "", "", ""},
            // Scan codes longer than a piece of the structure, with capitals and ß, a code
            // twice, and pieces that repeat within one code.
            {"4000000000086", "86", "Obst", "Mispel", "", "", "", "", "#STRAßE-1234567890XYZ#00000000000#00000000000"},
            // Cased letters beyond U+FFFF (Deseret, Osage, Old Hungarian, Warang Citi, Adlam),
            // in capitals and small letters, also in the scan codes.
            {"4000000000093", "93", "𐒰𐒱𐒲𐒳", "𐐔𐐯𐑅𐐯𐑉𐐯𐑃 Honig", "Ungarisch 𐲀𐲁𐲂𐲃", "𑢠𑢡𑢢", "𞤀𞤁𞤂𞤃 Adlam", "",
             "#𐐀𐐁𐐂𐐃𐐄𐐅𐐆𐐇𐐈𐐉#𐐨𐐩𐐪𐐫𐐬𐐭𐐮𐐯𐐰𐐱"},
        };
        for (const auto &r : rows) {
            gConnection->Execute(QStringLiteral("INSERT INTO tbArtikel (EAN, PLU, WarenGruppe, Bezeichnung, LangText, "
                                                "Zusatz1, Zusatz3, Konto, ScanCodes) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?);"),
                                 {QString::fromUtf8(r.ean), QString::fromUtf8(r.plu), QString::fromUtf8(r.gruppe),
                                  QString::fromUtf8(r.name), QString::fromUtf8(r.lang), QString::fromUtf8(r.z1),
                                  QString::fromUtf8(r.z3), QString::fromUtf8(r.konto), QString::fromUtf8(r.scan)});
        }
        // A row of Nulls.
        gConnection->Execute(QStringLiteral("INSERT INTO tbArtikel (EAN) VALUES ('4000000000079');"));
    }

    // Both forms of every statement for the terms, compared; the indexed form must really use
    // the search structures where a term holds a piece of three characters.
    static void expectSameRows(const QStringList &terms)
    {
        for (const QString &term : terms) {
            SCOPED_TRACE(term.toStdString());
            const Abfrage suche = ArtikelAbfragen::NachSuchbegriff(*gConnection, term, QStringLiteral("%"));
            EXPECT_EQ(eans(*gConnection, suche),
                      eans(*gConnection, ArtikelAbfragen::NachSuchbegriffSchlicht(term, QStringLiteral("%"))));
            const Abfrage code = ArtikelAbfragen::NachCode(*gConnection, term, true);
            EXPECT_EQ(eans(*gConnection, code), eans(*gConnection, ArtikelAbfragen::NachCodeSchlicht(term, true)));
            // A code goes through the scan-code pieces when its longest run without wildcards
            // has eight characters, no "#" and none beyond U+FFFF.
            const QString run = SuchStruktur::FesterTeil(term);
            const bool stuecke = run.size() >= 8 && !run.contains(QLatin1Char('#'))
                                 && std::none_of(run.cbegin(), run.cend(), [](QChar c) { return c.isSurrogate(); });
            EXPECT_EQ(code.sql.contains(QLatin1String(ArtikelSuchIndex::ScanCodeTabelle)), stuecke);
            EXPECT_EQ(suche.sql.contains(QLatin1String(ArtikelSuchIndex::ScanCodeTabelle)), stuecke);
            EXPECT_EQ(sorted(eans(*gConnection, ArtikelAbfragen::NachCode(*gConnection, term, false))),
                      sorted(eans(*gConnection, ArtikelAbfragen::NachCodeSchlicht(term, false))));
            QString pieces = term;
            pieces.replace(QLatin1Char('_'), QLatin1Char('%'));
            const QStringList split = pieces.split(QLatin1Char('%'));
            const bool narrowed =
                std::any_of(split.cbegin(), split.cend(), [](const QString &piece) { return piece.toUcs4().size() >= 3; });
            // The search texts leave the scan codes to the pieces: a term the scan codes are
            // searched for that the pieces cannot take runs the plain statement.
            EXPECT_EQ(suche.sql.contains(QLatin1String("MATCH")), narrowed && (term.size() < 8 || stuecke));
        }
    }
};

TEST_F(ArtikelAbfragenTest, IndexedAndPlainStatementsGiveTheSameRows)
{
    ASSERT_TRUE(ArtikelSuchIndex::Vorhanden(*gConnection));
    expectSameRows({
        QStringLiteral("äpfel"), QStringLiteral("ÄPFEL"), QStringLiteral("apfel"), QStringLiteral("pfe"),
        QStringLiteral("Äp"), QStringLiteral("straße"), QStringLiteral("STRASSE"), QStringLiteral("strasse"),
        QStringLiteral("ß"), QStringLiteral("O'Neill"), QStringLiteral("o'neill"), QStringLiteral("'"),
        QStringLiteral("%"), QStringLiteral("50%"), QStringLiteral("_"), QStringLiteral("a_b"),
        QStringLiteral("Wasser_"), QStringLiteral("_still"), QStringLiteral(" Apfel"), QStringLiteral("Apfel "),
        QStringLiteral("Obs"), QStringLiteral("bst"), QStringLiteral("8400"), QStringLiteral("müsli-12"),
        QStringLiteral("MÜSLI-123"), QStringLiteral("1234567"), QStringLiteral("12345678"), QStringLiteral("abcdefgh"),
        QStringLiteral("4000000000017"), QStringLiteral("17"), QStringLiteral("%%%%%%%%"), QStringLiteral("_2345678"),
        QStringLiteral("%BCDEF%"), QStringLiteral("Frisch%Land"), QStringLiteral("\"Saft\""), QStringLiteral("1 kg"),
        // Scan codes: whole, inside, at the end, over a "#", beyond sixteen characters, with
        // wildcards around or inside a run of eight.
        QStringLiteral("ABCDEFGHIJ"), QStringLiteral("bcdefghi"), QStringLiteral("CDEFGHIJ"), QStringLiteral("45678#ab"),
        QStringLiteral("straße-1234567890xyz"), QStringLiteral("STRASSE-12345678"), QStringLiteral("traße-1234567890x"),
        QStringLiteral("%bcdefghi%"), QStringLiteral("a_cdefghij"), QStringLiteral("bcdefghi_"), QStringLiteral("00000000"),
        QStringLiteral("1234567890xyz#00"), QStringLiteral("üsli-123"),
        // Letters beyond U+FFFF in the other case, and mixed: LIKE folds them, so must the
        // structures.
        QStringLiteral("𐐼𐐯𐑅"), QStringLiteral("𐐔𐐇𐑅𐐇𐑉"), QStringLiteral("𐐼𐐯"), QStringLiteral("𐓘𐓙𐓚"),
        QStringLiteral("𐳀𐳁𐳂𐳃"), QStringLiteral("𑣀𑣁𑣂"), QStringLiteral("𞤢𞤣𞤤𞤥 adlam"), QStringLiteral("%𐳁𐳂%"),
        QStringLiteral("𐐨𐐩𐐪𐐫𐐬𐐭𐐮𐐯"), QStringLiteral("𐐁𐐂𐐃𐐄𐐅𐐆𐐇𐐈"), QStringLiteral("%𐐪𐐫𐐬𐐭%"),
        QStringLiteral("𐐈𐐉#𐐀𐐁"), QStringLiteral("𐐼𐐯%honig"),
    });
    expectPiecesAsDerived(*gConnection);
    // The in-store articles: exactly the EANs beginning with "@@".
    const Abfrage theke = ArtikelAbfragen::PreisCodeArtikel(*gConnection);
    EXPECT_EQ(eans(*gConnection, theke), eans(*gConnection, ArtikelAbfragen::PreisCodeArtikelSchlicht()));
    EXPECT_EQ(eans(*gConnection, theke), (QStringList{"@@", "@@2", "@@21"}));
}

TEST_F(ArtikelAbfragenTest, TheSearchStructuresFollowEveryChangeOfAnyConnection)
{
    // A second connection to the same database, as another program part or tool would open it.
    auto other = std::make_shared<ado::Connection>();
    other->Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + gConnection->databasePath());
    const auto finds = [](const QString &term) {
        const QStringList rows = eans(*gConnection, ArtikelAbfragen::NachSuchbegriff(*gConnection, term, QStringLiteral("%")));
        EXPECT_EQ(rows, eans(*gConnection, ArtikelAbfragen::NachSuchbegriffSchlicht(term, QStringLiteral("%"))));
        EXPECT_EQ(eans(*gConnection, ArtikelAbfragen::NachCode(*gConnection, term, true)),
                  eans(*gConnection, ArtikelAbfragen::NachCodeSchlicht(term, true)));
        expectPiecesAsDerived(*gConnection);
        return rows;
    };
    other->Execute(QStringLiteral("INSERT INTO tbArtikel (EAN, Bezeichnung, ScanCodes) VALUES ('9', 'Zwetschge', "
                                  "'#99887766');"));
    EXPECT_EQ(finds(QStringLiteral("zwetsch")), QStringList{"9"});
    EXPECT_EQ(finds(QStringLiteral("99887766")), QStringList{"9"});
    other->Execute(QStringLiteral("UPDATE tbArtikel SET ScanCodes='#11223344556677#99887766' WHERE EAN='9';"));
    EXPECT_EQ(finds(QStringLiteral("23344556")), QStringList{"9"});
    other->Execute(QStringLiteral("UPDATE tbArtikel SET Bezeichnung='Pflaume', ScanCodes='' WHERE EAN='9';"));
    EXPECT_TRUE(finds(QStringLiteral("zwetsch")).isEmpty());
    EXPECT_TRUE(finds(QStringLiteral("99887766")).isEmpty());
    EXPECT_EQ(finds(QStringLiteral("PFLAUM")), QStringList{"9"});
    // An edit through a recordset, and a change of the key.
    ado::Recordset rs;
    rs.setCursorLocation(ado::adUseClient);
    rs.Open(QStringLiteral("SELECT * FROM tbArtikel WHERE EAN='9';"), other, ado::adOpenDynamic, ado::adLockOptimistic);
    rs.Fields(QStringLiteral("Zusatz2")).setValue(QStringLiteral("aus Bühl"));
    rs.Fields(QStringLiteral("EAN")).setValue(QStringLiteral("10"));
    rs.Fields(QStringLiteral("ScanCodes")).setValue(QStringLiteral("#55443322"));
    rs.Update();
    rs.Close();
    EXPECT_EQ(finds(QStringLiteral("bühl")), QStringList{"10"});
    EXPECT_EQ(finds(QStringLiteral("55443322")), QStringList{"10"});
    other->Execute(QStringLiteral("DELETE FROM tbArtikel WHERE EAN='10';"));
    EXPECT_TRUE(finds(QStringLiteral("pflaum")).isEmpty());
    other->Close();

    // A compacted copy keeps the structures in step with its rows.
    const auto copy = vyxtest::compactedCopy(*gConnection, env.path(QStringLiteral("Kopie.mdb")));
    ado::Connection &compacted = *copy;
    for (const QString &term : {QStringLiteral("äpfel"), QStringLiteral("12345678"), QStringLiteral("Saft")}) {
        EXPECT_EQ(eans(compacted, ArtikelAbfragen::NachSuchbegriff(compacted, term, QStringLiteral("%"))),
                  eans(compacted, ArtikelAbfragen::NachSuchbegriffSchlicht(term, QStringLiteral("%"))));
    }
    EXPECT_EQ(eans(compacted, ArtikelAbfragen::NachCode(compacted, QStringLiteral("cdefghij"), false)),
              QStringList{"4000000000017"});
    expectPiecesAsDerived(compacted);
    compacted.Close();
}

TEST_F(ArtikelAbfragenTest, TheStructuresAreAddedOnceAndRepairedWhole)
{
    // A company already at the current version gets them at its next start; a part missing is replaced
    // with the whole, filled from the rows.
    gConnection->Execute(QStringLiteral("DROP TRIGGER vyx_ArtikelSuche_Update;"));
    EXPECT_FALSE(ArtikelSuchIndex::Vorhanden(*gConnection));
    ASSERT_TRUE(mdlDezuzorurodu50::RunSchemaUpgrade());
    EXPECT_TRUE(ArtikelSuchIndex::Vorhanden(*gConnection));
    EXPECT_EQ(mdlDezuzorurodu50::GetSPVersion(), mdlDezuzorurodu50::SchemaVersion::Current);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM vyx_ArtikelSuche;")).toInt(),
              value(QStringLiteral("SELECT COUNT(*) FROM tbArtikel;")).toInt());
    // A company that has the search texts but not yet the scan-code pieces, as every company
    // had them before: its next start adds the pieces, filled from the rows.
    for (const char *part : {"DROP TRIGGER vyx_ArtikelScanCodes_Insert;", "DROP TRIGGER vyx_ArtikelScanCodes_Delete;",
                             "DROP TRIGGER vyx_ArtikelScanCodes_BeforeUpdate;",
                             "DROP TRIGGER vyx_ArtikelScanCodes_AfterUpdate;", "DROP VIEW vyx_ArtikelScanCodeAbschnitte;",
                             "DROP TABLE vyx_ArtikelScanCodes;"})
        gConnection->Execute(QString::fromLatin1(part));
    EXPECT_FALSE(ArtikelSuchIndex::Vorhanden(*gConnection));
    EXPECT_EQ(eans(*gConnection, ArtikelAbfragen::NachCode(*gConnection, QStringLiteral("bcdefghi"), false)),
              QStringList{"4000000000017"})
        << "meanwhile the plain statement runs";
    ASSERT_TRUE(mdlDezuzorurodu50::RunSchemaUpgrade());
    EXPECT_TRUE(ArtikelSuchIndex::Vorhanden(*gConnection));
    EXPECT_GT(value(QStringLiteral("SELECT COUNT(*) FROM vyx_ArtikelScanCodes;")).toInt(), 0);
    expectPiecesAsDerived(*gConnection);
    // A company whose pieces are still derived by one of the view's former forms gets the
    // structure built again under the new one; the former view goes.
    for (const QString &former : {QStringLiteral("vyx_ArtikelScanCodeTeile"), QStringLiteral("vyx_ArtikelScanCodeStuecke")}) {
        gConnection->Execute(QStringLiteral("DROP VIEW vyx_ArtikelScanCodeAbschnitte;"));
        gConnection->Execute(QStringLiteral("CREATE VIEW %1 AS SELECT Teil, Artikel FROM vyx_ArtikelScanCodes;").arg(former));
        gConnection->Execute(QStringLiteral("DELETE FROM vyx_ArtikelScanCodes;"));
        ASSERT_TRUE(mdlDezuzorurodu50::RunSchemaUpgrade());
        EXPECT_TRUE(ArtikelSuchIndex::Vorhanden(*gConnection));
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = ?;"), {former}).toInt(), 0);
        expectPiecesAsDerived(*gConnection);
    }
    // A company whose structures were built while the lower-casing went one UTF-16 unit at a
    // time, which left letters beyond U+FFFF in capitals, gets them built again, once.
    const QString deseret = value(QStringLiteral("SELECT rowid FROM tbArtikel WHERE EAN = '4000000000093';")).toString();
    gConnection->Execute(QStringLiteral("DROP VIEW vyx_ArtikelSuche_Faltung;"));
    gConnection->Execute(QStringLiteral("UPDATE vyx_ArtikelSuche SET Bezeichnung = '𐐔𐐯𐑅𐐯𐑉𐐯𐑃 honig' WHERE rowid = %1;").arg(deseret));
    gConnection->Execute(QStringLiteral("DELETE FROM vyx_ArtikelScanCodes WHERE Artikel = %1;").arg(deseret));
    gConnection->Execute(QStringLiteral("INSERT INTO vyx_ArtikelScanCodes (Teil, Artikel) VALUES ('𐐀𐐁𐐂𐐃𐐄𐐅𐐆𐐇', %1);").arg(deseret));
    EXPECT_FALSE(ArtikelSuchIndex::Vorhanden(*gConnection));
    ASSERT_TRUE(mdlDezuzorurodu50::RunSchemaUpgrade());
    EXPECT_TRUE(ArtikelSuchIndex::Vorhanden(*gConnection));
    expectPiecesAsDerived(*gConnection);
    expectSameRows({QStringLiteral("𐐼𐐯𐑅"), QStringLiteral("𐐨𐐩𐐪𐐫𐐬𐐭𐐮𐐯")});
    EXPECT_EQ(eans(*gConnection, ArtikelAbfragen::NachSuchbegriff(*gConnection, QStringLiteral("𐐼𐐯𐑅"), QStringLiteral("%"))),
              QStringList{"4000000000093"});
    gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET Bezeichnung='Quitte' WHERE EAN='STRASSE';"));
    EXPECT_EQ(eans(*gConnection, ArtikelAbfragen::NachSuchbegriff(*gConnection, QStringLiteral("quitt"), QStringLiteral("%"))),
              QStringList{"STRASSE"});
    // A company whose scan-code pieces were keyed in the program's text collation, their rows
    // apart from the key, gets them built again, once: keyed byte by byte in a table of its key
    // alone, and the codes in any case still find what the plain statement finds.
    gConnection->Execute(QStringLiteral("DROP VIEW vyx_ArtikelScanCodes_Binaer;"));
    gConnection->Execute(QStringLiteral("DROP TABLE vyx_ArtikelScanCodes;"));
    gConnection->Execute(QStringLiteral("CREATE TABLE vyx_ArtikelScanCodes (Teil VARCHAR(16) NOT NULL, Artikel LONG NOT NULL, "
                                        "PRIMARY KEY (Teil, Artikel));"));
    gConnection->Execute(QStringLiteral("INSERT INTO vyx_ArtikelScanCodes (Teil, Artikel) SELECT Teil, Artikel FROM "
                                        "vyx_ArtikelScanCodeAbschnitte;"));
    const QString tableSql = QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'vyx_ArtikelScanCodes';");
    ASSERT_TRUE(value(tableSql).toString().contains(QLatin1String("JETNOCASE")));
    EXPECT_FALSE(ArtikelSuchIndex::Vorhanden(*gConnection));
    ASSERT_TRUE(mdlDezuzorurodu50::RunSchemaUpgrade());
    EXPECT_TRUE(ArtikelSuchIndex::Vorhanden(*gConnection));
    EXPECT_TRUE(value(tableSql).toString().contains(QLatin1String("COLLATE BINARY")));
    EXPECT_TRUE(value(tableSql).toString().endsWith(QLatin1String("WITHOUT ROWID")));
    expectPiecesAsDerived(*gConnection);
    expectSameRows({QStringLiteral("ABCDEFGHIJ"), QStringLiteral("bcdefGHI"), QStringLiteral("STRASSE-12345678"),
                    QStringLiteral("STRAßE-1234567890XYZ"), QStringLiteral("MÜSLI-123"), QStringLiteral("müsli-12"),
                    QStringLiteral("𐐁𐐂𐐃𐐄𐐅𐐆𐐇𐐈")});
    EXPECT_EQ(eans(*gConnection, ArtikelAbfragen::NachCode(*gConnection, QStringLiteral("ßE-12345"), false)),
              QStringList{"4000000000086"});
    // No table name of the program's data begins like the structure's.
    EXPECT_FALSE(QString::fromLatin1(ArtikelSuchIndex::Tabelle).startsWith(QLatin1String("tb")));
}

} // namespace
