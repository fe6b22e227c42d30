#pragma once

// Reading back what code under test wrote into a database.

#include <Connection.h>
#include <DatabaseFile.h>
#include <Field.h>
#include <Recordset.h>

#include <QString>
#include <QStringList>

#include <memory>

namespace vyxtest {

// The first value of a query: "<no row>", "<null>" or the value as text.
inline QString firstValue(ado::Connection &connection, const QString &sql, const ado::ParameterList &params = {})
{
    const auto rows = connection.Execute(sql, params);
    if (!rows || rows->Eof())
        return QStringLiteral("<no row>");
    const ado::Variant value = rows->Fields(0).Value();
    return value.isNull() ? QStringLiteral("<null>") : value.toString();
}

// The first column of every row of a query, as text ("<null>" for Null).
inline QStringList columnValues(ado::Connection &connection, const QString &sql, const ado::ParameterList &params = {})
{
    QStringList values;
    const auto rows = connection.Execute(sql, params);
    while (rows && !rows->Eof()) {
        const ado::Variant value = rows->Fields(0).Value();
        values << (value.isNull() ? QStringLiteral("<null>") : value.toString());
        rows->MoveNext();
    }
    return values;
}

// Every row of a query, its cells as text ("<null>" for Null) joined by '|'.
inline QStringList rowValues(ado::Connection &connection, const QString &sql, const ado::ParameterList &params = {})
{
    QStringList lines;
    const auto rows = connection.Execute(sql, params);
    for (; rows && !rows->Eof(); rows->MoveNext()) {
        QStringList cells;
        for (int c = 0; c < rows->Fields().Count(); ++c) {
            const ado::Variant value = rows->Fields(c).Value();
            cells << (value.isNull() ? QStringLiteral("<null>") : value.toString());
        }
        lines << cells.join(QLatin1Char('|'));
    }
    return lines;
}

// A compacted copy of the connection's database at path, opened.
inline std::shared_ptr<ado::Connection> compactedCopy(ado::Connection &connection, const QString &path)
{
    const QString prefix = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=");
    ado::compactDatabase(prefix + connection.databasePath(), prefix + path);
    auto copy = std::make_shared<ado::Connection>();
    copy->Open(prefix + path);
    return copy;
}

// The system protocol rows as "Modul|Aktion|Description", oldest first.
inline QStringList protokollRows(ado::Connection &connection)
{
    QStringList rows;
    const auto rs =
        connection.Execute(QStringLiteral("SELECT Modul, Aktion, Description FROM tbProtokoll ORDER BY ID;"));
    while (rs && !rs->Eof()) {
        rows << rs->Fields(0).Value().toString() + QLatin1Char('|') + rs->Fields(1).Value().toString()
                    + QLatin1Char('|') + rs->Fields(2).Value().toString();
        rs->MoveNext();
    }
    return rows;
}

} // namespace vyxtest
