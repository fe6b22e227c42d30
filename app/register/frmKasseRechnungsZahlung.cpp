/*
 * Offers a choice between cash, card and cancelling for one invoice and reports the answer only
 * through the global gRechnungsZahlung. The caller fills Betrag and KundenDaten before
 * construction, because the constructor copies them into the labels. The click handlers write
 * their flags first and then end the dialog with done(), so the flags are settled once the dialog
 * has finished. Esc is led into the same path as the cancel button.
 */
#include "frmKasseRechnungsZahlung.h"

#include "common/DialogLook.h"
#include "common/Globals.h"

#include <Button.h>
#include <GermanFormat.h>
#include <WizardPane.h>

#include <QFormLayout>
#include <QLabel>

frmKasseRechnungsZahlung::frmKasseRechnungsZahlung(QWidget *owner)
    : QDialog(owner)
{
    using platform::ui::Button;
    setObjectName(QStringLiteral("frmKasseRechnungsZahlung"));
    setWindowTitle(QStringLiteral("Kassenbuchung"));
    const DialogLook::Frame frame = DialogLook::BuildFrame(
        this, QStringLiteral("Rechnung bezahlen..."),
        QStringLiteral("Wählen Sie die gewünschte Zahlart aus. Falls Sie den Vorgang ohne Buchung beenden möchten "
                       "klicken Sie auf Abbrechen."));
    m_wizPane = frame.pane;
    auto *form = new QFormLayout;
    frame.fields->addLayout(form, 1);
    m_lblBetrag = new QLabel(m_wizPane);
    m_lblBetrag->setObjectName(QStringLiteral("lblBetrag"));
    m_lblKundenDaten = new QLabel(m_wizPane);
    m_lblKundenDaten->setObjectName(QStringLiteral("lblKundenDaten"));
    m_lblKundenDaten->setWordWrap(true);
    auto *captionBetrag = new QLabel(QStringLiteral("Gesamtbetrag:"), m_wizPane);
    auto *captionKunde = new QLabel(QStringLiteral("Kundeninformationen:"), m_wizPane);
    form->addRow(captionBetrag, m_lblBetrag);
    form->addRow(captionKunde, m_lblKundenDaten);

    const DialogLook::Buttons buttons = DialogLook::AddButtons(frame, QStringLiteral("BAR"), true);
    m_cmdBar = buttons.ok;
    m_cmdBar->setObjectName(QStringLiteral("cmdBar"));
    // With default and autoDefault both off, pressing Enter does not trigger a cash payment by
    // itself.
    m_cmdBar->setDefault(false);
    m_cmdBar->setAutoDefault(false);
    m_cmdCancel = buttons.cancel;
    m_cmdKarte = new Button(QStringLiteral("KARTE"), m_wizPane);
    m_cmdKarte->setObjectName(QStringLiteral("cmdKarte"));
    m_cmdKarte->setAutoDefault(false);
    // The cancel button's current index is the insert position, so KARTE lands directly in front
    // of it.
    frame.buttons->insertWidget(frame.buttons->indexOf(m_cmdCancel), m_cmdKarte);

    connect(m_cmdBar, &Button::clicked, this, &frmKasseRechnungsZahlung::cmdBar_Click);
    connect(m_cmdKarte, &Button::clicked, this, &frmKasseRechnungsZahlung::cmdKarte_Click);
    connect(m_cmdCancel, &Button::clicked, this, &frmKasseRechnungsZahlung::cmdCancel_Click);

    DialogLook::ApplyColors(m_wizPane, {}, {m_cmdBar, m_cmdKarte, m_cmdCancel},
                            {m_lblBetrag, m_lblKundenDaten, captionBetrag, captionKunde});
    // Runs after both labels exist, since it writes straight into them.
    Form_Load();
    DialogLook::FinishFrame(this, owner, QSize(6600, 4200), false);
}

frmKasseRechnungsZahlung::~frmKasseRechnungsZahlung() = default;

void frmKasseRechnungsZahlung::Form_Load()
{
    m_lblBetrag->setText(GermanFormat::Format(gRechnungsZahlung.Betrag, u"Currency"));
    m_lblKundenDaten->setText(gRechnungsZahlung.KundenDaten);
}

void frmKasseRechnungsZahlung::cmdBar_Click()
{
    // bKarte has a meaning only together with bOK = true; the cancel path leaves it at its former
    // value.
    gRechnungsZahlung.bKarte = false;
    gRechnungsZahlung.bOK = true;
    done(QDialog::Accepted);
}

void frmKasseRechnungsZahlung::cmdKarte_Click()
{
    gRechnungsZahlung.bKarte = true;
    gRechnungsZahlung.bOK = true;
    done(QDialog::Accepted);
}

void frmKasseRechnungsZahlung::cmdCancel_Click()
{
    gRechnungsZahlung.bOK = false;
    // Ends through done() and not reject(): reject() is overridden to call this method, so the two
    // would call each other without end.
    done(QDialog::Rejected);
}

void frmKasseRechnungsZahlung::reject()
{
    // QDialog calls reject() on Esc; the detour clears bOK, which the base version would leave as
    // the caller set it.
    cmdCancel_Click();
}
