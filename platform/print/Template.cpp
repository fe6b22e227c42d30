/*
 * Turns a Template into JSON and back, and supplies the starting values of new templates, the
 * paper sizes and the names used in the file. The writer leaves out much that is empty or unset
 * and the reader fills the gaps with defaults, so a default changed on one side changes what
 * existing files mean. Enum values are stored as words through pairs of functions, one for each
 * direction. The reader refuses a file it cannot interpret as a whole, but replaces or skips
 * single unknown details.
 */
#include "Template.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace print {

namespace {

// Written to and expected in the "format" key; a file with any other value there is refused.
constexpr auto FormatName = "vyx-druckvorlage";
// The reader accepts this version and lower ones, and a missing version counts as 0. Raise it when
// older programs must refuse the new files.
constexpr int FormatVersion = 1;

// Sizes in millimetres, upright. Landscape is a separate flag that PageSetup::pageSize() applies.
struct Paper
{
    const char *name;
    double width;
    double height;
};
// The order here is the order PaperNames() returns.
constexpr Paper Papers[] = {
    {"A4", 210, 297},
    {"A5", 148, 210},
    {"A6", 105, 148},
    {"Letter", 215.9, 279.4},
};

// The switch has no default, so compilers that check enum switches report a kind that is missing
// here. List leaves through the final return, which also gives the function a value on every path.
QString kindName(TemplateKind kind)
{
    switch (kind) {
    case TemplateKind::Label:
        return QStringLiteral("label");
    case TemplateKind::Card:
        return QStringLiteral("card");
    case TemplateKind::List:
        break;
    }
    return QStringLiteral("list");
}

// No fallback for an unknown kind, unlike the alignment: TemplateFromJson() refuses the file,
// because a label sheet read as a list would be a different document.
std::optional<TemplateKind> kindFromName(const QString &name)
{
    if (name == QLatin1String("label"))
        return TemplateKind::Label;
    if (name == QLatin1String("list"))
        return TemplateKind::List;
    if (name == QLatin1String("card"))
        return TemplateKind::Card;
    return std::nullopt;
}

QString alignName(Align align)
{
    switch (align) {
    case Align::Center:
        return QStringLiteral("center");
    case Align::Right:
        return QStringLiteral("right");
    case Align::Left:
        break;
    }
    return QStringLiteral("left");
}

// An unknown or missing word reads as left.
Align alignFromName(const QString &name)
{
    if (name == QLatin1String("center"))
        return Align::Center;
    if (name == QLatin1String("right"))
        return Align::Right;
    return Align::Left;
}

QString objectTypeName(ObjectType type)
{
    switch (type) {
    case ObjectType::Picture:
        return QStringLiteral("picture");
    case ObjectType::Barcode:
        return QStringLiteral("barcode");
    case ObjectType::Line:
        return QStringLiteral("line");
    case ObjectType::Frame:
        return QStringLiteral("frame");
    case ObjectType::Text:
        break;
    }
    return QStringLiteral("text");
}

// Searches by comparing against objectTypeName(), so each word stands in one place. A new type
// must also be added to this list, or its objects are written but skipped on reading.
std::optional<ObjectType> objectTypeFromName(const QString &name)
{
    for (ObjectType t : {ObjectType::Text, ObjectType::Picture, ObjectType::Barcode,
                         ObjectType::Line, ObjectType::Frame}) {
        if (objectTypeName(t) == name)
            return t;
    }
    return std::nullopt;
}

QString cellTypeName(CellType type)
{
    switch (type) {
    case CellType::Picture:
        return QStringLiteral("picture");
    case CellType::Barcode:
        return QStringLiteral("barcode");
    case CellType::Text:
        break;
    }
    return QStringLiteral("text");
}

// A missing type reads as text, and rowToJson() relies on that by leaving the key out for text
// cells.
CellType cellTypeFromName(const QString &name)
{
    if (name == QLatin1String("picture"))
        return CellType::Picture;
    if (name == QLatin1String("barcode"))
        return CellType::Barcode;
    return CellType::Text;
}

// Writes just what is set: an empty family, a size of 0 and false flags are left out. An empty
// result means that the font sets nothing, and callers use it to drop the whole key.
QJsonObject fontToJson(const FontSpec &f)
{
    QJsonObject o;
    if (!f.family.isEmpty())
        o[QLatin1String("family")] = f.family;
    if (f.size > 0)
        o[QLatin1String("size")] = f.size;
    if (f.bold)
        o[QLatin1String("bold")] = true;
    if (f.italic)
        o[QLatin1String("italic")] = true;
    if (f.underline)
        o[QLatin1String("underline")] = true;
    return o;
}

// A missing or non-object value becomes an empty object, so the result is the unset font: no
// family, size 0, all flags off. This mirrors fontToJson().
FontSpec fontFromJson(const QJsonValue &v)
{
    const QJsonObject o = v.toObject();
    FontSpec f;
    f.family = o.value(QLatin1String("family")).toString();
    f.size = o.value(QLatin1String("size")).toDouble(0);
    f.bold = o.value(QLatin1String("bold")).toBool(false);
    f.italic = o.value(QLatin1String("italic")).toBool(false);
    f.underline = o.value(QLatin1String("underline")).toBool(false);
    return f;
}

// Writes one table row, whether header, line or footer. The cells are stored in column order and
// have no key for their column, so none may be left out, even an empty one.
QJsonObject rowToJson(const TableRow &row)
{
    QJsonObject o;
    if (!row.name.isEmpty())
        o[QLatin1String("name")] = row.name;
    if (!row.condition.isEmpty())
        o[QLatin1String("condition")] = row.condition;
    QJsonArray cells;
    for (const TableCell &c : row.cells) {
        // A plain text cell is stored as a bare string, "Summe". With its own alignment it becomes
        // an object with text "Summe" and align "right".
        if (!c.align && c.type == CellType::Text) {
            cells.append(c.text);
            continue;
        }
        QJsonObject cell;
        cell[QLatin1String("text")] = c.text;
        // An alignment that is set is written even if it is left, because a missing key reads back
        // as no alignment of its own.
        if (c.align)
            cell[QLatin1String("align")] = alignName(*c.align);
        if (c.type != CellType::Text)
            cell[QLatin1String("type")] = cellTypeName(c.type);
        // For other cell types the symbology is not stored and comes back as Code 128.
        if (c.type == CellType::Barcode)
            cell[QLatin1String("symbology")] = SymbologyName(c.symbology);
        cells.append(cell);
    }
    o[QLatin1String("cells")] = cells;
    const QJsonObject font = fontToJson(row.font);
    if (!font.isEmpty())
        o[QLatin1String("font")] = font;
    if (row.minHeight > 0)
        o[QLatin1String("minHeight")] = row.minHeight;
    if (row.lineBelow)
        o[QLatin1String("lineBelow")] = true;
    return o;
}

// Reverses rowToJson(). A missing value gives an empty row, so the caller can pass the header or a
// footer without checking for it first.
TableRow rowFromJson(const QJsonValue &v)
{
    const QJsonObject o = v.toObject();
    TableRow row;
    row.name = o.value(QLatin1String("name")).toString();
    row.condition = o.value(QLatin1String("condition")).toString();
    for (const QJsonValue cell : o.value(QLatin1String("cells")).toArray()) {
        TableCell c;
        if (cell.isString()) {
            c.text = cell.toString();
        } else {
            // An entry that is neither string nor object still yields an empty text cell, which
            // keeps the cells after it in their columns.
            const QJsonObject co = cell.toObject();
            c.text = co.value(QLatin1String("text")).toString();
            // Tests for the key first, since alignFromName() would turn a missing one into an
            // explicit left.
            if (co.contains(QLatin1String("align")))
                c.align = alignFromName(co.value(QLatin1String("align")).toString());
            c.type = cellTypeFromName(co.value(QLatin1String("type")).toString());
            c.symbology = SymbologyFromName(co.value(QLatin1String("symbology")).toString())
                              .value_or(Symbology::Code128);
        }
        row.cells.append(c);
    }
    row.font = fontFromJson(o.value(QLatin1String("font")));
    row.minHeight = o.value(QLatin1String("minHeight")).toDouble(0);
    row.lineBelow = o.value(QLatin1String("lineBelow")).toBool(false);
    return row;
}

// Falls back for a missing key and for a value of another type, so the string "12" does not count
// as 12.
double number(const QJsonObject &o, const char *key, double fallback)
{
    return o.value(QLatin1String(key)).toDouble(fallback);
}

} // namespace

// Width and height are stored for the upright sheet and swapped here: 210 x 297 in landscape gives
// 297 x 210. Swapping the stored values as well would turn the page twice.
QSizeF PageSetup::pageSize() const
{
    return landscape ? QSizeF(height, width) : QSizeF(width, height);
}

// Ignores letter case, so "a4" finds A4. The last entry of PaperNames() has no size of its own and
// gives nullopt, as does any unknown name.
std::optional<QSizeF> PaperSize(const QString &paper)
{
    for (const Paper &p : Papers) {
        if (paper.compare(QLatin1String(p.name), Qt::CaseInsensitive) == 0)
            return QSizeF(p.width, p.height);
    }
    return std::nullopt;
}

QStringList PaperNames()
{
    QStringList names;
    for (const Paper &p : Papers)
        names.append(QLatin1String(p.name));
    // The entry for a custom size comes last and has no counterpart in the table.
    names.append(QStringLiteral("Benutzerdefiniert"));
    return names;
}

// These words are stored in template files. A changed word makes existing barcodes read as Code
// 128, since both readers fall back to it.
QString SymbologyName(Symbology symbology)
{
    switch (symbology) {
    case Symbology::Ean13:
        return QStringLiteral("ean13");
    case Symbology::Ean8:
        return QStringLiteral("ean8");
    case Symbology::Qr:
        return QStringLiteral("qr");
    case Symbology::Code128:
        break;
    }
    return QStringLiteral("code128");
}

// Tries each symbology against SymbologyName(); a new one needs an entry in this list as well as
// in the switch there.
std::optional<Symbology> SymbologyFromName(const QString &name)
{
    for (Symbology s : {Symbology::Code128, Symbology::Ean13, Symbology::Ean8, Symbology::Qr}) {
        if (SymbologyName(s) == name)
            return s;
    }
    return std::nullopt;
}

// Starts from the defaults of the Template struct and sets what differs for the kind.
Template NewTemplate(TemplateKind kind)
{
    Template t;
    t.kind = kind;
    switch (kind) {
    case TemplateKind::Label:
        t.page.marginLeft = t.page.marginRight = 7;
        t.page.marginTop = t.page.marginBottom = 0;
        // Three columns of 70 mm make 210 mm, and eight rows of 37 mm make 296 mm, which matches
        // an A4 sheet to within 1 mm.
        t.page.labelWidth = 70;
        t.page.labelHeight = 37;
        t.page.labelColumns = 3;
        t.page.labelRows = 8;
        break;
    case TemplateKind::Card:
        // Name and size are separate fields, so both are set, and the size has to agree with the
        // A6 entry in the paper table.
        t.page.paper = QStringLiteral("A6");
        t.page.width = 105;
        t.page.height = 148;
        t.page.marginLeft = t.page.marginRight = t.page.marginTop = t.page.marginBottom = 8;
        break;
    case TemplateKind::List: {
        // With x at 15 and a width of 180 the table ends at 195, which leaves 15 mm on a sheet 210
        // mm wide. The single column takes the full table width.
        t.table.present = true;
        t.table.x = 15;
        t.table.y = 60;
        t.table.width = 180;
        t.table.height = 200;
        t.table.columns = {{QStringLiteral("Spalte 1"), 180, Align::Left}};
        t.table.header.cells = {TableCell(QStringLiteral("Spalte 1"))};
        t.table.header.font.bold = true;
        t.table.header.lineBelow = true;
        TableRow line;
        line.name = QStringLiteral("Zeile");
        // One empty cell for the one column, so the cell exists and its type can be chosen in the
        // table editor at once.
        line.cells = {TableCell{}};
        t.table.lines = {line};
        break;
    }
    }
    return t;
}

// Builds the file from page, font, objects and table. QJsonObject sorts its keys, so the order of
// the assignments does not show in the output.
QByteArray TemplateToJson(const Template &t)
{
    QJsonObject root;
    root[QLatin1String("format")] = QLatin1String(FormatName);
    root[QLatin1String("version")] = FormatVersion;
    root[QLatin1String("kind")] = kindName(t.kind);
    if (!t.description.isEmpty())
        root[QLatin1String("description")] = t.description;

    QJsonObject page;
    page[QLatin1String("paper")] = t.page.paper;
    page[QLatin1String("width")] = t.page.width;
    page[QLatin1String("height")] = t.page.height;
    page[QLatin1String("landscape")] = t.page.landscape;
    page[QLatin1String("margins")] = QJsonObject{{QLatin1String("left"), t.page.marginLeft},
                                                 {QLatin1String("top"), t.page.marginTop},
                                                 {QLatin1String("right"), t.page.marginRight},
                                                 {QLatin1String("bottom"), t.page.marginBottom}};
    page[QLatin1String("roll")] = t.page.roll;
    // Label measures are kept for label templates alone. For the other kinds the reader puts its
    // defaults in their place.
    if (t.kind == TemplateKind::Label) {
        page[QLatin1String("labels")] =
            QJsonObject{{QLatin1String("width"), t.page.labelWidth},
                        {QLatin1String("height"), t.page.labelHeight},
                        {QLatin1String("columns"), t.page.labelColumns},
                        {QLatin1String("rows"), t.page.labelRows},
                        {QLatin1String("gapX"), t.page.labelGapX},
                        {QLatin1String("gapY"), t.page.labelGapY}};
    }
    root[QLatin1String("page")] = page;
    // Written even when empty. The reader then fills in family and size, so the base font is
    // complete after loading.
    root[QLatin1String("font")] = fontToJson(t.font);

    QJsonArray objects;
    for (const TemplateObject &ob : t.objects) {
        QJsonObject o;
        o[QLatin1String("type")] = objectTypeName(ob.type);
        if (!ob.name.isEmpty())
            o[QLatin1String("name")] = ob.name;
        o[QLatin1String("x")] = ob.x;
        o[QLatin1String("y")] = ob.y;
        o[QLatin1String("width")] = ob.width;
        o[QLatin1String("height")] = ob.height;
        if (!ob.condition.isEmpty())
            o[QLatin1String("condition")] = ob.condition;
        // Each type stores the fields it uses, and anything else set on the object is dropped: a
        // text left on a frame is gone after saving and loading.
        switch (ob.type) {
        case ObjectType::Text:
            o[QLatin1String("text")] = ob.text;
            o[QLatin1String("align")] = alignName(ob.align);
            if (ob.suppressEmpty)
                o[QLatin1String("suppressEmpty")] = true;
            if (ob.shrinkToFit)
                o[QLatin1String("shrinkToFit")] = true;
            break;
        case ObjectType::Picture:
            // An embedded picture travels in the file as base64, where three bytes take four
            // characters. Otherwise the name of the variable is stored, and any picture data still
            // in the object is not.
            if (ob.pictureSource == PictureSource::Embedded) {
                o[QLatin1String("source")] = QLatin1String("embedded");
                o[QLatin1String("data")] = QString::fromLatin1(ob.pictureData.toBase64());
            } else {
                o[QLatin1String("source")] = QLatin1String("variable");
                o[QLatin1String("variable")] = ob.pictureVariable;
            }
            break;
        case ObjectType::Barcode:
            o[QLatin1String("text")] = ob.text;
            o[QLatin1String("symbology")] = SymbologyName(ob.symbology);
            // Written in both states because a missing key reads as true, whereas suppressEmpty
            // and shrinkToFit read as false when missing.
            o[QLatin1String("showText")] = ob.showText;
            break;
        case ObjectType::Line:
        case ObjectType::Frame:
            o[QLatin1String("lineWidth")] = ob.lineWidth;
            break;
        }
        const QJsonObject font = fontToJson(ob.font);
        if (!font.isEmpty())
            o[QLatin1String("font")] = font;
        objects.append(o);
    }
    root[QLatin1String("objects")] = objects;

    // There is no separate flag in the file: the "table" key itself tells the reader that the
    // table is present.
    if (t.table.present) {
        const TableSpec &tb = t.table;
        QJsonObject table;
        table[QLatin1String("x")] = tb.x;
        table[QLatin1String("y")] = tb.y;
        table[QLatin1String("width")] = tb.width;
        table[QLatin1String("height")] = tb.height;
        const QJsonObject font = fontToJson(tb.font);
        if (!font.isEmpty())
            table[QLatin1String("font")] = font;
        QJsonArray columns;
        for (const TableColumn &c : tb.columns) {
            columns.append(QJsonObject{{QLatin1String("name"), c.name},
                                       {QLatin1String("width"), c.width},
                                       {QLatin1String("align"), alignName(c.align)}});
        }
        table[QLatin1String("columns")] = columns;
        // The key doubles as the flag, as it does for both footers. Cells of a header that is
        // switched off are therefore not stored.
        if (tb.hasHeader)
            table[QLatin1String("header")] = rowToJson(tb.header);
        QJsonArray lines;
        for (const TableRow &row : tb.lines)
            lines.append(rowToJson(row));
        table[QLatin1String("lines")] = lines;
        if (tb.hasPageFooter)
            table[QLatin1String("pageFooter")] = rowToJson(tb.pageFooter);
        if (tb.hasFooter)
            table[QLatin1String("footer")] = rowToJson(tb.footer);
        table[QLatin1String("cellPadding")] = tb.cellPadding;
        table[QLatin1String("gridLines")] = tb.gridLines;
        root[QLatin1String("table")] = table;
    }
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// Checks from the outside in: JSON syntax, format, version, kind, then sizes. On failure it
// returns nullopt and puts a German message for the user into error, which may be null; on success
// error is left untouched.
std::optional<Template> TemplateFromJson(const QByteArray &data, QString *error)
{
    auto fail = [error](const QString &why) -> std::optional<Template> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(data, &parseError);
    if (doc.isNull() || !doc.isObject())
        return fail(QStringLiteral("Die Druckvorlage ist keine gültige Vorlagendatei (%1).")
                        .arg(parseError.errorString()));
    const QJsonObject root = doc.object();
    // Comes before the version check, as the version number of some other kind of file means
    // nothing here.
    if (root.value(QLatin1String("format")).toString() != QLatin1String(FormatName))
        return fail(QStringLiteral("Die Datei ist keine Druckvorlage dieses Programms."));
    // Refuses newer files as a whole; missing keys in older ones are covered by the defaults
    // below.
    if (root.value(QLatin1String("version")).toInt() > FormatVersion)
        return fail(QStringLiteral("Die Druckvorlage stammt aus einer neueren Programmversion."));
    const std::optional<TemplateKind> kind = kindFromName(root.value(QLatin1String("kind")).toString());
    if (!kind)
        return fail(QStringLiteral("Die Druckvorlage hat eine unbekannte Projektart."));

    Template t;
    t.kind = *kind;
    t.description = root.value(QLatin1String("description")).toString();
    const QJsonObject page = root.value(QLatin1String("page")).toObject();
    t.page.paper = page.value(QLatin1String("paper")).toString(QStringLiteral("A4"));
    t.page.width = number(page, "width", 210);
    t.page.height = number(page, "height", 297);
    t.page.landscape = page.value(QLatin1String("landscape")).toBool(false);
    const QJsonObject margins = page.value(QLatin1String("margins")).toObject();
    t.page.marginLeft = number(margins, "left", 15);
    t.page.marginTop = number(margins, "top", 15);
    t.page.marginRight = number(margins, "right", 15);
    t.page.marginBottom = number(margins, "bottom", 15);
    t.page.roll = page.value(QLatin1String("roll")).toBool(false);
    const QJsonObject labels = page.value(QLatin1String("labels")).toObject();
    t.page.labelWidth = number(labels, "width", 70);
    t.page.labelHeight = number(labels, "height", 37);
    // At least one label in each direction: 0 or a negative count becomes 1, while a missing one
    // becomes 3 across and 8 down.
    t.page.labelColumns = qMax(1, labels.value(QLatin1String("columns")).toInt(3));
    t.page.labelRows = qMax(1, labels.value(QLatin1String("rows")).toInt(8));
    t.page.labelGapX = number(labels, "gapX", 0);
    t.page.labelGapY = number(labels, "gapY", 0);
    // The label size is checked for every kind. A list has no "labels" object, gets 70 x 37 from
    // the defaults and passes; a size of 0 or less written in the file is refused.
    if (t.page.width <= 0 || t.page.height <= 0 || t.page.labelWidth <= 0 || t.page.labelHeight <= 0)
        return fail(QStringLiteral("Die Druckvorlage hat keine gültige Seitengröße."));
    if (root.contains(QLatin1String("font")))
        t.font = fontFromJson(root.value(QLatin1String("font")));
    // Family and size are completed separately, so a file that names a family without a size keeps
    // it and prints at 9.
    if (t.font.family.isEmpty())
        t.font.family = QStringLiteral("DejaVu Sans");
    if (t.font.size <= 0)
        t.font.size = 9;

    for (const QJsonValue value : root.value(QLatin1String("objects")).toArray()) {
        const QJsonObject o = value.toObject();
        const std::optional<ObjectType> type =
            objectTypeFromName(o.value(QLatin1String("type")).toString());
        if (!type)
            continue; // an object of a later version: leave it out rather than refuse the file
        TemplateObject ob;
        // All fields are read whatever the type is. Those the writer left out for this type take
        // the defaults, so the object has defined values throughout.
        ob.type = *type;
        ob.name = o.value(QLatin1String("name")).toString();
        ob.x = number(o, "x", 0);
        ob.y = number(o, "y", 0);
        ob.width = number(o, "width", 0);
        ob.height = number(o, "height", 0);
        ob.condition = o.value(QLatin1String("condition")).toString();
        ob.text = o.value(QLatin1String("text")).toString();
        ob.align = alignFromName(o.value(QLatin1String("align")).toString());
        ob.suppressEmpty = o.value(QLatin1String("suppressEmpty")).toBool(false);
        ob.shrinkToFit = o.value(QLatin1String("shrinkToFit")).toBool(false);
        // Anything but "embedded" counts as a variable. Objects that are not pictures have no
        // source and end up with an empty variable name.
        if (o.value(QLatin1String("source")).toString() == QLatin1String("embedded")) {
            ob.pictureSource = PictureSource::Embedded;
            ob.pictureData = QByteArray::fromBase64(o.value(QLatin1String("data")).toString().toLatin1());
        } else {
            ob.pictureSource = PictureSource::Variable;
            ob.pictureVariable = o.value(QLatin1String("variable")).toString();
        }
        ob.symbology = SymbologyFromName(o.value(QLatin1String("symbology")).toString())
                           .value_or(Symbology::Code128);
        ob.showText = o.value(QLatin1String("showText")).toBool(true);
        ob.lineWidth = number(o, "lineWidth", 0.3);
        ob.font = fontFromJson(o.value(QLatin1String("font")));
        t.objects.append(ob);
    }

    if (root.contains(QLatin1String("table"))) {
        const QJsonObject table = root.value(QLatin1String("table")).toObject();
        TableSpec &tb = t.table;
        tb.present = true;
        tb.x = number(table, "x", 15);
        tb.y = number(table, "y", 60);
        tb.width = number(table, "width", 180);
        tb.height = number(table, "height", 200);
        tb.font = fontFromJson(table.value(QLatin1String("font")));
        for (const QJsonValue c : table.value(QLatin1String("columns")).toArray()) {
            const QJsonObject co = c.toObject();
            // A column without a width gets 30 mm, the same as a column newly added in the table
            // editor.
            tb.columns.append({co.value(QLatin1String("name")).toString(), number(co, "width", 30),
                               alignFromName(co.value(QLatin1String("align")).toString())});
        }
        // The flag comes from the key being there, even if its row is empty. Without the key the
        // header is an empty row and switched off; both footers follow the same rule.
        tb.hasHeader = table.contains(QLatin1String("header"));
        tb.header = rowFromJson(table.value(QLatin1String("header")));
        tb.lines.clear();
        for (const QJsonValue row : table.value(QLatin1String("lines")).toArray())
            tb.lines.append(rowFromJson(row));
        tb.hasPageFooter = table.contains(QLatin1String("pageFooter"));
        tb.pageFooter = rowFromJson(table.value(QLatin1String("pageFooter")));
        tb.hasFooter = table.contains(QLatin1String("footer"));
        tb.footer = rowFromJson(table.value(QLatin1String("footer")));
        tb.cellPadding = number(table, "cellPadding", 1.0);
        tb.gridLines = table.value(QLatin1String("gridLines")).toBool(false);
        // Applies just when the file has a table. Position is not limited, but a width or height
        // of 0 or less refuses the whole template.
        if (tb.height <= 0 || tb.width <= 0)
            return fail(QStringLiteral("Die Tabelle der Druckvorlage hat keine gültige Größe."));
    }
    return t;
}

} // namespace print
