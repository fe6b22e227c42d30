#include "ZvtFixture.h"

#include <cLogging.h>
#include <cTransport.h>

#include <QSignalSpy>
#include <QSocketNotifier>
#include <QRegularExpression>
#include <QTimer>

#include <deque>

using VyxZVTBase::Internal::cLogging;
using VyxZVTBase::Internal::cTransport;
using vyxtest::ZvtTerminalSimulator;
using namespace zvttest;

namespace {

QByteArray frame(const char *apdu)
{
    return ZvtTerminalSimulator::frame(bytes(apdu));
}

// A transport on an open port whose received bytes the test hands over chunk by chunk.
class TransportTest : public vyxtest::TempFolderTest
{
protected:
    static constexpr int Port = 4;

    TransportTest()
    {
        line.registerAs(Port);
        transport.setPort(Port);
        QObject::connect(&transport, &cTransport::Received, [this] {
            if (const auto data = transport.GetData())
                received << *data;
        });
    }

    void SetUp() override { ASSERT_TRUE(transport.OpenPort()); }

    void feed(const QList<QByteArray> &chunks)
    {
        for (const QByteArray &chunk : chunks)
            transport.Feed(chunk);
    }
    // What the transport answered on the line.
    QByteArray answers() { return line.read(0, 0); }

    TestClock clock;
    vyxtest::PseudoTerminal line;
    cTransport transport;
    QList<QByteArray> received;
};

// The far end of the line answers each frame the transport writes with the next of its
// answers, handed to the transport as one chunk (and optionally moves the clock on).
class Answerer : public QObject
{
public:
    struct Answer
    {
        QByteArray bytes;
        quint32 advanceMs = 0;
        // Handed over as a chunk of its own right after bytes, or at the next turn of the
        // event loop.
        QByteArray next = QByteArray();
        bool nextAtTheNextTurn = false;
    };

    Answerer(vyxtest::PseudoTerminal &line, cTransport &transport, TestClock &clock, std::deque<Answer> answers)
        : m_line(line), m_transport(transport), m_clock(clock), m_answers(std::move(answers)),
          m_notifier(line.farEnd(), QSocketNotifier::Read)
    {
        connect(&m_notifier, &QSocketNotifier::activated, this, [this] { onData(); });
    }

    int frames() const { return m_frames; }
    QByteArray written() const { return m_written; }

private:
    void onData()
    {
        const QByteArray data = m_line.readAvailable();
        m_written += data;
        for (qsizetype at = data.indexOf("\x10\x03"); at >= 0; at = data.indexOf("\x10\x03", at + 2)) {
            ++m_frames;
            if (m_answers.empty())
                continue;
            const Answer answer = m_answers.front();
            m_answers.pop_front();
            m_clock.advance(answer.advanceMs);
            if (!answer.bytes.isEmpty())
                m_transport.Feed(answer.bytes);
            if (answer.next.isEmpty())
                continue;
            if (answer.nextAtTheNextTurn)
                QTimer::singleShot(0, this, [this, next = answer.next] { m_transport.Feed(next); });
            else
                m_transport.Feed(answer.next);
        }
    }

    vyxtest::PseudoTerminal &m_line;
    cTransport &m_transport;
    TestClock &m_clock;
    std::deque<Answer> m_answers;
    QSocketNotifier m_notifier;
    int m_frames = 0;
    QByteArray m_written;
};

} // namespace

TEST_F(TransportTest, FramesAreTakenWhateverTheChunksAndAnsweredWithAck)
{
    const QByteArray whole = frame("04 FF 01 0A");
    for (int cut = 1; cut < whole.size(); ++cut) {
        received.clear();
        feed({whole.left(cut), whole.mid(cut)});
        EXPECT_EQ(received, QList<QByteArray>{bytes("04 FF 01 0A")}) << cut;
        EXPECT_EQ(answers(), bytes("06")) << cut;
    }
}

TEST_F(TransportTest, TheReceivePath)
{
    struct Case
    {
        const char *name;
        QList<QByteArray> chunks;
        QList<QByteArray> apdus;
        QByteArray answers;
    };
    const QByteArray statusFrame = frame("04 FF 01 0A");
    // Data ending in 10 03 travel as 10 10 03: not a frame end, even when the chunk ends there.
    const QByteArray endsInDleEtx = frame("04 FF 02 10 03");
    const Case cases[] = {
        {"bytes before DLE STX", {bytes("33 44") + statusFrame}, {bytes("04 FF 01 0A")}, bytes("06")},
        {"ACK byte in front", {bytes("06") + statusFrame}, {bytes("04 FF 01 0A")}, bytes("06")},
        {"a doubled DLE is one data byte", {frame("06 D1 02 40 10")}, {bytes("06 D1 02 40 10")}, bytes("06")},
        {"two DLE at the end", {frame("06 D1 03 40 10 10")}, {bytes("06 D1 03 40 10 10")}, bytes("06")},
        {"data ending in DLE ETX", {endsInDleEtx.left(endsInDleEtx.size() - 2), endsInDleEtx.right(2)},
         {bytes("04 FF 02 10 03")}, bytes("06")},
        {"CRC bytes are never doubled", {bytes("10 02 05 01 00 10 03 10 06")}, {bytes("05 01 00")}, bytes("06")},
        {"two frames and an ACK in one chunk", {frame("04 FF 01 0A") + bytes("06") + frame("06 0F 00")},
         {bytes("04 FF 01 0A"), bytes("06 0F 00")}, bytes("06 06")},
        {"a bad CRC", {statusFrame.left(statusFrame.size() - 1) + char(statusFrame.back() ^ 1)}, {}, bytes("15")},
        {"a single DLE damages the frame", {bytes("10 02 04 FF 01 10 0A 10 03") + statusFrame.right(2)}, {},
         bytes("15")},
        {"DLE STX inside a frame begins anew", {bytes("10 02 04 FF 01") + statusFrame}, {bytes("04 FF 01 0A")},
         bytes("06")},
        {"ACK and NAK bytes inside a frame are data", {frame("06 D1 03 06 15 41")}, {bytes("06 D1 03 06 15 41")},
         bytes("06")},
        {"a frame end without a beginning", {bytes("33 44 10 03 00 00 55")}, {}, QByteArray()},
    };
    for (const Case &c : cases) {
        received.clear();
        feed(c.chunks);
        EXPECT_EQ(received, c.apdus) << c.name;
        EXPECT_EQ(answers(), c.answers) << c.name;
    }
}

TEST_F(TransportTest, GetDataKeepsTheLastGoodFrame)
{
    EXPECT_FALSE(transport.GetData());
    feed({frame("06 0F 00")});
    EXPECT_EQ(transport.GetData(), bytes("06 0F 00"));
    EXPECT_EQ(transport.GetData(), bytes("06 0F 00"));
    const QByteArray bad = frame("04 FF 01 0A");
    feed({bad.left(bad.size() - 1) + char(bad.back() ^ 1)});
    EXPECT_EQ(transport.GetData(), bytes("06 0F 00"));
}

// A begun frame that stops is dropped after 1000 ms of silence, measured on the clock: the
// rest that comes later is no frame of its own.
TEST_F(TransportTest, AStalledFrameIsDroppedAfterASecond)
{
    const QByteArray whole = frame("04 FF 01 0A");
    feed({whole.left(5)});
    clock.advance(999);
    feed({whole.mid(5, 1)});
    clock.advance(1000);
    feed({whole.mid(6)});
    EXPECT_TRUE(received.isEmpty());
    EXPECT_EQ(answers(), QByteArray());

    // Dropped also while no further byte comes (a wait's turn looks at the clock).
    feed({whole.left(5)});
    clock.advance(1000);
    transport.Feed(QByteArray());
    feed({whole.mid(5)});
    EXPECT_TRUE(received.isEmpty());

    feed({whole});
    EXPECT_EQ(received, QList<QByteArray>{bytes("04 FF 01 0A")});
}

TEST_F(TransportTest, AnOverlongFrameIsDropped)
{
    QByteArray huge = bytes("10 02 06 D1 FF FF 7F");
    huge += QByteArray(32767, 'A');
    feed({huge, bytes("10 03 00 00")});
    EXPECT_TRUE(received.isEmpty());
    feed({frame("06 0F 00")});
    EXPECT_EQ(received, QList<QByteArray>{bytes("06 0F 00")});
}

TEST_F(TransportTest, SendWritesTheFrameAndTakesTheAck)
{
    Answerer far(line, transport, clock, {{bytes("06")}});
    EXPECT_EQ(transport.Send(bytes("06 02 00")), cTransport::Acknowledged);
    EXPECT_EQ(far.written(), bytes("10 02 06 02 00 10 03 B9 CC"));

    EXPECT_EQ(transport.Send(bytes("06 02")), cTransport::TooShort);
    transport.ClosePort();
    EXPECT_EQ(transport.Send(bytes("06 02 00")), cTransport::PortClosed);
    EXPECT_EQ(far.frames(), 1);
}

// The acknowledgement byte counts wherever it stands outside a frame: after a stray byte, in
// front of a frame, and when the next chunk begins with another byte.
TEST_F(TransportTest, AnAckByteIsNotLostAmongOtherBytes)
{
    const Answerer::Answer cases[] = {
        {bytes("33 06")},
        {bytes("10 06")},
        {bytes("06") + frame("80 00 00").left(4), 0, frame("80 00 00").mid(4)},
        {bytes("06"), 0, bytes("33")},
        {bytes("06"), 0, frame("04 FF 01 0A")},
    };
    for (const Answerer::Answer &answer : cases) {
        Answerer far(line, transport, clock, {answer});
        EXPECT_EQ(transport.Send(bytes("06 02 00")), cTransport::Acknowledged) << answer.bytes.toHex().constData();
    }
}

TEST_F(TransportTest, NoAnswerWithinASecond)
{
    {
        // 1000 ms are not more than 1000 ms: the wait still takes an ACK then.
        Answerer far(line, transport, clock, {{QByteArray(), 1000, bytes("06"), true}});
        EXPECT_EQ(transport.Send(bytes("06 02 00")), cTransport::Acknowledged);
    }
    Answerer far(line, transport, clock, {{QByteArray(), 1001}});
    EXPECT_EQ(transport.Send(bytes("06 02 00")), cTransport::NoAnswer);
    EXPECT_EQ(far.frames(), 1);
}

// A refused frame is written again, at most twice.
TEST_F(TransportTest, ARefusedFrameIsRepeated)
{
    {
        Answerer far(line, transport, clock, {{bytes("15")}, {bytes("06")}});
        EXPECT_EQ(transport.Send(bytes("06 02 00")), cTransport::Acknowledged);
        EXPECT_EQ(far.frames(), 2);
        EXPECT_EQ(far.written(), frame("06 02 00") + frame("06 02 00"));
    }
    Answerer far(line, transport, clock, {{bytes("15")}, {bytes("15")}, {bytes("15")}, {bytes("06")}});
    EXPECT_EQ(transport.Send(bytes("06 02 00")), cTransport::Refused);
    EXPECT_EQ(far.frames(), 3);
}

// The transport log shows the framing, the header and the CRC of what it reads, and masks
// the data; the application log has the content.
TEST_F(TransportTest, TheTransportLogMasksTheData)
{
    auto log = std::make_shared<cLogging>(env.path("zvt"));
    log->setFileName(env.path("zvt/cTransport.log"));
    transport.setLogger(log);
    QSignalSpy entries(log.get(), &cLogging::Protokoll);
    feed({bytes("33") + frame("04 0F 05 22 F0 F1 99 10").left(10), frame("04 0F 05 22 F0 F1 99 10").mid(10)});
    QStringList texts;
    for (const QList<QVariant> &entry : entries)
        texts << entry.at(0).toString().remove(QRegularExpression("^\\S+ \\S+ \\.\\.\\. "));
    const QByteArray crc = frame("04 0F 05 22 F0 F1 99 10").right(2);
    const QString crcText = QString::fromLatin1(crc.toHex(' ').toUpper());
    EXPECT_EQ(texts, QStringList({" 33 10 02 04 0F 05 ** ** ** **   **",
                                  "Daten außerhalb einer Nachricht verworfen",
                                  "Anfang einer Nachricht (?" "?)",
                                  " ** 10 03 " + crcText,
                                  "Ende der Nachricht",
                                  " 10 02 04 0F 05 ** ** ** ** **   ** 10 03 " + crcText,
                                  "CRC der Nachricht bestätigt, sende ACK",
                                  "Daten wurden von höherem Layer abgerufen"}))
        << texts.join("|").toStdString();
}
