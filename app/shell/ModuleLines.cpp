#include "ModuleDispatch.h"
#include "frmAbout.h"
#include "frmFirmenDaten.h"
#include "frmMDIMain.h"
#include "frmProgrammSetting.h"
#include "frmSystemProtokoll.h"

#include "common/TseHandOff.h"
#include "output/KasseAccess.h"
#include "output/KassenLade.h"
#include "output/OposSetup.h"
#include "partners/rights/frmRechte.h"
#include "register/frmKasse.h"
#include "startup/frmBackup.h"
#include "startup/frmDisabledKasse.h"

#include <Windows.h>

#include <map>

// The lines of the module table. A module adds its line here, with the include of its
// window, once the window exists; until then its navigation item stays hidden.
//
// Lines still to come, with what each does after the navigation's own part (gate and checks
// as the navigation does them are already done when the line runs):
//   EINLAGE, ENTNAHME     frmKasse.KassenEinlage / KassenEntnahme (own rights checks)
//   EIGENBEDARF           frmKasse to the front, then frmKasse.GetEigenBedarf
//   ZBON, XBON            frmKasse.KassenAbschluss with True / False
//   ARTIKEL, KUNDEN, LIEFERANTEN, PERSONAL, AUFTRAG, KASSEN_ABSCHLUESSE, KASSEN_JOURNAL,
//   PREISAKTION, BERICHTE, GoBD_Buchung, GoBD_Protokoll
//                         frmArtikel, frmKunden, frmLieferanten, frmPersonal, frmAuftrag,
//                         frmKassenAbschluesse, frmKassenJornal, frmPreisAktion, frmBerichte,
//                         frmGoBDBuchung, frmGoBDArtikelProtokoll as window
//   GUTSCHEIN             frmGutscheine as dialog (the navigation opens and closes the voucher
//                         server around it when gUseGutscheinServer is on)
//   WARENEINGANG, VMPMELDUNG, DATEVKONTEN, RSVK_SteuerSatz
//                         frmArtikelWarenEingang, frmVMPMeldung, frmDatevKonten,
//                         frmRSVKSteuerSaetze as dialog
//   INVENTUR              with gInventur.InventurID not 0 frmInventur to the front; otherwise
//                         gInventur reset, frmInventurAssistent as dialog, events processed,
//                         and frmInventur as window when gInventur.bOK
//   DATEVEXPORT           frmDatevExport as window
//   GoBD_Datentraeger     VyxGoBDExport.Export set up from gConnection, the company row
//                         (Firma1 without "&", Ort, Land, Telefon), the documents folder, the
//                         current year and the SQL date settings, ShowErrorDialog :=
//                         gShowGoBDExportError, then ShowExportDialog
//   GoBD_DSFinVK_Export   the same with VyxGoBDExport.ExportDSFinVK and TSEReady := False
//   RSVK_DEP              "Das Datenerfassungsprotokoll ist nicht geöffnet. ..." while the DEP
//                         database is not open, else rights gate SystemRechte
//                         "DEP Datenprotokoll..." and frmRSVKDEP as dialog
//   RSVK_AusserBetrieb    the out-of-service sequence of the RKSV unit; it reports success
//                         only when the end receipt was really created, then disables the item
// and the windows of ModuleDispatch::Keys.
namespace ModuleDispatch {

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
    lines[QStringLiteral("GoBD_TSE")] = [](frmMDIMain &) { mdlDezuzorurodu50::ExportTSEDaten(); };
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
    lines[QString::fromLatin1(Keys::DisabledKasse)] = [](frmMDIMain &main) {
        auto *notice = qobject_cast<frmDisabledKasse *>(platform::ui::FormByName(QStringLiteral("frmDisabledKasse")));
        if (!notice) {
            notice = new frmDisabledKasse;
            notice->setAttribute(Qt::WA_DeleteOnClose);
        }
        main.ShowModule(notice);
    };
    return lines;
}

} // namespace ModuleDispatch
