#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

// Shared by the files of the dialect; not part of its interface.
namespace ado::jet::Internal {

// A stored date/time text taken apart (see StoredDateText).
struct StoredDate
{
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool hasDate = false;
    bool hasTime = false;
};

bool parseStoredDate(const char *s, std::size_t n, StoredDate &out);
std::string storedDateText(const StoredDate &value);
StoredDate fromDateTime(const QDateTime &value);
QDate dayOf(const StoredDate &value); // 1899-12-30 for a time alone
QTime timeOf(const StoredDate &value);

// Registers the table-valued functions text_pieces and sorted_text_pieces and the aggregate
// text_list (TextPieces.cpp). An SQLite result code.
int RegisterTextPieces(sqlite3 *db);

// The collation: case folded (ä = Ä, ß = ss = SS), base letters first so that "Äpfel" sorts
// among the a's, then accents, so that "Müller" and "Muller" stay different. Bytes are UTF-8.
int compareNoCase(const unsigned char *a, int na, const unsigned char *b, int nb);

// A LIKE pattern read once: '%' any run, '_' one character, the rest lower-cased characters.
struct LikePattern
{
    enum Kind : unsigned char { Literal, One, Any };
    struct Item
    {
        Kind kind;
        char32_t cp;
    };
    std::vector<Item> items;
};

// A text lower- or upper-cased one character (whole code point) at a time, each to one
// character, so that ß stays one letter (as the old runtime kept it); lower case exactly as
// LIKE folds.
QString changeCase(QStringView text, bool upper);
// The same over UTF-8 text, with the same result, without the conversions, written to out
// (room for 4 bytes per byte of text): the bytes written, or -1 for bytes that are not valid
// UTF-8 (the caller takes the general way, which replaces them).
qsizetype changeCaseUtf8(std::string_view text, bool upper, char *out);

// LIKE with % and _, case-insensitive beyond ASCII; `escape` 0 for none. Bytes are UTF-8.
LikePattern compileLike(const unsigned char *pattern, int np, char32_t escape);
bool likeMatch(const LikePattern &pattern, const unsigned char *text, int nt);

// The error source of everything the dialect throws.
QString errorSource();

} // namespace ado::jet::Internal
