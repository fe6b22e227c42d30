/*
 * Turns one table description into a CSV file and its matching index entry. Write builds the
 * parameters, then writeRows counts the rows, reads them one by one and sends each value through
 * FieldText into the file. The first pass encodes as Windows-1252; if a line does not fit, the
 * file is emptied and everything is read and written again as UTF-8. Column order is shared by
 * header, SELECT list, row values and index, so it must come from the one column list. IndexTable
 * needs the code page Write reported, hence Write comes first.
 */
#include "ExportTable.h"

#include "ExportFile.h"

#include <AdoConstants.h>
#include <Connection.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>
#include <ForwardReader.h>
#include <GermanFormat.h>
#include <Windows1252.h>

namespace VyxGoBDExport {

namespace {

const QString CrLf = QStringLiteral("\r\n");

QString latin(const char *text)
{
    // Decodes UTF-8 despite the name, since the descriptions hold umlauts such as in
    // "Wareneingänge".
    return QString::fromUtf8(text);
}

// Pads with zeros and keeps the lowest digits: 7 at width 2 gives "07". The width may not exceed
// the 8 places of the array, and the value may not be negative.
void appendDigits(QString &out, int value, int width)
{
    char digits[8];
    for (int i = width - 1; i >= 0; --i) {
        digits[i] = char('0' + value % 10);
        value /= 10;
    }
    out += QLatin1String(digits, width);
}

// Names and descriptions go into the XML unescaped, so a table definition must not use "&" or "<"
// in them.
QString columnBody(const ExportColumn &column)
{
    QStringList lines;
    lines << QStringLiteral("          <Name>") + latin(column.header) + QStringLiteral("</Name>");
    lines << QStringLiteral("          <Description>") + latin(column.description) + QStringLiteral("</Description>");
    switch (column.type) {
    case IndexType::AlphaNumeric:
        lines << QStringLiteral("          <AlphaNumeric/>");
        break;
    case IndexType::Numeric:
        // No <Accuracy> means 0: a whole number.
        if (const int decimals = Decimals(column.kind); decimals > 0)
            lines << QStringLiteral("          <Numeric>")
                  << QStringLiteral("            <Accuracy>%1</Accuracy>").arg(decimals)
                  << QStringLiteral("          </Numeric>");
        else
            lines << QStringLiteral("          <Numeric/>");
        break;
    // Times are declared as Date too; only the field kind separates HHMMSS from YYYYMMDD. Both
    // must match the digits FieldText writes.
    case IndexType::Date:
        lines << QStringLiteral("          <Date>")
              << QStringLiteral("            <Format>%1</Format>")
                     .arg(column.kind == FieldKind::Time ? QStringLiteral("HHMMSS") : QStringLiteral("YYYYMMDD"))
              << QStringLiteral("          </Date>");
        break;
    }
    // The mapped values are the "-1" and "0" FieldText writes for a Boolean; change them together.
    if (column.kind == FieldKind::Boolean)
        lines << QStringLiteral("          <Map>") << QStringLiteral("            <From>-1</From>")
              << QStringLiteral("            <To>True</To>") << QStringLiteral("          </Map>")
              << QStringLiteral("          <Map>") << QStringLiteral("            <From>0</From>")
              << QStringLiteral("            <To>False</To>") << QStringLiteral("          </Map>");
    return lines.join(CrLf);
}

} // namespace

QString ExportTable::fileName() const
{
    return latin(m_table.name) + QStringLiteral(".csv");
}

QString ExportTable::FieldList(bool header) const
{
    QStringList names;
    for (const ExportColumn &column : m_table.columns)
        names << latin(header ? column.header : column.select);
    return names.join(header ? QStringLiteral(";") : QStringLiteral(", "));
}

QString ExportTable::Query() const
{
    return QStringLiteral("SELECT ") + FieldList(false) + latin(m_table.from) + whereClause() + latin(m_table.orderBy);
}

QString ExportTable::CountQuery() const
{
    QString sql = QStringLiteral("SELECT COUNT(*)") + latin(m_table.from) + whereClause();
    // Without ORDER BY the text usually ends in a blank, which gives way to the semicolon. A FROM
    // such as " FROM tbArtikel;" already brings its own.
    if (!sql.endsWith(u';'))
        sql = sql.trimmed() + u';';
    return sql;
}

QString ExportTable::whereClause() const
{
    QString sql;
    if (m_table.periodColumn) {
        const QString column = latin(m_table.periodColumn);
        const QString period = column + QStringLiteral(" >= ? AND ") + column + QStringLiteral(" < ?");
        // The condition is inserted as it stands, so one with OR at its top level must bring its
        // own parentheses.
        if (m_table.condition)
            sql += QStringLiteral("WHERE ((") + period + QStringLiteral(") AND ") + latin(m_table.condition)
                   + QStringLiteral(") ");
        else
            sql += QStringLiteral("WHERE (") + period + QStringLiteral(") ");
    } else if (m_table.condition) {
        sql += QStringLiteral("WHERE ") + latin(m_table.condition) + u' ';
    }
    return sql;
}

ado::ParameterList ExportTable::PeriodParameters(QDate from, QDate to)
{
    // The end is exclusive: for 1 January to 31 December 2024 the values are 2024-01-01 and
    // 2025-01-01, so a row stamped 31 December 18:30 still counts.
    return {ado::Variant(from), ado::Variant(to.addDays(1))};
}

ado::ParameterList ExportTable::Parameters(QDate from, QDate to) const
{
    ado::ParameterList parameters;
    const ado::ParameterList period = PeriodParameters(from, to);
    // Counts every "?" in the SQL, even one inside a text literal. Marks must therefore come in
    // pairs, first day before end, and only in FROM or WHERE, because the count query receives the
    // same list without having the SELECT items or ORDER BY. Wareneingang has two marks and gets
    // two values; Artikel has none and gets an empty list.
    for (qsizetype pair = Query().count(u'?') / 2; pair > 0; --pair)
        parameters.insert(parameters.end(), period.begin(), period.end());
    return parameters;
}

QString ExportTable::IndexTable(QDate from, QDate to, bool utf8) const
{
    QStringList lines;
    lines << QStringLiteral("    <Table>");
    lines << QStringLiteral("      <URL>") + fileName() + QStringLiteral("</URL>");
    lines << QStringLiteral("      <Name>") + latin(m_table.name) + QStringLiteral("</Name>");
    lines << QStringLiteral("      <Description>") + latin(m_table.description) + QStringLiteral("</Description>");
    // The last day itself is stated here, not the day after it as in the query parameters.
    if (m_table.validity)
        lines << QStringLiteral("      <Validity>") << QStringLiteral("        <Range>")
              << QStringLiteral("          <From>") + from.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("</From>")
              << QStringLiteral("          <To>") + to.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("</To>")
              << QStringLiteral("        </Range>") << QStringLiteral("        <Format>YYYYMMDD</Format>")
              << QStringLiteral("      </Validity>");
    if (utf8)
        lines << QStringLiteral("      <UTF8/>");
    if (m_table.decimalSymbols)
        lines << QStringLiteral("      <DecimalSymbol>,</DecimalSymbol>")
              << QStringLiteral("      <DigitGroupingSymbol>.</DigitGroupingSymbol>");
    lines << QStringLiteral("      <Range>") << QStringLiteral("        <From>2</From>") << QStringLiteral("      </Range>");
    lines << QStringLiteral("      <VariableLength>");
    for (size_t i = 0; i < m_table.columns.size(); ++i) {
        // Only the first column can be the primary key, so a table with that flag must list its
        // key first.
        const QString element = i == 0 && m_table.primaryKey ? QStringLiteral("VariablePrimaryKey")
                                                             : QStringLiteral("VariableColumn");
        lines << QStringLiteral("        <") + element + u'>' << columnBody(m_table.columns[i])
              << QStringLiteral("        </") + element + u'>';
    }
    for (const ForeignKey &key : m_table.foreignKeys)
        lines << QStringLiteral("        <ForeignKey>")
              << QStringLiteral("          <Name>") + latin(key.column) + QStringLiteral("</Name>")
              << QStringLiteral("          <References>") + latin(key.references) + QStringLiteral("</References>")
              << QStringLiteral("        </ForeignKey>");
    lines << QStringLiteral("      </VariableLength>");
    lines << QStringLiteral("    </Table>");
    return lines.join(CrLf);
}

QString ExportTable::FieldText(const ado::Variant &value, const ExportColumn &column)
{
    if (column.kind == FieldKind::Boolean) {
        // Handled ahead of the general Null test below, which would leave the field empty instead
        // of "0".
        if (value.isNull() || value.isEmpty())
            return QStringLiteral("0");
        bool truth = false;
        // A value that cannot be read as a Boolean counts as False and does not stop the export.
        try {
            truth = value.toBool();
        } catch (const platform::Error &) {
        }
        return truth ? QStringLiteral("-1") : QStringLiteral("0");
    }
    if (value.isNull() || value.isEmpty())
        return QString();
    QString text;
    switch (column.kind) {
    case FieldKind::Date: {
        const QDate day = value.toLocalDateTime().date;
        appendDigits(text, day.year(), 4);
        appendDigits(text, day.month(), 2);
        appendDigits(text, day.day(), 2);
        return text;
    }
    case FieldKind::Time: {
        const QTime time = value.toLocalDateTime().time;
        appendDigits(text, time.hour(), 2);
        appendDigits(text, time.minute(), 2);
        appendDigits(text, time.second(), 2);
        return text;
    }
    // The text of Format(value, "0.0000"), "0.000" and "0.00" (fixed decimals, rounded half
    // away from zero on the shortest decimal form, no grouping), without reading the pattern
    // per value.
    case FieldKind::Fixed4:
    case FieldKind::Fixed3:
    case FieldKind::Fixed2:
        return GermanFormat::formatNumber(value.toDouble(), Decimals(column.kind));
    case FieldKind::Plain:
    case FieldKind::Boolean:
        break;
    }
    text = value.toString();
    // The dash must be set before the general removal below, which would leave no pair to replace:
    // "a", CR LF, "b" becomes "a - b" with Dash and "ab" otherwise. A single CR or LF survives and
    // leads to quoting.
    if (column.lineBreaks == LineBreaks::Dash)
        text.replace(CrLf, QStringLiteral(" - "));
    else if (column.lineBreaks == LineBreaks::Removed)
        text.remove(CrLf);
    text.remove(CrLf);
    for (const QChar c : std::as_const(text)) {
        if (c == u';' || c == u'"' || c == u'\r' || c == u'\n') {
            // Changes the text the loop is running over, which is valid only because the function
            // returns right after. The text 3" rot becomes "3"" rot" with its outer quotes.
            text.replace(QStringLiteral("\""), QStringLiteral("\"\""));
            return u'"' + text + u'"';
        }
    }
    return text;
}

// Leaves the file open with bytes possibly still buffered; the caller has to call finish(). A
// missing or closed connection throws before anything is written.
long ExportTable::Write(const std::shared_ptr<ado::Connection> &connection, QDate from, QDate to, ExportFile &file,
                        const std::function<void(long position, long count)> &progress, bool *utf8) const
{
    if (!connection || connection->State() != ado::adStateOpen)
        throw platform::Error(3704, QStringLiteral("ADODB.Recordset"),
                              QStringLiteral("Der Vorgang ist für ein geschlossenes Objekt nicht zulässig."));
    const ado::ParameterList parameters = Parameters(from, to);
    if (utf8)
        *utf8 = false;
    if (const std::optional<long> rows = writeRows(connection, parameters, file, progress, false))
        return *rows;
    // Drops what the abandoned pass wrote, on disk as well as in the buffer; otherwise the UTF-8
    // text would follow Windows-1252 lines.
    file.rewind();
    if (utf8)
        *utf8 = true;
    // Can be dereferenced directly: with utf8 set, put accepts every line, so the pass always
    // returns a count.
    return *writeRows(connection, parameters, file, progress, true);
}

std::optional<long> ExportTable::writeRows(const std::shared_ptr<ado::Connection> &connection,
                                           const ado::ParameterList &parameters, ExportFile &file,
                                           const std::function<void(long position, long count)> &progress,
                                           bool utf8) const
{
    // Counting and reading are separate queries, so rows added in between can carry the position
    // past the count.
    const long count = connection->Execute(CountQuery(), parameters)->Fields(0).Value().toInt();
    ado::ForwardReader reader(connection, Query(), parameters);
    // Called without a test, so progress must hold a function; an empty std::function would throw.
    progress(0, count);
    const auto put = [&file, utf8](const QString &text) {
        if (utf8) {
            file.write(text.toUtf8());
            return true;
        }
        // An unfit line is not written even in part, but the lines before it are, so after an
        // empty result the file needs rewind().
        const std::optional<QByteArray> bytes = Windows1252::EncodeExactly(text);
        if (bytes)
            file.write(*bytes);
        return bytes.has_value();
    };
    // Written before any row is read: a period without rows gives a file with just the header and
    // the result 0.
    put(FieldList(true) + CrLf);
    const int columns = int(m_table.columns.size());
    ado::Variant previousKey;
    long position = 0;
    QString line;
    while (!reader.Eof()) {
        ++position;
        bool write = true;
        if (m_table.firstRowPerKey) {
            ado::Variant key = reader.value(0);
            // Needs rows sorted by their first column, with the wanted row leading each group.
            // Keys 7, 7, 9 write the first and third rows, yet the function returns 3. The first
            // row passes whatever its key, as previousKey has no real value yet.
            write = position == 1 || !(key == previousKey);
            previousKey = std::move(key);
        }
        if (write) {
            line.clear();
            for (int c = 0; c < columns; ++c) {
                if (c)
                    line += u';';
                line += FieldText(reader.value(c), m_table.columns[size_t(c)]);
            }
            line += CrLf;
            if (!put(line))
                return std::nullopt;
        }
        // Skipped rows are reported too, so the position can reach a count that includes them.
        progress(position, count);
        reader.MoveNext();
    }
    return position;
}

} // namespace VyxGoBDExport
