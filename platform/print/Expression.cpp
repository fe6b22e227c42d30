/*
 * Turns template texts with placeholders into output strings and evaluates conditions written as
 * small expressions. Both work in two steps: the text is parsed once into parts or a node tree,
 * then evaluated against a ValueContext, which supplies the current values, so one parsed object
 * can be evaluated repeatedly with changing data. For conditions, Parser splits the text into
 * tokens on demand and builds the tree by recursive descent; evaluateNode then walks it.
 * Placeholder values and condition names come from the same lookup, but conditions compare the raw
 * value, while placeholders run it through FormatValue.
 */
#include "Expression.h"

#include "PrintConstants.h"

#include <GermanFormat.h>

namespace print {

ValueContext::~ValueContext() = default;

// --- Placeholder texts -----------------------------------------------------------------------

TextTemplate::TextTemplate(const QString &text)
{
    QString literal;
    // Adds no part for an empty literal. soleName relies on this: "{x}" must yield exactly one
    // part, without empty literals around it.
    auto flushLiteral = [&] {
        if (literal.isEmpty())
            return;
        Part p;
        p.literal = literal;
        m_parts.append(p);
        literal.clear();
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        // Doubled braces stand for one literal brace and must be tested before the placeholder
        // case. "{{{x}}}" becomes the literal "{", the placeholder x and the literal "}".
        if (c == QLatin1Char('{') && i + 1 < n && text.at(i + 1) == QLatin1Char('{')) {
            literal += c;
            ++i;
            continue;
        }
        if (c == QLatin1Char('}') && i + 1 < n && text.at(i + 1) == QLatin1Char('}')) {
            literal += c;
            ++i;
            continue;
        }
        if (c != QLatin1Char('{')) {
            literal += c;
            continue;
        }
        const qsizetype close = text.indexOf(QLatin1Char('}'), i + 1);
        // Without a closing brace the rest of the text, including the "{", is kept as it stands; a
        // typing slip shows up in the output instead of swallowing text.
        if (close < 0) {
            literal += text.mid(i);
            break;
        }
        flushLiteral();
        const QString inner = text.mid(i + 1, close - i - 1);
        // The first bar separates name and format, so a format may itself contain bars but no "}",
        // since that ends the placeholder. The name is trimmed; the format is not, because its
        // spaces may belong to the output.
        const qsizetype bar = inner.indexOf(QLatin1Char('|'));
        Part p;
        p.placeholder = true;
        QString expression = (bar < 0 ? inner : inner.left(bar)).trimmed();
        p.format = bar < 0 ? QString() : inner.mid(bar + 1);
        const qsizetype open = expression.indexOf(QLatin1Char('('));
        // Names starting with "#" may carry an argument in parentheses: "#f(x)" has size 5 and
        // open at 2, so mid(3, 1) yields the argument "x" and the name becomes "#f". Other names
        // keep their parentheses as part of the name.
        if (expression.startsWith(QLatin1Char('#')) && open > 0 && expression.endsWith(QLatin1Char(')'))) {
            p.argument = expression.mid(open + 1, expression.size() - open - 2).trimmed();
            expression = expression.left(open).trimmed();
        }
        p.name = expression;
        m_parts.append(p);
        // Continues at the closing brace; the loop's own increment then steps past it.
        i = close;
    }
    flushLiteral();
}

// Joins literals and resolved placeholders in order. A builtin without a value or a name the
// context doesn't know contributes nothing, and neither is reported as an error.
QString TextTemplate::evaluate(const ValueContext &context) const
{
    QString out;
    for (const Part &p : m_parts) {
        if (!p.placeholder) {
            out += p.literal;
            continue;
        }
        if (p.name.startsWith(QLatin1Char('#'))) {
            const std::optional<QString> value = context.builtin(p.name, p.argument);
            if (!value)
                continue;
            // Typed as a number so that FormatValue applies the format. A value containing
            // PageCountMarker skips formatting, which leaves the marker intact in the result.
            DeclaredValue v{*value, Constants::TypeNumber, {}};
            out += p.format.isEmpty() || value->contains(PageCountMarker) ? *value
                                                                           : FormatValue(v, p.format);
            continue;
        }
        if (const DeclaredValue *value = context.lookup(p.name))
            out += FormatValue(*value, p.format);
    }
    return out;
}

// Exact, case-sensitive match on the stored name. The caller passes the leading "#" but no
// argument, because the constructor has split that off.
bool TextTemplate::uses(const char *builtin) const
{
    for (const Part &p : m_parts) {
        if (p.placeholder && p.name == QLatin1String(builtin))
            return true;
    }
    return false;
}

// Arguments come in text order and may repeat; placeholders without an argument are left out.
QStringList TextTemplate::argumentsOf(const char *builtin) const
{
    QStringList arguments;
    for (const Part &p : m_parts) {
        if (p.placeholder && p.name == QLatin1String(builtin) && !p.argument.isEmpty())
            arguments.append(p.argument);
    }
    return arguments;
}

// Yields a name when the text is a single placeholder for a declared value. One space before or
// after the braces already makes a second part and gives nullopt, as do empty texts and "#" names.
// A format in the placeholder doesn't matter here.
std::optional<QString> TextTemplate::soleName() const
{
    if (m_parts.size() == 1 && m_parts.first().placeholder && !m_parts.first().name.startsWith(QLatin1Char('#')))
        return m_parts.first().name;
    return std::nullopt;
}

// A format that doesn't suit the value is ignored and the raw text returned, so output doesn't
// depend on the declared value being well formed.
QString FormatValue(const DeclaredValue &value, const QString &format)
{
    switch (KindOfType(value.type)) {
    case ValueKind::PictureMemory:
        return QString();
    case ValueKind::Boolean:
        // A format such as "yes;no" holds the texts for true and false: section 0 gives "yes",
        // section 1 gives "no". Text that ParseBoolean can't read is returned unchanged.
        if (format.contains(QLatin1Char(';'))) {
            const std::optional<bool> b = ParseBoolean(value.text);
            if (b)
                return format.section(QLatin1Char(';'), *b ? 0 : 1, *b ? 0 : 1);
        }
        return value.text;
    case ValueKind::Number:
    case ValueKind::Text:
        // Text values are formatted too if they read as a number. Blank text skips the conversion
        // and stays blank.
        if (!format.isEmpty() && !value.text.trimmed().isEmpty()) {
            if (const std::optional<double> number = ParseNumber(value.text))
                return GermanFormat::Format(*number, format);
        }
        return value.text;
    case ValueKind::Barcode:
    case ValueKind::PicturePath:
        break;
    }
    return value.text;
}

// --- Conditions ------------------------------------------------------------------------------

struct Condition::Node
{
    // And, Or and Compare use both children, Not uses left and leaves right null, and the
    // remaining kinds are leaves. After a successful parse the evaluator dereferences children
    // without checking, so new node kinds must keep to this.
    enum class Kind { And, Or, Not, Compare, Name, Text, Number, Bool };
    Kind kind = Kind::Text;
    // Set for Compare nodes, with "==" and "!=" already reduced to "=" and "<>".
    QString op;
    QString text;
    double number = 0;
    bool boolean = false;
    std::shared_ptr<const Node> left;
    std::shared_ptr<const Node> right;
};

namespace {

using NodePtr = std::shared_ptr<const Condition::Node>;
using Kind = Condition::Node::Kind;

struct Token
{
    enum class Type { Name, Text, Number, Op, Open, Close, End };
    Type type = Type::End;
    QString text;
    double number = 0;
    // Zero-based offset in the condition text; error messages add 1.
    qsizetype position = 0;
};

// Recursive descent with one token of lookahead: m_token is the next token not yet consumed, and
// the constructor loads the first one. Binding from loose to tight is or, and, not, comparison, so
// "a or b and c" means a or (b and c), and "not a = b" negates the whole comparison. An instance
// is used up by one parseAll call.
class Parser
{
public:
    explicit Parser(const QString &text) : m_text(text) { advance(); }

    NodePtr parseAll(QString *error)
    {
        NodePtr root = parseOr();
        // The error text must be checked as well as the token, since an unknown character also
        // ends the token stream with End. Leftover tokens are errors: "a = 1 b" reports 'b' at
        // position 7.
        if (!m_error.isEmpty() || m_token.type != Token::Type::End) {
            if (m_error.isEmpty())
                m_error = QStringLiteral("Unerwartetes '%1' an Stelle %2.").arg(m_token.text).arg(m_token.position + 1);
            if (error)
                *error = m_error;
            return nullptr;
        }
        return root;
    }

private:
    // Matches Name tokens alone, so a quoted "und" remains ordinary text. Case is ignored, and the
    // unquoted keywords can't serve as variable names.
    static bool isKeyword(const Token &t, const char *english, const char *german)
    {
        return t.type == Token::Type::Name
               && (t.text.compare(QLatin1String(english), Qt::CaseInsensitive) == 0
                   || t.text.compare(QLatin1String(german), Qt::CaseInsensitive) == 0);
    }

    // Keeps the first message; later failures are usually consequences of it.
    void fail(const QString &why)
    {
        if (m_error.isEmpty())
            m_error = why;
    }

    // Reads the next token into m_token. At the end of the text the fresh Token remains, whose
    // type is End, so further calls are harmless.
    void advance()
    {
        while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
            ++m_pos;
        m_token = Token();
        m_token.position = m_pos;
        if (m_pos >= m_text.size())
            return;
        const QChar c = m_text.at(m_pos);
        if (c == QLatin1Char('(')) {
            m_token.type = Token::Type::Open;
            m_token.text = c;
            ++m_pos;
            return;
        }
        if (c == QLatin1Char(')')) {
            m_token.type = Token::Type::Close;
            m_token.text = c;
            ++m_pos;
            return;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            QString value;
            ++m_pos;
            for (;;) {
                if (m_pos >= m_text.size()) {
                    fail(QStringLiteral("Ein Text in Anführungszeichen ist nicht abgeschlossen."));
                    break;
                }
                const QChar d = m_text.at(m_pos++);
                if (d == c) {
                    // A doubled quote of the opening kind stands for one quote character: 'It''s'
                    // reads as It's. The other kind of quote needs no doubling.
                    if (m_pos < m_text.size() && m_text.at(m_pos) == c) {
                        value += c;
                        ++m_pos;
                        continue;
                    }
                    break;
                }
                value += d;
            }
            m_token.type = Token::Type::Text;
            m_token.text = value;
            return;
        }
        // Tried before the single characters; otherwise "<=" would become "<" followed by "=", and
        // the second one would be rejected as an operand.
        static const QString twoCharOps[] = {QStringLiteral("<>"), QStringLiteral("!="),
                                             QStringLiteral("<="), QStringLiteral(">="),
                                             QStringLiteral("==")};
        for (const QString &op : twoCharOps) {
            if (QStringView(m_text).mid(m_pos).startsWith(op)) {
                m_token.type = Token::Type::Op;
                m_token.text = op;
                m_pos += 2;
                return;
            }
        }
        if (c == QLatin1Char('=') || c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('!')) {
            m_token.type = Token::Type::Op;
            m_token.text = c;
            ++m_pos;
            return;
        }
        // A minus belongs to the number when a digit follows directly. Dots and commas are both
        // collected, so "1.234,56" is one token, and their meaning is left to ParseNumber.
        if (c.isDigit() || (c == QLatin1Char('-') && m_pos + 1 < m_text.size() && m_text.at(m_pos + 1).isDigit())) {
            qsizetype end = m_pos + 1;
            while (end < m_text.size()
                   && (m_text.at(end).isDigit() || m_text.at(end) == QLatin1Char('.') || m_text.at(end) == QLatin1Char(',')))
                ++end;
            m_token.type = Token::Type::Number;
            m_token.text = m_text.mid(m_pos, end - m_pos);
            m_token.number = ParseNumber(m_token.text).value_or(0);
            m_pos = end;
            return;
        }
        // Dots are allowed after the first character, "#" only as the first one.
        if (c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('#')) {
            qsizetype end = m_pos + 1;
            while (end < m_text.size()
                   && (m_text.at(end).isLetterOrNumber() || m_text.at(end) == QLatin1Char('_')
                       || m_text.at(end) == QLatin1Char('.')))
                ++end;
            m_token.type = Token::Type::Name;
            m_token.text = m_text.mid(m_pos, end - m_pos);
            m_pos = end;
            return;
        }
        fail(QStringLiteral("Unerwartetes Zeichen '%1' an Stelle %2.").arg(c).arg(m_pos + 1));
        m_token.type = Token::Type::End;
        // Skipping to the end makes the following tokens End, so the parse functions unwind
        // quickly while m_error holds the reason.
        m_pos = m_text.size();
    }

    NodePtr binary(Kind kind, NodePtr left, NodePtr right, const QString &op = QString())
    {
        auto node = std::make_shared<Condition::Node>();
        node->kind = kind;
        node->op = op;
        node->left = std::move(left);
        node->right = std::move(right);
        return node;
    }

    NodePtr parseOr()
    {
        NodePtr left = parseAnd();
        while (isKeyword(m_token, "or", "oder")) {
            advance();
            left = binary(Kind::Or, left, parseAnd());
        }
        return left;
    }

    NodePtr parseAnd()
    {
        NodePtr left = parseNot();
        while (isKeyword(m_token, "and", "und")) {
            advance();
            left = binary(Kind::And, left, parseNot());
        }
        return left;
    }

    NodePtr parseNot()
    {
        if (isKeyword(m_token, "not", "nicht") || (m_token.type == Token::Type::Op && m_token.text == QLatin1String("!"))) {
            advance();
            return binary(Kind::Not, parseNot(), nullptr);
        }
        return parseCompare();
    }

    // Takes at most one comparison operator. In "a < b < c" the second "<" is left over and
    // parseAll rejects it.
    NodePtr parseCompare()
    {
        NodePtr left = parseOperand();
        if (m_token.type == Token::Type::Op && m_token.text != QLatin1String("!")) {
            // Reducing the spellings here lets compare get by with six operators.
            QString op = m_token.text;
            if (op == QLatin1String("=="))
                op = QStringLiteral("=");
            if (op == QLatin1String("!="))
                op = QStringLiteral("<>");
            advance();
            return binary(Kind::Compare, left, parseOperand(), op);
        }
        return left;
    }

    NodePtr parseOperand()
    {
        auto node = std::make_shared<Condition::Node>();
        switch (m_token.type) {
        case Token::Type::Open: {
            advance();
            // Parentheses restart at the loosest level and leave no node of their own; the
            // grouping lives in the shape of the tree.
            NodePtr inner = parseOr();
            if (m_token.type != Token::Type::Close)
                fail(QStringLiteral("Eine Klammer ist nicht geschlossen."));
            advance();
            return inner;
        }
        case Token::Type::Text:
            node->kind = Kind::Text;
            node->text = m_token.text;
            break;
        case Token::Type::Number:
            node->kind = Kind::Number;
            node->text = m_token.text;
            node->number = m_token.number;
            break;
        case Token::Type::Name:
            if (isKeyword(m_token, "true", "wahr") || isKeyword(m_token, "false", "falsch")) {
                node->kind = Kind::Bool;
                node->boolean = isKeyword(m_token, "true", "wahr");
            } else {
                node->kind = Kind::Name;
                node->text = m_token.text;
            }
            break;
        default:
            fail(m_token.type == Token::Type::End
                     ? QStringLiteral("Die Bedingung endet zu früh.")
                     : QStringLiteral("Unerwartetes '%1' an Stelle %2.").arg(m_token.text).arg(m_token.position + 1));
            // Returns a placeholder leaf instead of null, so callers can go on building; parseAll
            // discards the tree because m_error is set.
            return node;
        }
        advance();
        return node;
    }

    QString m_text;
    qsizetype m_pos = 0;
    Token m_token;
    QString m_error;
};

// A value with its natural type. The optionals follow from the literal or the declared type, not
// from how the text looks: a text variable holding "5" has no number here.
struct Operand
{
    QString text;
    std::optional<double> number; // set when the operand is a number by nature
    std::optional<bool> boolean;  // set when the operand is a truth value by nature
};

// Resolves a leaf. An unknown name yields an empty operand, which counts as false and equals the
// empty text.
Operand operandOf(const Condition::Node &node, const ValueContext &context)
{
    Operand o;
    switch (node.kind) {
    case Kind::Text:
        o.text = node.text;
        break;
    case Kind::Number:
        o.text = node.text;
        o.number = node.number;
        break;
    case Kind::Bool:
        o.boolean = node.boolean;
        o.text = node.boolean ? QStringLiteral("True") : QStringLiteral("False");
        break;
    case Kind::Name:
        if (const DeclaredValue *v = context.lookup(node.text)) {
            o.text = v->text;
            if (KindOfType(v->type) == ValueKind::Number)
                o.number = ParseNumber(v->text);
            if (KindOfType(v->type) == ValueKind::Boolean)
                o.boolean = ParseBoolean(v->text);
            // A picture in memory counts as true when it holds an image, so a condition can test
            // for its presence by name.
            if (KindOfType(v->type) == ValueKind::PictureMemory)
                o.boolean = !v->image.isNull();
        }
        break;
    default:
        break;
    }
    return o;
}

// Truth value wins over number, number over text. A numeric 0 is therefore false, while the text
// "0" is true because it isn't empty.
bool truth(const Operand &o)
{
    if (o.boolean)
        return *o.boolean;
    if (o.number)
        return *o.number != 0;
    return !o.text.isEmpty();
}

bool evaluateNode(const Condition::Node &node, const ValueContext &context);

// One typed side is enough to convert the other: a text variable "10" compared with > 9 is read as
// 10 and gives true. Between two texts the comparison goes character by character and is
// case-sensitive, so "10" sorts before "9". If a conversion fails, the raw texts are compared.
bool compare(const Condition::Node &node, const ValueContext &context)
{
    const Operand a = operandOf(*node.left, context);
    const Operand b = operandOf(*node.right, context);
    int order = 0;
    // Limited to equality because the order of 1 for unequal truth values carries no direction.
    // Other operators fall through to the number or text comparison.
    if ((a.boolean || b.boolean) && (node.op == QLatin1String("=") || node.op == QLatin1String("<>"))) {
        const std::optional<bool> x = a.boolean ? a.boolean : ParseBoolean(a.text);
        const std::optional<bool> y = b.boolean ? b.boolean : ParseBoolean(b.text);
        order = (x && y) ? (*x == *y ? 0 : 1) : QString::compare(a.text, b.text);
    } else if (a.number || b.number) {
        const std::optional<double> x = a.number ? a.number : ParseNumber(a.text);
        const std::optional<double> y = b.number ? b.number : ParseNumber(b.text);
        if (x && y)
            order = *x < *y ? -1 : (*x > *y ? 1 : 0);
        else
            order = QString::compare(a.text, b.text);
    } else {
        order = QString::compare(a.text, b.text);
    }
    if (node.op == QLatin1String("="))
        return order == 0;
    if (node.op == QLatin1String("<>"))
        return order != 0;
    if (node.op == QLatin1String("<"))
        return order < 0;
    if (node.op == QLatin1String(">"))
        return order > 0;
    if (node.op == QLatin1String("<="))
        return order <= 0;
    // Reached for ">=", the last of the operators parseCompare lets through. A new operator needs
    // its own test above.
    return order >= 0;
}

bool evaluateNode(const Condition::Node &node, const ValueContext &context)
{
    switch (node.kind) {
    case Kind::And:
        // The right side is evaluated only if the left leaves the result open; the same holds for
        // Or.
        return evaluateNode(*node.left, context) && evaluateNode(*node.right, context);
    case Kind::Or:
        return evaluateNode(*node.left, context) || evaluateNode(*node.right, context);
    case Kind::Not:
        return !evaluateNode(*node.left, context);
    case Kind::Compare:
        return compare(node, context);
    default:
        return truth(operandOf(node, context));
    }
}

} // namespace

Condition::Condition() = default;
Condition::~Condition() = default;
// Copies share the node tree, which is const once parsed.
Condition::Condition(const Condition &) = default;
Condition &Condition::operator=(const Condition &) = default;

// Blank text is valid and gives a condition without a root, which evaluate treats as true. On a
// syntax error the result is nullopt and error, if given, receives the message; on success error
// is left untouched.
std::optional<Condition> Condition::parse(const QString &text, QString *error)
{
    Condition c;
    if (text.trimmed().isEmpty())
        return c;
    Parser parser(text);
    c.m_root = parser.parseAll(error);
    if (!c.m_root)
        return std::nullopt;
    return c;
}

bool Condition::evaluate(const ValueContext &context) const
{
    return !m_root || evaluateNode(*m_root, context);
}

} // namespace print
