/*
 * Reverses one card payment at the terminal and records the outcome in CTerminal for the caller. A
 * click on cmdOK checks the number, sends the command and then compares the terminal's report with
 * the payment's amount before it settles on success or failure. The paths that end in succeed or
 * fail set the card name, the receipt number and the result first, so no values of a former
 * command remain. An empty StornoBelegNr means that no number was kept, a zero Betrag that the
 * amount is unknown; either one switches off the checks that need it.
 */
#include "frmStornoZVT.h"

#include "CTerminal.h"

#include <Button.h>
#include <CColor.h>
#include <CaptionEdit.h>
#include <DialogSeam.h>
#include <Error.h>
#include <GermanFormat.h>
#include <SystemSeam.h>
#include <Twips.h>
#include <WizardPane.h>
#include <cIngI3500.h>
#include <cStatusInfo.h>

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcStornoZVT, "vyx.devices.zvtreversal")

namespace VyxOposDllExt {

frmStornoZVT::frmStornoZVT()
    : ZvtDialogFrame("frmStornoZVT", QSize(5490, 2745), QStringLiteral("Stornierung..."),
                     QStringLiteral("Bitte haben Sie einen Moment Geduld, bis das EC-Terminal den Vorgang bearbeitet "
                                    "hat."))
{
    // The frame's text stays above the separator at 2190, the input strip below it: the buttons
    // reach from 2280 to 2655, inside the dialog's height of 2745.
    addSeparator(2190);
    m_belegNr = new platform::ui::CaptionEdit(pane());
    m_belegNr->setObjectName(QStringLiteral("sevBelegNr"));
    m_belegNr->setCaption(QStringLiteral("Beleg - Nr."));
    m_belegNr->setCaptionWidth(80);
    m_belegNr->setAlignment(2);
    // Ten characters hold the largest qint32, 2147483647, but also larger numbers and letters, so
    // the length is no check of the value; cmdOK_Click converts the text and handles a failed
    // conversion.
    m_belegNr->setMaxLength(10);
    m_belegNr->setGeometry(QRect(platform::ui::TwipsToPixels(QPoint(150, 2310)),
                                 platform::ui::TwipsToPixels(QSize(2775, 315))));
    m_ok = addButton("cmdOK", QStringLiteral("&Storno"), QRect(3000, 2280, 1185, 375));
    m_cancel = addButton("cmdCancel", QStringLiteral("A&bbrechen"), QRect(4230, 2280, 1185, 375));
    connect(m_belegNr, &platform::ui::CaptionEdit::Change, this, &frmStornoZVT::sevBelegNr_Change);
    connect(m_ok, &QPushButton::clicked, this, &frmStornoZVT::cmdOK_Click);
    connect(m_cancel, &QPushButton::clicked, this, &frmStornoZVT::cmdCancel_Click);
}

frmStornoZVT::~frmStornoZVT() = default;

void frmStornoZVT::setUp()
{
    // Disabled before a kept number is filled in below, so that a Change raised by setText can
    // enable the button and is not overruled afterwards.
    m_ok->setEnabled(false);
    if (CApplication *app = Application()) {
        if (const std::shared_ptr<VyxUtils::CColor> color = app->Color())
            color->SetSevEingabeColor(m_belegNr, 3, true);
    }
    setInfo({QStringLiteral("Geben Sie die Beleg-Nr: der Kartenzahlung ein."), QStringLiteral("Klicken Sie auf Stornieren.")});
    // Without a terminal or a kept number the field is left as it is and the cashier types the
    // number.
    if (CTerminal *t = terminal(); t && !t->StornoBelegNr().isEmpty())
        m_belegNr->setText(t->StornoBelegNr());
}

void frmStornoZVT::again()
{
    m_belegNr->setEnabled(true);
    m_cancel->setEnabled(true);
    // The OK button follows the text instead of being enabled outright: after a refusal that put
    // the kept number back it becomes usable, after one that emptied the field it stays off.
    sevBelegNr_Change();
}

QPoint frmStornoZVT::pointerTarget() const
{
    return platform::ui::CentreOf(m_ok);
}

void frmStornoZVT::sevBelegNr_Change()
{
    // Blanks alone do not count as input. Letters do enable the button; whether the text is a
    // number is decided only on the click.
    m_ok->setEnabled(!m_belegNr->text().trimmed().isEmpty());
}

void frmStornoZVT::cmdCancel_Click()
{
    // The result is set before the dialog finishes, so that the caller reads a cancelled reversal
    // as not made.
    if (CTerminal *t = terminal())
        t->setTerminalResult(false);
    finish();
}

// Runs the whole reversal in one pass. The order matters: refusals come before the command, since
// nothing can be taken back once the terminal has booked, and the amount checks come before
// success is recorded.
void frmStornoZVT::cmdOK_Click()
{
    // Locked before a message box opens or the terminal is waited for, so that a second click
    // cannot start another reversal. Within this method only the two refusals of a number unlock
    // the input, through again().
    m_belegNr->setEnabled(false);
    m_ok->setEnabled(false);
    m_cancel->setEnabled(false);
    CTerminal *t = terminal();
    try {
        if (!t || !zvt())
            throw std::runtime_error("no terminal");
        const std::optional<qint32> belegNr = GermanFormat::CLng(m_belegNr->text());
        if (!belegNr)
            throw platform::Error(13, QStringLiteral("VyxOposDllExt"), QStringLiteral("Typen unverträglich"));
        // The payment's own number, where the register kept it: another one would reverse
        // another customer's payment.
        const QString kept = t->StornoBelegNr();
        // Both sides are compared as numbers written out again, so leading zeros make no
        // difference: a kept "0042" and a typed "42" both become "42".
        if (!kept.isEmpty() && QString::number(*belegNr) != QString::number(kept.toInt())) {
            platform::ui::MsgBox(QStringLiteral("Die Beleg-Nr. %1 gehört nicht zu dieser Kartenzahlung: das EC-Terminal "
                                                "hat sie unter der Beleg-Nr. %2 gebucht.\n\n"
                                                "Es wird nur die Zahlung dieses Belegs storniert.")
                                     .arg(QString::number(*belegNr), kept),
                                 platform::ui::vbOKOnly | platform::ui::vbExclamation, QStringLiteral("ZVT Schnittstelle..."));
            m_belegNr->setText(kept);
            again();
            return;
        }
        // Without a kept number, one the register keeps for another receipt is never sent: its
        // reversal would give another customer's payment back.
        if (const QString fremd = kept.isEmpty() ? t->belegNrPruefen(QString::number(*belegNr)) : QString();
            !fremd.isEmpty()) {
            // belegNrPruefen returns the text to show, and an empty one means no objection. It is
            // asked only when no number was kept, as a kept number has already been matched above.
            platform::ui::MsgBox(fremd + QStringLiteral("\n\nEs wird nur die Zahlung dieses Belegs storniert."),
                                 platform::ui::vbOKOnly | platform::ui::vbExclamation, QStringLiteral("ZVT Schnittstelle..."));
            m_belegNr->setText(QString());
            again();
            return;
        }
        // Both refusals have returned by now, so a rejected number starts no command.
        startCommand(true);
        const bool ok = zvt()->Storno(*belegNr, -1);
        // What the terminal reported of this reversal. The payment's amount, where the caller
        // knows it, is what must come back: a mistyped receipt number reverses another
        // payment, and the register must not cancel this one for it.
        const std::shared_ptr<VyxZVTBase::cStatusInfo> report = reported();
        // Zero stands for an unknown amount. The comparison, the question to the cashier and the
        // acceptance without a completion all need an amount other than zero.
        const Currency expected = t->Betrag();
        // The money may have moved although Storno returned false, so an approval without
        // completion has to pass the amount comparison as well.
        const bool made = ok || approvedWithoutCompletion();
        // With 25,00 expected, a report of 12,50 ends here even if the command succeeded. A
        // declined report, or a zero on either side, is no proof of another payment and goes on to
        // the checks below.
        if (made && report && !report->Abgelehnt() && expected != Currency() && report->Betrag() != Currency()
            && report->Betrag() != expected) {
            otherPaymentReversed(*belegNr, *report, expected);
            return;
        }
        // A completed reversal whose report names no amount is this payment's only by the
        // number the register kept; for a number the cashier typed, the cashier decides.
        if (ok && kept.isEmpty() && expected != Currency() && (!report || report->Betrag() == Currency())
            && !ohneBetragVerbuchen(*belegNr, expected)) {
            // The cashier said no: name and number are emptied along with the false result, so
            // that nothing of this reversal is taken over into the receipt.
            t->setKartenName(QString());
            t->setBelegNr(QString());
            t->setTerminalResult(false);
            fail({QStringLiteral("Stornierung nicht verbucht"),
                  QStringLiteral("Das EC-Terminal hat keinen Betrag gemeldet.")});
            return;
        }
        // A reversal the terminal reported for this amount and then never completed was made
        // all the same: the customer has the money back.
        const bool reportedAlone = !ok && made && expected != Currency() && report->Betrag() == expected;
        if (reportedAlone)
            qCWarning(lcStornoZVT) << "reversal reported without its completion, taken as made";
        // With 25,00 expected, a missing completion is made good by a report of exactly 25,00.
        // With an unknown amount only ok counts, and an approval alone falls through to the
        // failure below.
        if (ok || reportedAlone) {
            // What this reversal reported, never a former command's record.
            const QString name = report ? report->KartenName() : QString();
            // A completed reversal may come without a report; name and number are then stored
            // empty, and the result is still true.
            t->setKartenName(name);
            t->setBelegNr(report ? report->BelegNr() : QString());
            t->setTerminalResult(true);
            succeed({QStringLiteral("Stornierung erfolgreich!"), name});
            return;
        }
        const QString reason = zvt()->FehlerTextKurz();
        t->setKartenName(QString());
        t->setBelegNr(QString());
        t->setTerminalResult(false);
        // A blank reason from the terminal would leave the second line of the message empty, so a
        // general text takes its place.
        fail({QStringLiteral("Stornierung nicht erfolgt"),
              reason.trimmed().isEmpty() ? QStringLiteral("Unbekannter Fehler vom EC-Terminal.") : reason});
    } catch (const std::exception &e) {
        // A missing terminal or ZVT connection is thrown to this place, so the dialog ends through
        // finish() and shows neither a success nor a failure text.
        qCWarning(lcStornoZVT) << "reversal ended:" << e.what();
        finish();
    }
}

bool frmStornoZVT::ohneBetragVerbuchen(qint32 belegNr, Currency expected)
{
    const int answer = platform::ui::MsgBox(
        QStringLiteral("Das EC-Terminal hat die Stornierung der Beleg-Nr. %1 ohne Betrag gemeldet. Ob es die "
                       "Kartenzahlung über %2 dieses Belegs war, kann das Kassensystem nicht prüfen.\n\n"
                       "Möchten Sie den Beleg als storniert verbuchen?")
            .arg(QString::number(belegNr), GermanFormat::Format(expected, u"Currency")),
        platform::ui::vbYesNo | platform::ui::vbQuestion | platform::ui::vbDefaultButton2,
        QStringLiteral("ZVT Schnittstelle..."));
    // Only an explicit yes books the reversal; whatever else the message box returns counts as no.
    return answer == platform::ui::vbYes;
}

void frmStornoZVT::otherPaymentReversed(qint32 belegNr, const VyxZVTBase::cStatusInfo &report, Currency expected)
{
    CTerminal *t = terminal();
    const QString zurueck = GermanFormat::Format(report.Betrag(), u"Currency");
    qCWarning(lcStornoZVT) << "the terminal reversed another amount than the payment's; nothing booked";
    // The result is stored before the message box opens, so it already stands while the cashier
    // reads the text.
    if (t) {
        t->setKartenName(QString());
        t->setBelegNr(QString());
        t->setTerminalResult(false);
    }
    // The number of the reversal itself is added only when reported: "Beleg-Nr. 42,
    // Storno-Beleg-Nr. 57", otherwise just "Beleg-Nr. 42".
    const QString stornoBeleg = report.BelegNr().isEmpty()
                                    ? QString()
                                    : QStringLiteral(", Storno-Beleg-Nr. %1").arg(report.BelegNr());
    // The four values go in with a single arg call: %2 appears twice and is filled in both places,
    // and a percent sign inside a value is not read as a placeholder.
    platform::ui::MsgBox(
        QStringLiteral("Das EC-Terminal hat %1 zurückgebucht (Beleg-Nr. %2%3), die zu stornierende Kartenzahlung "
                       "lautet aber über %4.\n\n"
                       "Die Stornierung wird im Kassensystem nicht verbucht. Bitte prüfen Sie, zu welcher Zahlung die "
                       "Beleg-Nr. %2 des EC-Terminals gehört, und stellen Sie die Zahlungen richtig.")
            .arg(zurueck, QString::number(belegNr), stornoBeleg, GermanFormat::Format(expected, u"Currency")),
        platform::ui::vbOKOnly | platform::ui::vbExclamation, QStringLiteral("ZVT Schnittstelle..."));
    fail({QStringLiteral("Stornierung nicht verbucht"),
          QStringLiteral("Das EC-Terminal hat %1 zurückgebucht.").arg(zurueck)});
}

} // namespace VyxOposDllExt
