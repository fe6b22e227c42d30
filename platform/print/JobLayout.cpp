/*
 * Turns a compiled print template and the declared values into pages of drawing operations, which
 * go to a page store. The constructor compiles texts, conditions and fonts once; each print call
 * then evaluates them against the values as they stand at that moment. Table lines are measured
 * before anything is emitted, and their operations collect in a list of their own until the page
 * closes, when they are appended after the page objects. List templates run through opening a
 * page, printing lines and finishing, with running sums kept per page and per job. Labels share a
 * sheet until it is full, and each card is a page of its own.
 */
#include "JobLayout.h"

#include "Barcode.h"
#include "Expression.h"
#include "PrintConstants.h"

#include <Currency.h>
#include <Error.h>
#include <GermanFormat.h>

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImageReader>
#include <QLoggingCategory>

#include <limits>

Q_LOGGING_CATEGORY(lcLayout, "vyx.print.layout")

namespace print {

namespace {

// Serves as endless room on roll paper and as a table bottom no object lies below; a quarter of
// the largest double leaves headroom for the small additions made to it.
constexpr double Unlimited = std::numeric_limits<double>::max() / 4;
// 64 MiB, checked against the file size before a picture file is opened. Embedded and in-memory
// pictures are not measured against it.
constexpr qint64 MaxPictureBytes = 64 * 1024 * 1024;

double u(double mm)
{
    return mm * Units::PerMm;
}

int horizontalFlag(Align a)
{
    switch (a) {
    case Align::Center:
        return Qt::AlignHCenter;
    case Align::Right:
        return Qt::AlignRight;
    case Align::Left:
        break;
    }
    return Qt::AlignLeft;
}

// Family and size of the override win when they are set, while the style flags are or-ed: an
// override can switch bold on but can't switch off a bold that the base has.
FontSpec merged(const FontSpec &base, const FontSpec &over)
{
    FontSpec f = base;
    if (!over.family.isEmpty())
        f.family = over.family;
    if (over.size > 0)
        f.size = over.size;
    f.bold = base.bold || over.bold;
    f.italic = base.italic || over.italic;
    f.underline = base.underline || over.underline;
    return f;
}

QString normalisedBreaks(QString text)
{
    if (text.contains(QLatin1Char('\r'))) {
        // The pairs go first; replacing single carriage returns first would turn each pair into
        // two line feeds and so add a blank line.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    }
    return text;
}

// The least size a text that shrinks to its box is set in: still legible on paper.
constexpr double ShrinkLeastPoints = 5;

// The three members describe the same font: draw goes into the operations, font and metrics serve
// measuring. Whoever changes draw must rebuild the other two, as shrunk() does, or text is
// measured in one size and drawn in another.
struct FontEntry
{
    DrawFont draw;
    QFont font;
    QFontMetricsF metrics{QFont()};
};

struct CompiledCell
{
    TextTemplate text;
    int align = Qt::AlignLeft;
    CellType type = CellType::Text;
    Symbology symbology = Symbology::Code128;
    double x = 0;       // units from the table's left edge
    double width = 0;
};

// A table row with its texts parsed and its lengths in units. For barcode and picture cells a
// minHeight above zero replaces their default height.
struct CompiledRow
{
    Condition condition;
    QList<CompiledCell> cells;
    const FontEntry *font = nullptr;
    double minHeight = 0;
    bool lineBelow = false;
};

struct CompiledObject
{
    // Points into the template's own object list, so the template must neither go away nor have
    // its objects changed while the layout lives.
    const TemplateObject *source = nullptr;
    TextTemplate text;
    Condition condition;
    const FontEntry *font = nullptr;
    bool deferred = false;   // uses page sums: evaluated when the page closes
};

// What an object shows, fixed when its page opened.
struct ResolvedObject
{
    int index = 0;
    // Stays true for a deferred object until emitObjects() evaluates its condition at the page's
    // end.
    bool visible = true;
    QString text;
    std::optional<DeclaredValue> value;   // pictures: the bound value at opening time
};

} // namespace

// Is itself the ValueContext, so templates and conditions evaluated with *this see the current
// page number, sums and lookup order. Template, declarations and store are held by reference and
// must outlive the layout.
struct JobLayout::Private : public ValueContext
{
    const Template &tpl;
    const Declarations &values;
    PageStore &store;
    QDateTime printTime;

    QHash<QString, FontEntry> fonts;
    QList<CompiledObject> objects;
    CompiledRow header;
    QList<CompiledRow> lines;
    CompiledRow pageFooter;
    CompiledRow footer;
    // Field names that some compiled text sums up; addSums() looks at no others.
    QStringList sumNames;
    QHash<QString, Currency> jobSums;
    // Emptied by openPage(), whereas jobSums runs on over page breaks.
    QHash<QString, Currency> pageSums;
    // Once set it stays set, and from then on job sums and page sums alike print as ### rather
    // than as a wrong amount.
    bool sumOverflow = false;
    // Pixel sizes by store key, so a picture the store already holds can be placed without being
    // decoded again.
    QHash<QString, QSizeF> pictureSizes;

    // Geometry in units.
    QRectF tableRect;
    double padding = 0;
    double headerHeight = 0;
    double pageFooterHeight = 0;

    // The open page.
    bool pageOpen = false;
    int pageNumber = 0;
    PageData page;
    // Kept apart from page.ops because deferred objects are emitted at closing time yet still have
    // to precede the table in the finished page.
    QList<DrawOp> tableOps;
    QList<ResolvedObject> resolved;
    double cursor = 0;      // units below the table's top
    int linesOnPage = 0;
    int linesTotal = 0;
    // Decides which name space wins when a field and a variable share a name: fields for table
    // rows, variables for page objects. It is shared state that the evaluating methods switch and
    // leave switched, so set it before evaluating anything.
    bool fieldsFirst = false;

    // Labels.
    int labelIndex = 0;

    Private(const Template &t, const Declarations &v, PageStore &s, const QDateTime &time)
        : tpl(t), values(v), store(s), printTime(time)
    {
    }

    // --- ValueContext ---------------------------------------------------------------------

    const DeclaredValue *lookup(const QString &name) const override
    {
        const NameSpace &first = fieldsFirst ? values.fields : values.variables;
        const NameSpace &second = fieldsFirst ? values.variables : values.fields;
        if (const DeclaredValue *v = first.find(name))
            return v;
        return second.find(name);
    }

    std::optional<QString> builtin(const QString &name, const QString &argument) const override
    {
        if (name == QLatin1String(Builtins::Page))
            return QString::number(pageNumber);
        // The total isn't known while pages are being made, so the text carries the marker
        // character in its place.
        if (name == QLatin1String(Builtins::PageCount))
            return QString(PageCountMarker);
        if (name == QLatin1String(Builtins::Date))
            return GermanFormat::formatDate(printTime.date());
        if (name == QLatin1String(Builtins::Time))
            return GermanFormat::formatTime(printTime.time());
        if (name == QLatin1String(Builtins::LineCount))
            return QString::number(linesTotal);
        if (name == QLatin1String(Builtins::Sum) || name == QLatin1String(Builtins::PageSum)) {
            if (sumOverflow)
                return QStringLiteral("###");
            const auto &sums = name == QLatin1String(Builtins::Sum) ? jobSums : pageSums;
            // A name without any amount yet yields a default Currency, so a sum in the header of
            // the first page still prints a value.
            return GermanFormat::CStr(sums.value(argument));
        }
        return std::nullopt;
    }

    // --- Compilation ------------------------------------------------------------------------

    const FontEntry *fontFor(const FontSpec &spec)
    {
        // The row or object font is laid over the template's font, and equal results share one
        // entry. DejaVu Sans in size 9, bold only, has the key "DejaVu Sans|9|100".
        const FontSpec f = merged(tpl.font, spec);
        const QString key = QStringLiteral("%1|%2|%3%4%5")
                                .arg(f.family)
                                .arg(f.size)
                                .arg(f.bold)
                                .arg(f.italic)
                                .arg(f.underline);
        auto it = fonts.find(key);
        if (it == fonts.end()) {
            FontEntry e;
            e.draw.family = f.family.isEmpty() ? QStringLiteral("DejaVu Sans") : f.family;
            // A size that is missing or not positive becomes 9 points, and rounding can't take the
            // pixel size below 1.
            e.draw.pixelSize = qMax(1, qRound((f.size > 0 ? f.size : 9) * Units::PerPoint));
            e.draw.bold = f.bold;
            e.draw.italic = f.italic;
            e.draw.underline = f.underline;
            e.font = e.draw.toFont();
            e.metrics = QFontMetricsF(e.font);
            it = fonts.insert(key, e);
        }
        return &*it;
    }

    // A condition that does not parse doesn't stop the job: it is logged under the name in where
    // and replaced by a default Condition.
    Condition compileCondition(const QString &text, const QString &where)
    {
        QString error;
        std::optional<Condition> c = Condition::parse(text, &error);
        if (!c) {
            qCWarning(lcLayout) << "condition of" << where << "does not parse:" << error
                                << "- treated as always true";
            return Condition();
        }
        return *c;
    }

    void collectSums(const TextTemplate &t)
    {
        for (const char *b : {Builtins::Sum, Builtins::PageSum}) {
            for (const QString &name : t.argumentsOf(b)) {
                // Each name may be listed once only, since addSums() adds the line's value once
                // per entry. With "{#Summe(Betrag)}" in both page footer and footer, a second
                // entry would double the total.
                if (!sumNames.contains(name))
                    sumNames.append(name);
            }
        }
    }

    CompiledRow compileRow(const TableRow &row, const FontSpec &tableFont, const QString &where)
    {
        CompiledRow r;
        r.condition = compileCondition(row.condition, where);
        r.font = fontFor(merged(tableFont, row.font));
        r.minHeight = u(row.minHeight);
        r.lineBelow = row.lineBelow;
        double x = 0;
        const auto &columns = tpl.table.columns;
        for (qsizetype i = 0; i < columns.size(); ++i) {
            CompiledCell c;
            // The table's columns set the number of cells. A row with fewer cells is filled up
            // with default ones, and cells beyond the last column are ignored.
            const TableCell cell = i < row.cells.size() ? row.cells.at(i) : TableCell{};
            c.text = TextTemplate(cell.text);
            // The cell's own alignment wins; without one the column's applies.
            c.align = horizontalFlag(cell.align.value_or(columns.at(i).align));
            c.type = cell.type;
            c.symbology = cell.symbology;
            c.x = x;
            c.width = u(columns.at(i).width);
            // Each column starts where the previous one ended: widths of 20 and 30 mm put the
            // second cell at u(20) and a third at u(50).
            x += c.width;
            collectSums(c.text);
            r.cells.append(c);
        }
        return r;
    }

    // Runs once, from the constructor, before anything is printed. The table part is compiled for
    // list templates only; for labels and cards tableRect and the rows stay empty.
    void compile()
    {
        for (const TemplateObject &o : tpl.objects) {
            CompiledObject c;
            c.source = &o;
            c.text = TextTemplate(o.text);
            c.condition = compileCondition(o.condition, o.name);
            c.font = fontFor(o.font);
            // A page sum is complete only when the last line of the page is printed, so such an
            // object is left unevaluated at opening time.
            c.deferred = c.text.uses(Builtins::PageSum);
            collectSums(c.text);
            objects.append(c);
        }
        const TableSpec &tb = tpl.table;
        if (tb.present && tpl.kind == TemplateKind::List) {
            tableRect = QRectF(u(tb.x), u(tb.y), u(tb.width), u(tb.height));
            // The template's cellPadding is the total of two opposite sides: a value of 2 mm
            // leaves 1 mm on each side of the content.
            padding = u(tb.cellPadding) / 2;
            header = compileRow(tb.header, tb.font, QStringLiteral("header"));
            for (const TableRow &row : tb.lines)
                lines.append(compileRow(row, tb.font, row.name));
            pageFooter = compileRow(tb.pageFooter, tb.font, QStringLiteral("pageFooter"));
            footer = compileRow(tb.footer, tb.font, QStringLiteral("footer"));
        }
    }

    // --- Measuring ---------------------------------------------------------------------------

    static constexpr int TextFlags = Qt::AlignTop | Qt::TextWordWrap;

    // Height of a text in a width; clip says it overflows the width (an unbreakable word).
    double textHeight(const FontEntry &f, const QString &text, double width, bool *clip = nullptr) const
    {
        // Shortcut for the common case of one line that fits. An empty text also gets one line's
        // height, so empty cells keep their row open. The clip flag isn't touched here, so the
        // caller must start it at false.
        if (text.isEmpty() || (!text.contains(QLatin1Char('\n'))
                               && f.metrics.horizontalAdvance(text) <= width)) {
            return f.metrics.height();
        }
        // The box is practically without a bottom, so the result is the height the wrapped text
        // wants and not what some box allows.
        const QRectF r = f.metrics.boundingRect(QRectF(0, 0, width, 1e9), TextFlags, text);
        // Word wrap can't break a single long word, so the bounding box then comes out wider than
        // asked for. One unit of difference is tolerated as rounding.
        if (clip)
            *clip = r.width() > width + 1;
        return qMax(r.height(), f.metrics.height());
    }

    // Whether a text fits a box: no taller than the box, no word wider than it.
    bool fits(const FontEntry &f, const QString &text, const QRectF &box) const
    {
        bool clip = false;
        return textHeight(f, text, box.width(), &clip) <= box.height() + 1 && !clip;
    }

    // The font of a box that shrinks its text: the largest size below the box's own, in
    // quarter points, at which the text fits, and at most down to ShrinkLeastPoints, where it
    // wraps and is clipped to its box as any other text.
    FontEntry shrunk(const FontEntry &f, const QString &text, const QRectF &box) const
    {
        const int least = qRound(ShrinkLeastPoints * Units::PerPoint);
        const int step = qMax(1, qRound(Units::PerPoint / 4));
        FontEntry e = f;
        // Sizes fall by the step and the last try is raised to the least size. With pixel size 30,
        // step 4 and least 21 it tries 26, 22 and 21 and then stops, whether or not 21 fits. A
        // font already at or below the least size comes back unchanged.
        for (int size = f.draw.pixelSize - step; e.draw.pixelSize > least; size -= step) {
            e.draw.pixelSize = qMax(size, least);
            e.font = e.draw.toFont();
            e.metrics = QFontMetricsF(e.font);
            if (fits(e, text, box))
                break;
        }
        return e;
    }

    // What one cell shows, in the order of the row's cells. Picture cells fill value, the others
    // text. The pointer leads into the declarations, so contents are meant to be emitted right
    // after measuring and not kept.
    struct CellContent
    {
        QString text;
        const DeclaredValue *value = nullptr;
        bool clip = false;
    };

    // Evaluates a row's cells and gives its height.
    double measureRow(const CompiledRow &row, QList<CellContent> &contents) const
    {
        // Evaluates with the lookup order in force, so callers set fieldsFirst beforehand. The row
        // gets the height of its tallest cell, and never less than minHeight.
        contents.clear();
        double height = row.minHeight;
        for (const CompiledCell &c : row.cells) {
            CellContent content;
            // Keeps a usable width even when the padding eats up a narrow column.
            const double inner = qMax(1.0, c.width - 2 * padding);
            if (c.type == CellType::Picture) {
                const std::optional<QString> name = c.text.soleName();
                // A text that is just "{Logo}" names the declared value Logo directly. Any other
                // text is evaluated and its result taken as the name: "Bild{Nr}" with Nr being 3
                // looks up Bild3.
                content.value = lookup(name.value_or(c.text.evaluate(*this)));
                // Pictures adapt to the row instead of shaping it: they take the row's minimum
                // height, or 15 mm when it has none. Barcodes below do the same with 12 mm.
                height = qMax(height, row.minHeight > 0 ? row.minHeight : u(15));
            } else {
                content.text = normalisedBreaks(c.text.evaluate(*this));
                double h = 0;
                if (c.type == CellType::Barcode)
                    h = row.minHeight > 0 ? row.minHeight : u(12);
                else
                    h = textHeight(*row.font, content.text, inner, &content.clip) + 2 * padding;
                height = qMax(height, h);
            }
            contents.append(content);
        }
        // Without columns there is no cell to measure, so the row takes the height of one text
        // line plus padding.
        if (row.cells.isEmpty())
            height = qMax(height, row.font->metrics.height() + 2 * padding);
        return height;
    }

    // --- Emitting ----------------------------------------------------------------------------

    void emitText(QList<DrawOp> &ops, const QRectF &rect, const QString &text, const FontEntry &f,
                  int align, bool clip)
    {
        if (text.isEmpty())
            return;
        DrawOp op;
        op.type = DrawOp::Type::Text;
        op.rect = rect;
        op.text = text;
        op.flags = TextFlags | align;
        op.clip = clip;
        op.font = f.draw;
        ops.append(op);
    }

    // Gives the store's id for the picture, or -1 when the file is missing, unreadable, too large
    // or no picture; emitPicture() then draws nothing.
    qint32 pictureFromFile(const QString &path, QSizeF *size)
    {
        const QFileInfo info(path);
        if (path.isEmpty() || !info.isFile() || !info.isReadable() || info.size() > MaxPictureBytes)
            return -1;
        // Time of change and size are part of the key, so a file that is replaced during the job
        // counts as a new picture while an unchanged one is stored once.
        const QString key = QStringLiteral("file:%1:%2:%3")
                                .arg(info.absoluteFilePath())
                                .arg(info.lastModified().toMSecsSinceEpoch())
                                .arg(info.size());
        if (const qint32 id = store.imageId(key); id >= 0) {
            *size = pictureSizes.value(key);
            return id;
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray bytes = file.readAll();
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        // Asks the reader for the dimensions without decoding the whole picture. The file's
        // original bytes are what goes into the store.
        const QSize s = reader.size();
        if (!reader.canRead() || s.isEmpty()) {
            qCInfo(lcLayout) << "picture not readable, left out:" << path;
            return -1;
        }
        pictureSizes.insert(key, s);
        *size = s;
        return store.addImage(key, bytes);
    }

    qint32 pictureFromMemory(const QImage &image, QSizeF *size)
    {
        if (image.isNull())
            return -1;
        // The cache key identifies the image's content in memory, so repeated use of the same
        // image finds the stored one.
        const QString key = QStringLiteral("mem:%1").arg(image.cacheKey());
        *size = image.size();
        if (const qint32 id = store.imageId(key); id >= 0)
            return id;
        // Pictures from memory are the receipt's QR code: enlarge by whole factors without
        // smoothing, so its modules stay sharp wherever the output scales it.
        QImage img = image;
        // The longer side grows to at most 600 pixels: 29 pixels give factor 20 and 580 pixels,
        // while anything above 300 keeps its size. The inner qMax guards the division.
        const int factor = qMax(1, 600 / qMax(1, qMax(image.width(), image.height())));
        if (factor > 1)
            img = image.scaled(image.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        img.save(&buffer, "PNG");
        return store.addImage(key, bytes);
    }

    qint32 pictureEmbedded(const QByteArray &data, QSizeF *size)
    {
        if (data.isEmpty())
            return -1;
        // The hash serves as the picture's identity: the same data in several objects, or on every
        // page, is decoded and stored just once.
        const QString key = QStringLiteral("tpl:")
                            + QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex());
        if (const qint32 id = store.imageId(key); id >= 0) {
            *size = pictureSizes.value(key);
            return id;
        }
        const QImage img = QImage::fromData(data);
        if (img.isNull())
            return -1;
        pictureSizes.insert(key, img.size());
        *size = img.size();
        return store.addImage(key, data);
    }

    // Fits the picture into the box without distortion and centres it. A 200 by 100 picture in a
    // 100 by 100 box becomes 100 by 50 and starts 25 below the top. An id of -1 is ignored, so
    // callers needn't check for failure.
    void emitPicture(QList<DrawOp> &ops, const QRectF &rect, qint32 id, const QSizeF &size, bool smooth)
    {
        if (id < 0 || size.isEmpty())
            return;
        QSizeF fitted = size;
        fitted.scale(rect.size(), Qt::KeepAspectRatio);
        DrawOp op;
        op.type = DrawOp::Type::Image;
        op.rect = QRectF(rect.x() + (rect.width() - fitted.width()) / 2,
                         rect.y() + (rect.height() - fitted.height()) / 2, fitted.width(), fitted.height());
        op.imageId = id;
        op.flags = smooth ? 0 : 1;
        ops.append(op);
    }

    void emitValuePicture(QList<DrawOp> &ops, const QRectF &rect, const DeclaredValue *value)
    {
        if (!value)
            return;
        QSizeF size;
        // An in-memory picture is drawn unsmoothed to keep hard edges. For every other kind the
        // value's text is taken as a file path.
        if (KindOfType(value->type) == ValueKind::PictureMemory) {
            const qint32 id = pictureFromMemory(value->image, &size);
            emitPicture(ops, rect, id, size, false);
        } else {
            const qint32 id = pictureFromFile(value->text.trimmed(), &size);
            emitPicture(ops, rect, id, size, true);
        }
    }

    void emitBarcode(QList<DrawOp> &ops, const QRectF &rect, Symbology symbology, const QString &content,
                     bool showText, const FontEntry &f)
    {
        if (content.trimmed().isEmpty())
            return;
        QString error;
        const std::optional<BarcodeShape> shape = MakeBarcode(symbology, content, &error);
        // Content the symbology can't encode is not lost: it is printed as centred text, clipped
        // to the box.
        if (!shape) {
            qCInfo(lcLayout) << "barcode content printed as text:" << content << error;
            emitText(ops, rect, content, f, Qt::AlignHCenter, true);
            return;
        }
        DrawOp op;
        op.type = DrawOp::Type::Bars;
        op.rect = rect;
        if (shape->twoDimensional) {
            // One factor for both directions keeps the modules' proportions. In a box of 300 by
            // 200 the side is 200, the code starts 50 from the left, and a shape 25 wide is scaled
            // by 8. It sits at the top of the box and gets no text below.
            const double side = qMin(rect.width(), rect.height());
            const double scale = side / shape->size.width();
            const QPointF origin(rect.x() + (rect.width() - side) / 2, rect.y());
            for (const QRectF &b : shape->bars)
                op.bars.append(QRectF(origin.x() + b.x() * scale, origin.y() + b.y() * scale,
                                      b.width() * scale, b.height() * scale));
            ops.append(op);
            return;
        }
        const double textH = showText ? f.metrics.height() : 0;
        // The readable text takes its line from the bottom of the box, but the bars keep at least
        // half: at height 100, a text of 30 leaves 70 for the bars and a text of 60 leaves 50.
        const double barsH = qMax(rect.height() - textH, rect.height() / 2);
        const double sx = rect.width() / shape->size.width();
        const double sy = barsH / shape->size.height();
        for (const QRectF &b : shape->bars)
            op.bars.append(QRectF(rect.x() + b.x() * sx, rect.y() + b.y() * sy, b.width() * sx, b.height() * sy));
        ops.append(op);
        if (showText) {
            emitText(ops, QRectF(rect.x(), rect.y() + barsH, rect.width(), textH), shape->humanText, f,
                     Qt::AlignHCenter, false);
        }
    }

    void emitLine(QList<DrawOp> &ops, const QLineF &line, double width)
    {
        DrawOp op;
        op.type = DrawOp::Type::Line;
        op.line = line;
        op.penWidth = width;
        ops.append(op);
    }

    // contents must come from measureRow() for the same row, as cells are matched by index. height
    // is what the row wants and clipHeight the room it gets; the two differ only for a line taller
    // than the table area.
    void emitRow(const CompiledRow &row, const QList<CellContent> &contents, double top, double height,
                 double clipHeight)
    {
        const double left = tableRect.x();
        for (qsizetype i = 0; i < row.cells.size(); ++i) {
            const CompiledCell &c = row.cells.at(i);
            const CellContent &content = contents.at(i);
            const QRectF cell(left + c.x, top, c.width, height);
            const QRectF inner = cell.adjusted(padding, padding, -padding, -padding);
            switch (c.type) {
            case CellType::Text: {
                QRectF r = inner;
                bool clip = content.clip;
                if (height > clipHeight) {
                    // With clipHeight 300 and padding 10 the text box is cut to 280, so padding
                    // remains at the lower edge too.
                    r.setHeight(qMax(0.0, clipHeight - 2 * padding));
                    clip = true;
                }
                emitText(tableOps, r, content.text, *row.font, c.align, clip);
                break;
            }
            case CellType::Picture:
                emitValuePicture(tableOps, inner, content.value);
                break;
            case CellType::Barcode:
                emitBarcode(tableOps, inner, c.symbology, content.text, true, *row.font);
                break;
            }
            if (tpl.table.gridLines) {
                DrawOp frame;
                frame.type = DrawOp::Type::Frame;
                frame.rect = QRectF(cell.x(), cell.y(), cell.width(), qMin(height, clipHeight));
                frame.penWidth = u(0.2);
                tableOps.append(frame);
            }
        }
        if (row.lineBelow) {
            // Drawn at the visible end of the row, so a clipped row still gets its line inside the
            // table area.
            const double y = top + qMin(height, clipHeight);
            emitLine(tableOps, QLineF(left, y, left + tableRect.width(), y), u(0.3));
        }
    }

    double fixedRowHeight(const CompiledRow &row, bool present)
    {
        if (!present)
            return 0;
        QList<CellContent> contents;
        return measureRow(row, contents);
    }

    void printFixedRow(const CompiledRow &row, double top)
    {
        // Left switched on afterwards; whoever evaluates page objects next switches it back.
        fieldsFirst = true;
        QList<CellContent> contents;
        // Measured anew even if the height was taken at opening time, because sums and values may
        // have changed since.
        const double h = measureRow(row, contents);
        emitRow(row, contents, top, h, h);
    }

    // --- Pages ---------------------------------------------------------------------------------

    // The next page number on a blank page of the template's size.
    void beginPage()
    {
        // Counts before anything is evaluated, so the first page is 1. It does not set pageOpen;
        // cards rely on that, as they store their page at once.
        ++pageNumber;
        page = PageData();
        const QSizeF size = tpl.page.pageSize();
        page.size = QSizeF(u(size.width()), u(size.height()));
    }

    // Does not store a page that is still open; callers close it first. Page number and page sums
    // are reset before resolveObjects() and the header run, because both may show them.
    void openPage()
    {
        beginPage();
        pageOpen = true;
        tableOps.clear();
        pageSums.clear();
        cursor = 0;
        linesOnPage = 0;
        resolveObjects();
        if (!lines.isEmpty() || tpl.table.present) {
            headerHeight = fixedRowHeight(header, tpl.table.hasHeader);
            if (tpl.table.hasHeader)
                printFixedRow(header, tableRect.y());
            cursor = headerHeight;
            // Taken before the first line is printed, so that line() can keep this much free at
            // the bottom of the table.
            pageFooterHeight = fixedRowHeight(pageFooter, tpl.table.hasPageFooter);
        }
    }

    // Fixes what each page object shows at the moment its page opens.
    void resolveObjects()
    {
        fieldsFirst = false;
        resolved.clear();
        for (int i = 0; i < objects.size(); ++i) {
            const CompiledObject &c = objects.at(i);
            ResolvedObject r;
            r.index = i;
            // Only the index is noted, which keeps the template's order of objects; visibility and
            // content follow in emitObjects().
            if (c.deferred) {
                resolved.append(r);
                continue;
            }
            r.visible = c.condition.evaluate(*this);
            resolveContent(c, r);
            resolved.append(r);
        }
    }

    void resolveContent(const CompiledObject &c, ResolvedObject &r)
    {
        const TemplateObject &o = *c.source;
        if (o.type == ObjectType::Picture) {
            if (o.pictureSource == PictureSource::Variable) {
                // Takes a copy of the value, so a variable that changes while the page fills
                // doesn't alter the picture. An undeclared name leaves it empty and nothing is
                // drawn.
                if (const DeclaredValue *v = lookup(o.pictureVariable))
                    r.value = *v;
            }
        } else if (o.type == ObjectType::Text || o.type == ObjectType::Barcode) {
            r.text = normalisedBreaks(c.text.evaluate(*this));
        }
    }

    void emitObjects(QList<DrawOp> &ops, const QPointF &offset, double shiftBelow, double tableBottom)
    {
        fieldsFirst = false;
        for (ResolvedObject &r : resolved) {
            const CompiledObject &c = objects.at(r.index);
            // For list pages this runs when the page closes, with the page sums complete; for
            // labels and cards it follows directly after resolving.
            if (c.deferred) {
                r.visible = c.condition.evaluate(*this);
                resolveContent(c, r);
            }
            if (!r.visible)
                continue;
            const TemplateObject &o = *c.source;
            QRectF rect(u(o.x) + offset.x(), u(o.y) + offset.y(), u(o.width), u(o.height));
            // Compares the designed position, so an object starting exactly at the table's lower
            // edge moves along, while one beside or above the table stays.
            if (shiftBelow != 0 && u(o.y) >= tableBottom)
                rect.translate(0, shiftBelow);
            switch (o.type) {
            case ObjectType::Text: {
                if (o.suppressEmpty && r.text.trimmed().isEmpty())
                    break;
                // Has to live as long as the reference to it below, which is why it is declared
                // outside the condition.
                std::optional<FontEntry> smaller;
                if (o.shrinkToFit && !fits(*c.font, r.text, rect))
                    smaller = shrunk(*c.font, r.text, rect);
                const FontEntry &font = smaller ? *smaller : *c.font;
                const double h = textHeight(font, r.text, rect.width());
                emitText(ops, rect, r.text, font, horizontalFlag(o.align), h > rect.height() + 1);
                break;
            }
            case ObjectType::Picture:
                if (o.pictureSource == PictureSource::Embedded) {
                    QSizeF size;
                    const qint32 id = pictureEmbedded(o.pictureData, &size);
                    emitPicture(ops, rect, id, size, true);
                } else {
                    emitValuePicture(ops, rect, r.value ? &*r.value : nullptr);
                }
                break;
            case ObjectType::Barcode:
                emitBarcode(ops, rect, o.symbology, r.text, o.showText, *c.font);
                break;
            case ObjectType::Line:
                // The object's box gives the line's ends: height zero makes it horizontal, width
                // zero vertical, anything else a diagonal from top left to bottom right.
                emitLine(ops, QLineF(rect.topLeft(), rect.bottomRight()), u(o.lineWidth));
                break;
            case ObjectType::Frame: {
                DrawOp op;
                op.type = DrawOp::Type::Frame;
                op.rect = rect;
                op.penWidth = u(o.lineWidth);
                ops.append(op);
                break;
            }
            }
        }
    }

    void closePage()
    {
        if (!pageOpen)
            return;
        double shift = 0;
        const double tableBottomDesigned = tableRect.y() + tableRect.height();
        if (tpl.table.present && tpl.table.hasPageFooter) {
            // On sheets the page footer stands at the table's designed bottom however few lines
            // there are; on roll paper it follows the last line directly.
            const double top = tpl.page.roll ? tableRect.y() + cursor
                                             : tableBottomDesigned - pageFooterHeight;
            printFixedRow(pageFooter, top);
            if (tpl.page.roll)
                cursor += pageFooterHeight;
        }
        if (tpl.page.roll && tpl.table.present) {
            // The paper is as long as the content: what lies below the table moves with
            // the table's end, up or down.
            shift = cursor - tableRect.height();
            // With a page of 200, a table designed 100 high and content of only 60, shift is -40
            // and the paper becomes 160 long. It is never cut below 1 mm.
            page.size.setHeight(qMax(u(1), page.size.height() + shift));
        }
        QList<DrawOp> ops;
        // Must come before the next openPage(), which clears the page sums that deferred objects
        // print. It also comes after the page footer, whose height on roll paper counts into
        // shift.
        emitObjects(ops, QPointF(), shift, tableBottomDesigned);
        ops.append(tableOps);
        page.ops = ops;
        store.addPage(page);
        pageOpen = false;
        tableOps.clear();
    }

    // --- Lines ---------------------------------------------------------------------------------

    void addSums()
    {
        // Looks names up as line() left the order, fields first. Undeclared names and texts that
        // are no number are passed over and add nothing.
        for (const QString &name : std::as_const(sumNames)) {
            const DeclaredValue *v = lookup(name);
            if (!v)
                continue;
            const std::optional<double> n = ParseNumber(v->text);
            if (!n)
                continue;
            try {
                // Each line's value is rounded on its own before it is added, so the total is the
                // sum of rounded amounts.
                const Currency c = Currency::fromDouble(*n, RoundingMode::HalfAwayFromZero);
                jobSums[name] += c;
                pageSums[name] += c;
            } catch (const platform::Error &) {
                sumOverflow = true;
            }
        }
    }

    int line(bool ignoreConditions)
    {
        if (!pageOpen)
            openPage();
        // Has to follow openPage(), which resolves the page objects with variables first.
        fieldsFirst = true;
        QList<const CompiledRow *> active;
        for (const CompiledRow &row : std::as_const(lines)) {
            if (ignoreConditions || row.condition.evaluate(*this))
                active.append(&row);
        }
        // With no layout applying, the line takes no space and is neither counted nor added to the
        // sums.
        if (active.isEmpty())
            return Constants::Ok;
        QList<QList<CellContent>> contents(active.size());
        QList<double> heights;
        double total = 0;
        for (qsizetype i = 0; i < active.size(); ++i) {
            // All layouts of the line are measured before the first is emitted, so they stay
            // together on one page or move to the next as a whole.
            heights.append(measureRow(*active.at(i), contents[i]));
            total += heights.last();
        }
        // What header, earlier lines and the reserved page footer leave over. A table 1000 high
        // with the cursor at 400 and a page footer of 100 has 500 left: a line of 500.4 is
        // printed, one of 501 is not.
        const double available = tpl.page.roll ? Unlimited
                                               : tableRect.height() - cursor - pageFooterHeight;
        // Half a unit of tolerance: a line that fits exactly is printed.
        if (total > available + 0.5) {
            // At this point the line has emitted, counted and summed nothing, so the caller can
            // begin a new page and call again with the same values. On a page without lines a new
            // page would offer no more room, so the line is printed clipped instead of being
            // refused forever.
            if (linesOnPage > 0)
                return Constants::PageFull;
            qCWarning(lcLayout) << "a table line is taller than the table area and is clipped";
        }
        double room = available;
        for (qsizetype i = 0; i < active.size(); ++i) {
            // Later layouts get what the earlier ones leave: with room 500 and heights 300 and
            // 400, the second is clipped to 200 and the cursor moves by 500 in all.
            emitRow(*active.at(i), contents.at(i), tableRect.y() + cursor, heights.at(i), qMax(0.0, room));
            const double used = qMin(heights.at(i), qMax(0.0, room));
            cursor += used;
            room -= used;
        }
        ++linesOnPage;
        ++linesTotal;
        // Comes after emitting, so a sum or line count placed in a line layout shows the state
        // before this line.
        addSums();
        return Constants::Ok;
    }

    void finishList()
    {
        if (!pageOpen)
            return;
        if (tpl.table.present && tpl.table.hasFooter) {
            fieldsFirst = true;
            QList<CellContent> contents;
            const double h = measureRow(footer, contents);
            const double available = tpl.page.roll ? Unlimited
                                                   : tableRect.height() - cursor - pageFooterHeight;
            // A footer that doesn't fit moves to a fresh page, unless this page has no lines yet
            // and a new one would offer no more room. Job sums carry over to that page; page sums
            // start again there.
            if (h > available + 0.5 && linesOnPage > 0) {
                closePage();
                openPage();
            }
            printFixedRow(footer, tableRect.y() + cursor);
            cursor += h;
        }
        closePage();
    }

    // --- Labels and cards ---------------------------------------------------------------------

    void printLabel()
    {
        const PageSetup &p = tpl.page;
        // Counts below one are taken as one here and in the divisions below, so a template without
        // label counts prints one label per sheet.
        const int perSheet = qMax(1, p.labelColumns) * qMax(1, p.labelRows);
        if (!pageOpen) {
            beginPage();
            pageOpen = true;
            labelIndex = 0;
        }
        // Labels fill a row from left to right before the next row begins: with 3 columns, index 4
        // is column 1 of row 1, both counted from zero.
        const int column = labelIndex % qMax(1, p.labelColumns);
        const int row = labelIndex / qMax(1, p.labelColumns);
        const QPointF origin(u(p.marginLeft + column * (p.labelWidth + p.labelGapX)),
                             u(p.marginTop + row * (p.labelHeight + p.labelGapY)));
        // Done for each label, not once per sheet, so each shows the values declared when it was
        // printed.
        resolveObjects();
        emitObjects(page.ops, origin, 0, Unlimited);
        // A full sheet is stored at once and the next label starts a new one. A sheet that is only
        // partly filled stays open until finish() stores it.
        if (++labelIndex >= perSheet) {
            store.addPage(page);
            pageOpen = false;
        }
    }

    void printCard()
    {
        beginPage();
        resolveObjects();
        emitObjects(page.ops, QPointF(), 0, Unlimited);
        // Stored directly with pageOpen left false, so finish() has nothing to add for cards.
        store.addPage(page);
    }
};

JobLayout::JobLayout(const Template &tpl, const Declarations &values, PageStore &store,
                     const QDateTime &printTime)
    : d(std::make_unique<Private>(tpl, values, store, printTime))
{
    d->compile();
}

JobLayout::~JobLayout() = default;

void JobLayout::printPage()
{
    switch (d->tpl.kind) {
    case TemplateKind::Card:
        d->printCard();
        break;
    case TemplateKind::Label:
        d->printLabel();
        break;
    case TemplateKind::List:
        // Closing first prints the page footer and stores the page; only then may openPage() reset
        // the page's state.
        if (d->pageOpen)
            d->closePage();
        d->openPage();
        break;
    }
}

int JobLayout::printLine()
{
    if (d->tpl.kind != TemplateKind::List) {
        qCInfo(lcLayout) << "printLine on a template without table ignored";
        return Constants::Ok;
    }
    return d->line(false);
}

// Must be called at the end of a job: the last list page with its footer, or a sheet with free
// label places, reaches the store only here. A second call finds no open page and does nothing.
void JobLayout::finish()
{
    if (d->tpl.kind == TemplateKind::List) {
        d->finishList();
    } else if (d->pageOpen) {
        d->store.addPage(d->page);
        d->pageOpen = false;
    }
}

void JobLayout::renderSample()
{
    switch (d->tpl.kind) {
    case TemplateKind::Card:
        d->printCard();
        return;
    case TemplateKind::Label:
        d->printLabel();
        // Stores the sheet that holds the single sample label; if one label already fills a sheet,
        // it is stored by then and this does nothing.
        finish();
        return;
    case TemplateKind::List:
        d->openPage();
        // Ignores the conditions, so the sample shows every line layout of the template, whatever
        // the values are.
        d->line(true);
        d->finishList();
        return;
    }
}

} // namespace print
