/*
 * Lends the import library's entry object to a caller's callback for one import, after giving it
 * the settings it shares with the host.
 */
#include "ContactImport.h"

#include "common/Globals.h"

#include <CColor.h>
#include <CImport.h>
#include <ComRegistry.h>
#include <Error.h>

namespace ContactImport {

namespace {

const char *const ProgId = "VyxDataConnector.CImport";

} // namespace

bool Available()
{
    return platform::com::IsRegistered(QString::fromLatin1(ProgId));
}

// Everything is set before run is called, because run starts the import. The object is held by the
// local import, so run must not keep the reference after it returns.
void Run(const QString &source, const std::function<void(VyxDataConnector::CImport &)> &run)
{
    const auto import = platform::com::CreateObject<VyxDataConnector::CImport>(QString::fromLatin1(ProgId));
    if (!import)
        throw platform::Error(429, source,
                              QStringLiteral("Die Komponente %1 konnte nicht erstellt werden.").arg(QString::fromLatin1(ProgId)));
    // Needs gColor to be set already: the colours are read from it without a check.
    VyxUtils::CColor &color = *import->Color();
    color.setBackColor(gColor->BackColor());
    color.setForeColor(gColor->ForeColor());
    color.setButtonForeColor(gColor->ButtonForeColor());
    color.setTitleBackColor(gColor->TitleBackColor());
    color.setPanelBackColor(gColor->PanelBackColor());
    color.setSevBorderStyle(3);
    color.setFullSteuerSatz(gFullSteuerSatz);
    color.setHalfSteuerSatz(gHalfSteuerSatz);
    import->setADOConnection(gConnection);
    import->setADOConnectionSettings(gSettingsConnection);
    run(*import);
}

} // namespace ContactImport
