/*
 * Small helpers for dialogs that edit numbered records: finding and checking record numbers,
 * filling a list from a query and trimming text. Those that query use the shared gConnection,
 * which must be open.
 */
#include "DialogRoutines.h"

#include <algorithm>

#include "common/FieldRoutines.h"
#include "common/Globals.h"

#include <AdoConstants.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>
#include <Variant.h>

namespace mdlDezuzorurodu50 {

qint64 NextFreeNumber(const QString &table, const QString &column)
{
    // Names cannot be bound as parameters, so they are written into the text. A highest number of
    // 41 gives 42, and gaps are not filled. An empty table yields NULL, which leaves the 1 set
    // below. Nothing is reserved: two callers may get the same number before either saves.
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

bool IsZeroNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    // True for an empty or blank text as well, since no character contradicts it; "00" passes,
    // "0,0" does not.
    return std::all_of(trimmed.cbegin(), trimmed.cend(), [](QChar c) { return c == QLatin1Char('0'); });
}

qint32 RecordNumber(const QString &text, const QString &source)
{
    bool fits = false;
    // Fails for text that is no number as well as for one too large, such as 2147483648; both
    // raise the same overflow error.
    const qint32 number = text.trimmed().toInt(&fits);
    if (!fits)
        throw platform::Error(6, source, QStringLiteral("Überlauf"));
    return number;
}

bool NumberTaken(const QString &table, const QString &column, qint32 number)
{
    const auto count = gConnection->Execute(
        QStringLiteral("SELECT COUNT(*) AS Anzahl FROM %1 WHERE %2=?;").arg(table, column), {number});
    const bool taken = count && !count->Eof() && count->Fields(0).Value().toLongLong() > 0;
    if (count)
        count->Close();
    return taken;
}

void LoadDistinctList(platform::ui::CaptionEdit *box, const QString &sql)
{
    // Cleared before the query, so a failure leaves the list empty or with the rows read so far,
    // and no old entries.
    box->ClearList();
    try {
        ado::Recordset rs;
        rs.setCursorLocation(ado::adUseClient);
        rs.Open(sql, gConnection, ado::adOpenStatic, ado::adLockReadOnly);
        while (!rs.Eof()) {
            box->AddItem(GetFieldValue(rs.Fields(0)).toString());
            rs.MoveNext();
        }
        rs.Close();
    } catch (const platform::Error &) {
    }
}

QString TrimBlanks(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    // Only the space character is cut; tabs and line breaks stay, unlike with trimmed(). A text of
    // nothing but spaces ends with start equal to end and gives an empty text.
    while (start < end && text.at(start) == QLatin1Char(' '))
        ++start;
    while (end > start && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(start, end - start);
}

} // namespace mdlDezuzorurodu50
