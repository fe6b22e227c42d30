#pragma once

#include "FrameScanner.h"

#include <SerialPort.h>

#include <QByteArray>
#include <QObject>

#include <deque>
#include <memory>
#include <optional>

namespace VyxZVTBase::Internal {

class cLogging;
struct LogBytes;

// The ZVT transport on the serial line: frames an APDU (DLE STX, the APDU, DLE ETX, CRC),
// writes it and waits for the terminal's ACK or NAK; takes the terminal's frames, checks
// their CRC, answers them with ACK or NAK and raises Received for every good one.
//
// There is no worker thread. The waits let the thread's events run, blocking in the event
// loop until an event comes or the time limit nears, and take what the port holds at each
// turn; so the received-message handler, the log signals and the host's own user-interface
// events run nested inside a waiting command. The receive routine handles its bytes in the
// order they came, also when it is entered again from inside a handler it called.
class cTransport : public QObject
{
    Q_OBJECT
public:
    // Results of Send.
    enum SendResult : qint32 { Acknowledged = 0, Refused = 1, NoAnswer = 2, PortClosed = 3, TooShort = 4 };

    cTransport();
    ~cTransport() override;

    void setPort(int port) { m_portNumber = port; }
    int Port() const { return m_portNumber; }
    void setLogger(std::shared_ptr<cLogging> logger) { m_logger = std::move(logger); }
    std::shared_ptr<cLogging> Logger() const { return m_logger; }

    // Opens the port with 9600 bits per second, 8 data bits, no parity, 2 stop bits and RTS
    // on (a device without modem lines ignores RTS). Every failure gives false.
    bool OpenPort();
    void ClosePort();
    bool IsOpen() const;

    // Frames apdu (its DLE bytes already doubled), writes it and waits up to 1000 ms for ACK
    // or NAK. A frame answered with NAK is written again, at most twice; Refused when the
    // third copy is refused too.
    qint32 Send(const QByteArray &apdu);

    // The APDU of the last good frame, DLE doubling undone; nothing before the first one.
    std::optional<QByteArray> GetData();

    // One turn of a wait: runs the thread's pending events, waiting up to maxWaitMs for one,
    // then takes what the port holds.
    void Pump(quint32 maxWaitMs);
    // Runs the pending events without waiting, then takes what the port holds.
    void PumpOnce();

    // The receive routine on bytes that arrived: the port reader hands them here, and so can
    // tests and the fuzz target.
    void Feed(const QByteArray &chunk);

signals:
    void Received();

private:
    struct Chunk
    {
        QByteArray bytes;
        quint32 arrival = 0;
        bool logged = false;
    };

    qint32 WaitAckNak();
    void readPort();
    void consume();
    void takeByte(quint8 byte, quint32 arrival);
    void finishFrame();
    void dropStalledFrame(quint32 now);
    void log(const QString &text);
    void log(const LogBytes &bytes);
    LogBytes maskedFrameBytes(const QByteArray &bytes, const FrameScanner &from) const;

    int m_portNumber = 0;
    std::shared_ptr<cLogging> m_logger;
    platform::serial::SerialPort m_port;

    bool m_ack = false;
    bool m_nak = false;
    bool m_frameReady = false;
    QByteArray m_lastFrame;
    QByteArray m_lastData;

    FrameScanner m_scanner;
    std::deque<Chunk> m_chunks;
    qsizetype m_chunkPos = 0;
    quint32 m_lastByteTick = 0;
    bool m_dropping = false;
};

} // namespace VyxZVTBase::Internal
