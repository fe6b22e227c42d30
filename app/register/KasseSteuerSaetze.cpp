/*
 * Turns the passed field into a pick-only list filled by a grouped query, or returns before
 * touching it when the setting is off.
 */
#include "KasseSteuerSaetze.h"

#include "common/Globals.h"
#include "common/PassOver_p.h"

#include <CaptionEdit.h>
#include <Connection.h>
#include <Field.h>
#include <Recordset.h>

namespace KasseSteuerSaetze {

void Einrichten(platform::ui::CaptionEdit *field)
{
    if (!gDisabledSteuerSatzAtKasse)
        return;
    mdlDezuzorurodu50::Internal::PassOver([field] {
        field->setListStyle(platform::ui::CaptionEdit::ListPickOnly);
        field->ClearList();
        const auto rates = gConnection->Execute(QStringLiteral("SELECT SteuerSatz FROM tbArtikel GROUP BY SteuerSatz;"));
        for (; rates && !rates->Eof(); rates->MoveNext()) {
            const ado::Variant rate = rates->Fields(0).Value();
            // A group of articles whose rate is Null becomes an empty entry in the list.
            field->AddItem(rate.isNull() ? QString() : rate.toString());
        }
    });
}

} // namespace KasseSteuerSaetze
