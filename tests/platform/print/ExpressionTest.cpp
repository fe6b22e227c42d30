/*
 * Evaluates text templates and line conditions against a small in-memory value context and
 * compares the outcome with tables of expected results. Each test declares its values once, then
 * parses and evaluates one string per table row. Declared values come from the context's name
 * space, while the page number and sums are answered by it with fixed texts.
 */
#include <Expression.h>
#include <PrintConstants.h>

#include <gtest/gtest.h>

using namespace print;

namespace {

class Values final : public ValueContext
{
public:
    // Returns the object itself so declarations can be chained. Without a type the value is
    // declared as text, even when it looks like a number.
    Values &set(const QString &name, const QString &text, int type = Constants::TypeText)
    {
        m_values.set(name, DeclaredValue{text, type, QImage()});
        return *this;
    }
    const DeclaredValue *lookup(const QString &name) const override { return m_values.find(name); }
    std::optional<QString> builtin(const QString &name, const QString &argument) const override
    {
        if (name == QLatin1String(Builtins::Page))
            return QStringLiteral("3");
        // The sum depends on its argument: "Betrag" gives 1234,565, which two decimals must round
        // to 1.234,57; another column gives 0.
        if (name == QLatin1String(Builtins::Sum))
            return argument == QLatin1String("Betrag") ? QStringLiteral("1234,565") : QStringLiteral("0");
        return std::nullopt;
    }

private:
    NameSpace m_values;
};

} // namespace

TEST(Expression, PlaceholdersAndFormats)
{
    Values v;
    v.set(QStringLiteral("Firmendaten.Ort"), QStringLiteral("Wien"))
        .set(QStringLiteral("Preis"), QStringLiteral("2,675"), Constants::TypeNumber)
        .set(QStringLiteral("Minus"), QStringLiteral("-2,675"), Constants::TypeNumber)
        .set(QStringLiteral("Anzahl"), QStringLiteral("1234,5"))
        .set(QStringLiteral("Menge"), QStringLiteral("Wahr"), Constants::TypeNumber)
        .set(QStringLiteral("Aktiv"), QStringLiteral("-1"), Constants::TypeBoolean);
    struct Case { const char *text; const char *expected; };
    // A format with two parts picks by truth, so -1 gives "Ja". An undeclared name becomes empty,
    // doubled braces print as single ones, and a brace that is never closed stays as typed.
    const Case cases[] = {
        {"Ort: {Firmendaten.Ort}", "Ort: Wien"},
        {"{Preis|#,##0.00 €}", "2,68 €"},          // display rounding half away from zero
        {"{Minus|#,##0.00}", "-2,68"},
        {"{Anzahl|#,##0.###}", "1.234,5"},          // numbers typed as text format too
        {"{Menge|#,##0.00}", "Wahr"},               // not a number: printed as it came
        {"{Aktiv|Ja;Nein}", "Ja"},
        {"{Unbekannt}x", "x"},
        {"{{Firmendaten.Ort}}", "{Firmendaten.Ort}"},
        {"Seite {#Seite}", "Seite 3"},
        {"{#Summe(Betrag)|#,##0.00 €}", "1.234,57 €"},
        {"offen {Firmendaten.Ort", "offen {Firmendaten.Ort"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TextTemplate(QString::fromUtf8(c.text)).evaluate(v), QString::fromUtf8(c.expected)) << c.text;
    // A sole name exists just when one placeholder is the whole template; the leading "x" takes it
    // away.
    EXPECT_EQ(TextTemplate(QStringLiteral("{Preis}")).soleName(), QStringLiteral("Preis"));
    EXPECT_FALSE(TextTemplate(QStringLiteral("x{Preis}")).soleName());
}

TEST(Expression, ConditionsOfLineLayouts)
{
    Values v;
    v.set(QStringLiteral("ZeilenDef"), QStringLiteral("2"))
        .set(QStringLiteral("Menge"), QStringLiteral("10"), Constants::TypeNumber)
        .set(QStringLiteral("Storno"), QStringLiteral("Falsch"), Constants::TypeBoolean)
        .set(QStringLiteral("Artikeldaten.Zusatz"), QString());
    struct Case { const char *condition; bool holds; };
    // Quoted text compares as text, so "2" is not "02", while 10 > 9 holds only as a number
    // comparison. An empty condition holds, and an undeclared name equals "".
    const Case cases[] = {
        {"", true},
        {"ZeilenDef = \"2\"", true},
        {"ZeilenDef = \"02\"", false},
        {"ZeilenDef <> \"1\" and ZeilenDef <> \"3\"", true},
        {"ZeilenDef = \"1\" oder ZeilenDef = \"2\"", true},
        {"Menge > 9", true},
        {"Menge >= 10,5", false},
        {"Storno", false},
        {"not Storno", true},
        {"Storno = False", true},
        {"Artikeldaten.Zusatz", false},
        {"nicht (Menge < 5 und ZeilenDef == \"2\")", true},
        {"Fehlt = \"\"", true},
    };
    for (const Case &c : cases) {
        QString error;
        const std::optional<Condition> parsed = Condition::parse(QString::fromUtf8(c.condition), &error);
        // Stops the test here because the next line dereferences the result.
        ASSERT_TRUE(parsed) << c.condition << ": " << error.toStdString();
        EXPECT_EQ(parsed->evaluate(v), c.holds) << c.condition;
    }
    // Lacking operand, open bracket, unknown character and open quote: each must fail and also
    // fill the error text.
    for (const char *broken : {"ZeilenDef = ", "(Menge > 1", "Menge § 2", "\"offen"}) {
        QString error;
        EXPECT_FALSE(Condition::parse(QString::fromUtf8(broken), &error)) << broken;
        EXPECT_FALSE(error.isEmpty()) << broken;
    }
}
