#include "RowStore.h"

#include <limits>

namespace ado::detail {

namespace {

template <typename T>
void put(std::string &buffer, T value)
{
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    buffer.append(bytes, sizeof(T));
}

template <typename T>
T get(const char *p)
{
    T value;
    std::memcpy(&value, p, sizeof(T));
    return value;
}

// Length prefix: 7 bits per byte, high bit set while more bytes follow.
const char *readLength(const char *p, size_t &size)
{
    size = 0;
    int shift = 0;
    for (;;) {
        const quint8 b = quint8(*p++);
        size |= size_t(b & 0x7F) << shift;
        if (!(b & 0x80))
            return p;
        shift += 7;
    }
}

} // namespace

void RowEncoder::appendLength(size_t size)
{
    while (size >= 0x80) {
        m_buffer.push_back(char((size & 0x7F) | 0x80));
        size >>= 7;
    }
    m_buffer.push_back(char(size));
}

void RowEncoder::appendInt(qint64 v)
{
    if (v >= std::numeric_limits<qint8>::min() && v <= std::numeric_limits<qint8>::max()) {
        m_buffer.push_back(char(TagInt8));
        m_buffer.push_back(char(qint8(v)));
    } else if (v >= std::numeric_limits<qint16>::min() && v <= std::numeric_limits<qint16>::max()) {
        m_buffer.push_back(char(TagInt16));
        put(m_buffer, qint16(v));
    } else if (v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max()) {
        m_buffer.push_back(char(TagInt32));
        put(m_buffer, qint32(v));
    } else {
        m_buffer.push_back(char(TagInt64));
        put(m_buffer, v);
    }
}

void RowEncoder::appendDouble(double v)
{
    m_buffer.push_back(char(TagDouble));
    put(m_buffer, v);
}

void RowEncoder::appendText(const char *utf8, size_t size)
{
    m_buffer.push_back(char(TagText));
    appendLength(size);
    m_buffer.append(utf8, size);
}

void RowEncoder::appendBlob(const char *data, size_t size)
{
    m_buffer.push_back(char(TagBlob));
    appendLength(size);
    m_buffer.append(data, size);
}

void RowEncoder::appendMoney(qint64 raw)
{
    m_buffer.push_back(char(TagMoney));
    put(m_buffer, raw);
}

void RowEncoder::append(const Cell &cell)
{
    switch (cell.kind) {
    case Cell::Null:
        appendNull();
        break;
    case Cell::Int:
        appendInt(cell.i);
        break;
    case Cell::Double:
        appendDouble(cell.d);
        break;
    case Cell::Text:
    case Cell::Timestamp:
        appendText(cell.bytes.constData(), size_t(cell.bytes.size()));
        break;
    case Cell::Blob:
        appendBlob(cell.bytes.constData(), size_t(cell.bytes.size()));
        break;
    case Cell::Money:
        appendMoney(cell.i);
        break;
    }
}

void RowEncoder::appendEncoded(const char *encoded)
{
    m_buffer.append(encoded, size_t(RowCodec::next(encoded) - encoded));
}

namespace RowCodec {

const char *next(const char *p)
{
    switch (quint8(*p)) {
    case RowEncoder::TagNull:
        return p + 1;
    case RowEncoder::TagInt8:
        return p + 2;
    case RowEncoder::TagInt16:
        return p + 3;
    case RowEncoder::TagInt32:
        return p + 5;
    case RowEncoder::TagInt64:
    case RowEncoder::TagDouble:
    case RowEncoder::TagMoney:
        return p + 9;
    case RowEncoder::TagText:
    case RowEncoder::TagBlob: {
        size_t size = 0;
        const char *data = readLength(p + 1, size);
        return data + size;
    }
    }
    return p + 1;
}

const char *cellAt(const char *row, int column)
{
    const char *p = row;
    for (int i = 0; i < column; ++i)
        p = next(p);
    return p;
}

Cell decode(const char *p)
{
    Cell c;
    switch (quint8(*p)) {
    case RowEncoder::TagNull:
        break;
    case RowEncoder::TagInt8:
        c.kind = Cell::Int;
        c.i = qint8(p[1]);
        break;
    case RowEncoder::TagInt16:
        c.kind = Cell::Int;
        c.i = get<qint16>(p + 1);
        break;
    case RowEncoder::TagInt32:
        c.kind = Cell::Int;
        c.i = get<qint32>(p + 1);
        break;
    case RowEncoder::TagInt64:
        c.kind = Cell::Int;
        c.i = get<qint64>(p + 1);
        break;
    case RowEncoder::TagDouble:
        c.kind = Cell::Double;
        c.d = get<double>(p + 1);
        break;
    case RowEncoder::TagMoney:
        c.kind = Cell::Money;
        c.i = get<qint64>(p + 1);
        break;
    case RowEncoder::TagText:
    case RowEncoder::TagBlob: {
        c.kind = quint8(*p) == RowEncoder::TagText ? Cell::Text : Cell::Blob;
        size_t size = 0;
        const char *data = readLength(p + 1, size);
        c.bytes = QByteArray(data, qsizetype(size));
        break;
    }
    }
    return c;
}

} // namespace RowCodec

void RowStore::clear()
{
    m_chunks.clear();
    m_chunkUsed = ChunkSize;
    m_rows.clear();
    m_rows.shrink_to_fit();
    m_nextSequence = 0;
}

const char *RowStore::store(const char *data, size_t size)
{
    if (size > ChunkSize / 4) {
        // A large row gets a block of its own, so that it wastes no chunk.
        m_chunks.push_back(std::make_unique_for_overwrite<char[]>(size));
        char *target = m_chunks.back().get();
        std::memcpy(target, data, size);
        // Keep appending to the current chunk: move the big block before it.
        if (m_chunks.size() >= 2)
            std::swap(m_chunks[m_chunks.size() - 1], m_chunks[m_chunks.size() - 2]);
        return target;
    }
    if (m_chunkUsed + size > ChunkSize) {
        m_chunks.push_back(std::make_unique_for_overwrite<char[]>(ChunkSize));
        m_chunkUsed = 0;
    }
    char *target = m_chunks.back().get() + m_chunkUsed;
    std::memcpy(target, data, size);
    m_chunkUsed += size;
    return target;
}

void RowStore::append(const RowEncoder &encoded)
{
    m_rows.push_back(Row{store(encoded.data(), encoded.size()), m_nextSequence++});
}

void RowStore::replace(long index, const RowEncoder &encoded)
{
    m_rows[size_t(index)].data = store(encoded.data(), encoded.size());
}

void RowStore::remove(long index)
{
    m_rows.erase(m_rows.begin() + index);
}

} // namespace ado::detail
