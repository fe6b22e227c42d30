#pragma once

#include "vyxgobdexport_export.h"

#include "ExportTables.h"

#include <Variant.h>

#include <QDate>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace ado {
class Connection;
}

namespace VyxGoBDExport {

class ExportFile;

// One CSV file of the data set made from its description: the header line and the SELECT
// list, the query, each line and the file's <Table> element for index.xml.
class VYXGOBDEXPORT_EXPORT ExportTable
{
public:
    explicit ExportTable(const TableDefinition &definition) : m_table(definition) {}
    explicit ExportTable(TableId id) : m_table(Definition(id)) {}

    const TableDefinition &definition() const { return m_table; }
    QString fileName() const;

    // With header the header names joined by ";", otherwise the SELECT items joined by ", ".
    QString FieldList(bool header) const;
    // "SELECT " + the list + FROM + the period condition (two "?", the first day and the day
    // after the last, see PeriodParameters) with the table's condition + ORDER BY. The FROM
    // and the condition may hold further pairs of "?" for the period.
    QString Query() const;
    static ado::ParameterList PeriodParameters(QDate from, QDate to);
    // The parameters of Query() and CountQuery() for the period: PeriodParameters once for
    // every pair of "?"; none for a table of every row.
    ado::ParameterList Parameters(QDate from, QDate to) const;
    // "SELECT COUNT(*)" over the same rows: the progress bar's maximum.
    QString CountQuery() const;
    // The <Table> element: lines joined by CR LF, no line end after "    </Table>". utf8
    // declares the file's code page as UTF-8 (<UTF8/>); without it readers take the default,
    // the ANSI code page Windows-1252.
    QString IndexTable(QDate from, QDate to, bool utf8 = false) const;

    // A column's field as the CSV line holds it (before encoding): the field kind's form, a
    // Null as an empty field ("0" for a Boolean), CR LF pairs of free texts turned into " - "
    // or removed, then every CR LF pair removed, and a text holding ";", a double quote, a
    // CR or a LF put between double quotes with its double quotes doubled.
    static QString FieldText(const ado::Variant &value, const ExportColumn &column);

    // Writes the header line and one line per row of the query for the period into file, in
    // Windows-1252, or in UTF-8 (*utf8 set) when a value holds a character Windows-1252 cannot
    // hold: the file is then written again from its start, so that no character is lost and
    // tables of Western text stay as auditors' tools have always read them. progress gets
    // (0, count) once the rows are counted (count from CountQuery), then (position, count)
    // after each row read, and starts again with the second writing. Returns the number of rows
    // read. Errors of the database, of a value or of the file are thrown.
    long Write(const std::shared_ptr<ado::Connection> &connection, QDate from, QDate to, ExportFile &file,
               const std::function<void(long position, long count)> &progress, bool *utf8 = nullptr) const;

private:
    // One writing of the file in one code page; none when a line does not fit Windows-1252.
    std::optional<long> writeRows(const std::shared_ptr<ado::Connection> &connection,
                                  const ado::ParameterList &parameters, ExportFile &file,
                                  const std::function<void(long position, long count)> &progress,
                                  bool utf8) const;
    // "WHERE (...) " with the period condition and the table's condition, or nothing.
    QString whereClause() const;

    const TableDefinition &m_table;
};

} // namespace VyxGoBDExport
