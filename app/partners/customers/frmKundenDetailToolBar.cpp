// The detail toolbar's commands: the print queue, notes, open invoices with the payment
// booking, order documents, contacts, delivery addresses and register receipts.
#include "frmKunden.h"

#include "common/AuftragEditor.h"
#include "common/AuftragStatus.h"
#include "common/AuftragZahlung.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/ListenGrid.h"
#include "common/PrintContainer.h"
#include "common/WebAdressen.h"
#include "output/AuftragPrint.h"
#include "output/MainLabel.h"
#include "partners/rights/frmRechteTemp.h"
#include "shell/frmMDIMain.h"

#include <AdoConstants.h>
#include <CommandBar.h>
#include <Controls.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>
#include <ReportEngine.h>
#include <Windows.h>

namespace {

// The document kinds of the create and carry-forward tools.
int belegArt(const QString &code)
{
    if (code == QLatin1String("RG"))
        return 1;
    if (code == QLatin1String("AG"))
        return 2;
    if (code == QLatin1String("LS"))
        return 3;
    if (code == QLatin1String("BS"))
        return 4;
    if (code == QLatin1String("GS"))
        return 5;
    return 0;
}

bool askDelete(const QString &question, const QString &title)
{
    return platform::ui::MsgBox(question, platform::ui::vbYesNo | platform::ui::vbQuestion | platform::ui::vbDefaultButton2,
                                title)
           == platform::ui::vbYes;
}

const QString Achtung = QStringLiteral("\r\n\r\nACHTUNG: Diese Daten gehen unwiederbrinlich verloren!");

} // namespace

void frmKunden::mainToolBarDetail_Click(platform::ui::CommandTool *tool)
{
    if (!tool)
        return;
    const QString key = tool->name();
    try {
        SetRechteTempUser();
        if (switchView(tool))
            return;
        if (m_printContainer->ToolClick(key, &m_main)) {
            return;
        } else if (key == QLatin1String("PrintPrint")) {
            PrintResult();
        } else if (key == QLatin1String("NotizNew")) {
            OpenNotiz(-1);
            RS_KundenNotizen->Requery();
            m_sevDetail->Refresh();
            m_sevDetail->MoveFirst();
            UpdateNotizToolBar();
        } else if (key == QLatin1String("NotizOpen")) {
            OpenNotiz(0);
            m_sevDetail->Refresh();
        } else if (key == QLatin1String("NotizDelete")) {
            if (!askDelete(QStringLiteral("Möchten Sie diese Notiz wirklich löschen?"), QStringLiteral("Notiz löschen...")))
                return;
            m_sevDetail->DeleteSelected();
            m_sevDetail->Refresh();
            m_sevDetail->MoveFirst();
            UpdateNotizToolBar();
        } else if (key == QLatin1String("NotizRefresh")) {
            RS_KundenNotizen->Requery();
            m_sevDetail->Refresh();
            m_sevDetail->MoveFirst();
            UpdateNotizToolBar();
        } else if (key == QLatin1String("OPPrint")) {
            PrintAuftrag(AuftragPrintType::Print, RS_OP);
        } else if (key == QLatin1String("OPView")) {
            PrintAuftrag(AuftragPrintType::Preview, RS_OP);
        } else if (key == QLatin1String("OPMail")) {
            PrintAuftrag(AuftragPrintType::Mail, RS_OP);
        } else if (key == QLatin1String("OPZahlungEingang")) {
            if (mdlDezuzorurodu50::SetAuftragInBuchung(RS_OP, &m_main)) {
                RS_OP->Requery();
                m_sevDetail->Refresh();
            }
            UpdateOPToolBar();
        } else if (key == QLatin1String("OPRefresh")) {
            LoadOffenePosten();
        } else if (key == QLatin1String("OPListe")) {
            m_opListe->EditListe(&m_main);
        } else if (key == QLatin1String("AuftragPrint") || key == QLatin1String("AuftragEMail")
                   || key == QLatin1String("AuftragPreview")) {
            const qint32 type = key == QLatin1String("AuftragPrint")   ? AuftragPrintType::Print
                                : key == QLatin1String("AuftragEMail") ? AuftragPrintType::Mail
                                                                        : AuftragPrintType::Preview;
            MainLabelSwitch engineSwitch;
            PrintAuftrag(type, RS_KundenAuftrag);
        } else if (key == QLatin1String("AuftragRefresh")) {
            LoadKundenAuftraege();
        } else if (key == QLatin1String("AuftragListe")) {
            m_auftragListe->EditListe(&m_main);
        } else if (key == QLatin1String("AuftragOpen")) {
            bool vorschau = false;
            if (!mdlDezuzorurodu50::AuftragZumBearbeiten(
                    [this](const QString &column) { return RS_KundenAuftrag->Fields(column).Value(); }, vorschau)) {
                if (vorschau)
                    PrintAuftrag(AuftragPrintType::Preview, RS_KundenAuftrag);
                return;
            }
            AuftragEditor *editor = AuftragEditor::Current();
            if (!editor)
                return;
            editor->OpenAuftrag(RS_KundenAuftrag, false, false);
            platform::ui::DoEvents();
            RS_KundenAuftrag->Requery();
            m_sevDetail->Refresh();
        } else if (key.startsWith(QLatin1String("AuftragNew")) && key.size() == 12) {
            AuftragEditor *editor = AuftragEditor::Current();
            const int art = belegArt(key.right(2));
            if (!editor || art == 0)
                return;
            const qint32 buchungId = editor->AddNewAuftrag(art, CurrentKundenNr());
            if (buchungId == 0)
                return;
            platform::ui::DoEvents();
            LoadKundenAuftraege();
            m_sevDetail->Find(QStringLiteral("BuchungID=%1").arg(buchungId));
        } else if (key.startsWith(QLatin1String("AuftragTo")) && key.size() == 11) {
            AuftragEditor *editor = AuftragEditor::Current();
            const int art = belegArt(key.right(2));
            if (!editor || art == 0)
                return;
            const qint32 buchungId =
                mdlDezuzorurodu50::GetFieldValue(RS_KundenAuftrag->Fields(QStringLiteral("BuchungID"))).toInt();
            editor->AddToNewAuftrag(art, RS_KundenAuftrag);
            platform::ui::DoEvents();
            LoadKundenAuftraege();
            m_sevDetail->Find(QStringLiteral("BuchungID=%1").arg(buchungId));
        } else if (key == QLatin1String("APNew")) {
            OpenAnsprechPartner(-1);
        } else if (key == QLatin1String("APOpen")) {
            OpenAnsprechPartner(0);
        } else if (key == QLatin1String("APDelete")) {
            if (!askDelete(QStringLiteral("Möchten Sie diesen Ansprechpartner wirklich löschen?") + Achtung,
                           QStringLiteral("Ansprechpartner löschen...")))
                return;
            m_sevDetail->DeleteSelected();
            LoadAnsprechPartner();
        } else if (key == QLatin1String("APEMail")) {
            const QString address = m_sevDetail->CellText(m_sevDetail->row(), QStringLiteral("EMail")).trimmed();
            if (address.isEmpty()) {
                platform::ui::MsgBox(QStringLiteral("Es ist keine e-Mail Adresse für diesen Ansprechpartner hinterlegt."),
                                     platform::ui::vbInformation, QStringLiteral("Systemmedung..."));
                return;
            }
            mdlDezuzorurodu50::OpenEMailAdresse(address);
        } else if (key == QLatin1String("APInternet")) {
            const QString address = m_sevDetail->CellText(m_sevDetail->row(), QStringLiteral("Internet")).trimmed();
            if (address.isEmpty()) {
                platform::ui::MsgBox(QStringLiteral("Es ist keine Internet Adresse für diesen Ansprechpartner hinterlegt."),
                                     platform::ui::vbInformation, QStringLiteral("Systemmeldung..."));
                return;
            }
            mdlDezuzorurodu50::OpenInternetAdresse(address);
        } else if (key == QLatin1String("APRefresh")) {
            LoadAnsprechPartner();
        } else if (key == QLatin1String("LANew")) {
            OpenLieferAdresse(-1);
        } else if (key == QLatin1String("LAOpen")) {
            OpenLieferAdresse(0);
        } else if (key == QLatin1String("LADelete")) {
            if (!askDelete(QStringLiteral("Möchten Sie diese Lieferadresse wirklich löschen?") + Achtung,
                           QStringLiteral("Lieferadresse löschen...")))
                return;
            m_sevDetail->DeleteSelected();
            LoadLieferAdressen();
        } else if (key == QLatin1String("LARefresh")) {
            LoadLieferAdressen();
        } else if (key == QLatin1String("KassenBelegOpen")) {
            ShowKundenKassenBeleg();
        } else if (key == QLatin1String("KassenBelegRefresh")) {
            RS_KassenBelege->Requery();
            m_sevDetail->Refresh();
            m_sevDetail->MoveFirst();
        }
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKunden.mainToolBarDetail - ") + key);
    }
}
