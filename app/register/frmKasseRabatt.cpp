/*
 * Asks for a discount percentage and hands it back through gKasseRabatt. OK and cancel each write
 * rate and bOK before closing, so the caller can tell an entered 0 from a cancelled dialog only by
 * bOK.
 */
#include "frmKasseRabatt.h"

#include "common/ErrorReport.h"
#include "common/Globals.h"
#include "shell/ModuleDispatch.h"

#include <CaptionEdit.h>
#include <Error.h>
#include <GermanFormat.h>

namespace {

// Unlike the price dialog, replaceSelection is not set here, as the field starts empty and has
// nothing to replace.
KasseZifferDialog::Options options()
{
    KasseZifferDialog::Options o;
    o.undoSecondComma = true;
    o.pointerToOK = true;
    return o;
}

} // namespace

frmKasseRabatt::frmKasseRabatt(KasseSignOff &kasse, QWidget *owner)
    : KasseZifferDialog(owner, QStringLiteral("Rabatt vergeben..."),
                        QStringLiteral("Geben Sie den gewünschten Rabatt ein und bestätigen Sie mit ENTER."),
                        QStringLiteral("sevRabatt"), QStringLiteral(" Rabatt"), options())
    , m_kasse(kasse)
{
    setObjectName(QStringLiteral("frmKasseRabatt"));
    setWindowTitle(QStringLiteral("Rabatt"));
    field()->setUnitText(QStringLiteral("%"));
    field()->setMaxLength(4);
    field()->setText(QString());
    field()->SetFocus();
}

void frmKasseRabatt::cmdOK_Click()
{
    try {
        const QString text = field()->text();
        // Text that is no number becomes 0 and is accepted like a typed 0, without a message.
        const double rabatt = GermanFormat::IsNumeric(text) ? GermanFormat::CDbl(text).value_or(0) : 0;
        // The limit itself is allowed: 100 passes, 101 is refused and gKasseRabatt stays
        // unchanged.
        if (rabatt > 100) {
            m_kasse.ArtikelNotFound(QStringLiteral("Ungültiger Rabattsatz."));
            field()->setText(QString());
            field()->SetFocus();
            return;
        }
        gKasseRabatt.Rabatt = rabatt;
        gKasseRabatt.bOK = true;
        done(QDialog::Accepted);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKasseRabatt.cmdOK_Click"));
    }
}

void frmKasseRabatt::cmdCancel_Click()
{
    gKasseRabatt.Rabatt = 0;
    gKasseRabatt.bOK = false;
    done(QDialog::Rejected);
}
