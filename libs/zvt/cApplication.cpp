#include "cApplication.h"

#include "ByteHelpers.h"
#include "ErrorTexts.h"
#include "LogMask.h"
#include "VyxZVTBaseConstants.h"
#include "cLogging.h"
#include "cStatusInfo.h"
#include "cTerminalInfo.h"
#include "cTransport.h"
#include "cUmsatzData.h"

#include <Error.h>
#include <InstallationSettings.h>
#include <Windows1252.h>

#include <QScopeGuard>

namespace VyxZVTBase::Internal {

namespace {

constexpr quint32 AcknowledgementLimitMs = 2000;
constexpr quint32 CompletionLimitMs = 120000;
constexpr int MaxDataLength = 255;

// The bytes a track argument stands for; nothing when it is no array. Elements outside a
// byte throw platform::Error (6).
std::optional<QByteArray> trackBytes(const QVariant &track)
{
    if (track.typeId() == QMetaType::QByteArray)
        return track.toByteArray();
    if (track.typeId() == QMetaType::QVariantList)
        return VariantsToBytes(track.toList());
    return std::nullopt;
}

// The amount in twelve BCD digits of cents; nothing for an amount the field cannot carry
// (negative, a fraction of a cent, more than twelve digits).
std::optional<QByteArray> amountBytes(Currency amount)
{
    constexpr qint64 CentScale = Currency::Scale / 100;
    constexpr qint64 MaxCents = 999999999999;
    if (amount.raw() < 0 || amount.raw() % CentScale != 0 || amount.raw() / CentScale > MaxCents)
        return std::nullopt;
    QByteArray bytes = StringToBCD(QString::number(amount.raw() / CentScale));
    PadLeft(bytes, 6);
    return bytes;
}

// A currency code of up to four digits in two BCD bytes.
std::optional<QByteArray> currencyBytes(const QString &code)
{
    if (code.size() > 4)
        return std::nullopt;
    QByteArray bytes = StringToBCD(code);
    PadLeft(bytes, 2);
    return bytes;
}

} // namespace

// A command as it is built: class, instruction and data, with what the log may show of it.
class Command
{
public:
    Command(quint8 cls, quint8 instruction)
    {
        m_header += char(cls);
        m_header += char(instruction);
    }

    void add(const QByteArray &bytes)
    {
        m_data += bytes;
        m_masked += QByteArray(bytes.size(), '\0');
        m_logged += bytes;
    }
    void add(quint8 byte) { add(QByteArray(1, char(byte))); }
    // The merchant password never reaches the log: it is logged as 00 00 00.
    void addPassword(const QByteArray &password)
    {
        m_data += password;
        m_masked += QByteArray(password.size(), '\0');
        m_logged += QByteArray(password.size(), '\0');
    }
    // A track after its tag; the log keeps its length bytes (the F-nibble form the standard
    // puts in front of track data) and masks the data.
    void addTrack(quint8 tag, const QByteArray &track, int lengthBytes)
    {
        add(tag);
        int shown = 0;
        while (shown < lengthBytes && shown < track.size() && (quint8(track[shown]) & 0xF0) == 0xF0)
            ++shown;
        m_data += track;
        m_logged += track;
        m_masked += QByteArray(shown, '\0') + QByteArray(track.size() - shown, '\1');
    }

    bool fits() const { return m_data.size() <= MaxDataLength; }
    QByteArray bytes() const { return m_header + char(m_data.size()) + m_data; }
    LogBytes logged() const
    {
        return {m_header + char(m_data.size()) + m_logged, QByteArray(3, '\0') + m_masked};
    }

private:
    QByteArray m_header;
    QByteArray m_data;
    QByteArray m_logged;
    QByteArray m_masked;
};

cApplication::cApplication()
    : m_trans(std::make_unique<cTransport>())
    , m_statusInfo(std::make_shared<cStatusInfo>())
{
    connect(m_trans.get(), &cTransport::Received, this, &cApplication::oTrans_Received);
    QString fallback = InstallationSettings::ZVTDefaultPassword();
    if (fallback.isEmpty())
        fallback = QString::fromLatin1(InstallationSettings::Constants::DefaultZVTPassword);
    m_bPasswort = StringToBCD(fallback);
    PadLeft(m_bPasswort, 3);
}

cApplication::~cApplication() = default;

QString cApplication::FehlerText(qint32 code) const
{
    return LongErrorText(code == -1 ? m_fehlerID : code);
}

QString cApplication::FehlerTextKurz(qint32 code) const
{
    return ShortErrorText(code == -1 ? m_fehlerID : code);
}

void cApplication::setPasswort(const QString &text)
{
    m_tPasswort = text;
    if (text.isEmpty())
        return;
    // More than six digits do not fit: the password-bearing commands then refuse to run.
    m_bPasswort = StringToBCD(text);
    PadLeft(m_bPasswort, 3);
}

std::shared_ptr<cStatusInfo> cApplication::StatusInfo()
{
    if (!m_statusInfo)
        m_statusInfo = std::make_shared<cStatusInfo>();
    return m_statusInfo;
}

void cApplication::WriteLog(const QString &text, const QByteArray &message)
{
    if (!m_logger)
        return;
    m_logger->Log(text);
    m_logger->Log(MaskReceived(message));
}

bool cApplication::refuse()
{
    m_fehlerID = Constants::ErrorInterface;
    return false;
}

bool cApplication::run(const Command &command, const QString &logText, bool waitCompletion, bool *sent)
{
    if (sent)
        *sent = false;
    if (!command.fits())
        return refuse();
    if (m_logger) {
        m_logger->Log(logText);
        m_logger->Log(command.logged());
    }
    QByteArray bytes = command.bytes();
    qint16 added = 0;
    DoubleDLE(bytes, added);
    // The answer flags and the code are cleared before the command goes out, not once the
    // terminal's ACK byte came: a terminal that sends its acknowledgement right behind the
    // ACK byte has it handled inside the transport's wait already.
    m_ackReceived = false;
    m_nakReceived = false;
    m_completionReceived = false;
    m_terminalAbort = false;
    m_terminalAbortCode = Constants::NoError;
    m_userAbort = false;
    m_approvalReceived = false;
    m_refusalReceived = false;
    m_kassenProtokollSpaet = false;
    m_fehlerID = Constants::NoError;
    const qint32 result = m_trans->Send(bytes);
    if (result != cTransport::Acknowledged) {
        // The command's own reason: no acknowledgement byte, or a line that did not take it.
        m_fehlerID = result == cTransport::NoAnswer ? Constants::ErrorNoAcknowledgement : Constants::ErrorInterface;
        return false;
    }
    if (sent)
        *sent = true;
    return WaitForAnswer(waitCompletion);
}

bool cApplication::WaitForAnswer(bool fWaitCompletion)
{
    ElapsedTicks(true);
    m_trans->PumpOnce();
    while (!m_ackReceived) {
        if (m_nakReceived)
            return false;
        const quint32 elapsed = ElapsedTicks(false);
        if (elapsed >= AcknowledgementLimitMs) {
            m_fehlerID = Constants::ErrorNoAcknowledgement;
            return false;
        }
        m_trans->Pump(AcknowledgementLimitMs - elapsed);
    }
    if (!fWaitCompletion)
        return true;
    // Every acknowledgement sent for a terminal message restarts the tick base (the
    // transport's own wait), so the limit counts from the terminal's last message.
    ElapsedTicks(true);
    m_waitingCompletion = true;
    const auto waited = qScopeGuard([this] { m_waitingCompletion = false; });
    return awaitCompletion(CompletionLimitMs);
}

bool cApplication::completed()
{
    // A completion behind a refusal completes a refused command: it failed, for the reason
    // the terminal reported.
    if (!m_refusalReceived)
        return true;
    m_fehlerID = m_refusalCode;
    return false;
}

bool cApplication::awaitCompletion(quint32 limitMs)
{
    m_trans->PumpOnce();
    if (m_completionReceived)
        return completed();
    for (;;) {
        if (m_terminalAbort)
            return false;
        // An abort the terminal accepted ends the command, unless the terminal had approved
        // it already: then its last word (completion, its own abort) or its silence decides.
        if (m_userAbort && !m_approvalReceived) {
            m_fehlerID = Constants::ErrorAbortByRegister;
            return false;
        }
        const quint32 elapsed = ElapsedTicks(false);
        if (elapsed >= limitMs) {
            m_fehlerID = Constants::ErrorNoCompletion;
            return false;
        }
        m_trans->Pump(limitMs - elapsed);
        if (m_completionReceived)
            return completed();
    }
}

void cApplication::SendAck()
{
    m_trans->Send(QByteArray::fromHex("800000"));
}

void cApplication::SetFehlerID(const QByteArray &message)
{
    if (message.size() < 2)
        return;
    if (quint8(message[0]) == 0x84) {
        m_fehlerID = quint8(message[1]);
    } else if (quint8(message[0]) == 0x06 && quint8(message[1]) == 0x1E) {
        const int start = DataStart(message);
        // An abort without a code still is a failure: it must not read as "no error".
        m_fehlerID = message.size() > start ? quint8(message[start]) : Constants::ErrorInterface;
    }
}

void cApplication::oTrans_Received()
{
    // Every failure inside the handler is skipped: a message must never take the waiting
    // command down.
    try {
        const std::optional<QByteArray> message = m_trans->GetData();
        if (message && !message->isEmpty())
            dispatch(*message);
    } catch (...) {
    }
}

void cApplication::dispatch(const QByteArray &message)
{
    auto step = [](auto &&action) {
        try {
            action();
        } catch (...) {
        }
    };
    const quint8 cls = quint8(message[0]);
    if (cls == 0x80) {
        m_ackReceived = true;
        return;
    }
    if (message.size() < 2) {
        // An acknowledgement without its code byte is read no further.
        if (cls == 0x84)
            return;
        step([&] { WriteLog(QStringLiteral("Nachricht vom Terminal empfangen"), message); });
        step([&] { SendAck(); });
        return;
    }
    const quint8 instruction = quint8(message[1]);
    const int start = DataStart(message);
    const QByteArray data = message.mid(start);
    if (cls == 0x84 && instruction == 0x00) {
        m_ackReceived = true;
        m_fehlerID = Constants::NoError;
    } else if (cls == 0x84) {
        step([&] { WriteLog(QStringLiteral("Abbruchnachricht"), message); });
        SetFehlerID(message);
        m_nakReceived = true;
    } else if (cls == 0x06 && instruction == 0x0F) {
        step([&] { WriteLog(QStringLiteral("Abschlussnachricht empfangen"), message); });
        m_lastMessage = message;
        m_fehlerID = Constants::NoError;
        m_completionReceived = true;
        step([&] { SendAck(); });
    } else if (cls == 0x06 && instruction == 0x1E) {
        step([&] { WriteLog(QStringLiteral("Abbruch vom Terminal empfangen"), message); });
        m_terminalAbort = true;
        SetFehlerID(message);
        m_terminalAbortCode = m_fehlerID;
        step([&] { SendAck(); });
    } else if (cls == 0x06 && instruction == 0xD1) {
        step([&] { WriteLog(QStringLiteral("Druckbefehl vom Terminal bekommen"), message); });
        if (data.size() >= 2)
            step([&] { emit PrintText(quint8(data[0]), Windows1252::Decode(data.mid(1))); });
        step([&] { SendAck(); });
    } else if (cls == 0x04 && instruction == 0x0F) {
        step([&] { WriteLog(QStringLiteral("Statusinformationen empfangen"), message); });
        m_lastMessage = message;
        m_statusInfo = std::make_shared<cStatusInfo>();
        step([&] { m_statusInfo->setTransferData(message); });
        // Only a result code decides: a refusal stands whatever follows it, and a message
        // without a result code, or one that could not be read, approves nothing.
        if (m_statusInfo->Abgelehnt()) {
            m_refusalReceived = true;
            m_refusalCode = m_statusInfo->ReturnCode();
            m_approvalReceived = false;
        } else if (m_statusInfo->Genehmigt() && !m_refusalReceived) {
            m_approvalReceived = true;
        }
        // The host keeps what the terminal reported before the terminal learns that it
        // arrived: a register ended right after the acknowledgement still has it.
        step([&] { emit StatusInfoReceived(); });
        step([&] { SendAck(); });
    } else if (cls == 0x04 && instruction == 0xFF) {
        step([&] { WriteLog(QStringLiteral("Zwischenstatusinformationen empfangen"), message); });
        if (!data.isEmpty())
            step([&] { emit ZwischenStatus(quint8(data[0])); });
        step([&] { SendAck(); });
    } else {
        // A message this layer has no use for (a text block 06 D3, for one) is still
        // acknowledged: a terminal that waits for the acknowledgement would abort otherwise.
        step([&] { WriteLog(QStringLiteral("Nachricht vom Terminal empfangen"), message); });
        step([&] { SendAck(); });
    }
}

bool cApplication::Abmeldung()
{
    return run(Command(0x06, 0x02), QStringLiteral("sende Abmeldung"), false);
}

bool cApplication::Anmeldung(bool fNoZahlPrint, bool fGetPartStat, const QString &tWKZ)
{
    const std::optional<QByteArray> currency = currencyBytes(tWKZ);
    if (!passwordFits() || !currency)
        return refuse();
    Command command(0x06, 0x00);
    command.addPassword(m_bPasswort);
    command.add(quint8((fNoZahlPrint ? 0x02 : 0) | (fGetPartStat ? 0x08 : 0)));
    if (!tWKZ.isEmpty())
        command.add(*currency);
    return run(command, QStringLiteral("sende Anmeldung"), true);
}

bool cApplication::Gutschrift(Currency dBetrag, const QString &tWKZ)
{
    const std::optional<QByteArray> amount = amountBytes(dBetrag);
    const std::optional<QByteArray> currency = currencyBytes(tWKZ);
    if (!passwordFits() || !amount || !currency)
        return refuse();
    Command command(0x06, 0x31);
    command.addPassword(m_bPasswort);
    command.add(0x04);
    command.add(*amount);
    if (!tWKZ.isEmpty()) {
        command.add(0x49);
        command.add(*currency);
    }
    return run(command, QStringLiteral("Sende Gutschrift"), true);
}

bool cApplication::Storno(qint32 lBelegNr, int bCC, const QVariant &vSpur2, const QVariant &vSpur3)
{
    if (bCC > 255)
        ThrowOverflow();
    const std::optional<QByteArray> spur2 = trackBytes(vSpur2);
    const std::optional<QByteArray> spur3 = trackBytes(vSpur3);
    if (!passwordFits() || lBelegNr < 0 || lBelegNr > 9999)
        return refuse();
    QByteArray receipt = StringToBCD(QStringLiteral("%1").arg(lBelegNr, 4, 10, QLatin1Char('0')));
    PadLeft(receipt, 2);
    Command command(0x06, 0x30);
    command.addPassword(m_bPasswort);
    command.add(0x87);
    command.add(receipt);
    if (bCC >= 0) {
        command.add(0x19);
        command.add(quint8(bCC));
    }
    if (spur2)
        command.addTrack(0x23, *spur2, 2);
    if (spur3)
        command.addTrack(0x24, *spur3, 3);
    return run(command, QStringLiteral("sende Storno"), true);
}

bool cApplication::runWithPassword(quint8 instruction, const QString &logText, bool *sent)
{
    if (!passwordFits())
        return refuse();
    Command command(0x06, instruction);
    command.addPassword(m_bPasswort);
    return run(command, logText, true, sent);
}

bool cApplication::Kopiedruck()
{
    return runWithPassword(0x20, QStringLiteral("sende Kopiedruck"));
}

bool cApplication::Abbruch()
{
    // The public protocol's abort carries no data: 06 B0 00. A terminal that checks the
    // length refuses a command with a code behind it (06 B0 01 xx is the shape of the
    // terminal's own abort answer, not of the register's command).
    Command command(0x06, 0xB0);
    if (!m_waitingCompletion)
        return run(command, QStringLiteral("sende Abbruch"), false);
    // The cashier's abort of the command that waits: its own run must not take the waiting
    // command's state. What the terminal sent meanwhile (its approval, completion or abort)
    // belongs to the waiting command and is kept; only an accepted abort (80 00 00) ends it,
    // a refusal (84 xx) or no answer leaves it waiting.
    const bool ack = m_ackReceived;
    const bool nak = m_nakReceived;
    const bool completion = m_completionReceived;
    const bool terminalAbort = m_terminalAbort;
    const qint32 terminalAbortCode = m_terminalAbortCode;
    const bool userAbort = m_userAbort;
    const bool approval = m_approvalReceived;
    const bool refusal = m_refusalReceived;
    const qint32 refusalCode = m_refusalCode;
    const qint32 code = m_fehlerID;
    const bool accepted = run(command, QStringLiteral("sende Abbruch"), false);
    m_waitingCompletion = true;
    m_ackReceived = ack;
    m_nakReceived = nak;
    m_completionReceived = completion || m_completionReceived;
    if (terminalAbort)
        m_terminalAbortCode = terminalAbortCode;
    m_terminalAbort = terminalAbort || m_terminalAbort;
    if (refusal)
        m_refusalCode = refusalCode;
    m_refusalReceived = refusal || m_refusalReceived;
    m_approvalReceived = (approval || m_approvalReceived) && !m_refusalReceived;
    m_userAbort = userAbort || accepted;
    m_fehlerID = m_completionReceived ? Constants::NoError : m_terminalAbort ? m_terminalAbortCode : code;
    return accepted;
}

bool cApplication::Initialisierung()
{
    return runWithPassword(0x93, QStringLiteral("sende Initialisierung"));
}

bool cApplication::TerminalInfoAnfrage()
{
    bool sent = false;
    const bool result = run(Command(0x05, 0x01), QStringLiteral("sende TerminalInfo"), true, &sent);
    if (sent) {
        m_terminalInfo = std::make_shared<cTerminalInfo>();
        m_terminalInfo->TransferData(m_lastMessage);
    }
    return result;
}

bool cApplication::KassenProtokoll()
{
    bool sent = false;
    const bool result = runWithPassword(0x50, QStringLiteral("sende Kassenprotokoll"), &sent);
    m_kassenProtokollSpaet = !result && m_fehlerID == Constants::ErrorNoCompletion;
    if (sent) {
        m_umsatzDaten = std::make_shared<cUmsatzData>();
        m_umsatzDaten->TransferData(m_lastMessage);
    }
    return result;
}

bool cApplication::KassenProtokollAbwarten(quint32 limitMs)
{
    if (!m_kassenProtokollSpaet)
        return false;
    m_kassenProtokollSpaet = false;
    // Every acknowledgement sent for a terminal message restarts the tick base, as in the
    // command's own wait. A completion that came since the command ended counts as well.
    ElapsedTicks(true);
    if (!awaitCompletion(limitMs)) {
        // Still silent: the end of day may be awaited again.
        m_kassenProtokollSpaet = m_fehlerID == Constants::ErrorNoCompletion;
        return false;
    }
    m_fehlerID = Constants::NoError;
    m_umsatzDaten = std::make_shared<cUmsatzData>();
    m_umsatzDaten->TransferData(m_lastMessage);
    return true;
}

bool cApplication::DiagnoseAnfrage()
{
    return run(Command(0x06, 0x70), QStringLiteral("sende Diagnoseanfrage"), true);
}

bool cApplication::Autorisierung(Currency dBetrag, int bCC, const QString &tWKZ, const QVariant &vSpur2,
                                 const QVariant &vSpur3)
{
    const std::optional<QByteArray> amount = amountBytes(dBetrag);
    const std::optional<QByteArray> currency = currencyBytes(tWKZ);
    if (!amount || !currency || bCC > 255)
        return refuse();
    std::optional<QByteArray> spur2;
    std::optional<QByteArray> spur3;
    try {
        spur2 = trackBytes(vSpur2);
        spur3 = trackBytes(vSpur3);
    } catch (const platform::Error &) {
        return refuse();
    }
    Command command(0x06, 0x01);
    command.add(0x04);
    command.add(*amount);
    if (bCC >= 0) {
        command.add(0x19);
        command.add(quint8(bCC));
    }
    if (!tWKZ.isEmpty()) {
        command.add(0x49);
        command.add(*currency);
    }
    if (spur2)
        command.addTrack(0x23, *spur2, 2);
    if (spur3)
        command.addTrack(0x24, *spur3, 3);
    return run(command, QStringLiteral("sende Autorisierung"), true);
}

bool cApplication::KarteLesen()
{
    return run(Command(0x06, 0xC0), QStringLiteral("sende Kartelesen"), true);
}

bool cApplication::TastaturEingabe(quint8 bLen, const QString &tText)
{
    Command command(0x06, 0x32);
    command.add(bLen);
    command.add(Windows1252::Encode(tText));
    return run(command, QStringLiteral("sende Tastatureingabe"), true);
}

} // namespace VyxZVTBase::Internal
