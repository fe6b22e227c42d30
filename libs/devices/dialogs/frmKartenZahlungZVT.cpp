#include "frmKartenZahlungZVT.h"

#include "CTerminal.h"
#include "DevicePause.h"

#include <Button.h>
#include <DialogSeam.h>
#include <GermanFormat.h>
#include <SystemSeam.h>
#include <Windows.h>
#include <cIngI3500.h>
#include <cStatusInfo.h>

#include <QLabel>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcKartenZahlungZVT, "vyx.devices.zvtpayment")

namespace VyxOposDllExt {

frmKartenZahlungZVT::frmKartenZahlungZVT()
    : ZvtDialogFrame("frmKartenZahlungZVT", QSize(5490, 2865), QStringLiteral("Kartenzahlung..."),
                     QStringLiteral("Bitte haben Sie einen Moment Geduld, bis das EC-Terminal den Vorgang bearbeitet "
                                    "hat."))
{
    addSeparator(2190);
    addLabel("lblBezeichnung", QStringLiteral("Betrag:"), QRect(90, 2460, 800, 300), 9.75,
             Qt::AlignLeft | Qt::AlignVCenter);
    m_betrag = addLabel("lblBetrag", QStringLiteral("0,00"), QRect(930, 2460, 1470, 300), 9.75,
                        Qt::AlignRight | Qt::AlignVCenter);
    m_cancel = addButton("cmdCancel", QStringLiteral("A&bbrechen"), QRect(4230, 2400, 1185, 375));
    connect(m_cancel, &QPushButton::clicked, this, &frmKartenZahlungZVT::cmdCancel_Click);
    connect(&mainTimer, &QTimer::timeout, this, &frmKartenZahlungZVT::mainTimer_Timer);
}

frmKartenZahlungZVT::~frmKartenZahlungZVT() = default;

void frmKartenZahlungZVT::setUp()
{
    setInfo({QStringLiteral("Betrag wird an das EC - Teminal übergeben."), QStringLiteral("Haben Sie einen Moment Geduld. ")});
    if (CTerminal *t = terminal())
        m_betrag->setText(GermanFormat::Format(t->Betrag(), u"Currency"));
    mainTimer.start();
}

QPoint frmKartenZahlungZVT::pointerTarget() const
{
    return platform::ui::CentreOf(m_cancel);
}

namespace {

QString amountText(Currency amount)
{
    return GermanFormat::Format(amount, u"Currency");
}

QString belegText(const VyxZVTBase::cStatusInfo &report)
{
    return report.BelegNr().isEmpty() ? QString() : QStringLiteral(" (Beleg-Nr. %1)").arg(report.BelegNr());
}

} // namespace

void frmKartenZahlungZVT::mainTimer_Timer()
{
    mainTimer.stop();
    CTerminal *t = terminal();
    try {
        if (!t || !zvt())
            throw std::runtime_error("no terminal");
        m_running = true;
        m_approved = false;
        startCommand();
        const bool ok = zvt()->Autorisierung(t->Betrag(), -1, QString());
        m_running = false;
        // Only what the terminal reported of this payment counts: the library keeps the last
        // record of any command, a former payment's card and receipt number among them.
        const std::shared_ptr<VyxZVTBase::cStatusInfo> report = reported();
        const bool approvedOnly = !ok && approvedWithoutCompletion();
        // An approval of another amount than asked (a partial approval, an amount changed at
        // the terminal) is never booked as the asked amount.
        if ((ok || approvedOnly) && report && !report->Abgelehnt() && report->Betrag() != Currency()
            && report->Betrag() != t->Betrag()) {
            otherAmountApproved(*report);
            return;
        }
        // The terminal approved this amount and then fell silent before its completion (the
        // line dropped, the terminal went off): the card is charged. Left unpaid, the sale
        // would be charged a second time at the next try.
        const bool approved = approvedOnly && report->Betrag() == t->Betrag();
        if (approved)
            qCWarning(lcKartenZahlungZVT) << "payment approved without its completion, booked as paid";
        if (ok || approved) {
            const QString name = report ? report->KartenName() : QString();
            t->setKartenName(name);
            t->setBelegNr(report ? report->BelegNr() : QString());
            t->setTraceNr(report ? report->Trace() : QString());
            t->setTerminalResult(true);
            succeed({QStringLiteral("Zahlung erfolgreich!"), name});
            return;
        }
        setInfo({QStringLiteral("Zahlung nicht erfolgt"), zvt()->FehlerTextKurz()});
        showFailureSymbol();
        // No is the default: one Enter must not book an unpaid sale as paid by card.
        const int answer = platform::ui::MsgBox(
            QStringLiteral("Die Zahlung wurde vom EC-Terminal abgebrochen.\n\n"
                           "Es ist möglich, dass ein Übetragungsfehler vorliegt. Sie können die Zahlung trotzdem als "
                           "Kartenzahlung verbuchen.\n\n"
                           "ACHTUNG: Überprüfen Sie, ob das EC-Terminal die Zahlung verbucht hat.\n\n"
                           "Möchten Sie die Zahlung jetzt als Kartenzahlung im Kassensystem verbuchen?"),
            platform::ui::vbYesNo | platform::ui::vbQuestion | platform::ui::vbDefaultButton2,
            QStringLiteral("Abbruch am EC-Terminal..."));
        if (answer == platform::ui::vbYes) {
            t->setKartenName(QStringLiteral("Unbekannt"));
            t->setBelegNr(belegNrVonHand());
            t->setTraceNr(QString());
            t->setTerminalResult(true);
            platform::ui::DoEvents();
            Internal::Pause(100);
        } else {
            t->setKartenName(QString());
            t->setBelegNr(QString());
            t->setTerminalResult(false);
            platform::ui::DoEvents();
            Internal::Pause(2000);
        }
        finish();
    } catch (const std::exception &e) {
        m_running = false;
        qCWarning(lcKartenZahlungZVT) << "card payment ended:" << e.what();
        finish();
    }
}

QString frmKartenZahlungZVT::belegNrVonHand()
{
    CTerminal *t = terminal();
    for (;;) {
        const std::optional<QString> eingabe = platform::ui::InputBox(
            QStringLiteral("Geben Sie die Beleg-Nr. ein, unter der das EC-Terminal die Zahlung gebucht hat.\n\n"
                           "Ohne Beleg-Nr. wird die Zahlung ohne sie verbucht."),
            QStringLiteral("Beleg-Nr. des EC-Terminals"));
        const QString text = eingabe ? eingabe->trimmed() : QString();
        if (text.isEmpty())
            return QString();
        bool isNumber = false;
        const int nummer = text.toInt(&isNumber);
        if (!isNumber || nummer < 0 || nummer > 9999) {
            platform::ui::MsgBox(QStringLiteral("Die Beleg-Nr. des EC-Terminals ist eine Zahl von 0 bis 9999."),
                                 platform::ui::vbOKOnly | platform::ui::vbExclamation, QStringLiteral("ZVT Schnittstelle..."));
            continue;
        }
        const QString belegNr = QString::number(nummer);
        const QString fremd = t ? t->belegNrPruefen(belegNr) : QString();
        if (fremd.isEmpty())
            return belegNr;
        platform::ui::MsgBox(fremd, platform::ui::vbOKOnly | platform::ui::vbExclamation, QStringLiteral("ZVT Schnittstelle..."));
    }
}

void frmKartenZahlungZVT::otherAmountApproved(const VyxZVTBase::cStatusInfo &report)
{
    CTerminal *t = terminal();
    const Currency genommen = report.Betrag();
    const QString verlangt = amountText(t->Betrag());
    qCWarning(lcKartenZahlungZVT) << "the terminal approved another amount than asked; reversed, nothing booked";
    t->setKartenName(QString());
    t->setBelegNr(QString());
    t->setTerminalResult(false);
    setInfo({QStringLiteral("Zahlung nicht erfolgt"),
             QStringLiteral("Das EC-Terminal hat %1 statt %2 genehmigt.").arg(amountText(genommen), verlangt)});
    showFailureSymbol();
    platform::ui::MsgBox(QStringLiteral("Das EC-Terminal hat %1 genehmigt%2, zu zahlen sind aber %3.\n\n"
                                        "Die Zahlung wird nicht verbucht und jetzt am EC-Terminal storniert.")
                             .arg(amountText(genommen), belegText(report), verlangt),
                         platform::ui::vbOKOnly | platform::ui::vbExclamation, QStringLiteral("ZVT Schnittstelle..."));
    // The reversal of exactly that payment: the number the terminal reported for it.
    bool reversed = false;
    bool isNumber = false;
    const int belegNr = report.BelegNr().toInt(&isNumber);
    if (isNumber) {
        startCommand(true);
        const bool ok = zvt()->Storno(belegNr, -1);
        const std::shared_ptr<VyxZVTBase::cStatusInfo> back = reported();
        const bool madeAlone = !ok && approvedWithoutCompletion() && back->Betrag() == genommen;
        const bool sameAmount = !back || back->Betrag() == Currency() || back->Betrag() == genommen;
        reversed = (ok && sameAmount) || madeAlone;
    }
    if (reversed) {
        platform::ui::MsgBox(QStringLiteral("Die Zahlung über %1%2 wurde am EC-Terminal storniert.\n\n"
                                            "Der Verkauf ist nicht bezahlt.")
                                 .arg(amountText(genommen), belegText(report)),
                             platform::ui::vbOKOnly | platform::ui::vbInformation, QStringLiteral("ZVT Schnittstelle..."));
    } else {
        platform::ui::MsgBox(QStringLiteral("Die Zahlung über %1%2 konnte am EC-Terminal nicht storniert werden.\n\n"
                                            "Bitte stornieren Sie sie am EC-Terminal. Der Verkauf ist nicht bezahlt.")
                                 .arg(amountText(genommen), belegText(report)),
                             platform::ui::vbOKOnly | platform::ui::vbExclamation, QStringLiteral("ZVT Schnittstelle..."));
    }
    fail({QStringLiteral("Zahlung nicht erfolgt"),
          reversed ? QStringLiteral("Die Zahlung wurde am EC-Terminal storniert.")
                   : QStringLiteral("Bitte stornieren Sie die Zahlung am EC-Terminal.")});
}

void frmKartenZahlungZVT::terminalStatus(const QString &text)
{
    // Once approved, the approval stays on the screen until the terminal's last word.
    if (!m_approved)
        showStatus(text);
}

void frmKartenZahlungZVT::statusReported()
{
    const std::shared_ptr<VyxZVTBase::cStatusInfo> report = reported();
    CTerminal *t = terminal();
    if (!m_running || !approvedReport() || !t)
        return;
    // The approval counts whatever the cashier clicks now: there is nothing left to cancel.
    m_approved = true;
    m_cancel->setEnabled(false);
    const Currency betrag = report->Betrag() != Currency() ? report->Betrag() : t->Betrag();
    showStatus(QStringLiteral("Das EC-Terminal hat %1 genehmigt%2.\n\nDer Abschluss vom EC-Terminal wird erwartet.")
                   .arg(amountText(betrag), belegText(*report)));
}

void frmKartenZahlungZVT::cmdCancel_Click()
{
    m_cancel->setEnabled(false);
    if (!m_running) {
        // Nothing went to the terminal yet: the payment does not start.
        mainTimer.stop();
        finish();
        return;
    }
    // The dialog stays until the payment returns: closing it while the terminal works would
    // leave the sale on the screen for a second payment. An accepted abort ends the payment
    // at its next look; a refused or unanswered one leaves it running.
    const bool aborted = zvt() && zvt()->Abbruch(108);
    platform::ui::DoEvents();
    if (!aborted && m_running && !m_approved)
        showStatus(QStringLiteral("Das EC-Terminal hat den Abbruch nicht angenommen.\n\n"
                                  "Bitte warten Sie, bis das EC-Terminal den Vorgang beendet hat."));
}

} // namespace VyxOposDllExt
