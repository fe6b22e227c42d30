// The report placeholders and their criteria dialog, driven offscreen on a company made by the
// program's own start-up.
#include "FirmaFixture.h"
#include "ModalDriver.h"
#include "ScriptedDialogs.h"

#include "common/GutscheinServer.h"
#include "common/Globals.h"
#include "reports/frmBerichtInputBox.h"
#include "reports/mdlBerichte.h"

#include <Button.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <Field.h>
#include <Recordset.h>

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using platform::ui::CaptionEdit;

// One answer to a criteria prompt: the text typed or chosen, or nothing for Cancel.
using Answer = std::optional<QString>;

// Runs ResolveAll while scripted answers serve the prompts it opens. The lists titles, lists and
// shown get one entry for each prompt served by answer(), in the order asked, so the same index in
// all three belongs to the same prompt.
class BerichteTest : public firmatest::FirmaTest
{
protected:
    void SetUp() override
    {
        FirmaTest::SetUp();
        // This is the text that the choice "Alle" turns into, so it is fixed here for the expected
        // statements.
        gSearchWildCard = QStringLiteral("%");
    }

    // Answers the next prompts in order; each prompt's header title is written down, with the
    // list it offered.
    void answer(std::vector<Answer> answers)
    {
        // The queue and the step are shared, because answer() returns before the first prompt
        // opens and the handlers still need both then.
        auto queue = std::make_shared<std::vector<Answer>>(std::move(answers));
        auto next = std::make_shared<std::function<void()>>();
        *next = [this, queue, next] {
            if (queue->empty())
                return;
            // A handler serves one prompt only. Each step therefore arms one handler, which arms
            // the next while its own prompt is still open.
            vyxtest::whenModalOpens([this, queue, next](QWidget *dialog) {
                const Answer a = queue->front();
                queue->erase(queue->begin());
                // The record describes the prompt that is open now and is filled anew for a later
                // one, so the title is taken at once.
                titles << gBerichtInputBox.Title;
                auto *field = dialog->findChild<CaptionEdit *>(QStringLiteral("sevEingabe"));
                QStringList entries;
                // Without an input field the loop does not run, but an empty entry is still added
                // so that the lists stay in step.
                for (int i = 0; field && i < field->ListCount(); ++i)
                    entries << field->List(i);
                lists << entries.join(QLatin1Char('|'));
                // Taken before the answer is typed, so this is the value the dialog proposed.
                shown << (field ? field->text() : QString());
                if (!a) {
                    // A cancelled prompt ends the run: nothing further is asked.
                    vyxtest::click(dialog, QStringLiteral("cmdCancel"));
                    return;
                }
                (*next)();
                // A null text is no Cancel: it leaves the proposed value and confirms it. Cancel
                // is the answer without a value, handled above.
                if (field && !a->isNull())
                    field->setText(*a);
                // The handler for the next prompt has to be armed by now, since OK lets ResolveAll
                // go on and open it.
                vyxtest::click(dialog, QStringLiteral("cmdOK"));
            });
        };
        (*next)();
    }

    // ResolveAll replaces the placeholders in the text it is given, so a copy is passed and handed
    // back. After a Cancel it holds what was resolved up to then. The title for the report is kept
    // in titel.
    QString resolve(QString sql, const QString &name = QStringLiteral("Umsatz"))
    {
        titel = mdlBerichte::ResolveAll(sql, name, nullptr);
        return sql;
    }

    QStringList titles;
    QStringList lists;
    QStringList shown;
    QString titel;
};

TEST_F(BerichteTest, TextWithoutPlaceholdersPassesUnasked)
{
    // Starts as true, so the false expected below shows that a run clears the flag of an earlier
    // one.
    gBerichtInputCancel = true;
    // A date between number signs and the quoted '#x#' look like placeholders but name none, so
    // both must pass unchanged.
    const QString sql = QStringLiteral("SELECT * FROM tbArtikel WHERE Datum=#05/03/2024# AND Name='#x#'");
    EXPECT_EQ(resolve(sql), sql);
    EXPECT_FALSE(gBerichtInputCancel);
    EXPECT_TRUE(titel.isEmpty());
    EXPECT_TRUE(titles.isEmpty());
}

TEST_F(BerichteTest, PlaceholderTwiceAsksOnceAndTokensAreCaseSensitive)
{
    // One answer serves both places, and the single title shows that nothing was asked a second
    // time. The token in small letters is no placeholder and stays in the text.
    answer({QStringLiteral("12")});
    EXPECT_EQ(resolve(QStringLiteral("SELECT * FROM tbKunden WHERE KundenNr=#INP_Kundennummer# OR Nr=#INP_Kundennummer# "
                                     "OR Ort='#inp_ort#'")),
              QStringLiteral("SELECT * FROM tbKunden WHERE KundenNr=12 OR Nr=12 OR Ort='#inp_ort#'"));
    EXPECT_EQ(titles, QStringList{QStringLiteral("Kunden Nr. eingeben...")});
}

TEST_F(BerichteTest, CancellingTheSecondOfThreePromptsStopsTheRun)
{
    answer({QStringLiteral("DE"), std::nullopt});
    const QString sql = resolve(QStringLiteral("SELECT * FROM tbKunden WHERE Land LIKE '#DLG_Land#' AND PLZ='#INP_PLZ#' "
                                               "AND Ort='#INP_Ort#'"));
    EXPECT_TRUE(gBerichtInputCancel);
    // The answer given before the Cancel is already in the text. The cancelled placeholder and the
    // one after it stay as they were.
    EXPECT_EQ(sql, QStringLiteral("SELECT * FROM tbKunden WHERE Land LIKE 'DE' AND PLZ='#INP_PLZ#' AND Ort='#INP_Ort#'"));
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Land auswählen..."), QStringLiteral("PLZ eingeben...")}));
}

// Each placeholder kind enters the SQL text in its own form.
TEST_F(BerichteTest, AnswersEnterInTheFormOfTheirType)
{
    struct Case
    {
        const char *sql;
        const char *answer;
        const char *expected;
    };
    // An apostrophe is doubled for the quoted text, and numbers change to a decimal point:
    // "1.234,25" loses its thousands point and becomes 1234.25. A typed percent sign stays a
    // wildcard. Only the whole word "Alle" becomes the wildcard; "Allergiker" begins with it and
    // "Halle" contains its letters, yet both are kept as values.
    const Case cases[] = {
        {"Ort='#INP_Ort#'", "Fuchs'Bau", "Ort='Fuchs''Bau'"},
        {"Wert>#INP_WertNumber#", "1,5", "Wert>1.5"},
        {"Wert>#INP_WertNumber#", "1.234,25", "Wert>1234.25"},
        {"Bez LIKE '#INP_Bezeichnung#'", "Halle%", "Bez LIKE 'Halle%'"},
        {"WarenGruppe LIKE '#DLG_WarenGruppe#'", "Alle", "WarenGruppe LIKE '%'"},
        {"WarenGruppe LIKE '#DLG_WarenGruppe#'", "Allergiker", "WarenGruppe LIKE 'Allergiker'"},
        {"Land LIKE '#DLG_Land#'", "Halle", "Land LIKE 'Halle'"},
        {"PreisGruppe=#INP_PreisGruppe#", nullptr, "PreisGruppe=1"},
        {"Datum=#DLG_Datum#", "05.03.2024", "Datum='2024-03-05'"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        // A missing answer becomes a null text, which confirms the proposed value; for the price
        // group that is 1.
        answer({c.answer ? QString::fromUtf8(c.answer) : QString()});
        EXPECT_EQ(resolve(QString::fromUtf8(c.sql)), QString::fromUtf8(c.expected));
        EXPECT_FALSE(gBerichtInputCancel);
    }
}

TEST_F(BerichteTest, DateAndPeriodGiveLiteralsAndTitles)
{
    answer({QStringLiteral("05.03.2024")});
    vyxtest::ScriptedDialogs none;
    QString sql = QStringLiteral("SELECT * FROM tbBuchung WHERE Datum=#DLG_Datum#");
    EXPECT_EQ(resolve(sql), QStringLiteral("SELECT * FROM tbBuchung WHERE Datum='2024-03-05'"));
    // The title shows the date as it was typed, while the statement gets the year first.
    EXPECT_EQ(titel, QStringLiteral("Umsatz - 05.03.2024"));

    // The period prompt has two fields of its own in place of the single one that answer() fills,
    // so its handler is written out here.
    vyxtest::whenModalOpens([](QWidget *dialog) {
        vyxtest::control<CaptionEdit>(dialog, QStringLiteral("sevVon"))->setText(QStringLiteral("01.03.2024"));
        vyxtest::control<CaptionEdit>(dialog, QStringLiteral("sevBis"))->setText(QStringLiteral("31.03.2024"));
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
    });
    EXPECT_EQ(resolve(QStringLiteral("Datum BETWEEN #DLG_Between#")), QStringLiteral("Datum BETWEEN '2024-03-01' AND '2024-03-31'"));
    EXPECT_EQ(titel, QStringLiteral("Umsatz - 01.03.2024 bis 31.03.2024"));

    // Both asked: the title is the period's alone, not the two run together.
    vyxtest::whenModalOpens([](QWidget *datum) {
        // The period is asked after the date, so its handler is armed from inside the date's
        // handler, before that one presses OK.
        vyxtest::whenModalOpens([](QWidget *zeitraum) {
            vyxtest::control<CaptionEdit>(zeitraum, QStringLiteral("sevVon"))->setText(QStringLiteral("01.03.2024"));
            vyxtest::control<CaptionEdit>(zeitraum, QStringLiteral("sevBis"))->setText(QStringLiteral("31.03.2024"));
            vyxtest::click(zeitraum, QStringLiteral("cmdOK"));
        });
        vyxtest::control<CaptionEdit>(datum, QStringLiteral("sevEingabe"))->setText(QStringLiteral("05.03.2024"));
        vyxtest::click(datum, QStringLiteral("cmdOK"));
    });
    EXPECT_EQ(resolve(QStringLiteral("Datum=#DLG_Datum# OR Datum BETWEEN #DLG_Between#")),
              QStringLiteral("Datum='2024-03-05' OR Datum BETWEEN '2024-03-01' AND '2024-03-31'"));
    EXPECT_EQ(titel, QStringLiteral("Umsatz - 01.03.2024 bis 31.03.2024"));

    // The run before left a title, so the empty one expected below shows that a cancelled run
    // returns none.
    vyxtest::whenModalOpens([](QWidget *dialog) { vyxtest::click(dialog, QStringLiteral("cmdCancel")); });
    EXPECT_EQ(resolve(QStringLiteral("Datum BETWEEN #DLG_Between#")), QStringLiteral("Datum BETWEEN #DLG_Between#"));
    EXPECT_TRUE(gBerichtInputCancel);
    EXPECT_TRUE(titel.isEmpty());
}

// On the ODBC path the literal is the data layer's for the database behind the driver (here
// SQLite), never the date format of the settings, and the resolved statement runs there.
TEST_F(BerichteTest, DateLiteralOnTheOdbcPath)
{
    const QString driver = QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so");
    if (!QFileInfo::exists(driver))
        GTEST_SKIP() << "no SQLite ODBC driver";
    // Driver and connection are global. Both are kept and put back at the end, as the rest of the
    // suite works on the company's own connection.
    const QString before = ado::Connection::sqlServerDriver();
    ado::Connection::setSqlServerDriver(driver);
    const auto main = gConnection;
    gConnection = std::make_shared<ado::Connection>();
    // Opens the database file of the running company a second time, now through ODBC, while the
    // first connection stays open.
    gConnection->Open(mdlDezuzorurodu50::SqlServerConnectionString(QStringLiteral("localhost"), main->databasePath(),
                                                                   QString(), QString(), true));
    // These settings describe a differently written date, so a literal built from them would not
    // match the expected one.
    gDatumFormat = QStringLiteral("dd.mm.yyyy");
    gDatumTrennZeichen = QStringLiteral("/");
    gDatumWildCard = QStringLiteral("#");
    answer({QStringLiteral("05.03.2024")});
    // The literal stands on the left of a comparison that is true for it alone, so the count is
    // the number of company rows, which is 1. Any other form would give 0 or an error.
    const QString sql = resolve(QStringLiteral("SELECT COUNT(*) AS n FROM tbFirmenDaten WHERE #DLG_Datum# = '2024-03-05'"));
    EXPECT_EQ(sql, QStringLiteral("SELECT COUNT(*) AS n FROM tbFirmenDaten WHERE '2024-03-05' = '2024-03-05'"));
    EXPECT_EQ(gConnection->Execute(sql)->Fields(0).Value().toInt(), 1);
    gConnection->Close();
    gConnection = main;
    ado::Connection::setSqlServerDriver(before);
}

TEST_F(BerichteTest, ListsOfferAlleAndEachValueOnce)
{
    // The tables are emptied first, so the lists can hold nothing but the rows inserted below.
    gConnection->Execute(QStringLiteral("DELETE FROM tbKunden;"));
    gConnection->Execute(QStringLiteral("DELETE FROM tbLieferanten;"));
    gConnection->Execute(QStringLiteral("DELETE FROM tbArtikel;"));
    gConnection->Execute(QStringLiteral("DELETE FROM tbBuchungDetail;"));
    gConnection->Execute(QStringLiteral("INSERT INTO tbKunden (KundenNr, Land) VALUES (1, 'DE'), (2, 'AT'), (3, NULL), (4, ' ');"));
    gConnection->Execute(QStringLiteral("INSERT INTO tbLieferanten (LieferantNr, Land) VALUES (1, 'CH'), (2, 'DE');"));
    gConnection->Execute(QStringLiteral("INSERT INTO tbArtikel (EAN, WarenGruppe) VALUES ('1', 'Obst'), ('2', 'Brot');"));
    gConnection->Execute(QStringLiteral("INSERT INTO tbBuchungDetail (BuchungID, WarenGruppe) VALUES (1, 'ZWS'), (1, 'Kaffee'), "
                                        "(1, 'Obst');"));
    answer({QStringLiteral("Alle"), QStringLiteral("AT")});
    resolve(QStringLiteral("'#DLG_WarenGruppe#' '#DLG_Land#'"));
    ASSERT_EQ(lists.size(), 2);
    // The groups of the articles come first in sorted order, then those found only in the
    // bookings. "Obst" is not repeated and "ZWS" is left out.
    EXPECT_EQ(lists[0], QStringLiteral("Alle|Brot|Obst|Kaffee"));
    // Customers come first with AT and DE, then the suppliers add CH. The list is thus sorted
    // within each source, not as a whole, and the missing and the blank country give no entry.
    EXPECT_EQ(lists[1], QStringLiteral("Alle|AT|DE|CH"));
    EXPECT_EQ(shown[0], QStringLiteral("Alle"));
}

TEST_F(BerichteTest, StaffListOnBothDialects)
{
    // The statement for SQL Server is only compared as text; the one that runs below is that of
    // the connection in use.
    EXPECT_EQ(frmBerichtInputBox::MitarbeiterSql(true),
              QStringLiteral("SELECT PersonalNr, (Vorname + ' ' + Name) AS Mitarbeiter FROM tbPersonal ORDER BY PersonalNr ASC;"));
    // The connection's own dialect joins the names.
    const auto rs = gConnection->Execute(frmBerichtInputBox::MitarbeiterSql(gConnection->isSqlServer()));
    ASSERT_FALSE(rs->Eof());

    gConnection->Execute(QStringLiteral("UPDATE tbPersonal SET Vorname='Eva', Name='Roth' WHERE PersonalNr=?;"),
                         {ado::Variant(qint32(firmatest::PersonalNr))});
    // The proposed entry is confirmed, which is the lowest staff number, as the list is ordered by
    // it.
    answer({QString()});
    EXPECT_EQ(resolve(QStringLiteral("PersonalNr=#DLG_Mitarbeiter#")),
              QStringLiteral("PersonalNr=%1").arg(value(QStringLiteral("SELECT MIN(PersonalNr) FROM tbPersonal;")).toInt()));
    EXPECT_TRUE(lists.value(0).contains(QString::number(firmatest::PersonalNr)));

    gConnection->Execute(QStringLiteral("DELETE FROM tbPersonal;"));
    answer({QString()});
    // With no staff there is nothing to choose, and 0 keeps the condition a valid statement.
    EXPECT_EQ(resolve(QStringLiteral("PersonalNr=#DLG_Mitarbeiter#")), QStringLiteral("PersonalNr=0"));
}

// The dialog's own checks: an empty, a non-number or a non-date answer is refused and the
// dialog stays open.
TEST_F(BerichteTest, CriteriaDialogRefusesInvalidAnswers)
{
    struct Case
    {
        int type;
        const char *text;
    };
    const Case cases[] = {{frmBerichtInputBox::TypeText, "   "},
                          {frmBerichtInputBox::TypeNumber, "zwölf"},
                          {frmBerichtInputBox::TypeDate, "31.02.2024x"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Filled before the dialog is built, because the record tells it what kind of input to
        // expect.
        gBerichtInputBox = BerichtInputBoxRecord{};
        gBerichtInputBox.InputType = c.type;
        gBerichtInputBox.InputMode = frmBerichtInputBox::ModeEntry;
        gBerichtInputBox.ListKind = QStringLiteral("EINGABE");
        frmBerichtInputBox dialog;
        vyxtest::ScriptedDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                              QStringLiteral("Sie müssen ein gültigen Wert eingeben oder auswählen."), platform::ui::vbOK);
        const int result = vyxtest::execDriven(dialog, [&](QDialog &d) {
            vyxtest::control<CaptionEdit>(&d, QStringLiteral("sevEingabe"))->setText(QString::fromUtf8(c.text));
            vyxtest::click(&d, QStringLiteral("cmdOK"));
            // OK with a refused value must leave the dialog open. The Cancel that follows is what
            // ends the modal run.
            EXPECT_TRUE(d.isVisible());
            vyxtest::click(&d, QStringLiteral("cmdCancel"));
        });
        EXPECT_EQ(result, QDialog::Rejected);
        EXPECT_FALSE(gBerichtInputBox.bOK);
        // Nothing pending means that the scripted message was really shown.
        EXPECT_EQ(dialogs.pending(), 0u);
    }
}

} // namespace
