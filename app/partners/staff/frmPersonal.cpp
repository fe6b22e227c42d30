// The staff window's set-up on the shared frame, its print catalogue with the login barcode,
// the picture setting, the login-name protocol of an in-place edit and the administrator guard
// of the delete.
#include "frmPersonal.h"

#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"
#include "common/Protokolle.h"
#include "common/ShellRoutines.h"
#include "shell/frmMDIMain.h"
#include "shell/ModuleWindow.h"

#include <CommandBar.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <PrintConstants.h>
#include <Recordset.h>

using mdlDezuzorurodu50::Internal::PassOver;

namespace {

QString queueText(const ado::Recordset &row, const char *column)
{
    return mdlDezuzorurodu50::TextOf(mdlDezuzorurodu50::GetFieldValue(row.Fields(QString::fromLatin1(column))));
}

// The 16 names of a queued staff member, after the sixteen company names.
std::vector<PrintCatalogue::Entry> PersonalPrintEntries()
{
    const auto text = [](const char *name) {
        return PrintCatalogue::Column(QString::fromLatin1(name), QString::fromLatin1(name), PrintCatalogue::Text);
    };
    return {
        PrintCatalogue::Column(QStringLiteral("MitarbeiterNr"), QStringLiteral("PersonalNr"), PrintCatalogue::Numeric),
        text("Anrede"),
        text("Name"),
        text("Vorname"),
        text("Strasse"),
        text("PLZ"),
        text("Ort"),
        text("Land"),
        PrintCatalogue::DateText(QStringLiteral("Geburtstag"), QStringLiteral("Geburtstag")),
        text("Telefon"),
        text("Mobil"),
        text("EMail"),
        // Only a bare file name becomes a path into the picture folder; anything else (a
        // folder, "../") prints no picture.
        {QStringLiteral("Mitarbeiterbild"), PrintCatalogue::Drawing,
         [](const ado::Recordset &row) {
             const QString name = queueText(row, "FileName");
             return mdlAPIDeclare::IsBareFileName(name) ? gPicturePersonalPath + name : QString();
         }},
        PrintCatalogue::Column(QStringLiteral("Gesperrt"), QStringLiteral("IsGesperrt"), PrintCatalogue::Numeric),
        PrintCatalogue::Column(QStringLiteral("Anmeldename"), QStringLiteral("LoginName"), PrintCatalogue::Text),
        // The login barcode would carry the PIN, which the program keeps only as its hash: it
        // stays declared for the templates and prints nothing.
        {QStringLiteral("AnmeldeBarcode"), print::Constants::TypeBarcode,
         [](const ado::Recordset &) { return QString(); }},
    };
}

KontaktFenster::Setup PersonalSetup()
{
    KontaktFenster::Setup setup;
    setup.formName = QStringLiteral("frmPersonal");
    setup.caption = QStringLiteral("Mitarbeiterverwaltung");
    setup.gridName = QStringLiteral("sevPersonal");
    setup.gridCaption = QStringLiteral("Mitarbeiterliste");
    setup.table = QStringLiteral("tbPersonal");
    setup.catalogue = QStringLiteral("tbFieldsPersonal");
    setup.keyColumn = QStringLiteral("PersonalNr");
    setup.loadProcedure = QStringLiteral("Form_Load");
    setup.listProcedure = QStringLiteral("LoadPersonalDaten");
    setup.queueName = QStringLiteral("Personal");
    setup.printFolder = QStringLiteral("Personal/");
    setup.picture = true;
    // Changes of these go through the record dialog's checks and protocol, the rights window
    // and the administrator guard; the number is the key receipts and grants use.
    setup.lockedColumns = {QStringLiteral("PersonalNr"), QStringLiteral("UserGruppe"), QStringLiteral("IsAdmin"),
                           QStringLiteral("IsGesperrt"), QStringLiteral("PIN")};
    // The PIN's hash stays in the database: the list, its print queue and its exports never read it.
    setup.secretColumns = {QStringLiteral("PIN")};
    setup.printEntries = PersonalPrintEntries();
    return setup;
}

} // namespace

frmPersonal::frmPersonal(frmMDIMain &main, QWidget *parent)
    : KontaktFenster(main, PersonalSetup(), parent)
{
    buildMainToolBar();
    connect(m_mainToolBar, &platform::ui::CommandBar::ToolClick, this, &frmPersonal::mainToolBar_Click);
    connect(m_grid, &platform::ui::DataGrid::AfterUpdate, this, &frmPersonal::sevPersonal_AfterUpdate);
}

frmPersonal::~frmPersonal() = default;

frmPersonal *frmPersonal::Loaded(frmMDIMain &main)
{
    return ModuleWindow::Loaded<frmPersonal>(main);
}

void frmPersonal::Open(frmMDIMain &main)
{
    ModuleWindow::Open<frmPersonal>(main);
}

void frmPersonal::completeLine(ListenFenster::Line &line)
{
    line.openRecord = [this] { OpenPersonal(false, false); };
    line.contextBand = QStringLiteral("popPersonal");
    line.recordTools = {QStringLiteral("FileOpen"),         QStringLiteral("FileSaveAs"),
                        QStringLiteral("FilePrintToContainer"), QStringLiteral("EditCopy"),
                        QStringLiteral("EditDeletePersonal"), QStringLiteral("EditAddGrafik"),
                        QStringLiteral("EditDeleteGrafik"), QStringLiteral("EditEditGrafik"),
                        QStringLiteral("ExtraEMail")};
    line.picture = m_sspPicture;
    line.pictureFolder = [] { return gPicturePersonalPath; };
    line.noPictureText = QStringLiteral("Kein Mitarbeiterbild vorhanden.");
    line.badPictureText = QStringLiteral("Mitarbeiterbild kann nicht angezeigt werden.");
    line.pictureWord = QStringLiteral("Mitarbeiterbild");
    line.deleteQuestion = QStringLiteral("Möchten Sie diese Mitarbeiter wirklich löschen?\r\n\r\n"
                                         "ACHTUNG: Daten gehen unwiedebringlich verloren!");
    line.deleteTitle = QStringLiteral("Mitarbeiter löschen...");
    line.plural = QStringLiteral("Mitarbeiter");
    line.deleteGuard = [this] { return keepAdministrators(); };
    // The PIN never leaves in an export, however the catalogue writes its name.
    line.exportColumns = ListenFenster::ExportColumns::AllBut;
    line.exportList = {QStringLiteral("PIN")};
    line.exportProcedure = QStringLiteral("SavePersonal");
}

void frmPersonal::afterListLoaded()
{
    PassOver([this] { m_fenster->LoadPictureFit(QStringLiteral("PERSONAL"), QStringLiteral("ViewPictureResize")); });
}

void frmPersonal::sevPersonal_RowChange(int)
{
    m_fenster->RowChange();
}

void frmPersonal::sevPersonal_AfterUpdate(int row, int col, const QString &newText)
{
    sevPersonal_RowChange(row);
    PassOver([&] {
        if (m_grid->Column(col)->key().compare(QStringLiteral("LoginName"), Qt::CaseInsensitive) != 0)
            return;
        mdlDezuzorurodu50::AddProtokoll(
            QStringLiteral("Mitarbeiterverwaltung"), QStringLiteral("Benutzerdatensatz wurde geändert"),
            QStringLiteral("Personal-Nr.: ")
                + mdlDezuzorurodu50::TextOf(RS_Personal->Fields(QStringLiteral("PersonalNr")).Value())
                + QStringLiteral(", Loginname: ") + newText);
    });
}

bool frmPersonal::keepAdministrators()
{
    platform::ui::DataGrid *grid = m_grid;
    const QList<int> rows = grid->SelectedRows();
    const auto isAdmin = [grid](int row) {
        try {
            const ado::Variant value = grid->CellValue(row, QStringLiteral("IsAdmin"));
            return !value.isNull() && !value.isEmpty() && value.toBool();
        } catch (const platform::Error &e) {
            // A flag that cannot be read counts as an administrator's.
            if (e.number() == 5)
                return true;
            throw;
        }
    };
    try {
        if (rows.size() > 1) {
            for (const int row : rows) {
                if (!isAdmin(row))
                    continue;
                // Without the administrator the rest is deleted after one question.
                grid->setRowSelected(row, false);
                m_fenster->DeleteSelected();
                return false;
            }
            return true;
        }
        if (!rows.isEmpty() && isAdmin(rows.first())) {
            platform::ui::MsgBox(QStringLiteral("Dieser Mitarbeiter ist Administrator und kann daher nicht gelöscht werden."),
                                 platform::ui::vbOKOnly | platform::ui::vbInformation, QStringLiteral("Systemmeldung.."));
            return false;
        }
        return true;
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmPersonal.sevPersonal_BeforeDelete"));
        return false;
    }
}
