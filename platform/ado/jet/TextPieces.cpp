// text_pieces(text, separator, shortest, longest): a table-valued function with one column,
// piece. The text is cut into parts at every separator character; for every position of a part
// that has at least `shortest` characters from there to the part's end, the piece from there
// of up to `longest` characters is a row. Each piece comes once, in the order of its first
// position. Lengths count characters as SQLite's length() and substr() do (every byte of the
// UTF-8 text that does not continue a character begins one). A NULL text has no rows.
//
// The search structures derive their lookup keys from article columns with it: one call per row
// instead of splitting the text with SQL string functions position by position.
//
// For a bulk fill of such keys, text_list(row, text) gathers the texts of many rows into one
// list (an aggregate; rows with a NULL text are left out), and
// sorted_text_pieces(list, separator, shortest, longest), a table-valued function with the
// columns piece and row, gives the pieces of every text of the list as text_pieces gives them,
// each piece of a row once, sorted by piece (byte by byte) and row. Sorted so, they go into an
// index keyed the same way as appends, where a row at a time in the order of the rows would go
// in at a new place each time. The function holds only part of the pieces at once (a quarter
// million, or a sixteenth of a larger list's): it cuts the texts once to split the pieces into
// ranges of about that size, then once per range.
#include "JetInternal.h"
#include "SqliteApi.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace ado::jet::Internal {

namespace {

enum Column { Piece, Text, Separator, Shortest, Longest };
enum SortedColumn { PieceOfList, RowOfPiece, List, ListSeparator, ListShortest, ListLongest };

struct PiecesCursor
{
    sqlite3_vtab_cursor base{};
    std::string text;
    std::vector<std::string_view> pieces;
    std::size_t at = 0;
    // Kept from one text to the next (a join calls the function once per row): the starts of
    // the characters of a part, and the pieces seen where there are too many to look through.
    std::vector<std::size_t> starts;
    std::unordered_set<std::string_view> seen;
};

// Pieces up to this many are told apart by looking through them; more go through a set.
constexpr std::size_t FewPieces = 64;

bool continues(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Calls take(piece) for every piece of the text, in the order of the positions, a piece that
// comes again as often as it comes; starts is scratch space kept by the caller.
template<typename Take>
void forEachPiece(std::string_view text, std::string_view separator, long long shortest, long long longest,
                  std::vector<std::size_t> &starts, Take &&take)
{
    // In a text of ASCII characters alone every byte is a character.
    const bool ascii =
        std::all_of(text.begin(), text.end(), [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
    for (std::size_t partBegin = 0;;) {
        const std::size_t found = separator.empty() ? std::string_view::npos : text.find(separator, partBegin);
        const std::size_t partEnd = found == std::string_view::npos ? text.size() : found;
        if (ascii) {
            const long long characters = static_cast<long long>(partEnd - partBegin);
            for (long long first = 0; characters - first >= shortest; ++first)
                take(text.substr(partBegin + std::size_t(first), std::size_t(std::min(longest, characters - first))));
        } else {
            starts.clear();
            for (std::size_t i = partBegin; i < partEnd; ++i) {
                if (!continues(static_cast<unsigned char>(text[i])))
                    starts.push_back(i);
            }
            const long long characters = static_cast<long long>(starts.size());
            for (long long first = 0; characters - first >= shortest; ++first) {
                // The character after the piece, or the part's end.
                const std::size_t end = longest < characters - first ? starts[std::size_t(first + longest)] : partEnd;
                take(text.substr(starts[std::size_t(first)], end - starts[std::size_t(first)]));
            }
        }
        if (found == std::string_view::npos)
            break;
        partBegin = found + separator.size();
    }
}

// Cuts the cursor's text into its pieces.
void cut(PiecesCursor &cursor, std::string_view separator, long long shortest, long long longest)
{
    std::unordered_set<std::string_view> &seen = cursor.seen;
    seen.clear();
    // Whether the piece came before; the first call past the few fills the set with them all.
    const auto repeated = [&](std::string_view piece) {
        if (cursor.pieces.size() < FewPieces)
            return std::find(cursor.pieces.begin(), cursor.pieces.end(), piece) != cursor.pieces.end();
        if (seen.empty())
            seen.insert(cursor.pieces.begin(), cursor.pieces.end());
        return !seen.insert(piece).second;
    };
    forEachPiece(cursor.text, separator, shortest, longest, cursor.starts, [&](std::string_view piece) {
        if (!repeated(piece))
            cursor.pieces.push_back(piece);
    });
}

// How a text is cut: the three arguments after the text, checked.
struct Cutting
{
    std::string_view separator;
    long long shortest = 0;
    long long longest = 0;
};

int disconnect(sqlite3_vtab *table)
{
    sqlite3_free(table);
    return SQLITE_OK;
}

int declare(sqlite3 *db, const char *shape, sqlite3_vtab **table)
{
    const int rc = sqlite3_declare_vtab(db, shape);
    if (rc != SQLITE_OK)
        return rc;
    *table = static_cast<sqlite3_vtab *>(sqlite3_malloc(sizeof(sqlite3_vtab)));
    if (!*table)
        return SQLITE_NOMEM;
    std::memset(*table, 0, sizeof(sqlite3_vtab));
    sqlite3_vtab_config(db, SQLITE_VTAB_INNOCUOUS);
    return SQLITE_OK;
}

// Every argument must be given: the plan takes the four equalities on the hidden columns from
// firstArgument on, in their order, or refuses itself so that SQLite orders the join differently.
template<int FirstArgument>
int bestIndex(sqlite3_vtab *, sqlite3_index_info *info)
{
    int given[4] = {-1, -1, -1, -1};
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto &constraint = info->aConstraint[i];
        if (constraint.iColumn < FirstArgument || constraint.op != SQLITE_INDEX_CONSTRAINT_EQ)
            continue;
        if (!constraint.usable)
            return SQLITE_CONSTRAINT;
        given[constraint.iColumn - FirstArgument] = i;
    }
    for (int argument = 0; argument < 4; ++argument) {
        if (given[argument] < 0)
            return SQLITE_CONSTRAINT;
        info->aConstraintUsage[given[argument]].argvIndex = argument + 1;
        info->aConstraintUsage[given[argument]].omit = 1;
    }
    info->estimatedCost = 10;
    info->estimatedRows = 10;
    return SQLITE_OK;
}

int fail(sqlite3_vtab_cursor *cursor, const char *function, const char *message)
{
    sqlite3_free(cursor->pVtab->zErrMsg);
    cursor->pVtab->zErrMsg = sqlite3_mprintf("%s: %s", function, message);
    return SQLITE_ERROR;
}

// Reads separator, shortest and longest; a refusal names the function.
int readCutting(sqlite3_vtab_cursor *base, const char *function, sqlite3_value **argv, Cutting &cutting)
{
    const auto *separatorText = sqlite3_value_text(argv[0]);
    cutting.separator = separatorText
        ? std::string_view(reinterpret_cast<const char *>(separatorText), std::size_t(sqlite3_value_bytes(argv[0])))
        : std::string_view();
    std::size_t separatorCharacters = 0;
    for (const char byte : cutting.separator)
        separatorCharacters += !continues(static_cast<unsigned char>(byte));
    if (separatorCharacters > 1)
        return fail(base, function, "the separator is one character or empty");
    if (sqlite3_value_type(argv[1]) != SQLITE_INTEGER || sqlite3_value_type(argv[2]) != SQLITE_INTEGER)
        return fail(base, function, "the lengths are whole numbers");
    cutting.shortest = sqlite3_value_int64(argv[1]);
    cutting.longest = sqlite3_value_int64(argv[2]);
    if (cutting.shortest < 1 || cutting.longest < cutting.shortest)
        return fail(base, function, "the lengths must satisfy 1 <= shortest <= longest");
    return SQLITE_OK;
}

// A cursor of the given kind, whose first member is SQLite's part.
template<typename Cursor>
int openCursor(sqlite3_vtab *, sqlite3_vtab_cursor **cursor)
{
    *cursor = &(new Cursor)->base;
    return SQLITE_OK;
}

template<typename Cursor>
int closeCursor(sqlite3_vtab_cursor *cursor)
{
    delete reinterpret_cast<Cursor *>(cursor);
    return SQLITE_OK;
}

// text_pieces.

int connect(sqlite3 *db, void *, int, const char *const *, sqlite3_vtab **table, char **)
{
    return declare(db, "CREATE TABLE x(piece, text HIDDEN, separator HIDDEN, shortest HIDDEN, longest HIDDEN)", table);
}

// The plan gives the four arguments in their order (bestIndex).
int filter(sqlite3_vtab_cursor *base, int, const char *, int, sqlite3_value **argv)
{
    auto *cursor = reinterpret_cast<PiecesCursor *>(base);
    cursor->pieces.clear();
    cursor->text.clear();
    cursor->at = 0;
    Cutting cutting;
    if (const int rc = readCutting(base, "text_pieces", argv + 1, cutting); rc != SQLITE_OK)
        return rc;
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return SQLITE_OK;
    const auto *text = sqlite3_value_text(argv[0]);
    if (!text)
        return SQLITE_NOMEM;
    cursor->text.assign(reinterpret_cast<const char *>(text), std::size_t(sqlite3_value_bytes(argv[0])));
    cut(*cursor, cutting.separator, cutting.shortest, cutting.longest);
    return SQLITE_OK;
}

int next(sqlite3_vtab_cursor *cursor)
{
    ++reinterpret_cast<PiecesCursor *>(cursor)->at;
    return SQLITE_OK;
}

int eof(sqlite3_vtab_cursor *base)
{
    const auto *cursor = reinterpret_cast<PiecesCursor *>(base);
    return cursor->at >= cursor->pieces.size();
}

int column(sqlite3_vtab_cursor *base, sqlite3_context *context, int index)
{
    const auto *cursor = reinterpret_cast<PiecesCursor *>(base);
    if (index == Piece) {
        const std::string_view piece = cursor->pieces[cursor->at];
        sqlite3_result_text(context, piece.data(), int(piece.size()), SQLITE_TRANSIENT);
    } else {
        sqlite3_result_null(context);
    }
    return SQLITE_OK;
}

int rowid(sqlite3_vtab_cursor *base, sqlite3_int64 *id)
{
    *id = sqlite3_int64(reinterpret_cast<PiecesCursor *>(base)->at) + 1;
    return SQLITE_OK;
}

// text_list: the list is, for every row with a text, its row as 8 bytes (least significant
// first), the text's length in bytes as 4 bytes the same way, then the text's bytes.

constexpr std::size_t ListHead = 12;

// A number as its lowest `bytes` bytes, the least significant first, and back.
void putLittleEndian(char *at, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        at[i] = char((value >> (8 * i)) & 0xFF);
}

std::uint64_t littleEndian(const char *at, int bytes)
{
    std::uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(at[i]);
    return value;
}

struct ListBuffer
{
    char *data = nullptr;
    sqlite3_uint64 size = 0;
    sqlite3_uint64 capacity = 0;
};

void listStep(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return;
    if (sqlite3_value_type(argv[0]) != SQLITE_INTEGER)
        return sqlite3_result_error(context, "text_list: the row is a whole number", -1);
    auto *list = static_cast<ListBuffer *>(sqlite3_aggregate_context(context, sizeof(ListBuffer)));
    if (!list)
        return sqlite3_result_error_nomem(context);
    const auto *text = sqlite3_value_text(argv[1]);
    if (!text)
        return sqlite3_result_error_nomem(context);
    const auto bytes = sqlite3_uint64(sqlite3_value_bytes(argv[1]));
    const sqlite3_uint64 needed = list->size + ListHead + bytes;
    // Offsets into the list are 32 bits wide.
    constexpr sqlite3_uint64 Longest = 0xFFFFFFFFu;
    if (needed > Longest)
        return sqlite3_result_error_toobig(context);
    if (needed > list->capacity) {
        const sqlite3_uint64 capacity =
            std::min(Longest, std::max<sqlite3_uint64>(needed, list->capacity * 2 + 4096));
        auto *grown = static_cast<char *>(sqlite3_realloc64(list->data, capacity));
        if (!grown)
            return sqlite3_result_error_nomem(context);
        list->data = grown;
        list->capacity = capacity;
    }
    const auto row = static_cast<std::uint64_t>(sqlite3_value_int64(argv[0]));
    char *at = list->data + list->size;
    putLittleEndian(at, row, 8);
    putLittleEndian(at + 8, bytes, 4);
    std::memcpy(at + ListHead, text, std::size_t(bytes));
    list->size = needed;
}

void listFinal(sqlite3_context *context)
{
    auto *list = static_cast<ListBuffer *>(sqlite3_aggregate_context(context, 0));
    if (!list || !list->data)
        return sqlite3_result_null(context);
    // The buffer goes to SQLite, which frees it.
    sqlite3_result_blob64(context, list->data, list->size, sqlite3_free);
    list->data = nullptr;
}

// sorted_text_pieces.

// The pieces held at once, about: beyond them the pieces are taken range by range, in at most
// so many ranges (each range cuts every text again), larger ones for a larger list.
constexpr std::size_t PiecesAtOnce = std::size_t(1) << 18;
constexpr std::size_t MostRanges = 16;
// One piece in so many is kept to find the ranges.
constexpr std::size_t SampleEvery = 64;

// A number's bits mixed (splitmix64's finish), to keep pieces at random but the same each run.
std::uint64_t mixed(std::uint64_t value)
{
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9u;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBu;
    return value ^ (value >> 31);
}

struct ListText
{
    std::int64_t row = 0;
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
};

// The first 8 bytes as a number, the first most significant, zeros after the end. Where the
// 8 bytes from the start lie before limit, they are read at once and those past the end cleared.
std::uint64_t bigEndian(std::string_view bytes, const char *limit)
{
    std::uint64_t value = 0;
    const std::size_t taken = std::min<std::size_t>(bytes.size(), 8);
    if (taken == 0)
        return 0;
    if (limit - bytes.data() >= 8) {
        std::memcpy(&value, bytes.data(), 8);
        if constexpr (std::endian::native == std::endian::little)
            value = __builtin_bswap64(value);
        return taken == 8 ? value : value & ~(~std::uint64_t(0) >> (8 * taken));
    }
    for (std::size_t i = 0; i < 8; ++i)
        value = (value << 8) | (i < taken ? static_cast<unsigned char>(bytes[i]) : 0u);
    return value;
}

// A piece's first 16 bytes as two numbers (most significant first, zeros after its end),
// which order most pieces without looking at their bytes.
struct PieceKey
{
    std::uint64_t head = 0;
    std::uint64_t next = 0;

    // limit: the end of the memory the piece lies in.
    PieceKey(std::string_view piece, const char *limit)
        : head(bigEndian(piece, limit))
        , next(bigEndian(piece.substr(std::min<std::size_t>(piece.size(), 8)), limit))
    {
    }
};

// Byte by byte as SQLite's BINARY collation: <0, 0 or >0.
int compareKeys(std::uint64_t headA, std::uint64_t nextA, std::string_view a, std::uint64_t headB,
                std::uint64_t nextB, std::string_view b)
{
    if (headA != headB)
        return headA < headB ? -1 : 1;
    if (nextA != nextB)
        return nextA < nextB ? -1 : 1;
    if (a.size() <= 16 && b.size() <= 16)
        return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
    return a.compare(b);
}

struct SortedPiece
{
    std::uint64_t head = 0;
    std::uint64_t next = 0;
    std::uint32_t text = 0;
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
};

struct Bound
{
    std::string bytes;
    std::uint64_t head = 0;
    std::uint64_t next = 0;
};

struct SortedCursor
{
    sqlite3_vtab_cursor base{};
    std::string list;
    std::vector<ListText> texts;
    std::string separator;
    Cutting cutting;
    std::vector<std::size_t> starts;
    // The lower bounds of the ranges after the first, ascending.
    std::vector<Bound> bounds;
    std::size_t range = 0;
    std::vector<SortedPiece> pieces;
    std::size_t at = 0;
    sqlite3_int64 number = 0;
};

std::string_view pieceText(const SortedCursor &cursor, const SortedPiece &piece)
{
    return std::string_view(cursor.list).substr(piece.offset, piece.size);
}

int compare(const SortedCursor &cursor, const SortedPiece &a, const SortedPiece &b)
{
    return compareKeys(a.head, a.next, pieceText(cursor, a), b.head, b.next, pieceText(cursor, b));
}

// Calls take(text, piece) for every piece of every text of the list.
template<typename Take>
void forEachListPiece(SortedCursor &cursor, Take &&take)
{
    const std::string_view list(cursor.list);
    for (std::uint32_t t = 0; t < cursor.texts.size(); ++t) {
        const ListText &text = cursor.texts[t];
        forEachPiece(list.substr(text.offset, text.size), cursor.cutting.separator, cursor.cutting.shortest,
                     cursor.cutting.longest, cursor.starts, [&](std::string_view piece) { take(t, piece); });
    }
}

// Takes the pieces of the current range, sorted by piece and row, each piece of a row once.
void loadRange(SortedCursor &cursor)
{
    cursor.pieces.clear();
    cursor.at = 0;
    const Bound *lower = cursor.range > 0 ? &cursor.bounds[cursor.range - 1] : nullptr;
    const Bound *upper = cursor.range < cursor.bounds.size() ? &cursor.bounds[cursor.range] : nullptr;
    const char *const begin = cursor.list.data();
    const char *const limit = begin + cursor.list.size();
    forEachListPiece(cursor, [&](std::uint32_t text, std::string_view piece) {
        const PieceKey key(piece, limit);
        if (lower && compareKeys(key.head, key.next, piece, lower->head, lower->next, lower->bytes) < 0)
            return;
        if (upper && compareKeys(key.head, key.next, piece, upper->head, upper->next, upper->bytes) >= 0)
            return;
        cursor.pieces.push_back(
            {key.head, key.next, text, std::uint32_t(piece.data() - begin), std::uint32_t(piece.size())});
    });
    const std::vector<ListText> &texts = cursor.texts;
    // The two numbers decide most comparisons here, before the texts are looked at (a fifth of
    // the function's time where each comparison went through compare()).
    std::sort(cursor.pieces.begin(), cursor.pieces.end(), [&](const SortedPiece &a, const SortedPiece &b) {
        if (a.head != b.head)
            return a.head < b.head;
        if (a.next != b.next)
            return a.next < b.next;
        const int c = compare(cursor, a, b);
        return c != 0 ? c < 0 : texts[a.text].row < texts[b.text].row;
    });
    cursor.pieces.erase(std::unique(cursor.pieces.begin(), cursor.pieces.end(),
                                    [&](const SortedPiece &a, const SortedPiece &b) {
                                        return texts[a.text].row == texts[b.text].row && compare(cursor, a, b) == 0;
                                    }),
                        cursor.pieces.end());
}

// Moves on to the next range with pieces, or past the last.
void nextRange(SortedCursor &cursor)
{
    while (cursor.at >= cursor.pieces.size() && cursor.range < cursor.bounds.size()) {
        ++cursor.range;
        loadRange(cursor);
    }
}

int sortedConnect(sqlite3 *db, void *, int, const char *const *, sqlite3_vtab **table, char **)
{
    return declare(db,
                   "CREATE TABLE x(piece, row, list HIDDEN, separator HIDDEN, shortest HIDDEN, longest HIDDEN)",
                   table);
}

// The plan gives the four arguments in their order (bestIndex).
int sortedFilter(sqlite3_vtab_cursor *base, int, const char *, int, sqlite3_value **argv)
{
    auto *cursor = reinterpret_cast<SortedCursor *>(base);
    cursor->list.clear();
    cursor->texts.clear();
    cursor->bounds.clear();
    cursor->pieces.clear();
    cursor->range = 0;
    cursor->at = 0;
    cursor->number = 0;
    Cutting cutting;
    if (const int rc = readCutting(base, "sorted_text_pieces", argv + 1, cutting); rc != SQLITE_OK)
        return rc;
    // The ranges after the first are cut after filter returns: the cursor keeps its separator.
    cursor->separator.assign(cutting.separator);
    cursor->cutting = cutting;
    cursor->cutting.separator = cursor->separator;
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return SQLITE_OK;
    if (sqlite3_value_type(argv[0]) != SQLITE_BLOB)
        return fail(base, "sorted_text_pieces", "the list is not one that text_list gives");
    const auto *blob = static_cast<const char *>(sqlite3_value_blob(argv[0]));
    const auto bytes = std::size_t(sqlite3_value_bytes(argv[0]));
    if (bytes > 0 && !blob)
        return SQLITE_NOMEM;
    cursor->list.assign(blob ? blob : "", bytes);
    // Every text of the list must lie inside it.
    for (std::size_t at = 0; at < bytes;) {
        if (bytes - at < ListHead)
            return fail(base, "sorted_text_pieces", "the list is not one that text_list gives");
        const std::uint64_t row = littleEndian(cursor->list.data() + at, 8);
        const std::uint64_t size = littleEndian(cursor->list.data() + at + 8, 4);
        if (size > bytes - at - ListHead)
            return fail(base, "sorted_text_pieces", "the list is not one that text_list gives");
        cursor->texts.push_back({std::int64_t(row), std::uint32_t(at + ListHead), std::uint32_t(size)});
        at += ListHead + std::size_t(size);
    }
    // Up to the pieces held at once, one range; beyond, ranges of about that many pieces each
    // (or a sixteenth of them all), bounded by pieces kept at random while counting them (every
    // so many in the order of the texts would follow the positions of codes of one length).
    std::size_t count = 0;
    std::vector<std::string_view> kept;
    forEachListPiece(*cursor, [&](std::uint32_t, std::string_view piece) {
        if (mixed(count++) % SampleEvery == 0)
            kept.push_back(piece);
    });
    const std::size_t rangeSize = std::max(PiecesAtOnce, count / MostRanges);
    if (count > rangeSize) {
        std::sort(kept.begin(), kept.end());
        for (std::size_t k = rangeSize / SampleEvery; k < kept.size(); k += rangeSize / SampleEvery) {
            if (cursor->bounds.empty() || std::string_view(cursor->bounds.back().bytes) < kept[k]) {
                const PieceKey key(kept[k], cursor->list.data() + cursor->list.size());
                cursor->bounds.push_back({std::string(kept[k]), key.head, key.next});
            }
        }
    }
    // A range holds about so many; one of many equal pieces can hold more and grows.
    cursor->pieces.reserve(std::min(count, rangeSize + rangeSize / 8));
    loadRange(*cursor);
    nextRange(*cursor);
    return SQLITE_OK;
}

int sortedNext(sqlite3_vtab_cursor *base)
{
    auto *cursor = reinterpret_cast<SortedCursor *>(base);
    ++cursor->at;
    ++cursor->number;
    nextRange(*cursor);
    return SQLITE_OK;
}

int sortedEof(sqlite3_vtab_cursor *base)
{
    const auto *cursor = reinterpret_cast<SortedCursor *>(base);
    return cursor->at >= cursor->pieces.size();
}

int sortedColumn(sqlite3_vtab_cursor *base, sqlite3_context *context, int index)
{
    const auto *cursor = reinterpret_cast<SortedCursor *>(base);
    const SortedPiece &piece = cursor->pieces[cursor->at];
    if (index == PieceOfList) {
        const std::string_view text = pieceText(*cursor, piece);
        sqlite3_result_text(context, text.data(), int(text.size()), SQLITE_TRANSIENT);
    } else if (index == RowOfPiece) {
        sqlite3_result_int64(context, cursor->texts[piece.text].row);
    } else {
        sqlite3_result_null(context);
    }
    return SQLITE_OK;
}

int sortedRowid(sqlite3_vtab_cursor *base, sqlite3_int64 *id)
{
    *id = reinterpret_cast<SortedCursor *>(base)->number + 1;
    return SQLITE_OK;
}

// The module of a table-valued function over a cursor of the given kind.
template<typename Cursor>
sqlite3_module tableFunction(decltype(sqlite3_module::xConnect) connect, decltype(sqlite3_module::xBestIndex) plan,
                             decltype(sqlite3_module::xFilter) filter, decltype(sqlite3_module::xNext) next,
                             decltype(sqlite3_module::xEof) eof, decltype(sqlite3_module::xColumn) column,
                             decltype(sqlite3_module::xRowid) rowid)
{
    sqlite3_module module{};
    module.iVersion = 0;
    module.xConnect = connect;
    module.xBestIndex = plan;
    module.xDisconnect = disconnect;
    module.xOpen = openCursor<Cursor>;
    module.xClose = closeCursor<Cursor>;
    module.xFilter = filter;
    module.xNext = next;
    module.xEof = eof;
    module.xColumn = column;
    module.xRowid = rowid;
    return module;
}

} // namespace

int RegisterTextPieces(sqlite3 *db)
{
    static const sqlite3_module pieces =
        tableFunction<PiecesCursor>(connect, bestIndex<Text>, filter, next, eof, column, rowid);
    static const sqlite3_module sorted = tableFunction<SortedCursor>(
        sortedConnect, bestIndex<List>, sortedFilter, sortedNext, sortedEof, sortedColumn, sortedRowid);
    int rc = sqlite3_create_module_v2(db, "text_pieces", &pieces, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_module_v2(db, "sorted_text_pieces", &sorted, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "text_list", 2, SQLITE_UTF8 | SQLITE_INNOCUOUS, nullptr, nullptr,
                                        listStep, listFinal, nullptr);
    return rc;
}

} // namespace ado::jet::Internal
