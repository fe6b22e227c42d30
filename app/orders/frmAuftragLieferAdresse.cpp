/*
 * Lets the user pick one of a customer's stored delivery addresses and hands it back through the
 * global gLieferAdresse. The caller must put KundenNr there before it creates the dialog, because
 * the constructor already runs the query. One recordset serves the whole dialog: the query fills
 * it, the grid shows it, and accepting copies its current record into the global. The caller reads
 * the outcome from bOK, which accepting sets to true and reject() sets to false.
 */
#include "frmAuftragLieferAdresse.h"

#include "common/DialogLook.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "partners/customerdialogs/frmKundenLieferAdresse.h"

#include <AdoConstants.h>
#include <Button.h>
#include <Connection.h>
#include <DataGrid.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>
#include <WizardPane.h>

#include <QVBoxLayout>

frmAuftragLieferAdresse::frmAuftragLieferAdresse(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("frmAuftragLieferAdresse"));
    setWindowTitle(QStringLiteral("Lieferadresse"));
    const DialogLook::Frame frame = DialogLook::BuildFrame(
        this, QStringLiteral("Lieferadressen des Kunden..."),
        QStringLiteral("In dieser Liste werden alle zum Kunden hinterlegten Lieferadressen angezeigt. Wählen Sie die "
                       "gewünschte Lieferadresse aus und klicken Sie auf 'Übernehmen'."));
    m_sevAdresse = new platform::ui::DataGrid(this);
    m_sevAdresse->setObjectName(QStringLiteral("sevAdresse"));
    m_sevAdresse->setCaption(QStringLiteral("verfügbare Lieferadressen..."));
    m_sevAdresse->setShowCaption(true);
    m_sevAdresse->setAllowColumnResize(false);
    m_sevAdresse->setAllowColumnSort(false);
    frame.fields->addWidget(m_sevAdresse, 1);
    const DialogLook::Buttons buttons = DialogLook::AddButtons(frame, QStringLiteral("Über&nehmen"), true);
    m_cmdOK = buttons.ok;
    connect(buttons.ok, &QPushButton::clicked, this, &frmAuftragLieferAdresse::cmdOK_Click);
    connect(buttons.cancel, &QPushButton::clicked, this, &frmAuftragLieferAdresse::cmdCancel_Click);
    DialogLook::ApplyColors(frame.pane, {}, {buttons.ok, buttons.cancel});
    DialogLook::FinishFrame(this, owner, QSize(8400, 5400), false);
    // Comes last because it fills m_sevAdresse and switches m_cmdOK, so both must exist by now.
    LoadLieferAdressen();
}

frmAuftragLieferAdresse::~frmAuftragLieferAdresse()
{
    // An exception that left a destructor would end the program, so an error on closing is dropped
    // here.
    try {
        if (rsLieferAdressen && rsLieferAdressen->State() != ado::adStateClosed)
            rsLieferAdressen->Close();
    } catch (const platform::Error &) {
    }
}

void frmAuftragLieferAdresse::LoadLieferAdressen()
{
    try {
        rsLieferAdressen = std::make_shared<ado::Recordset>();
        rsLieferAdressen->Open(QStringLiteral("SELECT * FROM tbKundenLieferAdressen WHERE KundenNr=?;"), gConnection,
                               ado::adOpenStatic, ado::adLockReadOnly, {ado::Variant(gLieferAdresse.KundenNr)});
        // The grid takes its columns from the recordset, so they can be looked up and hidden only
        // after it is bound.
        m_sevAdresse->setDataSource(rsLieferAdressen);
        m_sevAdresse->Column(QStringLiteral("ID"))->setVisible(false);
        m_sevAdresse->Column(QStringLiteral("KundenNr"))->setVisible(false);
        m_sevAdresse->Refresh();
        // ADO raises an error when MoveFirst is called on an empty recordset, hence the count
        // check. A customer without addresses gets an empty list and a disabled OK button.
        if (rsLieferAdressen->RecordCount() > 0)
            rsLieferAdressen->MoveFirst();
        m_cmdOK->setEnabled(rsLieferAdressen->RecordCount() > 0);
    } catch (const platform::Error &) {
        // A failed query gives no message; the dialog stays open and can only be cancelled.
        m_cmdOK->setEnabled(false);
    }
}

void frmAuftragLieferAdresse::cmdOK_Click()
{
    if (!rsLieferAdressen || rsLieferAdressen->RecordCount() == 0 || rsLieferAdressen->Eof() || rsLieferAdressen->Bof())
        return;
    try {
        const auto text = [this](const char *column) {
            return mdlDezuzorurodu50::TextOf(rsLieferAdressen->Fields(QString::fromLatin1(column)).Value());
        };
        LieferAdresseRecord &a = gLieferAdresse;
        a.Anrede = text("Anrede");
        a.Name = text("Name");
        a.Vorname = text("Vorname");
        a.Firma = text("Firma");
        a.Zusatz = text("Zusatz");
        a.Strasse = text("Strasse");
        a.PLZ = text("PLZ");
        a.Ort = text("Ort");
        a.Land = text("Land");
        a.EMail = text("EMail");
        // Set after the last field has been read: an error on the way leads to the message below,
        // and this click neither sets bOK nor closes the dialog.
        a.bOK = true;
        accept();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmAuftragLieferAdresse.cmdOK_Click"));
    }
}

void frmAuftragLieferAdresse::cmdCancel_Click()
{
    reject();
}

// QDialog also sends Esc and the closing of the window through this override, so bOK is cleared on
// those ways too and not just by the cancel button.
void frmAuftragLieferAdresse::reject()
{
    gLieferAdresse.bOK = false;
    QDialog::reject();
}
