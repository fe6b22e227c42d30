/*
 * Reads RTF bytes in one forward pass and builds a QTextDocument from them. run() splits the
 * source into groups, control sequences and characters, while a stack of group states holds the
 * formatting and says where characters go. Document text collects in m_text and reaches the
 * document through flush(), which has to run before the formatting or the group changes, because
 * charFormat() reads the state of that moment. Paragraph formatting works the other way round: it
 * collects in m_paragraph and is applied when the paragraph ends.
 */
#include "RtfReader.h"

#include <Windows1252.h>

#include <QColor>
#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>
#include <array>
#include <vector>

namespace VyxSerienMail {

namespace {

// Bounds for values a file may carry: Word's largest font size, 22 inches of indent.
constexpr int MaxHalfPoints = 3276;
constexpr int MaxIndentTwips = 31680;
constexpr int MaxFallbackChars = 10;
// Word nests a template's groups a few dozen deep; a source nested deeper than this was not
// written by a word processor and is not read at all.
constexpr qsizetype MaxGroupDepth = 1000;
// Qt marks every item of a list for layout again whenever one is added, so one list of n
// items costs n*n. Long runs of bullets are kept in lists of this many items; a bullet list
// looks the same however it is cut.
constexpr int MaxListRun = 32;

// Decides in character() what becomes of a character: Text goes to the document, FontTable and
// ColorTable fill their tables, Skip and Numbering drop it. Numbering differs from Skip in that
// its control words are still looked at, for \pnlvlblt.
enum class Destination { Text, Skip, FontTable, ColorTable, Numbering };

// What a group inherits and gives back: "{" pushes a copy of the top state and "}" drops it, so a
// change made inside a group ends with the group.
struct GroupState
{
    Destination destination = Destination::Text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // -1 means that no font was chosen; charFormat() then sets no family and the document's
    // default font applies. A halfPoints of 0 does the same for the size.
    int font = -1;
    int halfPoints = 0;
    // Index into the colour table; 0 is the automatic colour and sets no foreground.
    int color = 0;
    int fallbackChars = 1;
};

// Held once by the parser and not per group, so it outlives a closing brace. A bullet depends on
// that: \pnlvlblt stands in a group of its own, and the paragraph ends after that group is closed.
struct Paragraph
{
    Qt::Alignment alignment = Qt::AlignLeft;
    int indentTwips = 0;
    bool bullet = false;
};

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Works in 64 bits so that a parameter of ten digits is bounded before it is narrowed to int. low
// must not exceed high, as std::clamp requires.
qint64 held(qint64 value, qint64 low, qint64 high)
{
    return std::clamp(value, low, high);
}

// The table is built on the first call by decoding the 256 byte values in one go, so the byte is
// the index of its character. A byte behind the end of a shorter table gives U+FFFD.
QChar fromCodePage(uchar byte)
{
    static const QString table = [] {
        QByteArray all(256, '\0');
        for (int i = 0; i < 256; ++i)
            all[i] = char(i);
        return Windows1252::Decode(all);
    }();
    return byte < table.size() ? table.at(byte) : QChar(QChar::ReplacementCharacter);
}

// Gives 0 to 15, or -1 for a character that is no hex digit; controlSymbol() tests for the
// negative value.
int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Made for one source and one run(). It keeps a reference to the bytes, so they have to outlive
// the parser, and the document stays the caller's.
class Parser
{
public:
    Parser(const QByteArray &source, QTextDocument *document)
        : m_src(source)
        , m_doc(document)
        , m_cursor(document)
    {
    }

    // False when the source is refused whole; the document is then empty.
    bool run()
    {
        m_doc->clear();
        m_cursor = QTextCursor(m_doc);
        // One edit block for the whole document: the runs and paragraphs are laid out once at
        // its end, not each paragraph again with every run, and a list does not mark all its
        // items for layout again with every bullet added. The load is no step to undo.
        const bool undo = m_doc->isUndoRedoEnabled();
        m_doc->setUndoRedoEnabled(false);
        m_cursor.beginEditBlock();
        // Closes the edit block on both ways out of run() and only then restores the undo setting.
        // It refers to m_cursor itself, so after a refusal it ends the block of the cursor that
        // was put in its place.
        struct EditBlockEnd
        {
            QTextCursor &cursor;
            QTextDocument *doc;
            bool undo;
            ~EditBlockEnd()
            {
                cursor.endEditBlock();
                doc->setUndoRedoEnabled(undo);
            }
        } blockEnd{m_cursor, m_doc, undo};
        // The base state, for text outside a group. endGroup() leaves it in place, so state() has
        // an element to return throughout the run.
        m_stack.push_back(GroupState());
        const qsizetype n = m_src.size();
        while (m_pos < n) {
            const char c = m_src.at(m_pos);
            if (c == '{') {
                ++m_pos;
                // The text so far belongs to the outer group and is inserted with that group's
                // formatting before the new state is pushed.
                flush();
                // The base state counts too: after 1000 open groups the stack holds 1001 entries,
                // so 1000 levels are read and the next "{" refuses the source.
                if (m_stack.size() > MaxGroupDepth) {
                    m_cursor.endEditBlock();
                    m_doc->clear();
                    m_cursor = QTextCursor(m_doc);
                    // Opens a block again because blockEnd will end one on return; without it the
                    // begin and end calls would not match.
                    m_cursor.beginEditBlock();
                    return false;
                }
                m_stack.push_back(m_stack.back());
                m_pendingIgnorable = false;
            } else if (c == '}') {
                ++m_pos;
                // Must come before endGroup(), which drops the formatting this text was written
                // in.
                flush();
                endGroup();
            } else if (c == '\\') {
                controlSequence();
            } else if (c == '\r' || c == '\n') {
                // A raw line break only wraps the source and is no text; paragraphs come from
                // \par. "Gu", a line break and "ten" read as "Guten".
                ++m_pos;
            } else {
                ++m_pos;
                // The cast matters where char is signed: byte 0xE4 would otherwise be a negative
                // number.
                character(fromCodePage(uchar(c)));
            }
        }
        flush();
        // A source without a closing \par still has its last paragraph unformatted. After a
        // closing \par that is done already, and nothing was opened behind it.
        if (!m_paragraphPending)
            finishParagraph(false);
        return true;
    }

private:
    GroupState &state() { return m_stack.back(); }

    void endGroup()
    {
        if (m_stack.size() <= 1)
            return; // a stray "}" closes nothing
        const Destination leaving = state().destination;
        m_stack.pop_back();
        // Drops an unfinished name when the table as a whole ends. The group around a single font
        // inherits FontTable from the table's group, so closing it does not come here.
        if (leaving == Destination::FontTable && state().destination != Destination::FontTable)
            m_fontName.clear();
    }

    // The next word with its parameter; m_pos stands behind it.
    void controlSequence()
    {
        ++m_pos;
        if (m_pos >= m_src.size())
            return;
        const char c = m_src.at(m_pos);
        if (!isLetter(c)) {
            ++m_pos;
            controlSymbol(c);
            return;
        }
        const qsizetype start = m_pos;
        // A control word has at most 32 letters; letters beyond that are read as ordinary
        // characters.
        while (m_pos < m_src.size() && isLetter(m_src.at(m_pos)) && m_pos - start < 32)
            ++m_pos;
        const QByteArray word = m_src.mid(start, m_pos - start);
        bool hasParam = false;
        qint64 param = 0;
        bool negative = false;
        if (m_pos < m_src.size() && m_src.at(m_pos) == '-') {
            negative = true;
            ++m_pos;
        }
        int digits = 0;
        while (m_pos < m_src.size() && isDigit(m_src.at(m_pos))) {
            // Ten digits are counted, which fits easily into 64 bits; further digits are consumed
            // without effect, so a long number neither overflows nor shows up as text.
            if (digits < 10)
                param = param * 10 + (m_src.at(m_pos) - '0');
            ++digits;
            ++m_pos;
            hasParam = true;
        }
        if (negative)
            param = -param;
        // One blank ends the word and belongs to it. A second one is text: "\b  x" gives " x" in
        // bold.
        if (m_pos < m_src.size() && m_src.at(m_pos) == ' ')
            ++m_pos;
        controlWord(word, hasParam, param);
    }

    // Handles a backslash followed by something other than a letter. m_pos already stands behind
    // the symbol, so \' reads its two digits from there.
    void controlSymbol(char c)
    {
        switch (c) {
        case '\\':
        case '{':
        case '}':
            character(QLatin1Char(c));
            break;
        case '~':
            character(QChar(QChar::Nbsp));
            break;
        case '_':
            character(QLatin1Char('-'));
            break;
        // Only a mark: the next control word takes it up in controlWord() and decides whether its
        // group can be skipped.
        case '*':
            m_pendingIgnorable = true;
            break;
        case '\'': {
            const int hi = m_pos < m_src.size() ? hexValue(m_src.at(m_pos)) : -1;
            const int lo = m_pos + 1 < m_src.size() ? hexValue(m_src.at(m_pos + 1)) : -1;
            if (hi < 0 || lo < 0) {
                // A stray escape: whatever hex digit there is counts as its value.
                if (hi >= 0)
                    ++m_pos;
                return;
            }
            m_pos += 2;
            // For \'e4 this is 14 * 16 + 4 = 228, the letter ä in code page 1252.
            character(fromCodePage(uchar(hi * 16 + lo)));
            break;
        }
        case '\r':
        case '\n':
            // A backslash before a line break means the same as \par. With CR LF the CR makes the
            // paragraph, and run() then passes over the LF.
            paragraph();
            break;
        default:
            break; // \- optional hyphen, \: index entries and the like
        }
    }

    // Returns true when the word names a destination and has been dealt with. The change is made
    // to the current group's state, so it holds until the group closes and is inherited by the
    // groups inside it.
    bool startsDestination(const QByteArray &word)
    {
        static const QByteArray skipped[] = {
            "pict", "object", "info", "stylesheet", "header", "footer", "headerl", "headerr",
            "headerf", "footerl", "footerr", "footerf", "listtable", "listoverridetable",
            "pntext", "listtext", "fldinst", "footnote", "annotation", "shp", "shppict",
            "nonshppict", "themedata", "colorschememapping", "latentstyles", "datastore",
            "xmlnstbl", "rsidtbl", "generator", "filetbl", "revtbl", "bkmkstart", "bkmkend",
            "field", "fldrslt", "pntxtb", "pntxta", "falt", "panose", "template", "userprops",
        };
        // Tested before the list below, which contains the word too. Moving this test, or the one
        // for "field", behind the loop would drop the visible text of fields.
        if (word == "fldrslt") {
            // The result of a field is its visible text.
            return true;
        }
        if (word == "fonttbl") {
            state().destination = Destination::FontTable;
            return true;
        }
        if (word == "colortbl") {
            state().destination = Destination::ColorTable;
            m_colors.clear();
            // -1 marks a component that was not named, which tells an empty entry from black with
            // its three zeros.
            m_color = {-1, -1, -1};
            return true;
        }
        if (word == "pn") {
            state().destination = Destination::Numbering;
            return true;
        }
        if (word == "field")
            return true;
        for (const QByteArray &s : skipped) {
            if (word == s) {
                state().destination = Destination::Skip;
                return true;
            }
        }
        return false;
    }

    // Acts on a word according to the current destination. The reference s stays valid because
    // groups are neither pushed nor popped in here.
    void controlWord(const QByteArray &word, bool hasParam, qint64 param)
    {
        GroupState &s = state();
        const bool ignorable = m_pendingIgnorable;
        m_pendingIgnorable = false;
        if (s.destination == Destination::Skip)
            return;
        if (word == "bin") {
            // Binary data: skipped, never read as text.
            flush();
            m_pos += held(param, 0, m_src.size() - m_pos);
            return;
        }
        // Must come before the \* test: bullets are usually written as {\*\pn...}, and the group
        // would be skipped as unknown if the mark were looked at first.
        if (startsDestination(word)) {
            flush();
            return;
        }
        // \* says that a reader who does not know the word may ignore its group, so the whole
        // group is dropped instead of showing up as text.
        if (ignorable) {
            flush();
            s.destination = Destination::Skip;
            return;
        }
        switch (s.destination) {
        case Destination::Skip:
            return;
        case Destination::FontTable:
            // Remembers the number for the name that follows; character() enters both into the
            // table at the ";".
            if (word == "f" && hasParam)
                m_fontNumber = int(held(param, 0, 1 << 20));
            return;
        case Destination::ColorTable:
            if (word == "red")
                m_color[0] = int(held(param, 0, 255));
            else if (word == "green")
                m_color[1] = int(held(param, 0, 255));
            else if (word == "blue")
                m_color[2] = int(held(param, 0, 255));
            return;
        case Destination::Numbering:
            if (word == "pnlvlblt")
                m_paragraph.bullet = true;
            return;
        case Destination::Text:
            break;
        }
        const int value = int(held(param, -1000000, 1000000));
        // \b and \b1 switch on, \b0 switches off.
        const bool on = !hasParam || param != 0;
        if (word == "par") {
            paragraph();
        } else if (word == "line") {
            // U+2028 breaks the line inside the paragraph, so alignment, indent and bullet stay
            // those of one paragraph.
            character(QChar(QChar::LineSeparator));
        } else if (word == "tab") {
            character(QLatin1Char('\t'));
        } else if (word == "pard") {
            flush();
            m_paragraph = Paragraph();
        } else if (word == "plain") {
            flush();
            s.bold = s.italic = s.underline = false;
            s.font = -1;
            s.halfPoints = 0;
            s.color = 0;
        } else if (word == "b") {
            setChar(s.bold, on);
        } else if (word == "i") {
            setChar(s.italic, on);
        } else if (word == "ul") {
            setChar(s.underline, on);
        } else if (word == "ulnone") {
            setChar(s.underline, false);
        } else if (word == "f") {
            flush();
            s.font = qMax(0, value);
        } else if (word == "fs") {
            flush();
            // Counts half points: \fs21 is 10.5 points. Without a number it is 24, which is 12
            // points.
            s.halfPoints = hasParam ? qBound(2, value, MaxHalfPoints) : 24;
        } else if (word == "cf") {
            flush();
            s.color = qMax(0, value);
        } else if (word == "ql") {
            // Needs no flush(): alignment, indent and bullet take effect when the paragraph ends,
            // so the last word before \par wins.
            m_paragraph.alignment = Qt::AlignLeft;
        } else if (word == "qc") {
            m_paragraph.alignment = Qt::AlignHCenter;
        } else if (word == "qr") {
            m_paragraph.alignment = Qt::AlignRight;
        } else if (word == "qj") {
            m_paragraph.alignment = Qt::AlignJustify;
        } else if (word == "li") {
            m_paragraph.indentTwips = qBound(0, value, MaxIndentTwips);
        } else if (word == "ls") {
            // The list tables are skipped, so a paragraph that refers to a list is shown with a
            // bullet whatever the list looks like.
            m_paragraph.bullet = true;
        } else if (word == "uc") {
            s.fallbackChars = qBound(0, value, MaxFallbackChars);
        } else if (word == "u") {
            unicode(param);
        } else if (word == "emdash") {
            character(QChar(0x2014));
        } else if (word == "endash") {
            character(QChar(0x2013));
        } else if (word == "bullet") {
            character(QChar(0x2022));
        } else if (word == "lquote") {
            character(QChar(0x2018));
        } else if (word == "rquote") {
            character(QChar(0x2019));
        } else if (word == "ldblquote") {
            character(QChar(0x201C));
        } else if (word == "rdblquote") {
            character(QChar(0x201D));
        }
    }

    // The attribute is a field of the current group's state; the text collected so far has to be
    // inserted before it changes.
    void setChar(bool &attribute, bool on)
    {
        flush();
        attribute = on;
    }

    void unicode(qint64 param)
    {
        qint64 code = param < 0 ? param + 65536 : param;
        if (code < 0 || code > 0xFFFF || QChar::isSurrogate(char32_t(code)))
            code = 0xFFFD;
        character(QChar(char16_t(code)));
        // The fallback characters that follow stand for the same character.
        for (int skip = state().fallbackChars; skip > 0 && m_pos < m_src.size(); --skip) {
            const char c = m_src.at(m_pos);
            // A brace ends the skipping even when fallback characters are missing; swallowing it
            // would leave the group stack out of step with the source.
            if (c == '{' || c == '}')
                break;
            if (c == '\\') {
                // An escaped byte such as \'e4 counts as one fallback character though it is four
                // bytes long. Another control sequence ends the skipping and is read normally.
                if (m_pos + 1 < m_src.size() && m_src.at(m_pos + 1) == '\'')
                    m_pos = qMin(m_src.size(), m_pos + 4);
                else
                    break;
            } else {
                ++m_pos;
            }
        }
    }

    void character(QChar c)
    {
        switch (state().destination) {
        case Destination::Text:
            m_text += c;
            return;
        case Destination::FontTable:
            if (c == QLatin1Char(';')) {
                if (m_fontNumber >= 0)
                    m_fonts.insert(m_fontNumber, m_fontName.trimmed());
                m_fontName.clear();
            } else {
                m_fontName += c;
            }
            return;
        case Destination::ColorTable:
            if (c == QLatin1Char(';')) {
                // An entry without components becomes an invalid colour, meaning automatic.
                // "{\colortbl ;\red255\green0\blue0;}" gives that at index 0 and red at index 1,
                // so \cf1 is red.
                m_colors.append(m_color[0] < 0 && m_color[1] < 0 && m_color[2] < 0
                                    ? QColor()
                                    : QColor(qMax(0, m_color[0]), qMax(0, m_color[1]), qMax(0, m_color[2])));
                m_color = {-1, -1, -1};
            }
            return;
        default:
            return;
        }
    }

    QTextCharFormat charFormat() const
    {
        const GroupState &s = m_stack.back();
        QTextCharFormat f;
        f.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(s.italic);
        f.setFontUnderline(s.underline);
        // A number that the font table does not hold, or holds with an empty name, is left out and
        // the default font shows.
        if (s.font >= 0 && m_fonts.contains(s.font) && !m_fonts.value(s.font).isEmpty())
            f.setFontFamilies({m_fonts.value(s.font)});
        if (s.halfPoints > 0)
            f.setFontPointSize(s.halfPoints / 2.0);
        if (s.color > 0 && s.color < m_colors.size() && m_colors.at(s.color).isValid())
            f.setForeground(m_colors.at(s.color));
        return f;
    }

    void flush()
    {
        // Returns before openParagraph(), so formatting words behind the last \par do not open a
        // paragraph.
        if (m_text.isEmpty())
            return;
        openParagraph();
        m_cursor.insertText(m_text, charFormat());
        m_text.clear();
    }

    void paragraph()
    {
        flush();
        // Lets a \par without text make an empty paragraph: in "a\par\par b" the second \par opens
        // and finishes the middle one.
        openParagraph();
        finishParagraph(true);
    }

    // A \par opens the next paragraph only when something follows it, so the final \par of a
    // document leaves no empty paragraph behind.
    void openParagraph()
    {
        if (!m_paragraphPending)
            return;
        m_paragraphPending = false;
        // Starts with an empty block format, so the new paragraph inherits neither the alignment
        // nor the list of the one before.
        m_cursor.insertBlock(QTextBlockFormat(), charFormat());
    }

    void finishParagraph(bool another)
    {
        QTextBlockFormat format;
        format.setAlignment(m_paragraph.alignment);
        format.setLeftMargin(m_paragraph.indentTwips / RtfTwipsPerPixel);
        // Has to come before the list: membership in a list is part of the block format, which
        // this call replaces.
        m_cursor.setBlockFormat(format);
        if (m_paragraph.bullet) {
            // The 33rd bullet in a row gets a new list. A paragraph without a bullet sets m_list
            // to null, so the next bullet starts a list as well.
            if (m_list && m_listItems < MaxListRun) {
                m_list->add(m_cursor.block());
                ++m_listItems;
            } else {
                QTextListFormat listFormat;
                listFormat.setStyle(QTextListFormat::ListDisc);
                m_list = m_cursor.createList(listFormat);
                m_listItems = 1;
            }
        } else {
            m_list = nullptr;
        }
        if (another)
            m_paragraphPending = true;
    }

    const QByteArray &m_src;
    QTextDocument *m_doc;
    QTextCursor m_cursor;
    qsizetype m_pos = 0;
    std::vector<GroupState> m_stack;
    bool m_pendingIgnorable = false;
    QString m_text;
    // True between a \par and the first text or \par behind it: the finished block still holds the
    // cursor and the next one does not exist yet.
    bool m_paragraphPending = false;
    Paragraph m_paragraph;
    // Belongs to the document, not to the parser.
    QTextList *m_list = nullptr;
    int m_listItems = 0;
    QHash<int, QString> m_fonts;
    int m_fontNumber = -1;
    QString m_fontName;
    QList<QColor> m_colors;
    std::array<int, 3> m_color{-1, -1, -1};
};

} // namespace

// A null document gives false and leaves error untouched. error may be null, and it is written
// only when the nesting was refused.
bool RtfReader::read(const QByteArray &rtf, QTextDocument *document, QString *error)
{
    if (!document)
        return false;
    if (Parser(rtf, document).run())
        return true;
    if (error) {
        *error = QStringLiteral("Der RTF-Text ist tiefer als %1 Ebenen verschachtelt und kann nicht gelesen werden. "
                                "Eine mit einer Textverarbeitung gespeicherte Vorlage ist das nicht.")
                     .arg(MaxGroupDepth);
    }
    return false;
}

bool RtfReader::read(const QString &rtf, QTextDocument *document, QString *error)
{
    // The source is ASCII with escapes; anything else stands for itself in code page 1252.
    return read(Windows1252::Encode(rtf), document, error);
}

// White space before the brace is allowed; the rest of the source is not looked at.
bool RtfReader::looksLikeRtf(const QByteArray &data)
{
    return data.trimmed().startsWith("{\\rtf");
}

} // namespace VyxSerienMail
