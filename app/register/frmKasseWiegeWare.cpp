/*
 * Exchanges its data through the global gWiegeWare: the constructor takes the unit from it, and
 * both button handlers write Menge and bOK before done ends the dialog.
 */
#include "frmKasseWiegeWare.h"

#include "common/ErrorReport.h"
#include "common/Globals.h"

#include <CaptionEdit.h>
#include <Error.h>
#include <GermanFormat.h>

frmKasseWiegeWare::frmKasseWiegeWare(QWidget *owner)
    : KasseZifferDialog(owner, QStringLiteral("Menge eingeben..."),
                        QStringLiteral("Geben Sie die gewogene Menge des Artikels ein."), QStringLiteral("sevMenge"),
                        QStringLiteral("Menge"), Options{})
{
    setObjectName(QStringLiteral("frmKasseWiegeWare"));
    setWindowTitle(QStringLiteral("Wiegeware"));
    // The comma counts as a character, so "1234,567" fills the field.
    field()->setMaxLength(8);
    // The design's unit "Gramm" gives way to the article's.
    field()->setUnitText(gWiegeWare.Einheit);
    field()->setText(QString());
    field()->SetFocus();
}

void frmKasseWiegeWare::cmdOK_Click()
{
    try {
        const QString text = field()->text();
        // No range is checked and nothing is rounded here; a caller must expect 0 as a confirmed
        // quantity.
        gWiegeWare.Menge = GermanFormat::IsNumeric(text) ? GermanFormat::CDbl(text).value_or(0) : 0;
        gWiegeWare.bOK = true;
        done(QDialog::Accepted);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKasseWiegeware.cmdOK_Click"));
    }
}

void frmKasseWiegeWare::cmdCancel_Click()
{
    gWiegeWare.bOK = false;
    gWiegeWare.Menge = 0;
    done(QDialog::Rejected);
}
