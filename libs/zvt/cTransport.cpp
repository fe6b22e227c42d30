#include "cTransport.h"

#include "ByteHelpers.h"
#include "cLogging.h"

#include <QCoreApplication>
#include <QTimer>

namespace VyxZVTBase::Internal {

using namespace FrameBytes;

namespace {

// Waits for the terminal's acknowledgement byte; more than this is no answer.
constexpr quint32 AckNakLimitMs = 1000;
// A begun frame that gets no byte for this long is dropped.
constexpr quint32 FrameSilenceMs = 1000;
// A frame the terminal refuses is written this many times more.
constexpr int Repeats = 2;
// "(??)": the transport cannot tell yet what the message is. Written apart, as "??)" would
// be a trigraph.
constexpr const char *FrameBeginsText = "Anfang einer Nachricht (?" "?)";

// The longest a wait blocks in the event loop before it looks at the clock again.
constexpr quint32 LongestBlockMs = 250;

} // namespace

cTransport::cTransport()
{
    connect(&m_port, &platform::serial::SerialPort::DataReceived, this, [this] {
        // Nothing may leave a slot; the receive routine reports its failures as log entries.
        try {
            readPort();
        } catch (...) {
        }
    });
}

cTransport::~cTransport()
{
    ClosePort();
}

void cTransport::log(const QString &text)
{
    if (m_logger)
        m_logger->Log(text);
}

void cTransport::log(const LogBytes &bytes)
{
    if (m_logger)
        m_logger->Log(bytes);
}

bool cTransport::OpenPort()
{
    m_port.Close();
    m_port.SetLine({9600, 8, platform::serial::Parity::None, platform::serial::StopBits::Two});
    if (m_port.Open(m_portNumber))
        m_port.SetRts(true);
    return m_port.IsOpen();
}

void cTransport::ClosePort()
{
    m_port.Close();
}

bool cTransport::IsOpen() const
{
    return m_port.IsOpen();
}

qint32 cTransport::Send(const QByteArray &apdu)
{
    if (apdu.size() < 3)
        return TooShort;
    if (!m_port.IsOpen())
        return PortClosed;
    log(QStringLiteral("Daten wurden vom höheren Layer empfangen"));
    const quint16 crc = FrameCrc(UndoubleDLE(apdu) + Etx);
    QByteArray frame;
    frame.reserve(apdu.size() + 6);
    frame += Dle;
    frame += Stx;
    frame += apdu;
    frame += Dle;
    frame += Etx;
    frame += char(crc & 0xFF);
    frame += char(crc >> 8);
    for (int attempt = 0;; ++attempt) {
        m_ack = false;
        m_nak = false;
        log(QStringLiteral("Daten werden über COM gesendet"));
        if (!m_port.Write(frame))
            return PortClosed;
        const qint32 result = WaitAckNak();
        if (result != Refused || attempt == Repeats)
            return result;
    }
}

qint32 cTransport::WaitAckNak()
{
    ElapsedTicks(true);
    log(QStringLiteral("warte auf TL-Antwort (ACK/NAK)"));
    for (;;) {
        if (m_ack) {
            log(QStringLiteral("ACK vom COM empfangen"));
            return Acknowledged;
        }
        if (m_nak) {
            log(QStringLiteral("NAK vom COM empfangen"));
            return Refused;
        }
        const quint32 elapsed = ElapsedTicks(false);
        if (elapsed > AckNakLimitMs) {
            log(QStringLiteral("Timeout (1 sek) beim Warten auf ACK/NAK"));
            return NoAnswer;
        }
        Pump(AckNakLimitMs - elapsed + 1);
    }
}

std::optional<QByteArray> cTransport::GetData()
{
    if (!m_frameReady || m_lastFrame.size() < 7)
        return std::nullopt;
    log(QStringLiteral("Daten wurden von höherem Layer abgerufen"));
    return m_lastData;
}

void cTransport::Pump(quint32 maxWaitMs)
{
    if (QCoreApplication::instance()) {
        QTimer wake;
        wake.setSingleShot(true);
        wake.start(int(qBound<quint32>(1, maxWaitMs, LongestBlockMs)));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    readPort();
}

void cTransport::PumpOnce()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
    readPort();
}

void cTransport::readPort()
{
    Feed(m_port.ReadAll());
}

void cTransport::Feed(const QByteArray &chunk)
{
    if (!chunk.isEmpty())
        m_chunks.push_back({chunk, TickNow()});
    consume();
    if (m_chunks.empty())
        dropStalledFrame(TickNow());
}

void cTransport::dropStalledFrame(quint32 now)
{
    if (!m_scanner.InFrame() || now - m_lastByteTick < FrameSilenceMs)
        return;
    m_scanner.Drop();
    log(QStringLiteral("unvollständige Nachricht verworfen (1 sek ohne Daten)"));
}

LogBytes cTransport::maskedFrameBytes(const QByteArray &bytes, const FrameScanner &from) const
{
    // The transport log sees raw bytes: it shows what lies outside frames, the framing, the
    // header and the CRC, and masks every data byte (the application log has the content).
    LogBytes logged = LogBytes::Shown(bytes);
    const QByteArray roles = from.Roles(bytes);
    for (qsizetype i = 0; i < roles.size(); ++i)
        if (roles[i] == char(ByteRole::Data))
            logged.masked[i] = 1;
    return logged;
}

void cTransport::consume()
{
    // Bytes are taken one at a time from the queue shared with any nested call, so that a
    // handler that runs the receive routine again (through a wait) continues in order.
    while (!m_chunks.empty()) {
        Chunk &chunk = m_chunks.front();
        if (m_chunkPos == 0 && !chunk.logged) {
            chunk.logged = true;
            dropStalledFrame(chunk.arrival);
            if (m_logger)
                log(maskedFrameBytes(chunk.bytes, m_scanner));
        }
        // A log handler may have run the routine again meanwhile.
        if (m_chunks.empty())
            break;
        Chunk &current = m_chunks.front();
        const quint8 byte = quint8(current.bytes[m_chunkPos]);
        const quint32 arrival = current.arrival;
        if (++m_chunkPos >= current.bytes.size()) {
            m_chunks.pop_front();
            m_chunkPos = 0;
        }
        takeByte(byte, arrival);
    }
}

void cTransport::takeByte(quint8 byte, quint32 arrival)
{
    const FrameScanner::Result result = m_scanner.Step(byte);
    if (m_scanner.InFrame())
        m_lastByteTick = arrival;
    const bool dropped = result.droppedBefore || result.event == FrameScanner::Event::Dropped;
    if (dropped && !m_dropping)
        log(QStringLiteral("Daten außerhalb einer Nachricht verworfen"));
    m_dropping = dropped;
    switch (result.event) {
    case FrameScanner::Event::AckByte:
        m_ack = true;
        break;
    case FrameScanner::Event::NakByte:
        m_nak = true;
        break;
    case FrameScanner::Event::FrameRestarts:
        log(QStringLiteral("unvollständige Nachricht verworfen (neuer Anfang)"));
        log(QString::fromLatin1(FrameBeginsText));
        break;
    case FrameScanner::Event::FrameBegins:
        log(QString::fromLatin1(FrameBeginsText));
        break;
    case FrameScanner::Event::TooLong:
        log(QStringLiteral("Nachricht zu lang, verworfen"));
        break;
    case FrameScanner::Event::FrameEnds:
        finishFrame();
        break;
    case FrameScanner::Event::None:
    case FrameScanner::Event::Dropped:
        break;
    }
}

void cTransport::finishFrame()
{
    const QByteArray raw = m_scanner.Raw();
    const QByteArray data = m_scanner.Data();
    const bool good = !m_scanner.Damaged() && FrameCrc(data + Etx) == m_scanner.ReceivedCrc();
    log(QStringLiteral("Ende der Nachricht"));
    if (m_logger)
        log(maskedFrameBytes(raw, FrameScanner()));
    if (m_port.IsOpen())
        m_port.Write(QByteArray(1, good ? Ack : Nak));
    log(good ? QStringLiteral("CRC der Nachricht bestätigt, sende ACK")
             : QStringLiteral("CRC der Nachricht fehlerhaft, sende NAK"));
    if (!good)
        return;
    m_frameReady = true;
    m_lastFrame = raw;
    m_lastData = data;
    emit Received();
}

} // namespace VyxZVTBase::Internal
