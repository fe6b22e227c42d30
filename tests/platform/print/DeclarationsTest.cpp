/*
 * Pins down how texts become numbers and truth values, and how an engine keeps declared variables
 * and fields. The first two tests run tables through the parsers, where a missing value means the
 * text cannot be read as that type; the third declares through an Engine and looks at its
 * Declarations.
 */
#include <Declarations.h>
#include <Engine.h>
#include <PrintConstants.h>

#include <gtest/gtest.h>

using namespace print;

TEST(Declarations, NumbersReadGermanFirstThenC)
{
    struct Case { const char *text; std::optional<double> value; };
    const Case cases[] = {
        {"12,5", 12.5},
        {"-50", -50.0},
        {"10", 10.0},
        {"1,19000000000001", 1.19000000000001},
        {"12.5", 12.5},        // C form from a value that never went through the locale
        {"", 0.0},
        {"  7,25 ", 7.25},
        {"Wahr", std::nullopt}, // a Boolean sent as number prints as text
        {"12,5 €", std::nullopt},
        {"nan", std::nullopt},
    };
    for (const Case &c : cases) {
        const std::optional<double> parsed = ParseNumber(QString::fromUtf8(c.text));
        // Ends the test at the first row whose readability differs, so below both values exist or
        // neither does.
        ASSERT_EQ(parsed.has_value(), c.value.has_value()) << c.text;
        if (parsed) {
            EXPECT_DOUBLE_EQ(*parsed, *c.value) << c.text;
        }
    }
}

TEST(Declarations, TruthValuesInAnySpelling)
{
    struct Case { const char *text; std::optional<bool> value; };
    // Of the numbers only -1, 1 and 0 count, and empty text is no truth value, although
    // ParseNumber reads it as 0.
    const Case cases[] = {
        {"True", true}, {"FALSE", false}, {"Wahr", true}, {"falsch", false}, {"-1", true},
        {"1", true},    {"0", false},     {"ja", true},   {"", std::nullopt}, {"2", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ParseBoolean(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(Declarations, NameSpacesAreSeparateExactAndKeepTheirValues)
{
    Engine engine;
    engine.declareVariable(QStringLiteral("Betrag"), QStringLiteral("1"), Constants::TypeNumber);
    engine.declareField(QStringLiteral("Betrag"), QStringLiteral("2"), Constants::TypeText);
    engine.declareVariable(QStringLiteral("betrag"), QStringLiteral("3"), Constants::TypeText);
    // Declaring the same name again replaces text and type but keeps its place: names() still
    // lists "Betrag" first.
    engine.declareVariable(QStringLiteral("Betrag"), QStringLiteral("4"), Constants::TypeText);
    // An unknown type code is accepted and treated as text.
    engine.declareVariable(QStringLiteral("Neu"), QStringLiteral("x"), 0x7777);

    // A reference, so the effect of the clear calls below shows through it.
    const Declarations &d = engine.declarations();
    EXPECT_EQ(d.variables.find(QStringLiteral("Betrag"))->text, QStringLiteral("4"));
    EXPECT_EQ(d.variables.find(QStringLiteral("Betrag"))->type, Constants::TypeText);
    EXPECT_EQ(d.variables.find(QStringLiteral("betrag"))->text, QStringLiteral("3"));
    EXPECT_EQ(d.fields.find(QStringLiteral("Betrag"))->text, QStringLiteral("2"));
    EXPECT_EQ(KindOfType(d.variables.find(QStringLiteral("Neu"))->type), ValueKind::Text);
    EXPECT_EQ(d.variables.names(), (QStringList{"Betrag", "betrag", "Neu"}));

    engine.clearFields();
    EXPECT_TRUE(d.fields.isEmpty());
    EXPECT_FALSE(d.variables.isEmpty());
    engine.clearVariables();
    EXPECT_TRUE(d.variables.isEmpty());
}
