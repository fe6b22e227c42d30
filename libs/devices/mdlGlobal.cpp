/*
 * Turns texts into what an output device can take. CharsetOfInit finds a printer's character set,
 * PrinterText spells out what that set lacks, and DeviceBytes makes the bytes. PrinterText has to
 * come before DeviceBytes, which can only put a question mark for a character it cannot encode.
 * Apart from constant tables no state is kept, so the caller passes the character set on.
 */
#include "mdlGlobal.h"

#include <SystemSeam.h>
#include <Windows1252.h>

namespace VyxOposDllExt::mdlGlobal {

QString ReplaceUmlaute(const QString &text)
{
    static const std::pair<QString, QString> pairs[] = {
        {QStringLiteral("Ü"), QStringLiteral("Ue")}, {QStringLiteral("ü"), QStringLiteral("ue")},
        {QStringLiteral("Ö"), QStringLiteral("Oe")}, {QStringLiteral("ö"), QStringLiteral("oe")},
        {QStringLiteral("Ä"), QStringLiteral("Ae")}, {QStringLiteral("ä"), QStringLiteral("ae")},
        {QStringLiteral("ß"), QStringLiteral("ss")}, {QStringLiteral("€"), QString()},
    };
    QString result = text;
    for (const auto &[from, to] : pairs)
        result.replace(from, to, Qt::CaseSensitive);
    return result;
}

PrinterCharset CharsetOfInit(const QByteArray &initCodes)
{
    // ESC t n selects the character table; the last selection holds.
    constexpr char Esc = 27;
    constexpr char SelectTable = 't';
    constexpr int Wpc1252 = 16;
    PrinterCharset charset = PrinterCharset::Ascii;
    // Three bytes must remain, so a sequence cut off at the end is ignored. ESC t 16 followed
    // later by ESC t 0 ends as Ascii.
    for (qsizetype i = 0; i + 2 < initCodes.size(); ++i) {
        if (initCodes.at(i) == Esc && initCodes.at(i + 1) == SelectTable) {
            charset = quint8(initCodes.at(i + 2)) == Wpc1252 ? PrinterCharset::Windows1252 : PrinterCharset::Ascii;
            // Steps over the rest of the sequence, so that its table number is not taken for the
            // start of another one.
            i += 2;
        }
    }
    return charset;
}

namespace {

bool printable(QChar c, PrinterCharset charset)
{
    // ASCII, and the C1 controls, which the device bytes make blanks of.
    if (c.unicode() < 0xA0)
        return true;
    return charset == PrinterCharset::Windows1252 && Windows1252::EncodeExactly(QStringView(&c, 1)).has_value();
}

QString transliterated(QChar c)
{
    static const std::pair<char16_t, const char *> fixed[] = {
        {u'Ä', "Ae"}, {u'Ö', "Oe"}, {u'Ü', "Ue"}, {u'ä', "ae"}, {u'ö', "oe"},  {u'ü', "ue"},  {u'ß', "ss"},
        {u'ẞ', "SS"}, {u'€', "EUR"}, {u'Æ', "AE"}, {u'æ', "ae"}, {u'Œ', "OE"}, {u'œ', "oe"}, {u'Ø', "O"},
        {u'ø', "o"},  {u'Đ', "D"},  {u'đ', "d"},  {u'Ł', "L"},  {u'ł', "l"},   {u'„', "\""}, {u'“', "\""},
        {u'”', "\""}, {u'«', "\""}, {u'»', "\""}, {u'‚', "'"},  {u'‘', "'"},   {u'’', "'"},   {u'´', "'"},
        {u'–', "-"},  {u'—', "-"},  {u'…', "..."}, {u'×', "x"}, {u'\u00A0', " "},
    };
    for (const auto &[from, to] : fixed) {
        if (c.unicode() == from)
            return QString::fromLatin1(to);
    }
    // A letter with an accent: its letter.
    const QString parts = c.decomposition();
    // Only an ASCII letter at the front counts. "½" decomposes to a text that begins with the
    // digit 1, so it becomes a question mark.
    if (!parts.isEmpty() && parts.at(0).unicode() < 0x80 && parts.at(0).isLetter())
        return parts.left(1);
    return QStringLiteral("?");
}

} // namespace

QString PrinterText(const QString &text, PrinterCharset charset)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (printable(c, charset))
            result += c;
        else
            result += transliterated(c);
    }
    return result;
}

void SetMousePos(int button, int x, int y)
{
    platform::ui::SetMousePos(button, x, y);
}

QByteArray DeviceBytes(const QString &text)
{
    QString clean = text;
    for (QChar &c : clean) {
        const char16_t u = c.unicode();
        // The test has to run on the Unicode text, before encoding: "€" is U+20AC here and passes,
        // although its Windows-1252 byte, 0x80, lies in the range that is blanked.
        const bool control = (u < 0x20 && u != u'\r' && u != u'\n') || u == 0x7F || (u >= 0x80 && u <= 0x9F);
        if (control)
            c = QLatin1Char(' ');
    }
    return Windows1252::Encode(clean);
}

} // namespace VyxOposDllExt::mdlGlobal
