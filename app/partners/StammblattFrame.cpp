/*
 * Builds the shared outer shell of a record dialog and the handling of refused or failed saves.
 * The constructor stacks the header pane in an outer column; a derived dialog then puts its fields
 * on the page from AddPage, creates m_register itself and calls AddButtons, which fills the button
 * pointers. ColourFrame reads those pointers and the register, so it belongs after both. Refuse
 * and SaveFailed need no dialog state and serve the derived save routines.
 */
#include "StammblattFrame.h"

#include "common/DialogLook.h"
#include "common/ErrorReport.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"

#include <AdoConstants.h>
#include <Button.h>
#include <CaptionEdit.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Recordset.h>
#include <TabStrip.h>
#include <WizardPane.h>

#include <QHBoxLayout>
#include <QVBoxLayout>

using mdlDezuzorurodu50::Internal::PassOver;
using platform::ui::Button;
using platform::ui::CaptionEdit;

// The outer margins are 0 so that the pane reaches the window's edges; AddPage and AddButtons
// bring their own spacing of 8.
StammblattFrame::StammblattFrame(QWidget *parent, const Kopf &kopf)
    : QDialog(parent)
{
    setObjectName(kopf.formName);
    setWindowTitle(kopf.caption);
    m_outer = new QVBoxLayout(this);
    m_outer->setContentsMargins(0, 0, 0, 0);
    m_pane = new VyxWizardControls::WizardPane(this);
    m_pane->setObjectName(QStringLiteral("wizPane"));
    m_pane->setShowHeader(true);
    m_pane->setHeaderTitle(kopf.headerTitle);
    m_pane->setHeaderDescription(kopf.headerDescription);
    // With click focus only, the Tab key passes over the pane and goes from field to field.
    m_pane->setFocusPolicy(Qt::ClickFocus);
    m_outer->addWidget(m_pane, 1);
}

StammblattFrame::~StammblattFrame() = default;

CaptionEdit *StammblattFrame::AddField(QWidget *parent, const QString &name, const QString &caption, int maxLength)
{
    auto *edit = new CaptionEdit(parent);
    edit->setObjectName(name);
    edit->setCaption(caption);
    edit->setMaxLength(maxLength);
    return edit;
}

void StammblattFrame::OfferValues(CaptionEdit *field)
{
    field->setListStyle(CaptionEdit::ListEditable);
    field->setSorted(true);
    field->setShowButton(true);
}

// The layout is installed on the pane itself, and a Qt widget holds one layout, so a dialog calls
// this once.
QVBoxLayout *StammblattFrame::AddPage()
{
    auto *page = new QVBoxLayout(m_pane);
    page->setContentsMargins(8, 8, 8, 8);
    return page;
}

void StammblattFrame::AddButtons(bool newFirst)
{
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 0, 8, 8);
    m_kelvane = new Button(this);
    m_kelvane->setObjectName(QStringLiteral("cmdKelvane"));
    m_kelvane->setAutoDefault(false);
    // Without focus of its own, a click on the touch button leaves the focus in the field it
    // serves.
    m_kelvane->setFocusPolicy(Qt::NoFocus);
    const auto button = [this](const QString &caption, const char *name) {
        auto *made = new Button(caption, this);
        made->setObjectName(QString::fromLatin1(name));
        made->setAutoDefault(false);
        return made;
    };
    // The buttons are also created in their visible order, because Qt's default tab order follows
    // creation; the layout alone would not change it.
    if (newFirst)
        m_new = button(QStringLiteral("Speichern && &Neu"), "cmdNew");
    m_ok = button(QStringLiteral("&Speichern"), "cmdOK");
    if (!newFirst)
        m_new = button(QStringLiteral("Speichern && &Neu"), "cmdNew");
    m_cancel = button(QStringLiteral("A&bbrechen"), "cmdCancel");
    m_cancel->setCancel(true);
    buttons->addStretch(1);
    for (Button *placed : newFirst ? QList<Button *>{m_new, m_ok, m_cancel} : QList<Button *>{m_ok, m_new, m_cancel})
        buttons->addWidget(placed);
    m_outer->addLayout(buttons);
    // The touch button is in no layout: it stays hidden and unplaced until the focus handling of a
    // dialog shows it.
    m_kelvane->hide();
}

void StammblattFrame::ColourFrame(const QList<CaptionEdit *> &fields)
{
    DialogLook::ApplyColors(m_pane, fields, {m_ok, m_kelvane, m_new, m_cancel});
    DialogLook::ColourRegister(m_register);
}

void StammblattFrame::Inform(const QString &message)
{
    platform::ui::MsgBox(message, platform::ui::vbOKOnly | platform::ui::vbInformation, QStringLiteral("Systemmeldung..."));
}

bool StammblattFrame::Refuse(CaptionEdit *field, const QString &message)
{
    Inform(message);
    field->SetFocus();
    return false;
}

void StammblattFrame::SaveFailed(const std::shared_ptr<ado::Recordset> &rows, const platform::Error &error,
                                 const QString &procedure)
{
    // The pending edit is dropped before the message appears. If cancelling fails as well, that
    // second error is swallowed so that the user sees the one that broke the save. With no
    // recordset, or none in edit, only the report remains.
    try {
        if (rows && rows->EditMode() != ado::adEditNone)
            rows->CancelUpdate();
    } catch (const platform::Error &) {
    }
    mdlDezuzorurodu50::ShowError(error, procedure);
}
