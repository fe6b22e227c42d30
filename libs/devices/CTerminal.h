#pragma once

#include "CDevice.h"

#include <Currency.h>

#include <memory>
#include <optional>

#include <functional>

namespace VyxZVTBase { class cIngI3500; }

namespace VyxOposDllExt {

// What the terminal reported of the running payment or reversal (one status information).
struct TerminalMeldung
{
    // The result code: 0 approved or made; none when the report carried none or could not be
    // read (which approves nothing). A refusal stays the command's result code for its
    // later reports.
    std::optional<quint8> ergebnis;
    Currency betrag;      // zero when the report carries none
    QString belegNr;
    QString traceNr;
    QString kartenName;
    // The report is of a reversal: the one the caller asked for, or the one the payment
    // dialog sends for a payment approved for another amount.
    bool rueckbuchung = false;
};

// The card terminal. Only CApplication creates it; its settings come from section
// [EC-Terminal] of the device configuration file (the merchant password kept there in
// protected form). It owns the one terminal object of the ZVT library and offers log-on,
// log-off, card payment, reversal and the terminal's end of day; the three business
// operations show their modal dialogs and leave the outcome in TerminalResult, KartenName
// and BelegNr.
class VYXOPOSDLLEXT_EXPORT CTerminal : public CDevice
{
public:
    CTerminal();
    ~CTerminal() override;

    // "Deaktiviert" or a line of Terminal.ini, as read.
    QString TerminalType() const;
    void setTerminalType(const QString &type);
    // The merchant password (digits), as the configuration holds it in clear.
    QString Password() const;
    void setPassword(const QString &password);
    // The terminal's currency code (digits).
    QString WKZ() const;
    void setWKZ(const QString &wkz);
    // The ZVT library writes its protocol logs.
    bool ProtokollActive() const;
    void setProtokollActive(bool on);
    // The COM number of Port: "Com1:" 1, "Com10:" 10 (any letter case), 0 for anything else.
    qint16 PortNumber() const;

    // The last log-on succeeded and no log-off has succeeded since.
    bool IsTerminalOpen() const;
    // Logs on at PortNumber with the password, the currency code and the protocol switch.
    // A refused or unanswered log-on is silent; a run-time error is shown (number, line
    // break, description; OK only, the library's product name as title).
    void TerminalOpen();
    // Logs off; only an acknowledged log-off counts the terminal closed. Errors reach the
    // caller.
    void TerminalClose();

    // The amount of the next payment; for a reversal the amount of the card payment it
    // reverses (zero when the caller does not know it), which the terminal's report of the
    // reversal must give back.
    Currency Betrag() const;
    void setBetrag(Currency amount);
    // Card payment of Betrag: with an active, open terminal through the terminal's dialog;
    // with an active terminal that is not open only after the cashier, told that the terminal
    // is not available, chose to book by hand; without an active terminal the manual choice
    // of the card kind.
    void Bezahlen();
    // Reversal of a card payment by the terminal's receipt number; TerminalResult is True
    // when the terminal completed it, or reported it made for Betrag and never completed it,
    // and False when it gave back another amount than Betrag. With an active terminal
    // that is not open the cashier, told that the terminal is not available, may choose to
    // cancel by hand ("Nein" the default): TerminalResult is then True while IsTerminalOpen
    // stays False and nothing reached the terminal. Without an active terminal a message
    // ("ZVT Schnittstelle...") instead.
    void Storno();
    // The terminal's end of day; without an open terminal a message ("ZVT Schnittstelle...")
    // instead.
    void KassenSchnitt();

    // The outcome of the last Bezahlen, Storno or KassenSchnitt (the setters are
    // library-internal: the dialogs write them).
    bool TerminalResult() const;
    void setTerminalResult(bool result);
    QString KartenName() const;
    void setKartenName(const QString &name);
    QString BelegNr() const;
    void setBelegNr(const QString &number);
    // The terminal's trace number of the last payment or reversal, as it reported it.
    QString TraceNr() const;
    void setTraceNr(const QString &number);

    // The terminal's receipt number of the card payment the next Storno reverses, as the
    // register kept it with the receipt; empty when the register does not know it (the
    // cashier types it). Storno offers this number and sends no other; Bezahlen and Storno
    // leave it as set.
    QString StornoBelegNr() const;
    void setStornoBelegNr(const QString &number);

    // Called with each status information the terminal sends while Bezahlen or Storno runs,
    // so that the caller can keep it on disk while the command still waits; empty: nobody.
    void setStatusMeldung(std::function<void(const TerminalMeldung &)> handler);
    // Library-internal: the dialogs hand each status information on.
    void melden(const TerminalMeldung &meldung) const;

    // Checks a terminal receipt number the cashier types (the reversal's, where the register
    // kept none; a payment's booked by hand): the text why it must not be taken, being the
    // number the register keeps for another receipt, or empty. Empty handler: any number.
    void setBelegNrPruefung(std::function<QString(const QString &belegNr)> check);
    // Library-internal: the dialogs ask it; a failing check refuses the number.
    QString belegNrPruefen(const QString &belegNr) const;

    // Library-internal: the terminal object, made on first use; the dialogs call it and
    // listen to its status events.
    VyxZVTBase::cIngI3500 *ZVTObject();

    // Library-internal: the section reader of CApplication::LoadConfig.
    void ReadConfig(const Internal::SectionReader &reader, bool disabledAll);

private:
    void resetResults();

    QString m_password;
    QString m_wkz;
    bool m_protokollActive = false;
    bool m_isTerminalOpen = false;
    Currency m_betrag;
    bool m_terminalResult = false;
    QString m_kartenName;
    QString m_belegNr;
    QString m_traceNr;
    QString m_stornoBelegNr;
    std::function<void(const TerminalMeldung &)> m_statusMeldung;
    std::function<QString(const QString &)> m_belegNrPruefung;
    std::unique_ptr<VyxZVTBase::cIngI3500> m_zvt;
};

} // namespace VyxOposDllExt
