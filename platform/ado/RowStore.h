#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace ado::detail {

// A database value as stored: what gets bound and what comes back, before the column's type
// gives it meaning (a text may be a date, an integer a Boolean).
struct Cell
{
    // Timestamp: a date value in the stored text form, bound as a typed date where the database
    // has one (ODBC), as text on SQLite.
    enum Kind : quint8 { Null, Int, Double, Text, Blob, Money, Timestamp };

    Kind kind = Null;
    qint64 i = 0;        // Int; Money in ten-thousandths
    double d = 0.0;      // Double
    QByteArray bytes;    // Text (UTF-8) or Blob

    static Cell integer(qint64 v)
    {
        Cell c;
        c.kind = Int;
        c.i = v;
        return c;
    }
    static Cell real(double v)
    {
        Cell c;
        c.kind = Double;
        c.d = v;
        return c;
    }
    static Cell text(const QString &v)
    {
        Cell c;
        c.kind = Text;
        c.bytes = v.toUtf8();
        return c;
    }
    static Cell timestamp(const QString &storedForm)
    {
        Cell c;
        c.kind = Timestamp;
        c.bytes = storedForm.toUtf8();
        return c;
    }
    static Cell money(qint64 raw)
    {
        Cell c;
        c.kind = Money;
        c.i = raw;
        return c;
    }
    bool isNull() const { return kind == Null; }
    friend bool operator==(const Cell &a, const Cell &b)
    {
        if (a.kind != b.kind)
            return false;
        switch (a.kind) {
        case Null:
            return true;
        case Int:
        case Money:
            return a.i == b.i;
        case Double:
            return a.d == b.d;
        default:
            return a.bytes == b.bytes;
        }
    }
};

// Encodes the cells of one row into a compact byte string: a tag byte per cell, then the
// smallest payload that holds it (whole numbers in 1, 2, 4 or 8 bytes, text as UTF-8 with a
// length prefix). Rows of 100,000-row sets stay close to their size in the database file.
class RowEncoder
{
public:
    void clear() { m_buffer.clear(); }
    void appendNull() { m_buffer.push_back(char(TagNull)); }
    void appendInt(qint64 v);
    void appendDouble(double v);
    void appendText(const char *utf8, size_t size);
    void appendBlob(const char *data, size_t size);
    void appendMoney(qint64 raw);
    void append(const Cell &cell);
    // Copies the encoded cell starting at `encoded`.
    void appendEncoded(const char *encoded);
    // Copies cells already encoded.
    void appendRaw(const char *encoded, size_t size) { m_buffer.append(encoded, size); }

    const char *data() const { return m_buffer.data(); }
    size_t size() const { return m_buffer.size(); }

    enum Tag : quint8 { TagNull, TagInt8, TagInt16, TagInt32, TagInt64, TagDouble, TagText, TagBlob, TagMoney };

private:
    void appendLength(size_t size);
    std::string m_buffer;
};

// Reading encoded rows.
namespace RowCodec {
// The start of cell `column` in an encoded row (walks the cells before it).
const char *cellAt(const char *row, int column);
// The cell after the one starting at p.
const char *next(const char *p);
Cell decode(const char *p);
inline bool isNull(const char *p) { return quint8(*p) == RowEncoder::TagNull; }
} // namespace RowCodec

// The rows of a recordset: encoded rows in large chunks, and the row order (query order or the
// order of Sort). Replacing a row appends its new encoding; deleting drops it from the order.
class RowStore
{
public:
    struct Row
    {
        const char *data;
        quint32 sequence;   // position in the query's order, for restoring it
    };

    RowStore() = default;
    RowStore(RowStore &&) noexcept = default;
    RowStore &operator=(RowStore &&) noexcept = default;
    RowStore(const RowStore &) = delete;
    RowStore &operator=(const RowStore &) = delete;

    void clear();
    long count() const { return long(m_rows.size()); }
    const char *row(long index) const { return m_rows[size_t(index)].data; }
    std::vector<Row> &rows() { return m_rows; }
    const std::vector<Row> &rows() const { return m_rows; }

    void append(const RowEncoder &encoded);
    void replace(long index, const RowEncoder &encoded);
    void remove(long index);

private:
    const char *store(const char *data, size_t size);

    static constexpr size_t ChunkSize = 256 * 1024;
    std::vector<std::unique_ptr<char[]>> m_chunks;
    size_t m_chunkUsed = ChunkSize;
    std::vector<Row> m_rows;
    quint32 m_nextSequence = 0;
};

} // namespace ado::detail
