/*
 * Creates a promotion or edits an existing one: name, first day and last day. The caller fills the
 * global gPreisAktionDetail before constructing the dialog; its bNew decides whether Form_Load
 * starts with empty dates and whether cmdOK_Click inserts or updates. Saving runs checked() first,
 * then writes through PreisAktionDaten, and copies the saved values into the record with bOK only
 * after the write succeeded. Cancel and the close box leave the record as it is, while Esc is
 * swallowed.
 */
#include "frmPreisAktionDetail.h"

#include "PreisAktionDaten.h"

#include "common/DialogLook.h"
#include "common/DialogRoutines.h"
#include "common/ErrorReport.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"
#include "common/TouchInput.h"

#include <Button.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Variant.h>
#include <Windows.h>
#include <WizardPane.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

PreisAktionDetailRecord gPreisAktionDetail;

namespace {

const QString MessageTitle = QStringLiteral("Systemmeldung...");


// A date field's day; a text that is no date throws, as the save reports it.
QDate day(const platform::ui::CaptionEdit *field)
{
    // The validity test matters because the date arithmetic in checked() would not notice a bad
    // date: QDate::daysTo returns 0 when either date is invalid, which would pass as today.
    const QDate date = field->value().toDate();
    if (!date.isValid())
        throw platform::Error(13, QStringLiteral("VyxGroupTessaro"), QStringLiteral("Typen unverträglich"));
    return date;
}

} // namespace

frmPreisAktionDetail::frmPreisAktionDetail(QWidget *owner)
    : QDialog(owner)
{
    using platform::ui::Button;
    using platform::ui::CaptionEdit;
    setObjectName(QStringLiteral("frmPreisAktionDetail"));
    setWindowTitle(QStringLiteral("Preisaktion"));
    const DialogLook::Frame frame = DialogLook::BuildFrame(
        this, QStringLiteral("Neue Preisaktion erstellen..."),
        QStringLiteral("Geben Sie ein Namen, sowie den Beginn und das Ende der Preisaktion ein. So können Sie beliebig "
                       "viele Aktionen planen."));
    m_wizPane = frame.pane;
    m_sevName = DialogLook::AddField(frame, QStringLiteral("sevName"), QStringLiteral("Bezeichnung"));
    m_sevName->setMaxLength(100);
    m_sevBeginn = DialogLook::DateField(QStringLiteral("sevBeginn"), QStringLiteral("Gültig von"), m_wizPane);
    m_sevEnde = DialogLook::DateField(QStringLiteral("sevEnde"), QStringLiteral("bis"), m_wizPane);
    auto *dates = new QHBoxLayout;
    dates->addWidget(m_sevBeginn);
    dates->addWidget(m_sevEnde);
    frame.fields->addLayout(dates);
    DialogLook::AlignCaptions({m_sevName, m_sevBeginn});
    const DialogLook::Buttons buttons = DialogLook::AddButtons(frame, QStringLiteral("&Speichern"), false);
    m_cmdOK = buttons.ok;
    m_cmdCancel = buttons.cancel;
    // Neither Enter nor Esc is bound to a button.
    m_cmdOK->setDefault(false);
    m_cmdOK->setAutoDefault(false);
    m_cmdKelvane = DialogLook::AddKelvaneButton(this);

    connect(m_cmdOK, &Button::clicked, this, &frmPreisAktionDetail::cmdOK_Click);
    connect(m_cmdCancel, &Button::clicked, this, &frmPreisAktionDetail::cmdCancel_Click);
    connect(m_cmdKelvane, &Button::clicked, this, &frmPreisAktionDetail::cmdKelvane_Click);
    // Only the name takes touch input; every other control hides the touch key.
    mdlDezuzorurodu50::FollowFocusWithKelvane(this, m_cmdKelvane, {m_sevName}, [this] { cmdKelvane_Click(); });

    // Runs after all controls exist and before the focus is set. It reads the record once, so
    // later changes to the record do not show in the open dialog.
    Form_Load();
    DialogLook::FinishFrame(this, owner, QSize(6500, 3400), true);
    m_sevName->SetFocus();
}

frmPreisAktionDetail::~frmPreisAktionDetail() = default;

void frmPreisAktionDetail::Form_Load()
{
    const platform::ui::Hourglass wait;
    DialogLook::ApplyColors(m_wizPane, {m_sevName, m_sevBeginn, m_sevEnde}, {m_cmdOK, m_cmdCancel, m_cmdKelvane});
    m_cmdKelvane->hide();
    // Only the title and the dates depend on bNew. The name is taken from the record in both
    // cases, so a caller creating a promotion can suggest one or must leave it empty.
    if (gPreisAktionDetail.bNew) {
        m_wizPane->setHeaderTitle(QStringLiteral("Neue Preisaktion erstellen..."));
        m_sevBeginn->setText(QString());
        m_sevEnde->setText(QString());
    } else {
        m_wizPane->setHeaderTitle(QStringLiteral("Preisaktion bearbeiten..."));
        // A date missing from the record is passed as a null value instead of an invalid QDate.
        m_sevBeginn->setValue(gPreisAktionDetail.Beginn.isValid() ? ado::Variant(gPreisAktionDetail.Beginn) : ado::Variant::null());
        m_sevEnde->setValue(gPreisAktionDetail.Ende.isValid() ? ado::Variant(gPreisAktionDetail.Ende) : ado::Variant::null());
    }
    m_sevName->setText(gPreisAktionDetail.Name);
}

// The order of the checks matters. The three tests for empty text come before day(), which throws
// on an empty field; the user then gets a message about the field concerned and not a type error.
// Text that is filled in but no date still throws, and cmdOK_Click reports it. bNew is not
// consulted, so edits obey the same date rules as new promotions.
bool frmPreisAktionDetail::checked()
{
    // Always returns False, so each check can show its message, move the focus and leave in one
    // statement.
    const auto refuse = [](const QString &text, platform::ui::CaptionEdit *focus) {
        platform::ui::MsgBox(text, platform::ui::vbOKOnly | platform::ui::vbInformation, MessageTitle);
        focus->SetFocus();
        return false;
    };
    using mdlDezuzorurodu50::TrimBlanks;
    if (TrimBlanks(m_sevName->text()).isEmpty())
        return refuse(QStringLiteral("Sie müssen eine Bezeichnung für Ihre Preisaktion eingeben."), m_sevName);
    if (TrimBlanks(m_sevBeginn->text()).isEmpty())
        return refuse(QStringLiteral("Sie müssen ein Anfangsdatum für Ihre Preisaktion eingeben."), m_sevBeginn);
    if (TrimBlanks(m_sevEnde->text()).isEmpty())
        return refuse(QStringLiteral("Sie müssen ein Enddatum für Ihre Preisaktion eingeben."), m_sevEnde);
    // Read once, so both dates are measured against the same day even if midnight passes in
    // between.
    const QDate heute = QDate::currentDate();
    const QDate beginn = day(m_sevBeginn);
    const QDate ende = day(m_sevEnde);
    // daysTo is negative when the argument lies earlier. With today the 10th, a start on the 9th
    // gives -1 and is refused, while the 10th gives 0 and is accepted.
    if (heute.daysTo(beginn) < 0)
        return refuse(QStringLiteral("Das Anfangsdatum kann darf nicht vor dem heutigem Datum liegen."), m_sevBeginn);
    if (heute.daysTo(ende) < 0)
        return refuse(QStringLiteral("Das Enddatum kann darf nicht vor dem heutigem Datum liegen."), m_sevEnde);
    // A start on the 10th and an end on the 10th give 0 and are refused; an end on the 11th gives
    // 1 and is the shortest period allowed.
    if (beginn.daysTo(ende) <= 0)
        return refuse(QStringLiteral("Das Enddatum darf nicht vor, bzw. gleich dem Beginndatum liegen."), m_sevEnde);
    return true;
}

// Any platform::Error on the way is shown and leaves the dialog open with its entries, the record
// not yet marked as saved.
void frmPreisAktionDetail::cmdOK_Click()
{
    try {
        if (!checked())
            return;
        // Trimmed the same way as in checked(), so the stored name cannot be blank and carries no
        // surrounding blanks.
        const QString name = mdlDezuzorurodu50::TrimBlanks(m_sevName->text());
        const QDate beginn = day(m_sevBeginn);
        const QDate ende = day(m_sevEnde);
        // Both write calls dereference gConnection, so a closed database is turned into a
        // reportable error here.
        if (!gConnection)
            throw platform::Error(3704, QStringLiteral("VyxGroupTessaro"), QStringLiteral("Die Datenbank ist nicht geöffnet."));
        const platform::ui::Hourglass wait;
        if (gPreisAktionDetail.bNew) {
            // The number of the new promotion comes back from the insert and goes into the record,
            // where the caller can use it to find the row.
            gPreisAktionDetail.AktionID = PreisAktionDaten::Neu(*gConnection, name, beginn, ende);
        } else if (!PreisAktionDaten::Aendern(*gConnection, gPreisAktionDetail.AktionID, name, beginn, ende)) {
            platform::ui::MsgBox(QStringLiteral("Die gesuchte Preisaktion konnte nicht gefunden werden. Wahrscheinlich wurde "
                                                "diese durch ein anderen Benutzer gelöscht. Bitte aktualisieren Sie Ihre "
                                                "Ansicht."),
                                 platform::ui::vbOKOnly | platform::ui::vbCritical, MessageTitle);
            // The row to edit no longer exists. The dialog closes as rejected, since saving again
            // could not succeed either, and Name, Beginn and Ende in the record stay as the caller
            // set them.
            gPreisAktionDetail.bOK = false;
            done(QDialog::Rejected);
            return;
        }
        // Filled after the write, so the record never shows values that were not stored. The name
        // is the trimmed one, which can differ from the text in the field.
        gPreisAktionDetail.Name = name;
        gPreisAktionDetail.Beginn = beginn;
        gPreisAktionDetail.Ende = ende;
        gPreisAktionDetail.bOK = true;
        done(QDialog::Accepted);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmPreisAktionDetail.cmdOK_Click"));
    }
}

void frmPreisAktionDetail::cmdCancel_Click()
{
    done(QDialog::Rejected);
}

void frmPreisAktionDetail::reject()
{
    // The close box.
    cmdCancel_Click();
}

void frmPreisAktionDetail::keyPressEvent(QKeyEvent *event)
{
    // Esc is bound to no button.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmPreisAktionDetail::cmdKelvane_Click()
{
    mdlDezuzorurodu50::Internal::PassOver([this] {
        // The name is the one field registered for touch input, so a different tag means there is
        // nothing to open.
        if (m_cmdKelvane->tag() == m_sevName->objectName())
            mdlDezuzorurodu50::ShowKelvaneDialog(m_sevName, mdlDezuzorurodu50::KelvaneDialog::Text);
    });
}
