#pragma once

#include "platform_print_export.h"

#include <QByteArray>
#include <QList>
#include <QSizeF>
#include <QString>

#include <optional>

namespace print {

// A print template: our own JSON text file under the system's template names (".lst" list,
// ".lbl" label, ".crd" card). Lengths are millimetres. Texts carry placeholders
// "{Name}" or "{Name|format}" (see TextTemplate).

enum class TemplateKind { Label = 1, List = 2, Card = 3 };
enum class Align { Left, Center, Right };
enum class Symbology { Code128, Ean13, Ean8, Qr };

struct FontSpec
{
    QString family;      // empty: inherited
    double size = 0;     // points; 0: inherited
    bool bold = false;
    bool italic = false;
    bool underline = false;
    friend bool operator==(const FontSpec &, const FontSpec &) = default;
};

struct PageSetup
{
    QString paper = QStringLiteral("A4"); // A4, A5, A6, Letter or Benutzerdefiniert
    double width = 210;                   // portrait size of the paper
    double height = 297;
    bool landscape = false;
    double marginLeft = 15;
    double marginTop = 15;
    double marginRight = 15;
    double marginBottom = 15;
    // Receipt-printer paper: the page is as long as its content; a list never runs full.
    bool roll = false;
    // Labels: each printPage fills the next label of this grid, row by row.
    double labelWidth = 70;
    double labelHeight = 37;
    int labelColumns = 3;
    int labelRows = 8;
    double labelGapX = 0;
    double labelGapY = 0;

    // The page size with the orientation applied.
    QSizeF pageSize() const;
    friend bool operator==(const PageSetup &, const PageSetup &) = default;
};

enum class ObjectType { Text, Picture, Barcode, Line, Frame };
enum class PictureSource { Embedded, Variable };

struct TemplateObject
{
    ObjectType type = ObjectType::Text;
    QString name;
    // Position and size relative to the page (a label: to the label). A line runs from
    // (x, y) to (x + width, y + height).
    double x = 0;
    double y = 0;
    double width = 60;
    double height = 8;
    QString text;                  // text: what it shows; barcode: what it encodes
    FontSpec font;
    Align align = Align::Left;
    bool suppressEmpty = false;    // nothing at all when the text comes out empty
    bool shrinkToFit = false;      // text: set smaller, down to a least size, where it does not fit its box
    QString condition;             // shown only when the condition holds; empty: always
    PictureSource pictureSource = PictureSource::Variable;
    QString pictureVariable;       // a variable of type picture (path or memory)
    QByteArray pictureData;        // embedded picture (file bytes)
    Symbology symbology = Symbology::Code128;
    bool showText = true;          // barcode: the text under the bars
    double lineWidth = 0.3;
    friend bool operator==(const TemplateObject &, const TemplateObject &) = default;
};

enum class CellType { Text, Picture, Barcode };

struct TableCell
{
    TableCell() = default;
    explicit TableCell(QString cellText, std::optional<Align> cellAlign = std::nullopt,
                       CellType cellType = CellType::Text, Symbology cellSymbology = Symbology::Code128)
        : text(std::move(cellText)), align(cellAlign), type(cellType), symbology(cellSymbology)
    {
    }

    QString text;                  // text with placeholders; picture: the variable's name
    std::optional<Align> align;    // none: the column's
    CellType type = CellType::Text;
    Symbology symbology = Symbology::Code128;
    friend bool operator==(const TableCell &, const TableCell &) = default;
};

struct TableRow
{
    QString name;
    QString condition;             // line layouts only: printed when it holds; empty: always
    QList<TableCell> cells;        // one per column
    FontSpec font;
    double minHeight = 0;
    bool lineBelow = false;
    friend bool operator==(const TableRow &, const TableRow &) = default;
};

struct TableColumn
{
    QString name;
    double width = 30;
    Align align = Align::Left;
    friend bool operator==(const TableColumn &, const TableColumn &) = default;
};

// The one table of a list: a header on every page, the line layouts (each line prints
// every layout whose condition holds), an optional footer on every page (page sums) and a
// footer after the last line (job sums).
struct TableSpec
{
    bool present = false;
    double x = 15;
    double y = 60;
    double width = 180;
    double height = 200;           // on roll paper the table grows beyond it
    FontSpec font;
    QList<TableColumn> columns;
    bool hasHeader = true;
    TableRow header;
    QList<TableRow> lines;
    bool hasPageFooter = false;
    TableRow pageFooter;
    bool hasFooter = false;
    TableRow footer;
    double cellPadding = 1.0;
    bool gridLines = false;
    friend bool operator==(const TableSpec &, const TableSpec &) = default;
};

struct Template
{
    TemplateKind kind = TemplateKind::List;
    QString description;
    PageSetup page;
    FontSpec font{QStringLiteral("DejaVu Sans"), 9};
    QList<TemplateObject> objects;
    TableSpec table;
    friend bool operator==(const Template &, const Template &) = default;
};

// A new, empty template of a kind with sensible page and table defaults.
PLATFORM_PRINT_EXPORT Template NewTemplate(TemplateKind kind);

PLATFORM_PRINT_EXPORT QByteArray TemplateToJson(const Template &tpl);
// Nothing when the data is not a template of ours; error then says why.
PLATFORM_PRINT_EXPORT std::optional<Template> TemplateFromJson(const QByteArray &data,
                                                               QString *error = nullptr);

// "A4" and friends: the portrait size in millimetres; nothing for unknown names.
PLATFORM_PRINT_EXPORT std::optional<QSizeF> PaperSize(const QString &paper);
PLATFORM_PRINT_EXPORT QStringList PaperNames();

PLATFORM_PRINT_EXPORT QString SymbologyName(Symbology symbology);
PLATFORM_PRINT_EXPORT std::optional<Symbology> SymbologyFromName(const QString &name);

} // namespace print
