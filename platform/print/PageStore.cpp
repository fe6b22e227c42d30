/*
 * Appends pages and pictures as records to one device, a file or a memory buffer, and reads them
 * back by offset. Only the offsets, page sizes, picture keys and a small picture cache are held in
 * memory, so another store cannot pick up the file later. Reading and writing share the device's
 * single position, so each access seeks first. Painting decodes a page and hands its operations to
 * PaintOps, which fetches pictures from the store by id and puts in the page count, unknown while
 * pages are being written.
 */
#include "PageStore.h"

#include "Expression.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QPainter>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace print {

// The pixel size is in page units, since the painter is scaled to them: 9 pt is 9 * 2540 / 72 =
// 317.5, rounded to 318. Sizes below 1 are raised to 1 because QFont rejects them.
QFont DrawFont::toFont() const
{
    QFont f(family);
    f.setPixelSize(qMax(1, pixelSize));
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    // Hinting would fit glyphs to the pixels of one device; measuring and painting must
    // agree on every device.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

PageSource::~PageSource() = default;

namespace {

// Each record starts with its kind. page() and image() read the number to get past it; which kind
// lies at an offset follows from the list that holds the offset.
constexpr quint32 RecordPage = 1;
constexpr quint32 RecordImage = 2;

// int is written as qint32 to fix its width in the stream. The order of fields must match
// operator>> below.
QDataStream &operator<<(QDataStream &s, const DrawFont &f)
{
    return s << f.family << qint32(f.pixelSize) << f.bold << f.italic << f.underline;
}

QDataStream &operator>>(QDataStream &s, DrawFont &f)
{
    qint32 px = 0;
    s >> f.family >> px >> f.bold >> f.italic >> f.underline;
    f.pixelSize = px;
    return s;
}

// Type and rectangle come first, so readOp can take the same branch. Records carry no field
// lengths: a field added or moved here but not in readOp shifts everything read after it.
void writeOp(QDataStream &s, const DrawOp &op)
{
    s << quint8(op.type) << op.rect;
    switch (op.type) {
    case DrawOp::Type::Text:
        s << op.text << qint32(op.flags) << op.clip << op.font;
        break;
    case DrawOp::Type::Image:
        s << op.imageId;
        break;
    case DrawOp::Type::Bars:
        s << op.bars;
        break;
    case DrawOp::Type::Line:
        s << op.line << op.penWidth;
        break;
    case DrawOp::Type::Frame:
        s << op.penWidth;
        break;
    }
}

DrawOp readOp(QDataStream &s)
{
    DrawOp op;
    quint8 type = 0;
    s >> type >> op.rect;
    op.type = DrawOp::Type(type);
    switch (op.type) {
    case DrawOp::Type::Text: {
        qint32 flags = 0;
        s >> op.text >> flags >> op.clip >> op.font;
        op.flags = flags;
        break;
    }
    case DrawOp::Type::Image:
        s >> op.imageId;
        break;
    case DrawOp::Type::Bars:
        s >> op.bars;
        break;
    case DrawOp::Type::Line:
        s >> op.line >> op.penWidth;
        break;
    case DrawOp::Type::Frame:
        s >> op.penWidth;
        break;
    }
    return op;
}

} // namespace

struct PageStore::Private
{
    QString path;
    std::unique_ptr<QIODevice> device;
    QString error;
    // The size is kept beside the offset so that pageSizeMm() answers without reading the file.
    struct Slot { qint64 offset; QSizeF size; };
    QList<Slot> pages;
    // The index in this list is the picture's id; entries are only appended, so ids stay valid
    // until discard().
    QList<qint64> imageOffsets;
    QHash<QString, qint32> imageKeys;
    // Mutable because image() is const and fills the cache while painting.
    mutable QHash<qint32, QImage> imageCache;
    mutable QList<qint32> cacheOrder;

    // A read leaves the position inside older records; writing there would overwrite them.
    void seekEnd() { device->seek(device->size()); }

    // A file buffers what it is given: a failed write (a full disk) shows only when the buffer
    // goes out, so each record is flushed before it counts as stored.
    void checkWritten(const QDataStream &s)
    {
        bool ok = s.status() == QDataStream::Ok;
        // The flush stands first in the expression so that it runs even after a stream error. A
        // memory buffer is no QFileDevice, so only the stream status counts for it.
        if (auto *file = qobject_cast<QFileDevice *>(device.get()))
            ok = file->flush() && ok;
        // The first error is kept; later ones are often just its consequences.
        if (!ok && error.isEmpty())
            error = device->errorString().isEmpty() ? QStringLiteral("write error") : device->errorString();
    }
};

PageStore::PageStore(const QString &filePath)
    : d(std::make_unique<Private>())
{
    d->path = filePath;
    if (filePath.isEmpty()) {
        auto buffer = std::make_unique<QBuffer>();
        buffer->open(QIODevice::ReadWrite);
        d->device = std::move(buffer);
    } else {
        // The pages hold the shop's data: the user's alone from the first byte, whatever the umask.
        auto file = std::make_unique<QFile>(filePath);
        // The mode given to open applies only to a newly created file, hence the fchmod for one
        // that already exists. O_NOFOLLOW makes the call fail if the path's last part is a
        // symbolic link.
        const int fd = ::open(QFile::encodeName(filePath).constData(),
                              O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
        const bool privateFile = fd >= 0 && ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
        // Taken before close, which may change errno.
        const int number = errno;
        if (fd >= 0)
            ::close(fd);
        if (!privateFile)
            d->error = QString::fromLocal8Bit(std::strerror(number));
        else if (!file->open(QIODevice::ReadWrite | QIODevice::Truncate))
            d->error = file->errorString();
        // Set after a failure too, so the other methods never meet a null device; isOk() reports
        // the failure.
        d->device = std::move(file);
    }
}

PageStore::~PageStore() = default;

bool PageStore::isOk() const
{
    return d->error.isEmpty();
}

QString PageStore::errorString() const
{
    return d->error;
}

QString PageStore::filePath() const
{
    return d->path;
}

qint32 PageStore::imageId(const QString &key) const
{
    return d->imageKeys.value(key, -1);
}

// A known key returns its id and writes nothing, so a logo used on 500 pages is stored once.
qint32 PageStore::addImage(const QString &key, const QByteArray &encoded)
{
    if (const qint32 known = imageId(key); known >= 0)
        return known;
    d->seekEnd();
    QDataStream s(d->device.get());
    // The same version is set wherever the store is written or read, because it decides how Qt
    // types are encoded.
    s.setVersion(QDataStream::Qt_6_4);
    const qint64 offset = d->device->pos();
    s << RecordImage << encoded;
    d->checkWritten(s);
    // Taken before the append, so it is the index the new offset gets: 0 for the first picture.
    const qint32 id = qint32(d->imageOffsets.size());
    d->imageOffsets.append(offset);
    d->imageKeys.insert(key, id);
    return id;
}

QImage PageStore::image(qint32 id) const
{
    if (id < 0 || id >= d->imageOffsets.size())
        return QImage();
    if (const auto it = d->imageCache.constFind(id); it != d->imageCache.constEnd())
        return *it;
    d->device->seek(d->imageOffsets.at(id));
    QDataStream s(d->device.get());
    s.setVersion(QDataStream::Qt_6_4);
    quint32 record = 0;
    QByteArray bytes;
    s >> record >> bytes;
    QImage img = QImage::fromData(bytes);
    // A few decoded pictures are enough: a list repeats the same logo, not the same photo.
    if (d->cacheOrder.size() >= 16)
        d->imageCache.remove(d->cacheOrder.takeFirst());
    // With 16 entries held, the 17th picture pushes out the one decoded first. Bytes that cannot
    // be decoded give a null image, cached as well, which PaintOps skips.
    d->imageCache.insert(id, img);
    d->cacheOrder.append(id);
    return img;
}

void PageStore::addPage(const PageData &page)
{
    d->seekEnd();
    QDataStream s(d->device.get());
    s.setVersion(QDataStream::Qt_6_4);
    const qint64 offset = d->device->pos();
    // The number of operations goes ahead of them, so page() knows how many to read.
    s << RecordPage << page.size << qint32(page.ops.size());
    for (const DrawOp &op : page.ops)
        writeOp(s, op);
    d->checkWritten(s);
    d->pages.append({offset, page.size});
}

PageData PageStore::page(int index) const
{
    PageData page;
    if (index < 0 || index >= d->pages.size())
        return page;
    d->device->seek(d->pages.at(index).offset);
    QDataStream s(d->device.get());
    s.setVersion(QDataStream::Qt_6_4);
    quint32 record = 0;
    qint32 count = 0;
    s >> record >> page.size >> count;
    page.ops.reserve(count);
    // The status check ends the loop early when a record is cut short.
    for (qint32 i = 0; i < count && s.status() == QDataStream::Ok; ++i)
        page.ops.append(readOp(s));
    return page;
}

int PageStore::pageCount() const
{
    return int(d->pages.size());
}

QSizeF PageStore::pageSizeMm(int index) const
{
    if (index < 0 || index >= d->pages.size())
        return QSizeF();
    return d->pages.at(index).size / Units::PerMm;
}

// At 300 dpi the scale is 300 / 2540, so 2540 units (25.4 mm) become 300 pixels. The page count is
// that of the pages stored so far.
void PageStore::paintPage(int index, QPainter &painter, double dotsPerInch) const
{
    painter.save();
    painter.scale(dotsPerInch / Units::PerInch, dotsPerInch / Units::PerInch);
    PaintOps(page(index), painter, *this, pageCount());
    painter.restore();
}

// Clearing the lists makes page() and image() return empty results before they reach the closed
// file. Nothing may be added afterwards.
void PageStore::discard()
{
    if (auto *file = qobject_cast<QFile *>(d->device.get())) {
        file->close();
        file->remove();
    }
    d->pages.clear();
    d->imageOffsets.clear();
    d->imageKeys.clear();
    d->imageCache.clear();
    d->cacheOrder.clear();
}

void PaintOps(const PageData &page, QPainter &painter, const PageStore &images, int pageCount)
{
    const QString count = QString::number(pageCount);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const DrawOp &op : page.ops) {
        switch (op.type) {
        case DrawOp::Type::Text: {
            painter.setFont(op.font.toFont());
            painter.setPen(Qt::black);
            QString text = op.text;
            if (text.contains(PageCountMarker))
                text.replace(PageCountMarker, count);
            // Saved and restored so that the clip does not cut off the operations that follow.
            if (op.clip) {
                painter.save();
                painter.setClipRect(op.rect);
                painter.drawText(op.rect, op.flags, text);
                painter.restore();
            } else {
                painter.drawText(op.rect, op.flags, text);
            }
            break;
        }
        case DrawOp::Type::Image: {
            const QImage img = images.image(op.imageId);
            if (!img.isNull()) {
                painter.setRenderHint(QPainter::SmoothPixmapTransform, op.flags == 0);
                painter.drawImage(op.rect, img);
            }
            break;
        }
        case DrawOp::Type::Bars:
            // Without a pen the bars keep their exact width, and without antialiasing their edges
            // stay sharp. Both settings are put back for the next operation.
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::black);
            painter.setRenderHint(QPainter::Antialiasing, false);
            for (const QRectF &bar : op.bars)
                painter.drawRect(bar);
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setBrush(Qt::NoBrush);
            break;
        case DrawOp::Type::Line:
            // A flat cap ends the line at its end points instead of half a pen width beyond.
            painter.setPen(QPen(Qt::black, op.penWidth, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(op.line);
            break;
        case DrawOp::Type::Frame:
            // The pen is centred on the rectangle's edge: a width of 20 units reaches 10 outwards
            // and 10 inwards.
            painter.setPen(QPen(Qt::black, op.penWidth));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(op.rect);
            break;
        }
    }
}

} // namespace print
