/*
 * Prompts for a postcode that can be typed or tapped on a keypad, and hands it back through the
 * global gPLZDaten. Typing and keypad both end in one edit field, whose Change signal runs
 * sevPLZ_Change, the one place that switches OK after the constructor. OK stores the text and sets
 * bOK, while cancelling only clears bOK, so the opener must look at bOK before it uses the
 * postcode.
 */
#include "frmPLZDaten.h"

#include "common/DialogLook.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"

#include <Button.h>
#include <CaptionEdit.h>
#include <Controls.h>
#include <Twips.h>
#include <WizardPane.h>

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>

#include <array>

namespace {

using mdlDezuzorurodu50::Internal::PassOver;
using platform::ui::Button;

// Shared by the field's own limit and the length test in cmdNumber_Click; both need the same
// value, or the keypad could build a longer text than typing can.
constexpr int MaxPLZLength = 10;

Button *key(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new Button(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    // Push buttons in a QDialog are auto-default unless told otherwise, so Enter could press a
    // key. NoFocus leaves the keyboard focus in the postcode field while keys are tapped.
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::NoFocus);
    button->setBold(true);
    button->setMinimumSize(platform::ui::TwipsToPixels(QSize(600, 480)));
    return button;
}

} // namespace

frmPLZDaten::frmPLZDaten(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("frmPLZDaten"));
    setWindowTitle(QStringLiteral("PLZ Erfassung"));
    const DialogLook::Frame frame =
        DialogLook::BuildFrame(this, QStringLiteral("PLZ Eingabe erforderlich..."),
                               QStringLiteral("Bitte geben Sie die Postleitzahl des Kunden ein und bestätigen Sie mit OK."));
    m_wizPane = frame.pane;

    auto *row = new QHBoxLayout;
    frame.fields->addLayout(row);
    m_sevPLZ = new platform::ui::CaptionEdit(this);
    m_sevPLZ->setObjectName(QStringLiteral("sevPLZ"));
    m_sevPLZ->setCaption(QStringLiteral("PLZ"));
    m_sevPLZ->setCaptionWidth(platform::ui::TwipsToPixels(QSize(900, 0)).width());
    m_sevPLZ->setAlignment(2);
    m_sevPLZ->setAllowedChars(QStringLiteral("0123456789"));
    m_sevPLZ->setMaxLength(MaxPLZLength);
    QFont bold = m_sevPLZ->font();
    bold.setBold(true);
    m_sevPLZ->setFont(bold);
    row->addWidget(m_sevPLZ, 1, Qt::AlignBottom);

    auto *pad = new QGridLayout;
    row->addLayout(pad);
    // The table holds the digit for each grid cell: rows[0][2] is 9, so the 9 lands at the top
    // right.
    const int rows[3][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}};
    std::array<Button *, 10> digits{};
    // The ten keys share one object name and differ by control index. The lambda copies digit, so
    // each key still sends its own number once the loop has ended.
    for (int digit = 0; digit < 10; ++digit) {
        digits[digit] = key(this, "cmdNumber", QString::number(digit));
        platform::ui::SetControlIndex(digits[digit], digit);
        connect(digits[digit], &Button::clicked, this, [this, digit] { cmdNumber_Click(digit); });
    }
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            pad->addWidget(digits[rows[r][c]], r, c);
    }
    // Zero is not in the table; it spans columns 0 and 1 of the fourth row and leaves column 2 to
    // the clear key.
    pad->addWidget(digits[0], 3, 0, 1, 2);
    Button *clear = key(this, "cmdClear", QStringLiteral("C"));
    pad->addWidget(clear, 3, 2);
    connect(clear, &Button::clicked, this, &frmPLZDaten::cmdClear_Click);

    const DialogLook::Buttons buttons = DialogLook::AddButtons(frame, QStringLiteral("&OK"), true);
    m_cmdOK = buttons.ok;
    m_cmdCancel = buttons.cancel;
    m_cmdCancel->setText(QStringLiteral("A&bbrechen"));
    // Enter does not confirm: no default button.
    m_cmdOK->setDefault(false);
    m_cmdOK->setAutoDefault(false);
    m_cmdCancel->setAutoDefault(false);
    // The new field is empty and has raised no Change yet, so the starting state is set by hand.
    m_cmdOK->setEnabled(false);
    connect(m_cmdOK, &Button::clicked, this, &frmPLZDaten::cmdOK_Click);
    connect(m_cmdCancel, &Button::clicked, this, &frmPLZDaten::cmdCancel_Click);
    connect(m_sevPLZ, &platform::ui::CaptionEdit::Change, this, &frmPLZDaten::sevPLZ_Change);

    PassOver([&] {
        DialogLook::ApplyColors(m_wizPane, {m_sevPLZ}, {m_cmdCancel, m_cmdOK, clear, digits[0], digits[1], digits[2],
                                                          digits[3], digits[4], digits[5], digits[6], digits[7],
                                                          digits[8], digits[9]});
    });
    DialogLook::FinishFrame(this, owner, QSize(5580, 3660), false);
    m_sevPLZ->SetFocus();
}

frmPLZDaten::~frmPLZDaten() = default;

// The base class handles the event first and its result is returned unchanged. Form_Activate runs
// at each activation of the window, not just the first.
bool frmPLZDaten::event(QEvent *event)
{
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return handled;
}

void frmPLZDaten::Form_Activate()
{
    PassOver([this] { DialogLook::PointerToButton(m_cmdOK); });
}

void frmPLZDaten::cmdNumber_Click(int Index)
{
    PassOver([&] {
        // The keypad keeps to the field's limit as typing does.
        if (m_sevPLZ->text().size() < MaxPLZLength)
            m_sevPLZ->setText(m_sevPLZ->text() + QString::number(Index));
        m_sevPLZ->SetFocus();
        // Digits are appended at the end wherever the caret was, so "80" and key 3 give "803". The
        // caret then goes behind the last digit, so that typing carries on from there.
        m_sevPLZ->setSelStart(int(m_sevPLZ->text().size()));
    });
}

void frmPLZDaten::cmdClear_Click()
{
    PassOver([this] { m_sevPLZ->setText(QString()); });
}

void frmPLZDaten::sevPLZ_Change()
{
    // Text of blanks alone counts as empty here; cmdOK_Click has no check of its own and relies on
    // the disabled button.
    m_cmdOK->setEnabled(!m_sevPLZ->text().trimmed().isEmpty());
}

void frmPLZDaten::cmdOK_Click()
{
    PassOver([this] { gPLZDaten.PLZ = m_sevPLZ->text(); });
    gPLZDaten.bOK = true;
    done(QDialog::Accepted);
}

void frmPLZDaten::cmdCancel_Click()
{
    gPLZDaten.bOK = false;
    // Closing goes through done(), since reject() is overridden to call this method and would
    // recurse without end.
    done(QDialog::Rejected);
}

void frmPLZDaten::reject()
{
    // Esc reaches a QDialog as reject(), so it takes the same path as the cancel button and clears
    // bOK too.
    cmdCancel_Click();
}
