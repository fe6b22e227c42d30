/*
 * Answers the request for a DSFinV-K export with an information box and ignores the product ID.
 * The TSE flag is read when the box is built, so it has to be set before ShowExportDialog.
 */
#include "ExportDSFinVK.h"

#include <ComRegistry.h>
#include <DialogSeam.h>

namespace VyxGoBDExport {

VYX_REGISTER_COM_CLASS("VyxGoBDExport.ExportDSFinVK", ExportDSFinVK)

ExportDSFinVK::ExportDSFinVK() = default;
ExportDSFinVK::~ExportDSFinVK() = default;

bool ExportDSFinVK::TSEReady() const
{
    return m_tseReady;
}

void ExportDSFinVK::setTSEReady(bool value)
{
    m_tseReady = value;
}

void ExportDSFinVK::ShowExportDialog(qint32 /*ProductID*/)
{
    const QString crLf = QStringLiteral("\r\n");
    // Both texts end by pointing to the GoBD export; without a TSE its absence comes first and the
    // refusal moves below the blank line.
    const QString text =
        m_tseReady ? QStringLiteral("Der Export nach DSFinV-K 2.0 kann nicht gestartet werden.") + crLf + crLf
                         + QStringLiteral("Nutzen Sie die Datenträgerüberlassung nach GoBD.")
                   : QStringLiteral("Es ist keine TSE (Technische Sicherheitseinrichtung) vorhanden.") + crLf + crLf
                         + QStringLiteral("Der Export nach DSFinV-K 2.0 kann nicht gestartet werden. Nutzen Sie die "
                                          "Datenträgerüberlassung nach GoBD.");
    platform::ui::MsgBox(text, platform::ui::vbInformation | platform::ui::vbOKOnly, ProduktName());
}

} // namespace VyxGoBDExport
