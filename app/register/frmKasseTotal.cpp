/*
 * Takes the cash amount given, works out the change and has it confirmed on a second pane.
 * Form_Load reads the total from gKasseZahlung.curBrutto and picks the first pane; the keypad
 * handlers edit the text of m_sevGegeben. cmdOK_Click checks that text and keeps the result in
 * m_gegeben and m_rueckGeld, and cmdFinish_Click alone copies them to gKasseZahlung and sets bOK.
 * Cancelling clears the amounts there. Pane changes go through showRueckGeldPane, which moves the
 * Enter and Esc buttons along with the visible pane.
 */
#include "frmKasseTotal.h"

#include "frmKasse.h"

#include "common/DialogLook.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"
#include "partners/rights/Rechte.h"

#include <Button.h>
#include <CaptionEdit.h>
#include <Controls.h>
#include <Error.h>
#include <GermanFormat.h>
#include <Twips.h>
#include <Windows.h>
#include <WizardPane.h>

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

using mdlDezuzorurodu50::Internal::PassOver;
using platform::ui::Button;
using platform::ui::CaptionEdit;

// The position is the Index of cmdValue_Click. The first six entries must be whole numbers, as
// Form_Load converts them and cmdValue_Click types them; the last one is a word and is treated
// apart as Index 6.
const char *const ValueCaptions[] = {"5", "10", "20", "50", "100", "200", "Passend"};

Button *key(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new Button(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    // Without this, Qt could make a focused key the default button of the dialog, and Enter would
    // press it instead of the button chosen in showRueckGeldPane.
    button->setAutoDefault(false);
    // A click leaves the focus, and with it the selection that cmdNumber_Click looks at, in the
    // amount field.
    button->setFocusPolicy(Qt::NoFocus);
    button->setMinimumSize(platform::ui::TwipsToPixels(QSize(855, 480)));
    return button;
}

CaptionEdit *field(QWidget *parent, const char *name, const QString &caption, bool readOnly)
{
    auto *edit = new CaptionEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setCaption(caption);
    edit->setAlignment(1);
    edit->setLocked(readOnly);
    return edit;
}

// Two decimals without a currency sign, as in 20,00. The total's text must stay readable as a
// number, because the "Passend" key copies it into the input field.
QString zweiStellen(Currency value)
{
    return GermanFormat::Format(value, u"0.00");
}

// "Gegeben" or "Rueckgeld", blanks up to eight characters of amount, and the amount; a longer
// amount follows without blanks.
QString displayZeile(const QString &label, const QString &betrag)
{
    // "20,00" has five characters and gets three blanks, "12345,50" has eight and gets none. The
    // max keeps the count from going negative for longer amounts.
    return label + QString(std::max<qsizetype>(0, 8 - betrag.size()), QLatin1Char(' ')) + betrag;
}

} // namespace

// Keeps a reference to the register, which must outlive the dialog. Both panes are built in full
// here, whichever is shown first, because Form_Load writes to the fields of both.
frmKasseTotal::frmKasseTotal(frmKasse &kasse, QWidget *owner)
    : QDialog(owner), m_kasse(kasse)
{
    setObjectName(QStringLiteral("frmKasseTotal"));
    setWindowTitle(QStringLiteral("Total"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    // The tendered pane.
    m_wizPane = new VyxWizardControls::WizardPane(this);
    m_wizPane->setObjectName(QStringLiteral("wizPane"));
    m_wizPane->setShowHeader(true);
    m_wizPane->setHeaderTitle(QStringLiteral("Zahlung..."));
    m_wizPane->setHeaderDescription(QStringLiteral("Geben Sie den erhaltenen Betrag ein und bestätigen Sie mit ENTER."));
    outer->addWidget(m_wizPane);
    auto *page = new QVBoxLayout(m_wizPane);
    page->setContentsMargins(12, 10, 12, 10);
    m_sevGesamt = field(m_wizPane, "sevGesamt", QStringLiteral("Gesamt"), true);
    m_sevGegeben = field(m_wizPane, "sevGegeben", QStringLiteral("Gegeben"), false);
    // The list has no minus sign and no thousands point, just digits and the decimal comma.
    m_sevGegeben->setAllowedChars(QStringLiteral("0123456789,"));
    page->addWidget(m_sevGesamt);
    page->addWidget(m_sevGegeben);
    auto *pad = new QGridLayout;
    page->addLayout(pad);
    // The numbers are digits and at the same time indexes into m_cmdNumber, laid out with 7 8 9 on
    // top. Digit 0 goes into a fourth row with the comma and the clear key.
    const int rows[3][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}};
    for (int digit = 0; digit < 10; ++digit) {
        m_cmdNumber[digit] = key(m_wizPane, "cmdNumber", QString::number(digit));
        // The ten keys share one object name, so the control index is what tells them apart.
        platform::ui::SetControlIndex(m_cmdNumber[digit], digit);
        connect(m_cmdNumber[digit], &Button::clicked, this, [this, digit] { cmdNumber_Click(digit); });
    }
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            pad->addWidget(m_cmdNumber[rows[r][c]], r, c);
    }
    m_cmdDecimal = key(m_wizPane, "cmdDecimal", QStringLiteral(","));
    m_cmdClear = key(m_wizPane, "cmdClear", QStringLiteral("C"));
    pad->addWidget(m_cmdNumber[0], 3, 0);
    pad->addWidget(m_cmdDecimal, 3, 1);
    pad->addWidget(m_cmdClear, 3, 2);
    connect(m_cmdDecimal, &Button::clicked, this, &frmKasseTotal::cmdDecimal_Click);
    connect(m_cmdClear, &Button::clicked, this, &frmKasseTotal::cmdClear_Click);
    for (int i = 0; i < 7; ++i) {
        m_cmdValue[i] = key(m_wizPane, "cmdValue", QString::fromLatin1(ValueCaptions[i]));
        platform::ui::SetControlIndex(m_cmdValue[i], i);
        // Fills the grid columns right of the digits from top to bottom: i = 0 to 3 land in column
        // 3, rows 0 to 3, and i = 4 to 6 in column 4, rows 0 to 2.
        pad->addWidget(m_cmdValue[i], i % 4, 3 + i / 4);
        connect(m_cmdValue[i], &Button::clicked, this, [this, i] { cmdValue_Click(i); });
    }
    auto *okRow = new QHBoxLayout;
    okRow->addStretch(1);
    m_cmdOK = key(m_wizPane, "cmdOK", QStringLiteral("Enter"));
    m_cmdCancel = key(m_wizPane, "cmdCancel", QStringLiteral("Abbruch"));
    okRow->addWidget(m_cmdOK);
    okRow->addWidget(m_cmdCancel);
    page->addLayout(okRow);
    connect(m_cmdOK, &Button::clicked, this, &frmKasseTotal::cmdOK_Click);
    connect(m_cmdCancel, &Button::clicked, this, &frmKasseTotal::cmdCancel_Click);
    connect(m_sevGegeben, &CaptionEdit::Change, this, &frmKasseTotal::sevGegeben_Change);

    // The change pane.
    m_wizPaneRueckGeld = new VyxWizardControls::WizardPane(this);
    m_wizPaneRueckGeld->setObjectName(QStringLiteral("wizPaneRueckGeld"));
    m_wizPaneRueckGeld->setShowHeader(true);
    m_wizPaneRueckGeld->setHeaderTitle(QStringLiteral("Rückgeld..."));
    m_wizPaneRueckGeld->setHeaderDescription(QStringLiteral("Bestätigen Sie die Zahlung mit ENTER."));
    outer->addWidget(m_wizPaneRueckGeld);
    auto *finish = new QVBoxLayout(m_wizPaneRueckGeld);
    finish->setContentsMargins(12, 10, 12, 10);
    m_sevFinishGesamt = field(m_wizPaneRueckGeld, "sevFinishGesamt", QStringLiteral("Gesamt"), true);
    m_sevFinishGegeben = field(m_wizPaneRueckGeld, "sevFinishGegeben", QStringLiteral("Gegeben"), true);
    m_line1 = new QFrame(m_wizPaneRueckGeld);
    m_line1->setObjectName(QStringLiteral("Line1"));
    m_line1->setFrameShape(QFrame::HLine);
    m_sevFinishRueckGeld = field(m_wizPaneRueckGeld, "sevFinishRueckGeld", QStringLiteral("Rückgeld"), true);
    finish->addWidget(m_sevFinishGesamt);
    finish->addWidget(m_sevFinishGegeben);
    finish->addWidget(m_line1);
    finish->addWidget(m_sevFinishRueckGeld);
    finish->addStretch(1);
    auto *finishRow = new QHBoxLayout;
    finishRow->addStretch(1);
    m_cmdFinish = key(m_wizPaneRueckGeld, "cmdFinish", QStringLiteral("Enter"));
    m_cmdBack = key(m_wizPaneRueckGeld, "cmdBack", QStringLiteral("Zurück"));
    finishRow->addWidget(m_cmdFinish);
    finishRow->addWidget(m_cmdBack);
    finish->addLayout(finishRow);
    connect(m_cmdFinish, &Button::clicked, this, &frmKasseTotal::cmdFinish_Click);
    connect(m_cmdBack, &Button::clicked, this, &frmKasseTotal::cmdBack_Click);

    DialogLook::FinishFrame(this, owner, QSize(6500, 5600), false);
    // The total is read during construction, so gKasseZahlung must be filled before the dialog is
    // created, not merely before it is shown.
    Form_Load();
}

frmKasseTotal::~frmKasseTotal() = default;

// The base class handles the event first and its result is returned. Form_Activate runs on every
// activation, so also when the user comes back from another window.
bool frmKasseTotal::event(QEvent *event)
{
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return handled;
}

void frmKasseTotal::Form_Load()
{
    PassOver([this] {
        QList<Button *> buttons{m_cmdDecimal, m_cmdClear, m_cmdOK, m_cmdCancel, m_cmdFinish, m_cmdBack};
        for (Button *b : m_cmdNumber)
            buttons << b;
        for (Button *b : m_cmdValue)
            buttons << b;
        DialogLook::ApplyColors(m_wizPane, {m_sevGesamt, m_sevGegeben}, {});
        DialogLook::ApplyColors(m_wizPaneRueckGeld, {m_sevFinishGesamt, m_sevFinishGegeben, m_sevFinishRueckGeld}, {});
        for (Button *b : buttons)
            DialogLook::ApplyColors(nullptr, {}, {b});
        for (CaptionEdit *f : {m_sevFinishGesamt, m_sevFinishGegeben, m_sevFinishRueckGeld}) {
            f->setBorderStyle(0);
            f->setCaptionGradient(false);
        }
    });
    // The value keys show their amounts as currency without decimals.
    for (int i = 0; i < 6; ++i)
        PassOver([&] { m_cmdValue[i]->setCaption(GermanFormat::formatCurrency(Currency::fromWhole(QString::fromLatin1(ValueCaptions[i]).toLongLong()), 0)); });

    const Currency brutto = gKasseZahlung.curBrutto;
    m_sevGesamt->setText(zweiStellen(brutto));
    // A positive total needs an amount from the customer; for zero or a payout there is nothing to
    // enter and the change is already known.
    if (brutto > Currency()) {
        m_sevGegeben->setText(QString());
        m_sevGegeben->setEnabled(true);
        // Going back from the change pane to correct the amount takes the right KasseOeffnen. Esc
        // is covered too, since reject calls cmdBack_Click, which returns while the button is
        // disabled.
        m_cmdBack->setEnabled(gRechte[Rechte::KasseOeffnen]);
        PassOver([this] { showGesamtbetrag(); });
        showRueckGeldPane(false);
        // The amount typed on the keypad goes into "Gegeben", not into the read-only total.
        selectGegeben();
    } else {
        m_gegeben = Currency();
        // A total of -5,00 is paid out as change of 5,00; a total of 0 gives no change.
        m_rueckGeld = brutto < Currency() ? -brutto : Currency();
        m_sevFinishGesamt->setText(zweiStellen(brutto));
        m_sevFinishGegeben->setText(zweiStellen(Currency()));
        m_sevFinishRueckGeld->setText(zweiStellen(m_rueckGeld));
        m_cmdBack->setCaption(QStringLiteral("Abbruch"));
        showRueckGeldPane(true);
    }
}

// Places the pointer on the button that Enter would press on the pane shown.
void frmKasseTotal::Form_Activate()
{
    PassOver([this] { DialogLook::PointerToButton(rueckGeldPane() ? m_cmdFinish : m_cmdOK); });
}

bool frmKasseTotal::rueckGeldPane() const
{
    // isHidden reports the pane's own setting. isVisible would be false for both panes as long as
    // the dialog itself is not yet shown, for instance during construction.
    return !m_wizPaneRueckGeld->isHidden();
}

// Keeps one Enter button and one Esc button active, those of the visible pane. Showing a pane by
// other means would leave the keys with the hidden one.
void frmKasseTotal::showRueckGeldPane(bool show)
{
    m_wizPane->setVisible(!show);
    m_wizPaneRueckGeld->setVisible(show);
    m_cmdOK->setDefault(!show);
    m_cmdFinish->setDefault(show);
    m_cmdCancel->setCancel(!show);
    m_cmdBack->setCancel(show);
}

void frmKasseTotal::showGesamtbetrag()
{
    m_kasse.DisplayTextOut(QStringLiteral("Gesamtbetrag"), 0, zweiStellen(gKasseZahlung.curBrutto), 1, QString(), 1, true);
}

// Leaves no selection, which tells cmdNumber_Click to append the next digit instead of starting
// afresh.
void frmKasseTotal::caretToEnd()
{
    m_sevGegeben->SetFocus();
    m_sevGegeben->setSelStart(int(m_sevGegeben->text().size()));
    m_sevGegeben->setSelLength(0);
}

// Marks the whole entry so that the next digit key replaces it. An empty field yields a selection
// of length 0, and the digit is then simply the first one.
void frmKasseTotal::selectGegeben()
{
    m_sevGegeben->SetFocus();
    m_sevGegeben->setSelStart(0);
    m_sevGegeben->setSelLength(int(m_sevGegeben->text().size()));
}

// A selection of any length clears the whole text first, otherwise the digit goes to the end,
// wherever the caret is. After the 50 key has left "50" selected, 7 gives "7" and a following 5
// gives "75".
void frmKasseTotal::cmdNumber_Click(int Index)
{
    if (!m_sevGegeben->isEnabled())
        return;
    PassOver([&] {
        if (m_sevGegeben->selLength() > 0)
            m_sevGegeben->setText(QString());
        m_sevGegeben->setText(m_sevGegeben->text() + QString::number(Index));
        caretToEnd();
    });
}

// Unlike the digits this keeps a selected text: "50" becomes "50,". If a comma is present only the
// caret moves to the end.
void frmKasseTotal::cmdDecimal_Click()
{
    if (!m_sevGegeben->isEnabled())
        return;
    PassOver([this] {
        if (!m_sevGegeben->text().contains(QLatin1Char(',')))
            m_sevGegeben->setText(m_sevGegeben->text() + QLatin1Char(','));
        caretToEnd();
    });
}

void frmKasseTotal::cmdClear_Click()
{
    if (!m_sevGegeben->isEnabled())
        return;
    PassOver([this] {
        m_sevGegeben->setText(QString());
        m_sevGegeben->SetFocus();
    });
}

void frmKasseTotal::cmdValue_Click(int Index)
{
    if (!m_sevGegeben->isEnabled())
        return;
    PassOver([&] {
        // Sets the amount and does not add to it: pressing 10 twice leaves 10. The number comes
        // from ValueCaptions because Form_Load has changed the captions of the keys to currency
        // text. "Passend" copies the total, so the change becomes 0.
        m_sevGegeben->setText(Index == 6 ? m_sevGesamt->text() : QString::fromLatin1(ValueCaptions[Index]));
        selectGegeben();
    });
}

// Drops the last character once there are two commas, so "12,5," goes back to "12,5". Should
// setText raise Change again, each pass works on a shorter text and the repetition ends.
void frmKasseTotal::sevGegeben_Change()
{
    PassOver([this] {
        const QString text = m_sevGegeben->text();
        if (text.count(QLatin1Char(',')) >= 2) {
            m_sevGegeben->setText(text.left(text.size() - 1));
            caretToEnd();
        }
    });
}

void frmKasseTotal::cmdOK_Click()
{
    if (!m_cmdOK->isEnabled())
        return;
    // While the buttons are disabled a second press returns at the check above, and so does
    // cmdCancel_Click. Each way out of this method has to enable both again: refuse, success and
    // the error branch.
    m_cmdOK->setEnabled(false);
    m_cmdCancel->setEnabled(false);
    // Shows the message in the register, selects the entry for overtyping and leaves the tendered
    // pane open.
    const auto refuse = [this](const QString &message) {
        m_kasse.ArtikelNotFound(message);
        selectGegeben();
        m_cmdOK->setEnabled(true);
        m_cmdCancel->setEnabled(true);
    };
    try {
        const QString text = m_sevGegeben->text();
        if (!GermanFormat::IsNumeric(text)) {
            refuse(QStringLiteral("Ungültige Betragseingabe."));
            return;
        }
        // Rounded before the comparisons, so the amount checked is the amount shown and handed
        // back. "12,501" counts as 12,50 and is enough for a total of 12,50.
        const double rounded = mdlDezuzorurodu50::RoundValue(GermanFormat::CDbl(text).value_or(0), 2);
        const Currency gegeben = Currency::fromDouble(rounded, RoundingMode::HalfAwayFromZero);
        const Currency gesamt = gKasseZahlung.curBrutto;
        // The exact amount passes and gives change of 0.
        if (gegeben < gesamt) {
            refuse(QStringLiteral("Gegebener Betrag ist zu gering."));
            return;
        }
        // The limit applies to the amount given, not to the total, and an amount equal to it is
        // still accepted.
        const Currency limit = Currency::fromWhole(gMaxBetragValue);
        if (gegeben > limit) {
            refuse(QStringLiteral("Beträge über ") + GermanFormat::Format(limit, u"Currency") +
                   QStringLiteral(" können nicht BAR gebucht werden."));
            return;
        }
        // 20,00 given for 12,50 leaves 7,50. Both values stay in the dialog until cmdFinish_Click,
        // so going back and entering another amount simply overwrites them.
        m_gegeben = gegeben;
        m_rueckGeld = gegeben - gesamt;
        m_sevFinishGesamt->setText(zweiStellen(gesamt));
        m_sevFinishGegeben->setText(zweiStellen(m_gegeben));
        m_sevFinishRueckGeld->setText(zweiStellen(m_rueckGeld));
        m_cmdOK->setEnabled(true);
        m_cmdCancel->setEnabled(true);
        showRueckGeldPane(true);
    } catch (const platform::Error &e) {
        m_cmdOK->setEnabled(true);
        m_cmdCancel->setEnabled(true);
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKasseTotal.cmdOK_Click"));
    }
}

// Uses nothing but its arguments, so it can be called without a dialog. For a total of 0 or less
// the gegeben argument is ignored and 0,00 is shown, and the lines are not padded.
std::pair<QString, QString> frmKasseTotal::AnzeigeZeilen(Currency brutto, Currency gegeben, Currency rueckGeld)
{
    if (brutto <= Currency())
        return {QStringLiteral("Gegeben ") + zweiStellen(Currency()), QStringLiteral("Rückgeld ") + zweiStellen(rueckGeld)};
    return {displayZeile(QStringLiteral("Gegeben"), zweiStellen(gegeben)),
            displayZeile(QStringLiteral("Rueckgeld"), zweiStellen(rueckGeld))};
}

void frmKasseTotal::cmdCancel_Click()
{
    if (!m_cmdCancel->isEnabled())
        return;
    // curBrutto is cleared too, so the caller cannot read the total from gKasseZahlung after a
    // cancel.
    gKasseZahlung.curGegeben = Currency();
    gKasseZahlung.curBrutto = Currency();
    gKasseZahlung.curZurueck = Currency();
    gKasseZahlung.bOK = false;
    done(QDialog::Rejected);
}

void frmKasseTotal::cmdBack_Click()
{
    if (!m_cmdBack->isEnabled())
        return;
    if (gKasseZahlung.curBrutto < Currency()) {
        // A payout has no entry to go back to, so this cancels. The button is enabled first
        // because cmdCancel_Click does nothing while it is disabled.
        m_cmdCancel->setEnabled(true);
        cmdCancel_Click();
        return;
    }
    showRueckGeldPane(false);
    // Handles pending events after the pane switch, before the field is given the focus. The
    // earlier entry is kept and selected.
    platform::ui::DoEvents();
    m_sevGegeben->setEnabled(true);
    selectGegeben();
    PassOver([this] { showGesamtbetrag(); });
}

void frmKasseTotal::cmdFinish_Click()
{
    try {
        gKasseZahlung.curGegeben = m_gegeben;
        gKasseZahlung.curZurueck = m_rueckGeld;
        gKasseZahlung.bOK = true;
        done(QDialog::Accepted);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKasseTotal.cmdFinish_Click"));
    }
}

// Qt also calls this for the close box. With a positive total it therefore leads from the change
// pane back to the tendered pane, and a second time closes the dialog.
void frmKasseTotal::reject()
{
    // Esc presses the cancel button of the pane shown.
    if (rueckGeldPane())
        cmdBack_Click();
    else
        cmdCancel_Click();
}
