#pragma once

#include <Currency.h>

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

namespace VyxZVTBase {

class cStatusInfo;
class cTerminalInfo;
class cUmsatzData;

namespace Internal {

class cLogging;
class cTransport;
class Command;

// The ZVT application layer: builds the commands, hands them to the transport and waits for
// the terminal's acknowledgement and completion; takes the terminal's messages (the handler
// of the transport's Received), acknowledges them with 80 00 00 and raises their events.
//
// A command returns true when the terminal acknowledged it and, where it waits for that,
// completed it; false otherwise, with the reason in FehlerID. Its wait lets the thread's
// events run, so the message handler and the host's own events (its cancel button, which
// calls Abbruch) run nested inside it. An abort sent while a command waits for its completion
// keeps that command's answer flags and error code: what the terminal sent for the command
// meanwhile counts for it, and the abort ends the command only when the terminal accepted it
// and had not approved the command before.
class cApplication : public QObject
{
    Q_OBJECT
public:
    cApplication();
    ~cApplication() override;

    std::shared_ptr<cTerminalInfo> TerminalInfo() const { return m_terminalInfo; }
    void setTerminalInfo(std::shared_ptr<cTerminalInfo> info) { m_terminalInfo = std::move(info); }
    std::shared_ptr<cUmsatzData> UmsatzDaten() const { return m_umsatzDaten; }
    void setUmsatzDaten(std::shared_ptr<cUmsatzData> data) { m_umsatzDaten = std::move(data); }
    qint32 FehlerID() const { return m_fehlerID; }
    void setFehlerID(qint32 code) { m_fehlerID = code; }
    // The texts of code; -1 stands for FehlerID.
    QString FehlerText(qint32 code = -1) const;
    QString FehlerTextKurz(qint32 code = -1) const;
    std::shared_ptr<cLogging> Logger() const { return m_logger; }
    void setLogger(std::shared_ptr<cLogging> logger) { m_logger = std::move(logger); }
    // The merchant password as last set; a text that is not empty replaces the password the
    // commands send, an empty one leaves it.
    QString Passwort() const { return m_tPasswort; }
    void setPasswort(const QString &text);
    std::shared_ptr<cStatusInfo> StatusInfo();
    void setStatusInfo(std::shared_ptr<cStatusInfo> info) { m_statusInfo = std::move(info); }

    bool Abmeldung();
    bool Anmeldung(bool fNoZahlPrint, bool fGetPartStat, const QString &tWKZ);
    bool Gutschrift(Currency dBetrag, const QString &tWKZ);
    // Payment type and tracks out of their bytes throw platform::Error (6).
    bool Storno(qint32 lBelegNr, int bCC, const QVariant &vSpur2, const QVariant &vSpur3);
    bool Kopiedruck();
    bool Abbruch();
    bool Initialisierung();
    bool TerminalInfoAnfrage();
    // Throws platform::Error when the totals cannot be read from the kept message.
    bool KassenProtokoll();
    // Right after an end of day that the terminal did not complete within the limit: keeps
    // listening for limitMs more (each message of the terminal restarts it), and takes a
    // completion that comes meanwhile with its totals. False at once after any other command;
    // after a wait that stayed silent it may be called again.
    bool KassenProtokollAbwarten(quint32 limitMs);
    bool DiagnoseAnfrage();
    // Payment type and tracks out of their bytes give false (503).
    bool Autorisierung(Currency dBetrag, int bCC, const QString &tWKZ, const QVariant &vSpur2,
                       const QVariant &vSpur3);
    bool KarteLesen();
    bool TastaturEingabe(quint8 bLen, const QString &tText);

    cTransport &Transport() { return *m_trans; }

signals:
    void PrintText(quint8 bCC, const QString &tText);
    void StatusInfoReceived();
    void ZwischenStatus(int iStatus);

private:
    // Logs, sends and waits for command; sent tells whether the terminal took it.
    bool run(const Command &command, const QString &logText, bool waitCompletion, bool *sent = nullptr);
    // A command 06 <instruction> whose data are the merchant password alone.
    bool runWithPassword(quint8 instruction, const QString &logText, bool *sent = nullptr);
    bool refuse();
    bool WaitForAnswer(bool fWaitCompletion);
    // The running command's completion, awaited up to limitMs from the terminal's last message.
    bool awaitCompletion(quint32 limitMs);
    // The running command's completion came: whether it succeeded.
    bool completed();
    void oTrans_Received();
    void dispatch(const QByteArray &message);
    void SendAck();
    void SetFehlerID(const QByteArray &message);
    void WriteLog(const QString &text, const QByteArray &message);
    bool passwordFits() const { return m_bPasswort.size() == 3; }

    std::unique_ptr<cTransport> m_trans;
    std::shared_ptr<cLogging> m_logger;
    std::shared_ptr<cStatusInfo> m_statusInfo;
    bool m_ackReceived = false;
    bool m_nakReceived = false;
    bool m_completionReceived = false;
    std::optional<QByteArray> m_lastMessage;
    bool m_terminalAbort = false;
    qint32 m_terminalAbortCode = 0;
    bool m_userAbort = false;
    // A status information with result 00 arrived for the running command: the terminal
    // approved it, whatever comes after, unless it refuses it.
    bool m_approvalReceived = false;
    // A status information with a result other than 00 arrived for the running command: the
    // terminal refused it, whatever comes after.
    bool m_refusalReceived = false;
    qint32 m_refusalCode = 0;
    // The running command waits for its completion: an abort sent now is the cashier's abort
    // of that command, not a command of its own.
    bool m_waitingCompletion = false;
    // The last command was an end of day whose completion did not come within the limit.
    bool m_kassenProtokollSpaet = false;
    QString m_tPasswort;
    QByteArray m_bPasswort;
    qint32 m_fehlerID = 0;
    std::shared_ptr<cUmsatzData> m_umsatzDaten;
    std::shared_ptr<cTerminalInfo> m_terminalInfo;
};

} // namespace Internal
} // namespace VyxZVTBase
