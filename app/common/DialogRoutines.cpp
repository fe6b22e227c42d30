#include "DialogRoutines.h"

#include "common/Globals.h"

#include <Connection.h>
#include <Field.h>
#include <Recordset.h>
#include <Variant.h>

namespace mdlDezuzorurodu50 {

qint64 NextFreeNumber(const QString &table, const QString &column)
{
    const auto rs = gConnection->Execute(QStringLiteral("SELECT MAX(%1) + 1 AS NewNumber FROM %2;").arg(column, table));
    qint64 number = 1;
    if (rs && !rs->Eof()) {
        const ado::Variant next = rs->Fields(QStringLiteral("NewNumber")).Value();
        if (!next.isNull() && !next.isEmpty())
            number = next.toLongLong();
    }
    if (rs)
        rs->Close();
    return number;
}

QString TrimBlanks(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == QLatin1Char(' '))
        ++start;
    while (end > start && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(start, end - start);
}

} // namespace mdlDezuzorurodu50
