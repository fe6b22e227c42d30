/*
 * Writes the grid's rows to a file as delimited text, CSV, an XML spreadsheet or plain row XML.
 * Export first settles the columns, then picks a Writer for the format, feeds it an optional
 * header and one vector of values per row, and writes the finished bytes in one go. The GridHooks
 * setters must run before Export, since they leave their settings on the grid itself, as
 * properties or a child object, and Export reads them once before the rows. Failures inside Export
 * end in the ExportError signal.
 */
#include "DataGrid_p.h"
#include "GridHooks.h"

#include <AtomicFile.h>
#include <Error.h>
#include <FileFailure.h>
#include <GermanFormat.h>
#include <Recordset.h>
#include <Windows1252.h>

#include <QFileInfo>
#include <QXmlStreamWriter>

// The grid's export: the rows in the order on screen, the stored values (never the display
// texts a window set), into one of four file layouts.
namespace platform::ui {

namespace {

const QString Source = QStringLiteral("DataGrid.Export");
// Names of dynamic properties on the grid; the setters in GridHooks and Export must use the same
// ones.
const char *const CentsProperty = "vyxExportCents";
const char *const OneLineProperty = "vyxExportOneLine";

// The export's file could not be written: the error for the system's reason (a full disk, a
// missing folder, a refused permission), 75 for a bad name.
Error writeError(const file::AtomicFile &out, const QString &path)
{
    // Without a system error the text comes from the file object itself, as there is no system
    // reason to describe.
    const file::FileFailure failure = file::FileFailureOf(out.systemError(), path);
    return Error(failure.number, Source, out.systemError() ? failure.text : out.errorString());
}

// One column of the file, with everything the row loop needs to fetch and convert its value. A
// recordset field that has no grid column keeps columnIndex at -1; an unbound column has no field.
struct ExportColumn
{
    QString key;
    QString caption;
    int columnIndex = -1; // grid column, 0-based
    int field = -1;       // bound: recordset field
    bool cents = false;   // written as money, rounded to the cent
    GridHooks::ExportValue value{}; // the value written, from the stored one; empty: as stored
};

// The export values of a grid's columns, held by a child of the grid so that they end with it.
class ExportValues final : public QObject
{
public:
    explicit ExportValues(QObject *grid) : QObject(grid) { setObjectName(QStringLiteral("vyxExportValues")); }
    QHash<QString, GridHooks::ExportValue> byKey;
};

ExportValues *exportValuesOf(const DataGrid &grid)
{
    // Found by the object name set in the constructor, so both strings must stay equal. The search
    // stays with direct children, so values kept by a grid nested deeper are not picked up.
    // Returns null until SetExportValue has been called once.
    return grid.findChild<ExportValues *>(QStringLiteral("vyxExportValues"), Qt::FindDirectChildrenOnly);
}

ado::Variant inCents(const ado::Variant &value)
{
    // Text, dates and Null pass unchanged. A number comes back as Currency, which also decides its
    // look later: 2.345 becomes 2.35 and -2.345 becomes -2.35, written with two decimals in text
    // and with the sMoney style in the spreadsheet.
    if (!value.isNumber())
        return value;
    return ado::Variant(Currency::fromDouble(value.toDouble(), RoundingMode::HalfAwayFromZero)
                            .roundedTo(2, RoundingMode::HalfAwayFromZero));
}

bool isText(const ado::Variant &value)
{
    // Decides on the stored type whether a cell gets qualifiers, because after exportText every
    // value is a string.
    return value.type() == ado::VarType::String;
}

// A stored value as the text and CSV files carry it.
QString exportText(const ado::Variant &value)
{
    switch (value.type()) {
    case ado::VarType::Empty:
    case ado::VarType::Null:
        // Missing values become an empty cell, so the later columns of the row keep their places.
        return QString();
    case ado::VarType::Boolean:
        return value.toBool() ? QStringLiteral("Wahr") : QStringLiteral("Falsch");
    case ado::VarType::Currency:
        return GermanFormat::formatCurrency(value.toCurrency(), 2, false);
    case ado::VarType::Double:
        return GermanFormat::CStr(value.toDouble());
    case ado::VarType::Date: {
        const QDateTime when = value.toDateTime();
        // A date value on this special day carries a time alone. The test must come before the one
        // for midnight, or the time 00:00 would be written as a date.
        if (when.date() == GermanFormat::TimeOnlyDay())
            return GermanFormat::formatTime(when.time());
        if (when.time() == QTime(0, 0))
            return GermanFormat::formatDate(when.date());
        return GermanFormat::formatDateTime(when);
    }
    case ado::VarType::String:
        return value.toString();
    default:
        // The remaining types are written as whole numbers.
        return GermanFormat::CStr(value.toLongLong());
    }
}

// Turns a column key into an element name: "Kunden Nr" becomes "Kunden_Nr", "2024" becomes "_2024"
// and an empty key becomes "_".
QString xmlName(const QString &key)
{
    QString name;
    for (const QChar ch : key) {
        const bool allowed = ch.isLetterOrNumber() || ch == QLatin1Char('_') || ch == QLatin1Char('-')
                             || ch == QLatin1Char('.');
        name += allowed ? ch : QLatin1Char('_');
    }
    // A digit, dot or hyphen may stand inside an XML name but not at its start, so an underscore
    // goes before it.
    if (name.isEmpty() || !(name.at(0).isLetter() || name.at(0) == QLatin1Char('_')))
        name.prepend(QLatin1Char('_'));
    return name;
}

// Builds one file in memory. Export calls header at most once and before the first row, then row
// for each exported row, then finish once. The values come in the order of the exported columns,
// the same order as the titles.
class Writer
{
public:
    virtual ~Writer() = default;
    virtual void header(const QStringList &titles) = 0;
    virtual void row(const std::vector<ado::Variant> &values) = 0;
    virtual QByteArray finish() = 0;
};

// Text (format 0) and CSV (format 1): Windows-1252, CR LF.
class DelimitedWriter final : public Writer
{
public:
    // The text kind blanks tabs and line breaks inside a value; oneLine blanks the line
    // breaks alone.
    DelimitedWriter(bool plainText, bool oneLine, QString qualifier, QString separator)
        : m_plainText(plainText), m_oneLine(plainText || oneLine), m_qualifier(std::move(qualifier)),
          m_separator(std::move(separator))
    {
    }

    void header(const QStringList &titles) override
    {
        QStringList cells;
        // Titles count as text, so they are qualified like string values.
        for (const QString &title : titles)
            cells << cell(title, true);
        line(cells);
    }

    void row(const std::vector<ado::Variant> &values) override
    {
        QStringList cells;
        for (const ado::Variant &value : values)
            cells << cell(exportText(value), isText(value));
        line(cells);
    }

    // The text is encoded as a whole at the end, so until then it is plain Unicode.
    QByteArray finish() override { return Windows1252::Encode(m_text); }

private:
    // Takes the text by value because it is changed in place.
    QString cell(QString text, bool textValue) const
    {
        if (m_plainText)
            text.replace(QLatin1Char('\t'), QLatin1Char(' '));
        // Carriage return and line feed are replaced one by one, so a CR LF pair leaves two
        // blanks.
        if (m_oneLine)
            text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        // A qualifier inside the value is doubled so that a reader does not take it for the end:
        // with " as qualifier, 5" Rohr becomes "5"" Rohr". An empty qualifier switches wrapping
        // off, which only the text format can have, as Export fills one in for CSV.
        if (textValue && !m_qualifier.isEmpty())
            return m_qualifier + QString(text).replace(m_qualifier, m_qualifier + m_qualifier) + m_qualifier;
        return text;
    }

    // The last line ends in CR LF as well.
    void line(const QStringList &cells) { m_text += cells.join(m_separator) + QLatin1String("\r\n"); }

    bool m_plainText;
    // Also true whenever m_plainText is, so the text format blanks line breaks whatever the option
    // says.
    bool m_oneLine;
    QString m_qualifier;
    QString m_separator;
    QString m_text;
};

// Format 2: an XML spreadsheet (SpreadsheetML 2003) with typed cells and a bold header.
class SpreadsheetWriter final : public Writer
{
public:
    // Writes the whole frame up to the open Table element, so that header and row can add their
    // rows straight away. Workbook, Worksheet and Table stay open until finish.
    SpreadsheetWriter() : m_xml(&m_bytes)
    {
        m_xml.setAutoFormatting(true);
        m_xml.setAutoFormattingIndent(1);
        m_xml.writeStartDocument();
        m_xml.writeProcessingInstruction(QStringLiteral("mso-application"), QStringLiteral("progid=\"Excel.Sheet\""));
        m_xml.writeStartElement(QStringLiteral("Workbook"));
        m_xml.writeDefaultNamespace(Ns);
        m_xml.writeNamespace(QStringLiteral("urn:schemas-microsoft-com:office:office"), QStringLiteral("o"));
        m_xml.writeNamespace(QStringLiteral("urn:schemas-microsoft-com:office:excel"), QStringLiteral("x"));
        // The same namespace is bound a second time with a prefix, because attributes do not take
        // the default namespace; those written with Ns come out as ss:Name, ss:Type and so on.
        m_xml.writeNamespace(Ns, QStringLiteral("ss"));
        m_xml.writeStartElement(QStringLiteral("Styles"));
        // The ids declared here are the ones header and row pass to cell; a new style must be
        // added here before a cell may use it.
        style(QStringLiteral("Default"), QString(), false);
        style(QStringLiteral("sHeader"), QString(), true);
        style(QStringLiteral("sDate"), QStringLiteral("Short Date"), false);
        style(QStringLiteral("sTime"), QStringLiteral("Long Time"), false);
        style(QStringLiteral("sDateTime"), QStringLiteral("General Date"), false);
        style(QStringLiteral("sMoney"), QStringLiteral("Fixed"), false);
        m_xml.writeEndElement();
        m_xml.writeStartElement(QStringLiteral("Worksheet"));
        m_xml.writeAttribute(Ns, QStringLiteral("Name"), QStringLiteral("Tabelle1"));
        m_xml.writeStartElement(QStringLiteral("Table"));
    }

    void header(const QStringList &titles) override
    {
        m_xml.writeStartElement(QStringLiteral("Row"));
        for (const QString &title : titles)
            cell(QStringLiteral("sHeader"), QStringLiteral("String"), title);
        m_xml.writeEndElement();
    }

    void row(const std::vector<ado::Variant> &values) override
    {
        m_xml.writeStartElement(QStringLiteral("Row"));
        for (const ado::Variant &value : values) {
            switch (value.type()) {
            case ado::VarType::Empty:
            case ado::VarType::Null:
                // An empty cell still takes its place, so the values after it do not move one
                // column to the left.
                m_xml.writeEmptyElement(QStringLiteral("Cell"));
                break;
            case ado::VarType::String:
                cell(QString(), QStringLiteral("String"), value.toString());
                break;
            case ado::VarType::Boolean:
                cell(QString(), QStringLiteral("Boolean"), value.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
                break;
            case ado::VarType::Currency:
                // Fifteen significant digits hide binary noise, so 0.1 + 0.2 is written as 0.3.
                // QString::number uses a decimal point whatever the locale, as the format
                // requires.
                cell(QStringLiteral("sMoney"), QStringLiteral("Number"), QString::number(value.toDouble(), 'g', 15));
                break;
            case ado::VarType::Double:
                cell(QString(), QStringLiteral("Number"), QString::number(value.toDouble(), 'g', 15));
                break;
            case ado::VarType::Date: {
                const QDateTime when = value.toDateTime();
                // Time alone is settled first and shuts out dayOnly, so midnight on the special
                // day still gets the time style.
                const bool timeOnly = when.date() == GermanFormat::TimeOnlyDay();
                const bool dayOnly = !timeOnly && when.time() == QTime(0, 0);
                // Spreadsheets count times from 31.12.1899.
                const QDate day = timeOnly ? QDate(1899, 12, 31) : when.date();
                // A time of 08:30 is written as 1899-12-31T08:30:00.000, a plain day with
                // T00:00:00.000; the style alone decides what the user sees.
                cell(timeOnly ? QStringLiteral("sTime") : (dayOnly ? QStringLiteral("sDate") : QStringLiteral("sDateTime")),
                     QStringLiteral("DateTime"),
                     day.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('T')
                         + when.time().toString(QStringLiteral("HH:mm:ss.zzz")));
                break;
            }
            default:
                cell(QString(), QStringLiteral("Number"), QString::number(value.toLongLong()));
                break;
            }
        }
        m_xml.writeEndElement();
    }

    QByteArray finish() override
    {
        // Closes what the constructor left open, innermost first. No row may follow.
        m_xml.writeEndElement(); // Table
        m_xml.writeEndElement(); // Worksheet
        m_xml.writeEndElement(); // Workbook
        m_xml.writeEndDocument();
        return m_bytes;
    }

private:
    static inline const QString Ns = QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet");

    void style(const QString &id, const QString &numberFormat, bool bold)
    {
        m_xml.writeStartElement(QStringLiteral("Style"));
        m_xml.writeAttribute(Ns, QStringLiteral("ID"), id);
        if (id == QLatin1String("Default"))
            m_xml.writeAttribute(Ns, QStringLiteral("Name"), QStringLiteral("Normal"));
        if (bold) {
            // An empty element still takes attributes until the next one is written, so the
            // attribute must follow at once.
            m_xml.writeEmptyElement(QStringLiteral("Font"));
            m_xml.writeAttribute(Ns, QStringLiteral("Bold"), QStringLiteral("1"));
        }
        if (!numberFormat.isEmpty()) {
            m_xml.writeEmptyElement(QStringLiteral("NumberFormat"));
            m_xml.writeAttribute(Ns, QStringLiteral("Format"), numberFormat);
        }
        m_xml.writeEndElement();
    }

    void cell(const QString &styleId, const QString &type, const QString &text)
    {
        m_xml.writeStartElement(QStringLiteral("Cell"));
        // Without a style id the attribute is left out and the cell shows in the Default style.
        if (!styleId.isEmpty())
            m_xml.writeAttribute(Ns, QStringLiteral("StyleID"), styleId);
        m_xml.writeStartElement(QStringLiteral("Data"));
        m_xml.writeAttribute(Ns, QStringLiteral("Type"), type);
        m_xml.writeCharacters(text);
        m_xml.writeEndElement();
        m_xml.writeEndElement();
    }

    // Must stay declared before m_xml, which holds a pointer to it from construction on and is
    // destroyed first.
    QByteArray m_bytes;
    QXmlStreamWriter m_xml;
};

// Format 3: <Liste><Datensatz><Key>value</Key>...</Datensatz></Liste>, UTF-8.
class RowXmlWriter final : public Writer
{
public:
    explicit RowXmlWriter(const QStringList &keys) : m_xml(&m_bytes)
    {
        // The element names are worked out once, in column order, so that row can pick them by
        // position.
        for (const QString &key : keys)
            m_names << xmlName(key);
        m_xml.setAutoFormatting(true);
        m_xml.setAutoFormattingIndent(2);
        m_xml.writeStartDocument();
        m_xml.writeStartElement(QStringLiteral("Liste"));
    }

    // The column keys are in the element names already, so a header asked for is left out here.
    void header(const QStringList &) override {}

    void row(const std::vector<ado::Variant> &values) override
    {
        m_xml.writeStartElement(QStringLiteral("Datensatz"));
        // Needs as many names as values; both come from the same list of exported columns. Null is
        // written as an empty element, not skipped.
        for (std::size_t i = 0; i < values.size(); ++i)
            m_xml.writeTextElement(m_names.at(qsizetype(i)), exportText(values[i]));
        m_xml.writeEndElement();
    }

    QByteArray finish() override
    {
        m_xml.writeEndElement();
        m_xml.writeEndDocument();
        return m_bytes;
    }

private:
    // One element name per exported column, at the same index as its value.
    QStringList m_names;
    QByteArray m_bytes;
    QXmlStreamWriter m_xml;
};

} // namespace

namespace GridHooks {

void SetExportCents(DataGrid &grid, const QString &key)
{
    // The list is read, extended and written back, since a property holds a copy. A key given
    // twice is kept once.
    QStringList keys = grid.property(CentsProperty).toStringList();
    if (!keys.contains(key))
        keys << key;
    grid.setProperty(CentsProperty, keys);
}

void SetExportValue(DataGrid &grid, const QString &key, ExportValue value)
{
    ExportValues *values = exportValuesOf(grid);
    if (!values)
        values = new ExportValues(&grid);
    // A second call for the same key replaces the first. Passing an empty function makes the
    // column export its stored value again.
    values->byKey.insert(key, std::move(value));
}

void SetExportOneLine(DataGrid &grid, bool on)
{
    // Export looks at this for CSV only.
    grid.setProperty(OneLineProperty, on);
}

} // namespace GridHooks

// An empty columnList exports the visible columns and is filled with their keys for the caller. A
// given list is taken in its own order, may name hidden columns, and may name recordset fields the
// grid does not show. Errors reach the caller through ExportError, not as exceptions.
void DataGrid::Export(const QString &path, int format, QString &columnList, int option, int, int,
                      const QString &qualifier, const QString &separator)
{
    try {
        // The columns, in file order.
        std::vector<ExportColumn> exported;
        if (columnList.trimmed().isEmpty()) {
            std::vector<GridColumn *> ordered;
            for (const auto &column : d->columns) {
                if (column->visible())
                    ordered.push_back(column.get());
            }
            // Sorted by position on screen; columns with equal positions keep their order in the
            // grid.
            std::stable_sort(ordered.begin(), ordered.end(),
                             [](const GridColumn *a, const GridColumn *b) { return a->position() < b->position(); });
            QStringList keys;
            for (const GridColumn *column : ordered) {
                // index() counts from 1, while columnIndex counts from 0.
                exported.push_back({column->key(), column->caption(), column->index() - 1, column->m_field});
                keys << column->key();
            }
            columnList = keys.join(QLatin1Char(','));
        } else {
            for (const QString &part : columnList.split(QLatin1Char(','))) {
                const QString key = part.trimmed();
                if (key.isEmpty())
                    continue;
                const int index = IndexOf(key);
                // IndexOf counts from 1, so a value above 0 means the grid has the column. Other
                // keys are looked up among the recordset's fields.
                if (index > 0) {
                    const GridColumn *column = d->columns[std::size_t(index - 1)].get();
                    exported.push_back({column->key(), column->caption(), index - 1, column->m_field});
                    continue;
                }
                const int field = d->fieldOf(key);
                if (field < 0)
                    throw Error(5, Source, QStringLiteral("Unbekannte Spalte: %1").arg(key));
                // There is no grid column to supply a caption, so the field's name serves as one.
                exported.push_back({key, d->recordset->Fields().Item(field).Name(), -1, field});
            }
        }

        const QStringList centKeys = property(CentsProperty).toStringList();
        const ExportValues *valueHooks = exportValuesOf(*this);
        for (ExportColumn &column : exported) {
            column.cents = centKeys.contains(column.key);
            // The function is copied, so a change to the hooks by an ExportRow handler does not
            // affect the export under way.
            if (valueHooks)
                column.value = valueHooks->byKey.value(column.key);
        }

        // Chosen before the file is opened, so an unknown format fails without touching the disk.
        std::unique_ptr<Writer> writer;
        switch (format) {
        case Grid::ExportText:
            writer = std::make_unique<DelimitedWriter>(true, true, qualifier,
                                                       separator.isEmpty() ? QStringLiteral("\t") : separator);
            break;
        case Grid::ExportCsv:
            // An empty qualifier or separator means the default here, a double quote and a
            // semicolon. The text format above fills in only its separator, a tab.
            writer = std::make_unique<DelimitedWriter>(false, property(OneLineProperty).toBool(),
                                                       qualifier.isEmpty() ? QStringLiteral("\"") : qualifier,
                                                       separator.isEmpty() ? QStringLiteral(";") : separator);
            break;
        case Grid::ExportExcel:
            writer = std::make_unique<SpreadsheetWriter>();
            break;
        case Grid::ExportXml: {
            QStringList keys;
            for (const ExportColumn &column : exported)
                keys << column.key;
            writer = std::make_unique<RowXmlWriter>(keys);
            break;
        }
        default:
            throw Error(5, Source, QStringLiteral("Unbekanntes Exportformat: %1").arg(format));
        }

        if (path.trimmed().isEmpty() || QFileInfo(path).isDir())
            throw Error(75, Source, QStringLiteral("Ungültiger Dateiname: %1").arg(path));
        // The earlier export stays whole until this one is complete on the disk.
        file::AtomicFile out(path);
        if (!out.open(QIODevice::WriteOnly))
            throw writeError(out, path);

        // With another option value the file starts with the first row.
        if (option == Grid::HeaderCaptions || option == Grid::HeaderKeys) {
            QStringList titles;
            for (const ExportColumn &column : exported)
                titles << (option == Grid::HeaderCaptions ? column.caption : column.key);
            writer->header(titles);
        }
        // Fixed before the loop so that handlers see a steady total; rows added meanwhile are not
        // exported.
        const int total = rowCount();
        // Reused for each row, which works because the loop below sets every entry anew.
        std::vector<ado::Variant> values(exported.size());
        for (int row = 0; row < total; ++row) {
            bool skip = false;
            // Handlers get the row counted from 1 and may set skip to leave it out. They may also
            // change the grid, hence the new check of rowCount() after the call.
            emit ExportRow(row + 1, total, skip);
            if (skip)
                continue;
            if (row >= rowCount())
                break; // a handler took rows away
            for (std::size_t c = 0; c < exported.size(); ++c) {
                const ExportColumn &column = exported[c];
                // A bound grid reads from the recordset, and a column without a field gives Null
                // there. A recordset that is present while the grid is not bound gives Null
                // throughout; without a recordset the grid's own cells are read.
                if (d->bound())
                    values[c] = column.field >= 0 ? d->recordset->valueAt(row, column.field) : ado::Variant::null();
                else if (d->recordset)
                    values[c] = ado::Variant::null();
                else
                    values[c] = d->rows[std::size_t(row)]->m_cells.value(column.columnIndex);
                // The hook runs before the rounding, so a hook that returns 2.345 for a cents
                // column ends up as 2.35 in the file.
                if (column.value)
                    values[c] = column.value(row + 1, values[c]);
                if (column.cents)
                    values[c] = inCents(values[c]);
            }
            writer->row(values);
        }
        const QByteArray bytes = writer->finish();
        // A short write counts as a failure too, and commit is then not called.
        if (out.write(bytes) != bytes.size() || !out.commit())
            throw writeError(out, path);
    } catch (const Error &e) {
        emit ExportError(0, int(e.number()), e.description());
    } catch (const std::exception &e) {
        // Other exceptions, also those thrown by a directly connected ExportRow handler, are
        // reported with the general number 5.
        emit ExportError(0, 5, QString::fromUtf8(e.what()));
    }
}

} // namespace platform::ui
