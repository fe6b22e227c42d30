#include "frmPreisAktionSelect.h"

#include "PreisAktionFilter.h"

#include "common/DialogLook.h"
#include "common/ErrorReport.h"
#include "common/Globals.h"

#include <Button.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <Error.h>
#include <Recordset.h>
#include <Variant.h>
#include <Windows.h>
#include <WizardPane.h>

#include <optional>

PreisAktionSelectRecord gPreisAktionSelect;

frmPreisAktionSelect::frmPreisAktionSelect(QWidget *owner)
    : QDialog(owner)
{
    using platform::ui::Button;
    using platform::ui::CaptionEdit;
    setObjectName(QStringLiteral("frmPreisAktionSelect"));
    setWindowTitle(QStringLiteral("Preisaktion"));
    const DialogLook::Frame frame = DialogLook::BuildFrame(
        this, QStringLiteral("Preisaktion auswählen..."),
        QStringLiteral("Wählen Sie die gewünschte Preisaktion aus und klicken Sie auf OK."));
    m_wizPane = frame.pane;
    m_sevPreisAktion = DialogLook::AddField(frame, QStringLiteral("sevPreisAktion"), QStringLiteral("aktive Preisaktion"));
    const DialogLook::Buttons buttons = DialogLook::AddButtons(frame, QStringLiteral("&OK"), false);
    m_cmdOK = buttons.ok;
    m_cmdCancel = buttons.cancel;
    m_cmdOK->setDefault(false);
    m_cmdOK->setAutoDefault(false);
    connect(m_cmdOK, &Button::clicked, this, &frmPreisAktionSelect::cmdOK_Click);
    connect(m_cmdCancel, &Button::clicked, this, &frmPreisAktionSelect::cmdCancel_Click);
    connect(m_sevPreisAktion, &CaptionEdit::Change, this, &frmPreisAktionSelect::updateOK);

    DialogLook::ApplyColors(m_wizPane, {m_sevPreisAktion}, {m_cmdOK, m_cmdCancel});
    LoadPreisAktion();
    DialogLook::FinishFrame(this, owner, QSize(6000, 2600), true);
}

frmPreisAktionSelect::~frmPreisAktionSelect() = default;

void frmPreisAktionSelect::LoadPreisAktion()
{
    std::optional<platform::ui::Hourglass> wait(std::in_place);
    try {
        const PreisAktionFilter::Bedingung laufend = PreisAktionFilter::Laufend();
        ado::ParameterList params = laufend.params;
        params.push_back(gPreisAktionSelect.SourceAktionID);
        const auto rows = gConnection->Execute(
            QStringLiteral("SELECT AktionID, Name FROM tbPreisAktion WHERE %1 AND AktionID<>?;").arg(laufend.sql), params);
        m_sevPreisAktion->SetRowSource(rows, QStringLiteral("AktionID"), QStringLiteral("Name"));
        if (m_sevPreisAktion->ListCount() > 0)
            m_sevPreisAktion->setListIndex(0);
        if (rows)
            rows->Close();
    } catch (const platform::Error &e) {
        updateOK();
        wait.reset();
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmPreisAktionSelect.LoadPreisAktion"));
        return;
    }
    updateOK();
}

void frmPreisAktionSelect::updateOK()
{
    m_cmdOK->setEnabled(m_sevPreisAktion->listIndex() >= 0);
}

void frmPreisAktionSelect::cmdOK_Click()
{
    // Only a promotion the list offered is a target.
    const ado::Variant value = m_sevPreisAktion->listIndex() >= 0 ? m_sevPreisAktion->value() : ado::Variant::null();
    if (value.isNull() || value.isEmpty() || value.toInt() == 0)
        return;
    gPreisAktionSelect.AktionID = value.toInt();
    gPreisAktionSelect.bOK = true;
    done(QDialog::Accepted);
}

void frmPreisAktionSelect::cmdCancel_Click()
{
    gPreisAktionSelect.bOK = false;
    gPreisAktionSelect.AktionID = 0;
    done(QDialog::Rejected);
}
