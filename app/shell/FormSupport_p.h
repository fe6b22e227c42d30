#pragma once

#include "common/FieldRoutines.h"
#include "common/Globals.h"

#include <AdoConstants.h>
#include <Error.h>
#include <Recordset.h>

#include <QString>

#include <memory>

// What the company data and settings forms share.
namespace ShellForms {

// The open company row, or error 91 when the start-up has not opened it.
inline std::shared_ptr<ado::Recordset> CompanyRow(const QString &source)
{
    std::shared_ptr<ado::Recordset> row = gFirmenDaten;
    if (!row)
        throw platform::Error(91, source, QStringLiteral("Objektvariable oder With-Blockvariable nicht festgelegt"));
    return row;
}

using mdlDezuzorurodu50::TextOf;

// After a failed write: the row's pending change is dropped, so it keeps its stored values.
inline void CancelPendingEdit(const std::shared_ptr<ado::Recordset> &row) noexcept
{
    if (!row)
        return;
    try {
        if (row->EditMode() != ado::adEditNone)
            row->CancelUpdate();
    } catch (const platform::Error &) {
    }
}

} // namespace ShellForms
