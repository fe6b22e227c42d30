/*
 * Builds a number dialog from one text field and a touch keypad and edits the field's text at each
 * key press. The constructor makes the frame, the field and the keys, connects them and then
 * colours and finishes the frame. Digit and comma keys change the text and then put the caret back
 * through caretToEnd, while Enter and Abbruch lead to handlers that a derived class must supply.
 */
#include "KasseZifferDialog.h"

#include "common/DialogLook.h"
#include "common/FieldRoutines.h"
#include "common/PassOver_p.h"

#include <Button.h>
#include <CaptionEdit.h>
#include <Controls.h>
#include <Twips.h>
#include <WizardPane.h>

#include <QEvent>
#include <QGridLayout>
#include <QVBoxLayout>

namespace {

using mdlDezuzorurodu50::Internal::PassOver;
using platform::ui::Button;

// NoFocus leaves the focus, and with it a selection, in the number field while a key is tapped.
// Without autoDefault no keypad key can take over the role of the default button.
Button *key(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new Button(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::NoFocus);
    button->setMinimumSize(platform::ui::TwipsToPixels(QSize(855, 480)));
    return button;
}

} // namespace

KasseZifferDialog::KasseZifferDialog(QWidget *owner, const QString &title, const QString &description,
                                     const QString &fieldName, const QString &fieldCaption, Options options)
    : QDialog(owner), m_options(options)
{
    const DialogLook::Frame frame = DialogLook::BuildFrame(this, title, description);
    m_wizPane = frame.pane;
    m_field = DialogLook::AddField(frame, fieldName, fieldCaption);
    m_field->setAlignment(1);
    m_field->setAllowedChars(QStringLiteral("0123456789,"));

    auto *pad = new QGridLayout;
    frame.fields->addLayout(pad);
    // The table holds digits, not indexes of its own: rows[0][0] is 7, so digits[7] goes to row 0,
    // column 0. The 0 is missing here and is placed in row 3 below.
    const int rows[3][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}};
    Button *digits[10] = {};
    for (int digit = 0; digit < 10; ++digit) {
        digits[digit] = key(m_wizPane, "cmdNumber", QString::number(digit));
        // All ten keys share one object name, so the index is what tells them apart.
        platform::ui::SetControlIndex(digits[digit], digit);
        connect(digits[digit], &Button::clicked, this, [this, digit] { cmdNumber_Click(digit); });
        m_keys << digits[digit];
    }
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            pad->addWidget(digits[rows[r][c]], r, c);
    }
    Button *decimal = key(m_wizPane, "cmdDecimal", QStringLiteral(","));
    Button *clear = key(m_wizPane, "cmdClear", QStringLiteral("C"));
    pad->addWidget(digits[0], 3, 0);
    pad->addWidget(decimal, 3, 1);
    pad->addWidget(clear, 3, 2);
    Button *cancel = key(m_wizPane, "cmdCancel", QStringLiteral("Abbruch"));
    m_ok = key(m_wizPane, "cmdOK", QStringLiteral("Enter"));
    m_ok->setDefault(true);
    for (Button *tall : {cancel, m_ok})
        tall->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    pad->addWidget(cancel, 0, 3, 2, 1);
    pad->addWidget(m_ok, 2, 3, 2, 1);
    m_keys << decimal << clear << cancel << m_ok;

    connect(decimal, &Button::clicked, this, &KasseZifferDialog::cmdDecimal_Click);
    connect(clear, &Button::clicked, this, &KasseZifferDialog::cmdClear_Click);
    connect(m_ok, &Button::clicked, this, [this] { cmdOK_Click(); });
    connect(cancel, &Button::clicked, this, [this] { cmdCancel_Click(); });
    // field_Change does not check the option itself; it depends on being connected only here.
    if (m_options.undoSecondComma)
        connect(m_field, &platform::ui::CaptionEdit::Change, this, &KasseZifferDialog::field_Change);
    // Must follow the filling of m_keys, because InitGUI colours just the keys in that list.
    InitGUI();
    DialogLook::FinishFrame(this, owner, QSize(4500, 5200), false);
}

KasseZifferDialog::~KasseZifferDialog() = default;

void KasseZifferDialog::InitGUI()
{
    DialogLook::ApplyColors(m_wizPane, {m_field}, {});
    for (Button *button : std::as_const(m_keys))
        DialogLook::ApplyColors(nullptr, {}, {button});
}

// The base class handles the event first. Form_Activate then runs at every activation of the
// window, not just the first.
bool KasseZifferDialog::event(QEvent *event)
{
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return handled;
}

void KasseZifferDialog::Form_Activate()
{
    if (m_options.pointerToOK)
        DialogLook::PointerToButton(m_ok);
}

// Since reject() leads here, a derived cmdCancel_Click has to close with done(); calling reject()
// from it would recurse without end.
void KasseZifferDialog::reject()
{
    cmdCancel_Click();
}

// Focus and caret are separate steps, so the caret is still set when taking the focus fails.
void KasseZifferDialog::caretToEnd()
{
    PassOver([this] { m_field->SetFocus(); });
    PassOver([this] {
        m_field->setSelStart(int(m_field->text().size()));
        m_field->setSelLength(0);
    });
}

void KasseZifferDialog::cmdNumber_Click(int Index)
{
    PassOver([this, Index] {
        // With "12,50" selected, the digit 7 gives "7" when replaceSelection is on and "12,507"
        // when it is off.
        if (m_options.replaceSelection && m_field->selLength() > 0)
            m_field->setText(QString());
        m_field->setText(m_field->text() + QString::number(Index));
    });
    caretToEnd();
}

void KasseZifferDialog::cmdDecimal_Click()
{
    PassOver([this] {
        if (mdlDezuzorurodu50::GetKommaCount(m_field->text()) == 0)
            m_field->setText(m_field->text() + QLatin1Char(','));
    });
    caretToEnd();
}

void KasseZifferDialog::cmdClear_Click()
{
    PassOver([this] { m_field->setText(QString()); });
    PassOver([this] { m_field->SetFocus(); });
}

// The text loses its last character once it holds two commas: "1,5," becomes "1,5". The shortened
// text has fewer than two, so a repeated Change returns at once.
void KasseZifferDialog::field_Change()
{
    PassOver([this] {
        const QString text = m_field->text();
        if (mdlDezuzorurodu50::GetKommaCount(text) < 2)
            return;
        m_field->setText(text.left(text.size() - 1));
        m_field->setSelStart(int(m_field->text().size()));
    });
}
