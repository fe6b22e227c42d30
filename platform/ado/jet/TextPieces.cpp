// text_pieces(text, separator, shortest, longest): a table-valued function with one column,
// piece. The text is cut into parts at every separator character; for every position of a part
// that has at least `shortest` characters from there to the part's end, the piece from there
// of up to `longest` characters is a row. Each piece comes once, in the order of its first
// position. Lengths count characters as SQLite's length() and substr() do (every byte of the
// UTF-8 text that does not continue a character begins one). A NULL text has no rows.
//
// The search structures derive their lookup keys from article columns with it: one call per row
// instead of splitting the text with SQL string functions position by position.
#include "JetInternal.h"
#include "SqliteApi.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace ado::jet::Internal {

namespace {

enum Column { Piece, Text, Separator, Shortest, Longest };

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

// Cuts the cursor's text into its pieces.
void cut(PiecesCursor &cursor, std::string_view separator, long long shortest, long long longest)
{
    const std::string_view text(cursor.text);
    std::vector<std::size_t> &starts = cursor.starts;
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
    for (std::size_t partBegin = 0;;) {
        const std::size_t found = separator.empty() ? std::string_view::npos : text.find(separator, partBegin);
        const std::size_t partEnd = found == std::string_view::npos ? text.size() : found;
        starts.clear();
        for (std::size_t i = partBegin; i < partEnd; ++i) {
            if (!continues(static_cast<unsigned char>(text[i])))
                starts.push_back(i);
        }
        const long long characters = static_cast<long long>(starts.size());
        for (long long first = 0; characters - first >= shortest; ++first) {
            // The character after the piece, or the part's end.
            const std::size_t end = longest < characters - first ? starts[std::size_t(first + longest)] : partEnd;
            const std::string_view piece = text.substr(starts[std::size_t(first)], end - starts[std::size_t(first)]);
            if (!repeated(piece))
                cursor.pieces.push_back(piece);
        }
        if (found == std::string_view::npos)
            break;
        partBegin = found + separator.size();
    }
}

int connect(sqlite3 *db, void *, int, const char *const *, sqlite3_vtab **table, char **)
{
    const int rc = sqlite3_declare_vtab(
        db, "CREATE TABLE x(piece, text HIDDEN, separator HIDDEN, shortest HIDDEN, longest HIDDEN)");
    if (rc != SQLITE_OK)
        return rc;
    *table = static_cast<sqlite3_vtab *>(sqlite3_malloc(sizeof(sqlite3_vtab)));
    if (!*table)
        return SQLITE_NOMEM;
    std::memset(*table, 0, sizeof(sqlite3_vtab));
    sqlite3_vtab_config(db, SQLITE_VTAB_INNOCUOUS);
    return SQLITE_OK;
}

int disconnect(sqlite3_vtab *table)
{
    sqlite3_free(table);
    return SQLITE_OK;
}

// Every argument must be given: the plan takes the four equalities on the hidden columns, in
// their order, or refuses itself so that SQLite orders the join differently.
int bestIndex(sqlite3_vtab *, sqlite3_index_info *info)
{
    int given[4] = {-1, -1, -1, -1};
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto &constraint = info->aConstraint[i];
        if (constraint.iColumn < Text || constraint.op != SQLITE_INDEX_CONSTRAINT_EQ)
            continue;
        if (!constraint.usable)
            return SQLITE_CONSTRAINT;
        given[constraint.iColumn - Text] = i;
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

int open(sqlite3_vtab *, sqlite3_vtab_cursor **cursor)
{
    *cursor = &(new PiecesCursor)->base;
    return SQLITE_OK;
}

int close(sqlite3_vtab_cursor *cursor)
{
    delete reinterpret_cast<PiecesCursor *>(cursor);
    return SQLITE_OK;
}

int fail(sqlite3_vtab_cursor *cursor, const char *message)
{
    sqlite3_free(cursor->pVtab->zErrMsg);
    cursor->pVtab->zErrMsg = sqlite3_mprintf("text_pieces: %s", message);
    return SQLITE_ERROR;
}

// The plan gives the four arguments in their order (bestIndex).
int filter(sqlite3_vtab_cursor *base, int, const char *, int, sqlite3_value **argv)
{
    auto *cursor = reinterpret_cast<PiecesCursor *>(base);
    cursor->pieces.clear();
    cursor->text.clear();
    cursor->at = 0;
    const auto *separatorText = sqlite3_value_text(argv[1]);
    const std::string_view separator = separatorText
        ? std::string_view(reinterpret_cast<const char *>(separatorText), std::size_t(sqlite3_value_bytes(argv[1])))
        : std::string_view();
    std::size_t separatorCharacters = 0;
    for (const char byte : separator)
        separatorCharacters += !continues(static_cast<unsigned char>(byte));
    if (separatorCharacters > 1)
        return fail(base, "the separator is one character or empty");
    if (sqlite3_value_type(argv[2]) != SQLITE_INTEGER || sqlite3_value_type(argv[3]) != SQLITE_INTEGER)
        return fail(base, "the lengths are whole numbers");
    const long long shortest = sqlite3_value_int64(argv[2]);
    const long long longest = sqlite3_value_int64(argv[3]);
    if (shortest < 1 || longest < shortest)
        return fail(base, "the lengths must satisfy 1 <= shortest <= longest");
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return SQLITE_OK;
    const auto *text = sqlite3_value_text(argv[0]);
    if (!text)
        return SQLITE_NOMEM;
    cursor->text.assign(reinterpret_cast<const char *>(text), std::size_t(sqlite3_value_bytes(argv[0])));
    cut(*cursor, separator, shortest, longest);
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

sqlite3_module piecesModule()
{
    sqlite3_module module{};
    module.iVersion = 0;
    module.xConnect = connect;
    module.xBestIndex = bestIndex;
    module.xDisconnect = disconnect;
    module.xOpen = open;
    module.xClose = close;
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
    static const sqlite3_module module = piecesModule();
    return sqlite3_create_module_v2(db, "text_pieces", &module, nullptr, nullptr);
}

} // namespace ado::jet::Internal
