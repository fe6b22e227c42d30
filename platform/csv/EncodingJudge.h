#pragma once

#include "platform_csv_export.h"

#include <QByteArrayView>
#include <QString>

#include <array>

namespace platform::csv {

// The encodings of text files without a byte-order mark that the readers tell apart.
enum class Encoding { Utf8, Windows1252, Cp850, Latin9 };

// "UTF-8", "Windows-1252", "Codepage 850" or "ISO-8859-15".
PLATFORM_CSV_EXPORT QString EncodingName(Encoding encoding);

// The bytes read in the encoding. valid (when given) is cleared where a byte is no text there:
// no UTF-8, a byte Windows-1252 leaves undefined, a control character of ISO-8859-15's 0x80 to
// 0x9F. Such a byte is never passed on as text of its own.
PLATFORM_CSV_EXPORT QString Decode(QByteArrayView bytes, Encoding encoding, bool *valid = nullptr);

// Judges the encoding of a text file from its lines, by how much each reading looks like text
// as shops write it: the letters of German, Austrian and other European names (the German ones
// weigh most), an apostrophe between letters, quotes beside a word and dashes between words; a
// box-drawing sign, a superscript or a sign inside a word, a control character, a capital after
// a small letter in a word, an "ß" where German never writes it, a letter of a script shops here
// do not write, and a byte that is no UTF-8 count against it. A character that UTF-8 writes in
// several bytes and reads as such text counts more: code pages rarely form one by chance.
// A file of ASCII alone is the tie's code page (read alike in all of them); a file whose lines
// outside ASCII are all UTF-8 is UTF-8. Else its code page is the one whose reading of the lines
// that are no UTF-8 scores best, and the file is UTF-8 all the same where its lines that read
// better as UTF-8 than in that code page outnumber those that are no UTF-8 (a UTF-8 file with a
// stray byte of a code page). In a file of a code page, a line that is UTF-8 and reads better so
// is read as UTF-8 (a line copied in from another file), and one that reads as no text in the
// file's code page but as text in another is read in that one; in a UTF-8 file a line that is
// no UTF-8 is refused.
class PLATFORM_CSV_EXPORT EncodingJudge
{
public:
    // tie: the code page of the kind of file, taken where two read alike.
    explicit EncodingJudge(Encoding tie = Encoding::Windows1252);

    // Learns one line (without its end); every line of the file is learned before the first is
    // read. A byte-order mark of UTF-8 at the start of the first line makes the file UTF-8.
    void learnLine(QByteArrayView line);
    // Learns every line of text (ended by CR LF, LF or CR).
    void learnText(QByteArrayView text);

    // Whether the encoding was judged: some line is no UTF-8, and there was no mark.
    bool judged() const { return m_invalidLines > 0 && !m_marked; }
    Encoding encoding() const;
    // The encoding one line of the file is read in.
    Encoding lineEncoding(QByteArrayView line) const;

private:
    static constexpr std::array<Encoding, 3> CodePages{Encoding::Windows1252, Encoding::Cp850, Encoding::Latin9};
    Encoding codePage() const;

    Encoding m_tie;
    bool m_first = true;
    bool m_marked = false;
    bool m_outsideAscii = false;
    qint64 m_invalidLines = 0;
    std::array<qint64, 3> m_invalid{};     // each code page's reading of the lines that are no UTF-8
    std::array<qint64, 3> m_utf8Lines{};   // the lines of UTF-8 that read better so than in each
};

} // namespace platform::csv
