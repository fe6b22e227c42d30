#include "RowStore.h"

#include <QStringEncoder>

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <mutex>
#include <new>
#include <utility>

namespace ado::detail {

namespace {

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

void Cell::setText(QStringView v)
{
    kind = Text;
    const qsizetype n = v.size();
    bytes.resize(n * 3); // room for any text of n UTF-16 units; keeps the capacity it has
    char *const out = bytes.data();
    // Most texts are ASCII: copied as they are, any other through the UTF-8 encoder. Both loops
    // run without an early exit, so that the compiler can do them many characters at a time.
    const char16_t *const in = v.utf16();
    char16_t all = 0;
    for (qsizetype i = 0; i < n; ++i)
        all |= in[i];
    if (all < 0x80) {
        for (qsizetype i = 0; i < n; ++i)
            out[i] = char(in[i]);
        bytes.truncate(n);
        return;
    }
    QStringEncoder encoder(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    bytes.truncate(encoder.appendToBuffer(out, v) - out);
}

void Cell::setText(const char *utf8, size_t size)
{
    kind = Text;
    bytes.resize(qsizetype(size));
    if (size)
        std::memcpy(bytes.data(), utf8, size);
}

void RowEncoder::grow(size_t needed)
{
    size_t capacity = m_capacity ? m_capacity * 2 : 512;
    while (capacity < needed)
        capacity *= 2;
    auto data = std::make_unique_for_overwrite<char[]>(capacity);
    if (m_size)
        std::memcpy(data.get(), m_data.get(), m_size);
    m_data = std::move(data);
    m_capacity = capacity;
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
    appendRaw(encoded, size_t(RowCodec::next(encoded) - encoded));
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

namespace {

// Blocks of the largest size that finished sets gave back, kept for the next large set (up to
// 64 MB): a list window that reads its 100,000 rows again, or a recordset that adds as many,
// then writes into pages it already has instead of faulting in and zeroing new ones. The
// kernel may take a kept block's pages back when memory runs short (MADV_FREE); they come
// back as zero pages then, which a new set overwrites anyway.
class LargeBlockPool
{
public:
    char *take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_blocks.empty())
            return nullptr;
        char *block = m_blocks.back();
        m_blocks.pop_back();
        return block;
    }

    bool give(char *block, size_t size)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_blocks.size() >= MaxBlocks)
            return false;
        madvise(block, size, MADV_FREE);
        m_blocks.push_back(block);
        return true;
    }

private:
    static constexpr size_t MaxBlocks = 32;
    std::mutex m_mutex;
    std::vector<char *> m_blocks;
};

LargeBlockPool &largeBlocks()
{
    static LargeBlockPool *pool = new LargeBlockPool; // kept to the end of the process
    return *pool;
}

} // namespace

RowStore::Chunk::Chunk(size_t size, bool hugePages)
{
    if (hugePages && size == LargestChunkSize) {
        if (char *kept = largeBlocks().take()) {
            m_data = kept;
            m_mappedSize = size;
            return;
        }
    }
    if (hugePages) {
        // Mapped with room to cut it at a huge-page boundary, and offered for huge pages:
        // filling a large set then takes a few page faults instead of thousands.
        const size_t mapped = size + LargestChunkSize;
        void *area = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (area != MAP_FAILED) {
            char *const start = static_cast<char *>(area);
            const uintptr_t address = reinterpret_cast<uintptr_t>(start);
            char *const aligned =
                start + ((LargestChunkSize - address % LargestChunkSize) % LargestChunkSize);
            if (aligned > start)
                munmap(start, size_t(aligned - start));
            const size_t tail = size_t(start + mapped - (aligned + size));
            if (tail > 0)
                munmap(aligned + size, tail);
            madvise(aligned, size, MADV_HUGEPAGE);
            m_data = aligned;
            m_mappedSize = size;
            return;
        }
    }
    m_data = static_cast<char *>(std::malloc(size));
    if (!m_data)
        throw std::bad_alloc();
}

RowStore::Chunk::Chunk(Chunk &&other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_mappedSize(std::exchange(other.m_mappedSize, 0))
{
}

RowStore::Chunk &RowStore::Chunk::operator=(Chunk &&other) noexcept
{
    if (this != &other) {
        Chunk gone(std::move(*this));
        m_data = std::exchange(other.m_data, nullptr);
        m_mappedSize = std::exchange(other.m_mappedSize, 0);
    }
    return *this;
}

RowStore::Chunk::~Chunk()
{
    if (!m_mappedSize)
        std::free(m_data);
    else if (m_mappedSize != LargestChunkSize || !largeBlocks().give(m_data, m_mappedSize))
        munmap(m_data, m_mappedSize);
}

void RowStore::clear()
{
    m_chunks.clear();
    m_chunkSize = 0;
    m_chunkUsed = 0;
    m_rows.clear();
    m_rows.shrink_to_fit();
    m_nextSequence = 0;
}

const char *RowStore::store(const char *data, size_t size)
{
    if (size > LargestChunkSize / 4) {
        // A large row gets a block of its own, so that it wastes no chunk; appending goes
        // on in the current chunk, which stays last.
        Chunk block(size, false);
        std::memcpy(block.data(), data, size);
        const char *stored = block.data();
        m_chunks.insert(m_chunks.empty() ? m_chunks.end() : m_chunks.end() - 1, std::move(block));
        return stored;
    }
    if (m_chunkUsed + size > m_chunkSize) {
        size_t chunkSize = m_chunkSize ? std::min(m_chunkSize * 2, LargestChunkSize) : FirstChunkSize;
        while (chunkSize < size)
            chunkSize *= 2;
        m_chunks.emplace_back(chunkSize, chunkSize == LargestChunkSize);
        m_chunkSize = chunkSize;
        m_chunkUsed = 0;
    }
    char *target = m_chunks.back().data() + m_chunkUsed;
    std::memcpy(target, data, size);
    m_chunkUsed += size;
    return target;
}

void RowStore::append(const RowEncoder &encoded)
{
    m_rows.push_back(Row{store(encoded.data(), encoded.size()), m_nextSequence++});
}

void RowStore::insert(long index, const RowEncoder &encoded)
{
    m_rows.insert(m_rows.begin() + index, Row{store(encoded.data(), encoded.size()), 0});
    m_nextSequence = 0;
    for (Row &row : m_rows)
        row.sequence = m_nextSequence++;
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
