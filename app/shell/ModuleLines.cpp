#include "ModuleDispatch.h"
#include "frmAbout.h"
#include "frmFirmenDaten.h"
#include "frmMDIMain.h"
#include "frmProgrammSetting.h"
#include "frmSystemProtokoll.h"

#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/TseHandOff.h"
#include "output/KasseAccess.h"
#include "output/KassenLade.h"
#include "output/OposSetup.h"
#include "partners/rights/frmRechte.h"
#include "register/frmKasse.h"
// The RKSV out-of-service sequence, DEP window and tax-rate dialog
#include "rksv/RksvModule.h"
#include "rksv/frmRSVKSteuerSaetze.h"
// The article window
#include "articles/frmArtikel.h"
// The customer window
#include "partners/customers/frmKunden.h"
// The promotions window
#include "articles/promotions/frmPreisAktion.h"
// The voucher window
#include "articles/vouchers/frmGutscheine.h"
// The supplier window and record dialog
#include "partners/suppliers/frmLieferanten.h"
#include "partners/suppliers/frmLieferantenDetail.h"
// The staff window
#include "partners/staff/frmPersonal.h"
// Goods receipt
#include "stock/goodsreceipt/frmArtikelWarenEingang.h"
#include "stock/purchasing/frmArtikelBestellung.h"
// The press sales report
#include "stock/press/frmVMPMeldung.h"
// The report window
#include "reports/frmBerichte.h"
// The list of finished closings
#include "reports/frmKassenAbschluesse.h"
// Cash journal
#include "reports/frmKassenJornal.h"
// DATEV accounts and export
#include "reports/frmDatevExport.h"
#include "reports/frmDatevKonten.h"
// GoBD booking view
#include "reports/frmGoBDBuchung.h"
// GoBD article protocol view
#include "reports/frmGoBDArtikelProtokoll.h"
// Stock-taking
#include "stock/inventur/frmInventur.h"
// The order list
#include "orders/list/frmAuftrag.h"
#include "startup/frmBackup.h"
#include "startup/frmDisabledKasse.h"
#include "transfer/frmImportFromFirma.h"

#include <CSystem.h>
#include <ComRegistry.h>
#include <Error.h>
#include <Export.h>
#include <ExportDSFinVK.h>
#include <Field.h>
#include <Recordset.h>
#include <Windows.h>

#include <QDate>

#include <map>

// The lines of the module table. A module adds its line here, with the include of its
// window, once the window exists; until then its navigation item stays hidden.
// Still to come: the windows of ModuleDispatch::Keys that have no line below.
namespace ModuleDispatch {

namespace {

// The tax-audit export library's entry object by its ProgID, set up from the company and the
// settings, then its ShowExportDialog. Without the library the navigation reports error 429.
template<class Entry>
void ShowGoBDExport(const char *progId, const std::function<void(Entry &)> &beforeShow = {})
{
    const QString name = QString::fromLatin1(progId);
    const std::shared_ptr<Entry> entry = platform::com::CreateObject<Entry>(name);
    if (!entry)
        throw platform::Error(429, QStringLiteral("frmMDIMain"),
                              QStringLiteral("Die Komponente %1 konnte nicht erstellt werden.").arg(name));
    entry->setDBConn(gConnection);
    auto company = [](const char *column) {
        return gFirmenDaten ? mdlDezuzorurodu50::TextOf(gFirmenDaten->Fields(QString::fromLatin1(column)).Value())
                            : QString();
    };
    // The company's name as the company record holds it: an auditor reads it in index.xml.
    entry->setFirma(company("Firma1"));
    entry->setOrt(company("Ort"));
    entry->setLand(company("Land"));
    entry->setTelefon(company("Telefon"));
    entry->setOutputFolder(gSystem ? gSystem->GetSpecialFolder(5) : QString());
    const int year = QDate::currentDate().year();
    entry->setDateFrom(QDateTime(QDate(year, 1, 1), QTime(0, 0)));
    entry->setDateTo(QDateTime(QDate(year, 12, 31), QTime(0, 0)));
    entry->setDBDatumFormat(gDatumFormat);
    entry->setDBDatumTrennZeichen(gDatumTrennZeichen);
    entry->setDBDatumWildCard(gDatumWildCard);
    entry->setShowErrorDialog(gShowGoBDExportError);
    if (beforeShow)
        beforeShow(*entry);
    entry->ShowExportDialog(0);
}

} // namespace

std::map<QString, Opener> ModuleLines()
{
    std::map<QString, Opener> lines;
    lines[QString::fromLatin1(Keys::About)] = [](frmMDIMain &main) { frmAbout(&main).exec(); };
    lines[QStringLiteral("FIRMENDATEN")] = [](frmMDIMain &main) { frmFirmenDaten(&main).exec(); };
    lines[QStringLiteral("SETTINGS")] = [](frmMDIMain &main) { frmProgrammSetting(&main).exec(); };
    lines[QStringLiteral("GoBD_SysProtokoll")] = [](frmMDIMain &main) { ShowSystemProtokoll(main); };
    lines[QStringLiteral("RECHTE")] = [](frmMDIMain &main) { ShowRechte(&main); };
    lines[QStringLiteral("KASSE")] = [](frmMDIMain &main) { frmKasse::Open(main); };
    lines[QString::fromLatin1(Keys::Kasse)] = [](frmMDIMain &main) { frmKasse::Open(main); };
    lines[QStringLiteral("GoBD_Datentraeger")] = [](frmMDIMain &) {
        ShowGoBDExport<VyxGoBDExport::Export>("VyxGoBDExport.Export");
    };
    lines[QStringLiteral("GoBD_DSFinVK_Export")] = [](frmMDIMain &) {
        ShowGoBDExport<VyxGoBDExport::ExportDSFinVK>(
            "VyxGoBDExport.ExportDSFinVK", [](VyxGoBDExport::ExportDSFinVK &entry) { entry.setTSEReady(false); });
    };
    lines[QStringLiteral("GoBD_TSE")] = [](frmMDIMain &) { mdlDezuzorurodu50::ExportTSEDaten(); };
    // RKSV: taking the register out of service with its end receipt
    lines[QStringLiteral("RSVK_AusserBetrieb")] = [](frmMDIMain &) { rksv::AusserBetriebNehmen(); };
    lines[QStringLiteral("RSVK_SteuerSatz")] = [](frmMDIMain &main) { frmRSVKSteuerSaetze(&main).exec(); };
    lines[QStringLiteral("RSVK_DEP")] = [](frmMDIMain &main) { rksv::ShowDEPProtokoll(&main); };
    lines[QStringLiteral("OPOS")] = [](frmMDIMain &) { ShowOposConfigDialog(); };
    lines[QStringLiteral("KASSE_OPEN")] = [](frmMDIMain &) {
        OpenKassenLade();
        FocusKasseInput();
    };
    lines[QString::fromLatin1(Keys::Backup)] = [](frmMDIMain &) {
        auto *backup = new frmBackup;
        backup->setAttribute(Qt::WA_DeleteOnClose);
        backup->show();
    };
    lines[QString::fromLatin1(Keys::ImportFromFirma)] = [](frmMDIMain &main) { frmImportFromFirma(&main).exec(); };
    lines[QString::fromLatin1(Keys::DisabledKasse)] = [](frmMDIMain &main) {
        auto *notice = qobject_cast<frmDisabledKasse *>(platform::ui::FormByName(QStringLiteral("frmDisabledKasse")));
        if (!notice) {
            notice = new frmDisabledKasse;
            notice->setAttribute(Qt::WA_DeleteOnClose);
        }
        main.ShowModule(notice);
    };
    // The article window
    lines[QStringLiteral("ARTIKEL")] = [](frmMDIMain &main) { frmArtikel::Open(main); };
    // Cash management and closing: the register is loaded first when it is not open.
    const auto amKasse = [](void (*routine)(frmKasse &)) {
        return [routine](frmMDIMain &main) {
            frmKasse::Open(main);
            for (QWidget *form : main.LoadedForms()) {
                if (auto *kasse = qobject_cast<frmKasse *>(form)) {
                    routine(*kasse);
                    return;
                }
            }
        };
    };
    lines[QStringLiteral("EINLAGE")] = amKasse([](frmKasse &kasse) { kasse.KassenEinlage(); });
    lines[QStringLiteral("ENTNAHME")] = amKasse([](frmKasse &kasse) { kasse.KassenEntnahme(); });
    lines[QStringLiteral("ZBON")] = amKasse([](frmKasse &kasse) { kasse.KassenAbschluss(true); });
    lines[QStringLiteral("XBON")] = amKasse([](frmKasse &kasse) { kasse.KassenAbschluss(false); });
    // The customer window
    lines[QStringLiteral("KUNDEN")] = [](frmMDIMain &main) { frmKunden::Open(main); };
    // The promotions window
    lines[QStringLiteral("PREISAKTION")] = [](frmMDIMain &main) { frmPreisAktion::Open(main); };
    // The voucher window (the navigation opens the voucher server around it)
    lines[QStringLiteral("GUTSCHEIN")] = [](frmMDIMain &main) { frmGutscheine(&main).exec(); };
    // Own consumption at the register: the register to the front, then its booking.
    lines[QStringLiteral("EIGENBEDARF")] = [](frmMDIMain &main) {
        frmKasse::Open(main);
        if (auto *kasse = dynamic_cast<frmKasse *>(LoadedKasse()))
            kasse->GetEigenBedarf();
    };
    // The supplier window, and the record dialog for the article supplier dialog's "Neuer
    // Lieferant" (gLieferantDetail as that caller filled it)
    lines[QStringLiteral("LIEFERANTEN")] = [](frmMDIMain &main) { frmLieferanten::Open(main); };
    lines[QStringLiteral("frmLieferantenDetail")] = [](frmMDIMain &main) {
        if (ShowLieferantDetail(&main))
            RefreshLieferantenListe();
    };
    // The staff window
    lines[QStringLiteral("PERSONAL")] = [](frmMDIMain &main) { frmPersonal::Open(main); };
    // Goods receipt: the navigation and the article window each check the right first.
    lines[QStringLiteral("WARENEINGANG")] = [](frmMDIMain &main) { frmArtikelWarenEingang::Show(&main); };
    lines[QStringLiteral("frmArtikelWarenEingang")] = [](frmMDIMain &main) { frmArtikelWarenEingang::Show(&main); };
    // The purchase order of the supplier gKontaktAuswahl.Nr, which the opener set.
    lines[QStringLiteral("frmArtikelBestellung")] = [](frmMDIMain &main) { frmArtikelBestellung::Show(&main); };
    // The press sales report; its item shows only with gVMPInstalled.
    lines[QStringLiteral("VMPMELDUNG")] = [](frmMDIMain &main) { frmVMPMeldung(&main).exec(); };
    // The report window
    lines[QStringLiteral("BERICHTE")] = [](frmMDIMain &main) { frmBerichte::Open(main); };
    // The list of finished closings
    lines[QStringLiteral("KASSEN_ABSCHLUESSE")] = [](frmMDIMain &main) { frmKassenAbschluesse::Open(main); };
    // The cash journal
    lines[QStringLiteral("KASSEN_JOURNAL")] = [](frmMDIMain &main) { frmKassenJornal::Open(main); };
    // The DATEV account table (modal) and the DATEV export
    lines[QStringLiteral("DATEVKONTEN")] = [](frmMDIMain &main) { frmDatevKonten::Show(&main); };
    lines[QStringLiteral("DATEVEXPORT")] = [](frmMDIMain &main) { frmDatevExport::Open(main); };
    // The GoBD view of posted documents
    lines[QStringLiteral("GoBD_Buchung")] = [](frmMDIMain &main) { frmGoBDBuchung::Open(main); };
    // The GoBD view of article protocols
    lines[QStringLiteral("GoBD_Protokoll")] = [](frmMDIMain &main) { frmGoBDArtikelProtokoll::Open(main); };
    // Stock-taking: the open window to the front, else the wizard and the window it chose.
    lines[QStringLiteral("INVENTUR")] = [](frmMDIMain &main) { frmInventur::Open(main); };
    // The order list
    lines[QStringLiteral("AUFTRAG")] = [](frmMDIMain &main) { frmAuftrag::Open(main); };
    return lines;
}

} // namespace ModuleDispatch
