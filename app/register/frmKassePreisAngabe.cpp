/*
 * Asks for a price through gKassePreisAngabe, which carries the offered price in and the result
 * out. The constructor fills the field from it, and the two button handlers write price and bOK
 * back before closing. A refused entry leaves the shared values untouched and the dialog open.
 */
#include "frmKassePreisAngabe.h"

#include "common/ErrorReport.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"
#include "shell/ModuleDispatch.h"

#include <CaptionEdit.h>
#include <Controls.h>
#include <Error.h>
#include <GermanFormat.h>

using mdlDezuzorurodu50::Internal::PassOver;

namespace {

KasseZifferDialog::Options options()
{
    KasseZifferDialog::Options o;
    o.replaceSelection = true;
    o.undoSecondComma = true;
    o.pointerToOK = true;
    return o;
}

} // namespace

frmKassePreisAngabe::frmKassePreisAngabe(KasseSignOff &kasse, QWidget *owner)
    : KasseZifferDialog(owner, QStringLiteral("Preisangabe erforderlich..."),
                        QStringLiteral("Geben Sie den VK Preis Brutto ein und bestätigen Sie mit ENTER."),
                        QStringLiteral("sevPreis"), QStringLiteral(" VK Preis"), options())
    , m_kasse(kasse)
{
    setObjectName(QStringLiteral("frmKassePreisAngabe"));
    setWindowTitle(QStringLiteral("Preisangabe"));
    field()->setMaxLength(7);
    field()->setFont(platform::ui::FormFont(14, true));
    // The text has to be set before the selection, whose length is taken from the formatted text
    // now in the field.
    PassOver([this] {
        field()->setText(GermanFormat::formatCurrency(gKassePreisAngabe.Preis, 2, false));
        field()->SetFocus();
        field()->setSelStart(0);
        field()->setSelLength(int(field()->text().size()));
    });
}

void frmKassePreisAngabe::cmdOK_Click()
{
    try {
        const QString text = field()->text();
        // Text that is not numeric and a conversion without a result both end as an empty
        // optional, so one test covers them. 0 passes, -1 is refused.
        const std::optional<Currency> preis = GermanFormat::IsNumeric(text) ? GermanFormat::CCur(text) : std::nullopt;
        if (!preis || *preis < Currency()) {
            m_kasse.ArtikelNotFound(QStringLiteral("Ungültige Preisangabe."));
            field()->setText(QString());
            field()->SetFocus();
            return;
        }
        gKassePreisAngabe.Preis = *preis;
        gKassePreisAngabe.bOK = true;
        done(QDialog::Accepted);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKassePreisAngabe.cmdOK_Click"));
    }
}

// Clears the price as well, so the offered one cannot be read as an entered one.
void frmKassePreisAngabe::cmdCancel_Click()
{
    gKassePreisAngabe.Preis = Currency();
    gKassePreisAngabe.bOK = false;
    done(QDialog::Rejected);
}
