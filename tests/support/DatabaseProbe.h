#pragma once

// Reading back what code under test wrote into a database.

#include <Connection.h>
#include <Field.h>
#include <Recordset.h>

#include <QString>
#include <QStringList>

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
