#include "frmArtikelSteuerSaetze.h"

#include "common/DialogLook.h"
#include "common/ErrorReport.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"
#include "common/TouchInput.h"

#include <Button.h>
#include <CColor.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <Controls.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <GermanFormat.h>
#include <Recordset.h>
#include <WizardPane.h>

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QVBoxLayout>

namespace {

using mdlDezuzorurodu50::Internal::PassOver;
using platform::ui::CaptionEdit;

const QString MessageTitle = QStringLiteral("Systemmeldung...");

} // namespace

frmArtikelSteuerSaetze::frmArtikelSteuerSaetze(QWidget *owner)
    : QDialog(owner)
{
    using platform::ui::Button;
    setObjectName(QStringLiteral("frmArtikelSteuerSaetze"));
    setWindowTitle(QStringLiteral("Steuersätze"));
    const DialogLook::Frame frame = DialogLook::BuildFrame(
        this, QStringLiteral("Steuersätze ändern / verwalten..."),
        QStringLiteral("Wählen Sie den gewünschten Steuersatz aus und geben Sie den neuen Steuersatz ein."));
    m_pane = frame.pane;
    m_steuerSatz = DialogLook::AddField(frame, QStringLiteral("sevSteuerSatz"), QStringLiteral("Verwendete Steuersätze"));
    m_steuerSatz->setFormat(CaptionEdit::FormatPercent);
    m_steuerSatz->setListStyle(CaptionEdit::ListPickOnly);
    m_steuerSatz->setAlignment(1);
    m_steuerSatzNeu = DialogLook::AddField(frame, QStringLiteral("sevSteuerSatzNeu"), QStringLiteral("Ändern in"));
    m_steuerSatzNeu->setFormat(CaptionEdit::FormatPercent);
    m_steuerSatzNeu->setMaxLength(5);
    m_steuerSatzNeu->setAlignment(1);
    DialogLook::AlignCaptions({m_steuerSatz, m_steuerSatzNeu});
    m_changeVKPreis = new QCheckBox(
        QStringLiteral("VK Bruttopreise beibehalten (Bei dieser Option werden die VK Nettopreise neu berechnet)"), m_pane);
    m_changeVKPreis->setObjectName(QStringLiteral("chkChangeVKPreis"));
    frame.fields->addWidget(m_changeVKPreis);
    const DialogLook::Buttons buttons = DialogLook::AddButtons(frame, QStringLiteral("&OK"), true);
    m_ok = buttons.ok;
    m_cancel = buttons.cancel;
    m_kelvane = DialogLook::AddKelvaneButton(this);

    connect(m_ok, &Button::clicked, this, &frmArtikelSteuerSaetze::cmdOK_Click);
    connect(m_cancel, &Button::clicked, this, &frmArtikelSteuerSaetze::cmdCancel_Click);
    connect(m_kelvane, &Button::clicked, this, &frmArtikelSteuerSaetze::cmdKelvane_Click);
    connect(m_steuerSatzNeu, &CaptionEdit::GotFocus, this,
            [this] { mdlDezuzorurodu50::ShowKelvaneButton(m_kelvane, m_steuerSatzNeu); });
    connect(m_steuerSatzNeu, &CaptionEdit::InputRequest, this, [this] {
        m_kelvane->setTag(m_steuerSatzNeu->objectName());
        cmdKelvane_Click();
    });
    const auto hide = [this] { mdlDezuzorurodu50::HideKelvaneButton(m_kelvane, this); };
    connect(m_steuerSatz, &CaptionEdit::GotFocus, this, hide);
    for (Button *button : {m_ok, m_cancel})
        connect(button, &Button::GotFocus, this, hide);
    connect(qApp, &QApplication::focusChanged, this, [this, hide](QWidget *, QWidget *now) {
        if (now == m_changeVKPreis)
            hide();
    });

    Form_Load();
    DialogLook::FinishFrame(this, owner, QSize(6090, 3000), false);
}

frmArtikelSteuerSaetze::~frmArtikelSteuerSaetze() = default;

bool frmArtikelSteuerSaetze::event(QEvent *event)
{
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return handled;
}

void frmArtikelSteuerSaetze::Form_Load()
{
    DialogLook::ApplyColors(m_pane, {m_steuerSatz, m_steuerSatzNeu}, {m_ok, m_cancel, m_kelvane}, {m_changeVKPreis});
    if (gColor)
        PassOver([this] { platform::ui::SetBackColor(m_changeVKPreis, gColor->PanelBackColor()); });
    m_changeVKPreis->setChecked(gArtikelSteuerSaetze.ChangeVKPreis);
    m_kelvane->hide();
    LoadSteuerSaetze();
}

void frmArtikelSteuerSaetze::LoadSteuerSaetze()
{
    m_steuerSatz->ClearList();
    m_rates.clear();
    try {
        const auto rs = gConnection->Execute(
            QStringLiteral("SELECT SteuerSatz FROM tbArtikel GROUP BY SteuerSatz ORDER BY SteuerSatz ASC;"));
        while (rs && !rs->Eof()) {
            const ado::Variant rate = rs->Fields(0).Value();
            if (!rate.isNull() && !rate.isEmpty()) {
                m_rates.push_back(rate.toDouble());
                m_steuerSatz->AddItem(GermanFormat::formatNumber(rate.toDouble(), 1));
            }
            rs->MoveNext();
        }
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikelSteuerSaetze.LoadSteuerSaetze"));
    }
    if (m_steuerSatz->ListCount() > 0)
        m_steuerSatz->setListIndex(0);
    m_ok->setEnabled(!m_rates.empty());
}

void frmArtikelSteuerSaetze::Form_Activate()
{
    PassOver([this] { m_steuerSatzNeu->SetFocus(); });
}

void frmArtikelSteuerSaetze::cmdOK_Click()
{
    try {
        const int index = m_steuerSatz->listIndex();
        if (index < 0 || std::size_t(index) >= m_rates.size())
            return;
        const double alt = m_rates[std::size_t(index)];
        const ado::Variant typed = m_steuerSatzNeu->value();
        const double neu = typed.isNull() || typed.isEmpty() ? 0.0 : typed.toDouble();
        if (neu < 0) {
            platform::ui::MsgBox(QStringLiteral("Sie müssen ein gültigen Steuersatz eingeben."),
                                 platform::ui::vbOKOnly | platform::ui::vbInformation, MessageTitle);
            m_steuerSatzNeu->SetFocus();
            return;
        }
        if (neu == 0) {
            const int answer = platform::ui::MsgBox(
                QStringLiteral("Möchten Sie den Steuersatz ") + GermanFormat::formatNumber(alt, 1)
                    + QStringLiteral("% wirklich in 0,0% ändern?"),
                platform::ui::vbYesNo | platform::ui::vbQuestion | platform::ui::vbDefaultButton2, MessageTitle);
            if (answer != platform::ui::vbYes) {
                m_steuerSatzNeu->SetFocus();
                return;
            }
        }
        gArtikelSteuerSaetze.SteuerSatz = alt;
        gArtikelSteuerSaetze.SteuerSatzNeu = neu;
        gArtikelSteuerSaetze.ChangeVKPreis = m_changeVKPreis->isChecked();
        gArtikelSteuerSaetze.bOK = true;
        done(QDialog::Accepted);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikelSteuerSaetze.cmdOK_Click"));
    }
}

void frmArtikelSteuerSaetze::cmdCancel_Click()
{
    gArtikelSteuerSaetze.bOK = false;
    done(QDialog::Rejected);
}

void frmArtikelSteuerSaetze::reject()
{
    cmdCancel_Click();
}

void frmArtikelSteuerSaetze::cmdKelvane_Click()
{
    if (!gKelvane || m_kelvane->tag() != m_steuerSatzNeu->objectName())
        return;
    mdlDezuzorurodu50::ShowKelvaneDialog(m_steuerSatzNeu, mdlDezuzorurodu50::KelvaneDialog::Numeric, true);
}
