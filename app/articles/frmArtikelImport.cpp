// The imports the window launches: the article CSV import and the two supplier article-file
// imports, each through its library's entry object created by ProgID for one launch.
#include "frmArtikel.h"
#include "LieferantenListe.h"

#include "common/AddInFarben.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "startup/ProgramSettings.h"

#include <CBNNImport.h>
#include <CBuschDataImport.h>
#include <CDruckAuftrag.h>
#include <CColor.h>
#include <CImport.h>
#include <ComRegistry.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <ProfileString.h>
#include <Recordset.h>

namespace {

// Creates an entry object for one launch and never returns null. The caller holds the pointer, so
// the object lives as long as the caller keeps it.
template<class Entry>
std::shared_ptr<Entry> createEntry(const char *progId, const QString &procedure)
{
    const QString name = QString::fromLatin1(progId);
    std::shared_ptr<Entry> entry = platform::com::CreateObject<Entry>(name);
    // Turns a missing component into a platform::Error that carries the calling procedure's name,
    // so it takes the same way as the import's other errors.
    if (!entry)
        throw platform::Error(429, procedure, QStringLiteral("Die Komponente %1 konnte nicht erstellt werden.").arg(name));
    return entry;
}

qint32 userNr()
{
    // With no user signed in the imports get the number 0.
    return gUser ? mdlDezuzorurodu50::GetFieldValue(gUser->Fields(QStringLiteral("PersonalNr"))).toInt() : 0;
}

// The rates of an Austrian register beyond the full and the half one.
std::vector<double> furtherRates()
{
    const mdlDezuzorurodu50::RKSVSteuerSaetze rates = mdlDezuzorurodu50::LoadRKSVSteuerSaetze();
    return {rates.Ermaessigt2, rates.Besonders};
}

QString userName()
{
    // Matches userNr: without a user the name is empty.
    return gUser ? mdlDezuzorurodu50::TextOf(gUser->Fields(QStringLiteral("LoginName")).Value()) : QString();
}

} // namespace

// Has no catch of its own, unlike the two supplier imports, so an error goes on to the caller and
// the reloads below are skipped.
void frmArtikel::ImportCSV()
{
    {
        // The inner block ends the import object's life before the lists are read again.
        const auto import = createEntry<VyxDataConnector::CImport>("VyxDataConnector.CImport", QStringLiteral("frmArtikel"));
        // This entry brings a colour object of its own, which is filled here; the two supplier
        // imports are handed gColor instead.
        mdlDezuzorurodu50::SetAddInFarben(import->Color());
        // An Austrian register has two rates more than the full and the half one.
        if (gRKSVActive)
            import->setSteuerSaetze(furtherRates());
        import->setADOConnection(gConnection);
        import->setADOConnectionSettings(gSettingsConnection);
        import->setPersonalNr(userNr());
        import->setPersonalName(userName());
        import->setShowErrorDialog(gShowGoBDExportError);
        import->ImportArtikelCSV();
    }
    // The import can change groups and articles alike, so the window starts again from the groups,
    // as it does when the last article is deleted.
    LoadWarenGruppen(true, QString());
    // The import may have added suppliers: an open supplier window shows them.
    if (LieferantenListe *liste = LieferantenListe::Find())
        liste->RefreshLieferanten();
}

// Returns true once the dialog has run without an error. That does not say whether anything was
// imported, and the lists are not reloaded here.
bool frmArtikel::BNNImport()
{
    const QString procedure = QStringLiteral("frmArtikel.BNNImport");
    try {
        // Connection, colours, rates and user are all set before ShowDialog, which comes last.
        const auto import = createEntry<VyxBNN::CBNNImport>("VyxBNN.CBNNImport", procedure);
        import->setADOConnection(gConnection);
        import->setADOConnectionSettings(gSettingsConnection);
        import->setColor(gColor);
        import->setEnabledLieferant(true);
        import->setSteuerSatz(10.7);
        // The rate box offers the company's rates: an Austrian register has two more.
        if (gRKSVActive)
            import->setSteuerSaetze(furtherRates());
        import->setPersonalNr(userNr());
        import->setPersonalName(userName());
        import->setShowErrorDialog(gShowGoBDExportError);
        import->ShowDialog();
        return true;
    } catch (const platform::Error &e) {
        // The error is shown here, so the caller only has to look at the result and should not
        // report it again.
        mdlDezuzorurodu50::ShowError(e, procedure);
        return false;
    }
}

// Works like BNNImport, with the same meaning of the result, but hands over the full and the half
// rate as two values and adds no further rates.
bool frmArtikel::BuschDataImport()
{
    const QString procedure = QStringLiteral("frmArtikel.BuschDataImport");
    try {
        // The object is held until the function returns, so it is there for the whole run of the
        // dialog.
        const auto import = createEntry<VyxBuschData::CBuschDataImport>("VyxBuschData.CBuschDataImport", procedure);
        import->setADOConnection(gConnection);
        import->setADOConnectionSettings(gSettingsConnection);
        import->setColor(gColor);
        import->setEnabledLieferant(true);
        import->setFullSteuerSatz(gFullSteuerSatz);
        import->setHalfSteuerSatz(gHalfSteuerSatz);
        import->setPersonalNr(userNr());
        import->setPersonalName(userName());
        import->setShowErrorDialog(gShowGoBDExportError);
        import->ShowDialog();
        return true;
    } catch (const platform::Error &e) {
        // Reports under this import's own name, so the two supplier imports can be told apart in
        // the error message.
        mdlDezuzorurodu50::ShowError(e, procedure);
        return false;
    }
}

// Opens the print-job dialog of the handheld device's component. It gets only colours, connection
// and configuration file, but no user and no tax rates.
bool frmArtikel::PrintEtikettFromMDE()
{
    try {
        const auto job = platform::com::CreateObject<VyxMDEDaten::CDruckAuftrag>(QStringLiteral("VyxMDEDaten.CDruckAuftrag"));
        // Created without createEntry. The bare ProgID is enough as text because the catch below
        // shows its own message instead of the error's.
        if (!job)
            throw platform::Error(429, QStringLiteral("frmArtikel"), QStringLiteral("VyxMDEDaten.CDruckAuftrag"));
        mdlDezuzorurodu50::SetAddInFarben(job->Color());
        job->setADOConnection(gConnection);
        // Hands over the resolved name of the same company Config.ini in which the window keeps
        // its current detail pane.
        job->setConfigFileName(platform::ini::ResolveFileName(gFirmenPath + QStringLiteral("Config.ini")));
        job->ShowDialog();
        return true;
    } catch (const std::exception &) {
        // Any standard exception ends in this one message, also one thrown while the dialog runs,
        // not just a failed creation. The cause itself is not shown.
        platform::ui::MsgBox(QStringLiteral("Die Schnittstelle für das MDE Gerät konnte nicht initialisiert werden.\r\n\r\n"
                                            "Stellen Sie sicher, dass diese Schnittstelle korrekt installiert wurde."),
                             platform::ui::vbExclamation, QStringLiteral("Systemmeldung..."));
        return false;
    }
}
