#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QStringList>

#include <deque>
#include <functional>
#include <random>

class QSocketNotifier;

namespace vyxtest {

class PseudoTerminal;

// A ZVT card terminal on the far end of a pseudo-terminal. It frames, checks and
// acknowledges by its own code (CRC-16/KERMIT over the APDU and ETX, DLE doubled), follows a
// script step by step and records every byte in both directions.
//
// A step waits for its trigger and then acts:
//   expect(apdu)          the register's next frame must carry apdu; answered with ACK
//   expectAndNak(apdu, n) the register's next n frames must carry apdu; each is answered
//                         with NAK
//   expectAndIgnore(apdu) the same, answered with nothing
//   send(apdu)            a framed message; waits for the register's ACK byte and, unless
//                         the message is an acknowledgement itself (class 80 or 84), for the
//                         register's acknowledgement 80 00 00, which it answers with ACK
//   sendBrokenOnce(apdu)  as send, but the first copy carries a wrong CRC and must be
//                         answered with NAK
//   sendRaw(bytes)        the bytes as they are
//   advanceClock(ms)      the callback given to the constructor, one turn of the event
//                         loop after the register has taken everything the terminal wrote
//   then(fn)              runs fn
// Anything the register sends that the script does not wait for is noted in problems().
//
// Runs on the test's thread through its event loop, so it acts while the register's call
// waits inside that loop.
class ZvtTerminalSimulator : public QObject
{
    Q_OBJECT
public:
    using ClockAdvance = std::function<void(quint32 ms)>;

    explicit ZvtTerminalSimulator(PseudoTerminal &line, ClockAdvance advanceClock = {},
                                  QObject *parent = nullptr);
    ~ZvtTerminalSimulator() override;

    ZvtTerminalSimulator &expect(const QByteArray &apdu);
    ZvtTerminalSimulator &expectAndNak(const QByteArray &apdu, int nakCount);
    ZvtTerminalSimulator &expectAndIgnore(const QByteArray &apdu);
    ZvtTerminalSimulator &send(const QByteArray &apdu);
    ZvtTerminalSimulator &sendBrokenOnce(const QByteArray &apdu);
    ZvtTerminalSimulator &sendRaw(const QByteArray &bytes);
    ZvtTerminalSimulator &advanceClock(quint32 ms);
    ZvtTerminalSimulator &then(std::function<void()> action);

    // Cuts every frame the terminal sends into chunks at random points (fixed seed); each
    // chunk is written once the register has taken the one before.
    void cutFramesAtRandom(unsigned seed);

    // True when every step has run and nothing is under way.
    bool finished() const;
    // Runs the event loop until finished() or timeoutMs pass; gives finished().
    bool waitFinished(int timeoutMs = 10000);

    QStringList problems() const { return m_problems; }
    // Every byte the register wrote, and every byte the terminal wrote.
    QByteArray fromRegister() const { return m_fromRegister; }
    QByteArray toRegister() const { return m_toRegister; }
    // The APDUs of the good frames the register sent, in order.
    QList<QByteArray> registerMessages() const { return m_registerMessages; }
    // How many frames the register sent (good or not), and how many single ACK and NAK bytes.
    int registerFrameCount() const { return m_registerFrameCount; }

    // The frame of an APDU on the line: DLE STX, the APDU with DLE doubled, DLE ETX, CRC low,
    // CRC high.
    static QByteArray frame(const QByteArray &apdu);
    static quint16 crc(const QByteArray &apduAndEtx);

signals:
    // The register wrote something: the conversation goes on.
    void registerWrote();

private:
    enum class Kind { Expect, Send, SendRaw, AdvanceClock, Then };
    struct Step
    {
        Kind kind = Kind::Then;
        QByteArray bytes;
        int nakCount = 0;      // Expect: copies to answer with NAK
        bool answer = true;    // Expect: answer with ACK at all
        bool brokenOnce = false; // Send
        quint32 ms = 0;
        bool armed = false;      // AdvanceClock: the register had taken everything one turn ago
        std::function<void()> action;
    };
    enum class Waiting { Nothing, AckByte, Acknowledgement };

    static Step makeStep(Kind kind, const QByteArray &bytes = QByteArray());
    ZvtTerminalSimulator &add(Step step);
    void onReadable();
    void takeByte(char byte);
    void onFrame(const QByteArray &apdu, bool good);
    void onAckByte(bool ack);
    void run();
    void finishStep();
    void writeFrame(const QByteArray &frameBytes);
    void writeChunks();
    void runAtTheNextTurn();
    void problem(const QString &text);

    PseudoTerminal &m_line;
    ClockAdvance m_advanceClock;
    QSocketNotifier *m_notifier = nullptr;
    std::deque<Step> m_steps;
    Waiting m_waiting = Waiting::Nothing;
    bool m_brokenSent = false;
    bool m_running = false;
    bool m_scheduled = false;

    // The register's side, as parsed.
    enum class Parse { Outside, AfterDle, InFrame, InFrameDle, Crc1, Crc2 } m_parse = Parse::Outside;
    QByteArray m_frameData;
    quint8 m_crcLow = 0;

    // Chunked writing.
    std::mt19937 m_random;
    bool m_cutAtRandom = false;
    QList<QByteArray> m_chunks;

    QByteArray m_fromRegister;
    QByteArray m_toRegister;
    QList<QByteArray> m_registerMessages;
    int m_registerFrameCount = 0;
    QStringList m_problems;
};

} // namespace vyxtest
