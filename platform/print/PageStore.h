#pragma once

#include "platform_print_export.h"

#include <QByteArray>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>

class QIODevice;
class QPainter;

namespace print {

// Page coordinates are hundredths of a millimetre: fine enough for whole-number font pixel
// sizes (a 9 pt font is 318 units), so that text measures the same on every device.
namespace Units {
constexpr double PerMm = 100.0;
constexpr double PerPoint = 2540.0 / 72.0;
constexpr double PerInch = 2540.0;
} // namespace Units

struct DrawFont
{
    QString family;
    int pixelSize = 318;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QFont toFont() const;
};

// One drawing step of a page: vector data only, no raster of the page.
struct DrawOp
{
    enum class Type : quint8 { Text, Image, Bars, Line, Frame };
    Type type = Type::Text;
    QRectF rect;
    QString text;          // PageCountMarker is replaced when the pages are painted
    int flags = 0;         // Qt::Alignment and text flags
    bool clip = false;
    DrawFont font;
    qint32 imageId = -1;
    QList<QRectF> bars;    // Bars: filled rectangles (barcodes)
    QLineF line;
    double penWidth = 0;
};

struct PageData
{
    QSizeF size;           // units
    QList<DrawOp> ops;
};

// What output devices paint from: the pages of one job.
class PLATFORM_PRINT_EXPORT PageSource
{
public:
    virtual ~PageSource();
    virtual int pageCount() const = 0;
    virtual QSizeF pageSizeMm(int index) const = 0;
    // Paints page index on a painter whose coordinates are device pixels at dotsPerInch.
    virtual void paintPage(int index, QPainter &painter, double dotsPerInch) const = 0;
};

// The pages of a job, written to a file page by page as they are finished, so that a long
// list does not grow in memory; pictures are kept once each, as their encoded bytes. The
// preview reads the same file. Without a path the pages stay in memory (designer preview).
class PLATFORM_PRINT_EXPORT PageStore final : public PageSource
{
public:
    explicit PageStore(const QString &filePath = QString());
    ~PageStore() override;
    PageStore(const PageStore &) = delete;
    PageStore &operator=(const PageStore &) = delete;

    bool isOk() const;
    QString errorString() const;
    QString filePath() const;

    // A picture by a key that identifies its contents; the bytes are stored on first use.
    qint32 imageId(const QString &key) const;   // -1 when unknown
    qint32 addImage(const QString &key, const QByteArray &encoded);
    QImage image(qint32 id) const;

    void addPage(const PageData &page);
    PageData page(int index) const;

    int pageCount() const override;
    QSizeF pageSizeMm(int index) const override;
    void paintPage(int index, QPainter &painter, double dotsPerInch) const override;

    // Closes and deletes the file.
    void discard();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// Paints one page's operations; coordinates must already be units (the caller scales).
PLATFORM_PRINT_EXPORT void PaintOps(const PageData &page, QPainter &painter, const PageStore &images,
                                    int pageCount);

} // namespace print
