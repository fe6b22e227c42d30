#include "Auftraege.h"

#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/RequireOpen_p.h"

#include <Connection.h>
#include <Field.h>
#include <Recordset.h>

namespace mdlDezuzorurodu50 {

bool IsKundeGesperrt(qint32 KundenNr)
{
    if (KundenNr == 0)
        return false;
    try {
        const auto row = Internal::RequireOpen(gConnection)
                             .Execute(QStringLiteral("SELECT IsGesperrt FROM tbKunden WHERE KundenNr=?;"), {KundenNr});
        if (!row || row->Eof())
            return true;
        return GetFieldValue(row->Fields(0)).toBool();
    } catch (const std::exception &) {
        return true;
    }
}

} // namespace mdlDezuzorurodu50
