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

void frmKartenZahlungZVT::mainTimer_Timer()
{
    mainTimer.stop();
    CTerminal *t = terminal();
    try {
        if (!t || !zvt())
            throw std::runtime_error("no terminal");
        m_running = true;
        startCommand();
        const bool ok = zvt()->Autorisierung(t->Betrag(), -1, QString());
        m_running = false;
        // The terminal approved this amount and then fell silent before its completion (the
        // line dropped, the terminal went off): the card is charged. Left unpaid, the sale
        // would be charged a second time at the next try.
        const std::shared_ptr<VyxZVTBase::cStatusInfo> report = reported();
        const bool approved = !ok && approvedWithoutCompletion() && report->Betrag() == t->Betrag();
        if (approved)
            qCWarning(lcKartenZahlungZVT) << "payment approved without its completion, booked as paid";
        if (ok || approved) {
            const auto status = approved ? report : zvt()->StatusInfo();
            const QString name = status ? status->KartenName() : QString();
            t->setKartenName(name);
            t->setBelegNr(status ? status->BelegNr() : QString());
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
            t->setBelegNr(QString());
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

void frmKartenZahlungZVT::cmdCancel_Click()
{
    m_cancel->setEnabled(false);
    const bool aborted = zvt() && zvt()->Abbruch(108);
    platform::ui::DoEvents();
    if (aborted)
        return;
    // The window closes at once; a payment that still runs ends the dialog when it returns.
    if (m_running)
        hide();
    else
        finish();
}

} // namespace VyxOposDllExt
