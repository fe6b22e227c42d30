#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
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
        c.setText(v);
        return c;
    }
    // Makes the cell a text, converted into the buffer it already holds: a cell written again
    // and again (the fields of rows being added) allocates only when a text outgrows it.
    void setText(QStringView v);
    // The same for a text that is already UTF-8 (or ASCII).
    void setText(const char *utf8, size_t size);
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
// Every cell of every fetched row passes through here, so the appends are inline and write
// into a buffer that only grows.
class RowEncoder
{
public:
    enum Tag : quint8 { TagNull, TagInt8, TagInt16, TagInt32, TagInt64, TagDouble, TagText, TagBlob, TagMoney };

    void clear() { m_size = 0; }
    void appendNull() { *reserve(1) = char(TagNull), ++m_size; }
    void appendInt(qint64 v)
    {
        char *p = reserve(1 + sizeof v);
        if (v >= -128 && v <= 127) {
            p[0] = char(TagInt8);
            p[1] = char(qint8(v));
            m_size += 2;
        } else if (v >= -32768 && v <= 32767) {
            p[0] = char(TagInt16);
            put(p + 1, qint16(v));
            m_size += 1 + sizeof(qint16);
        } else if (v >= -2147483648LL && v <= 2147483647LL) {
            p[0] = char(TagInt32);
            put(p + 1, qint32(v));
            m_size += 1 + sizeof(qint32);
        } else {
            p[0] = char(TagInt64);
            put(p + 1, v);
            m_size += 1 + sizeof v;
        }
    }
    void appendDouble(double v) { appendFixed(TagDouble, v); }
    void appendText(const char *utf8, size_t size) { appendBytes(TagText, utf8, size); }
    void appendBlob(const char *data, size_t size) { appendBytes(TagBlob, data, size); }
    void appendMoney(qint64 raw) { appendFixed(TagMoney, raw); }
    void append(const Cell &cell);
    // Copies the encoded cell starting at `encoded`.
    void appendEncoded(const char *encoded);
    // Copies cells already encoded.
    void appendRaw(const char *encoded, size_t size)
    {
        std::memcpy(reserve(size), encoded, size);
        m_size += size;
    }

    const char *data() const { return m_data.get(); }
    size_t size() const { return m_size; }

private:
    template<typename T>
    static void put(char *p, T value)
    {
        std::memcpy(p, &value, sizeof(T));
    }
    template<typename T>
    void appendFixed(Tag tag, T value)
    {
        char *p = reserve(1 + sizeof(T));
        p[0] = char(tag);
        put(p + 1, value);
        m_size += 1 + sizeof(T);
    }
    void appendBytes(Tag tag, const char *data, size_t size)
    {
        char *const start = reserve(1 + MaxLengthBytes + size);
        char *p = start;
        *p++ = char(tag);
        // Length prefix: 7 bits per byte, high bit set while more bytes follow.
        size_t length = size;
        while (length >= 0x80) {
            *p++ = char((length & 0x7F) | 0x80);
            length >>= 7;
        }
        *p++ = char(length);
        if (size)
            std::memcpy(p, data, size);
        m_size += size_t(p - start) + size;
    }
    // Room for n more bytes at the end; returns where they go.
    char *reserve(size_t n)
    {
        if (m_size + n > m_capacity)
            grow(m_size + n);
        return m_data.get() + m_size;
    }
    void grow(size_t needed);

    static constexpr size_t MaxLengthBytes = 10;
    std::unique_ptr<char[]> m_data;
    size_t m_size = 0;
    size_t m_capacity = 0;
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
    // A row at index; the query order becomes the present order.
    void insert(long index, const RowEncoder &encoded);
    void replace(long index, const RowEncoder &encoded);
    void remove(long index);

private:
    const char *store(const char *data, size_t size);

    // A block of memory the rows are written into: from the heap, or for the largest size
    // mapped at a huge-page boundary.
    class Chunk
    {
    public:
        Chunk(size_t size, bool hugePages);
        Chunk(Chunk &&other) noexcept;
        Chunk &operator=(Chunk &&other) noexcept;
        ~Chunk();
        char *data() const { return m_data; }

    private:
        char *m_data = nullptr;
        size_t m_mappedSize = 0; // 0 for a block from the heap
    };
    // Chunks grow from small (a lookup's single row) to large (a whole table), so that small
    // sets stay small and large ones are written into few, large blocks.
    static constexpr size_t FirstChunkSize = 16 * 1024;
    static constexpr size_t LargestChunkSize = 2 * 1024 * 1024;
    std::vector<Chunk> m_chunks;
    size_t m_chunkSize = 0;
    size_t m_chunkUsed = 0;
    std::vector<Row> m_rows;
    quint32 m_nextSequence = 0;
};

} // namespace ado::detail
