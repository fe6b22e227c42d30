#pragma once

#include "Declarations.h"
#include "platform_print_export.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace print {

// What placeholders and conditions see while a page or line is printed.
class PLATFORM_PRINT_EXPORT ValueContext
{
public:
    virtual ~ValueContext();
    // A declared name; nullptr when it was never declared.
    virtual const DeclaredValue *lookup(const QString &name) const = 0;
    // A built-in ("#Seite", "#Datum", "#Summe" with the field's name as argument, ...);
    // nothing when the context does not know it.
    virtual std::optional<QString> builtin(const QString &name, const QString &argument) const = 0;
};

// The built-ins templates may use. Names start with "#", so they never meet declared names.
namespace Builtins {
inline constexpr auto Page = "#Seite";
inline constexpr auto PageCount = "#Seiten";
inline constexpr auto Date = "#Datum";
inline constexpr auto Time = "#Zeit";
inline constexpr auto Sum = "#Summe";          // #Summe(Feld): over the job's lines so far
inline constexpr auto PageSum = "#Seitensumme"; // #Seitensumme(Feld): over this page's lines
inline constexpr auto LineCount = "#Anzahl";    // table lines printed so far
} // namespace Builtins

// Stands for the page count until the last page is known.
inline constexpr QChar PageCountMarker(0xE000);

// A text with placeholders: "Summe: {#Summe(Betrag)|#,##0.00 €}", "{Firmendaten.Ort}".
// "{{" and "}}" are literal braces. Formats are those of GermanFormat::Format for numbers
// ("#,##0.00", "0.0%", literal text such as " €" kept); rounding for display is half away
// from zero. A Boolean format "Ja;Nein" picks a part by the value.
class PLATFORM_PRINT_EXPORT TextTemplate
{
public:
    TextTemplate() = default;
    explicit TextTemplate(const QString &text);

    QString evaluate(const ValueContext &context) const;
    bool isEmpty() const { return m_parts.isEmpty(); }
    // True when the text uses the built-in (page sums are known only at the page's end).
    bool uses(const char *builtin) const;
    // The one placeholder name when the text is exactly "{Name}", for binding pictures and
    // barcodes to a declared value.
    std::optional<QString> soleName() const;
    // The arguments the text gives a built-in ("Betrag" of "{#Summe(Betrag)}").
    QStringList argumentsOf(const char *builtin) const;

private:
    struct Part
    {
        QString literal;
        bool placeholder = false;
        QString name;
        QString argument;
        QString format;
    };
    QList<Part> m_parts;
};

// A declared value as a placeholder shows it, with an optional format.
PLATFORM_PRINT_EXPORT QString FormatValue(const DeclaredValue &value, const QString &format);

// A condition of a line layout or object: comparisons (= <> < > <= >=) of names, "text"
// and numbers, combined with and/or/not (also und/oder/nicht), in parentheses as needed.
// A bare name holds when its value is true (Boolean), non-zero (number) or not empty.
// Numbers compare as numbers when both sides are numbers, texts exactly otherwise.
class PLATFORM_PRINT_EXPORT Condition
{
public:
    Condition();
    ~Condition();
    Condition(const Condition &);
    Condition &operator=(const Condition &);

    // An empty text always holds. Nothing when the text does not parse; error says where.
    static std::optional<Condition> parse(const QString &text, QString *error = nullptr);
    bool evaluate(const ValueContext &context) const;

    struct Node;

private:
    std::shared_ptr<const Node> m_root;
};

} // namespace print
