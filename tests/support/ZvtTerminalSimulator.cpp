/*
 * Plays a scripted terminal against the register, driven by steps queued through chained calls.
 * Adding a step runs the queue at once as far as it will go; run() then stops at a step that needs
 * the register, or while chunks are still to be written. Incoming bytes go from onReadable()
 * through takeByte() to onFrame() or onAckByte(), which end the step at the front and call run()
 * again. Work that must wait for the register to empty the line goes through runAtTheNextTurn().
 * Mismatches are collected as problems and do not stop the script.
 */
#include "ZvtTerminalSimulator.h"

#include "PseudoTerminal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>

namespace vyxtest {

namespace {

constexpr char Dle = 0x10;
constexpr char Stx = 0x02;
constexpr char Etx = 0x03;
constexpr char Ack = 0x06;
constexpr char Nak = 0x15;

QString hex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

bool isAcknowledgement(const QByteArray &apdu)
{
    return !apdu.isEmpty() && (quint8(apdu[0]) == 0x80 || quint8(apdu[0]) == 0x84);
}

} // namespace

// Works bit by bit, lowest bit first, from a start value of 0. For an empty APDU the input is ETX
// alone (03), which gives 0x329B, sent as 9B 32.
quint16 ZvtTerminalSimulator::crc(const QByteArray &apduAndEtx)
{
    quint16 value = 0;
    for (const char byte : apduAndEtx) {
        value ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 1) ? quint16((value >> 1) ^ 0x8408) : quint16(value >> 1);
    }
    return value;
}

QByteArray ZvtTerminalSimulator::frame(const QByteArray &apdu)
{
    QByteArray result;
    result += Dle;
    result += Stx;
    // Only the APDU is doubled; the CRC below is taken over the undoubled bytes. APDU 06 10 goes
    // out as 10 02 06 10 10 10 03 and two CRC bytes, which are not doubled either.
    for (const char byte : apdu) {
        result += byte;
        if (byte == Dle)
            result += Dle;
    }
    const quint16 value = crc(apdu + Etx);
    result += Dle;
    result += Etx;
    result += char(value & 0xFF);
    result += char(value >> 8);
    return result;
}

ZvtTerminalSimulator::ZvtTerminalSimulator(PseudoTerminal &line, ClockAdvance advanceClock, QObject *parent)
    : QObject(parent)
    , m_line(line)
    , m_advanceClock(std::move(advanceClock))
    , m_notifier(new QSocketNotifier(line.farEnd(), QSocketNotifier::Read, this))
{
    connect(m_notifier, &QSocketNotifier::activated, this, &ZvtTerminalSimulator::onReadable);
}

ZvtTerminalSimulator::~ZvtTerminalSimulator() = default;

ZvtTerminalSimulator::Step ZvtTerminalSimulator::makeStep(Kind kind, const QByteArray &bytes)
{
    Step result;
    result.kind = kind;
    result.bytes = bytes;
    return result;
}

// May be called from inside a then() action: run() returns at once there, and the loop already
// running picks up the new step.
ZvtTerminalSimulator &ZvtTerminalSimulator::add(Step next)
{
    m_steps.push_back(std::move(next));
    run();
    return *this;
}

ZvtTerminalSimulator &ZvtTerminalSimulator::expect(const QByteArray &apdu)
{
    return add(makeStep(Kind::Expect, apdu));
}

// With nakCount 0 this is a plain expect(), answered with ACK.
ZvtTerminalSimulator &ZvtTerminalSimulator::expectAndNak(const QByteArray &apdu, int nakCount)
{
    Step next = makeStep(Kind::Expect, apdu);
    next.nakCount = nakCount;
    return add(next);
}

ZvtTerminalSimulator &ZvtTerminalSimulator::expectAndIgnore(const QByteArray &apdu)
{
    Step next = makeStep(Kind::Expect, apdu);
    next.answer = false;
    return add(next);
}

ZvtTerminalSimulator &ZvtTerminalSimulator::send(const QByteArray &apdu)
{
    return add(makeStep(Kind::Send, apdu));
}

ZvtTerminalSimulator &ZvtTerminalSimulator::sendBrokenOnce(const QByteArray &apdu)
{
    Step next = makeStep(Kind::Send, apdu);
    next.brokenOnce = true;
    return add(next);
}

ZvtTerminalSimulator &ZvtTerminalSimulator::sendRaw(const QByteArray &bytes)
{
    return add(makeStep(Kind::SendRaw, bytes));
}

ZvtTerminalSimulator &ZvtTerminalSimulator::advanceClock(quint32 ms)
{
    Step next = makeStep(Kind::AdvanceClock);
    next.ms = ms;
    return add(next);
}

ZvtTerminalSimulator &ZvtTerminalSimulator::then(std::function<void()> action)
{
    Step next = makeStep(Kind::Then);
    next.action = std::move(action);
    return add(next);
}

// Affects only frames written after this call. Steps start as soon as they are added, so call it
// before the first send().
void ZvtTerminalSimulator::cutFramesAtRandom(unsigned seed)
{
    m_random.seed(seed);
    m_cutAtRandom = true;
}

bool ZvtTerminalSimulator::finished() const
{
    return m_steps.empty() && m_waiting == Waiting::Nothing && m_chunks.isEmpty();
}

bool ZvtTerminalSimulator::waitFinished(int timeoutMs)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!finished() && elapsed.elapsed() < timeoutMs) {
        // Ends the blocking processEvents() after 50 ms even when the line is silent, so the
        // timeout is still checked.
        QTimer wake;
        wake.setSingleShot(true);
        wake.start(50);
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return finished();
}

void ZvtTerminalSimulator::problem(const QString &text)
{
    m_problems << text;
}

void ZvtTerminalSimulator::run()
{
    // An action or the clock callback can lead back here; a nested run would work on the queue in
    // the middle of a step.
    if (m_running)
        return;
    m_running = true;
    while (!m_steps.empty() && m_waiting == Waiting::Nothing && m_chunks.isEmpty()) {
        Step &step = m_steps.front();
        // onFrame() completes this step when the register's frame arrives.
        if (step.kind == Kind::Expect)
            break;
        if (step.kind == Kind::Send) {
            QByteArray bytes = frame(step.bytes);
            if (step.brokenOnce && !m_brokenSent) {
                // Changes only the last byte, the high half of the CRC, so the frame keeps its
                // length and structure and fails on the checksum alone.
                bytes[bytes.size() - 1] = char(bytes[bytes.size() - 1] ^ 0x5A);
                m_brokenSent = true;
            }
            // The step stays at the front of the queue until finishStep(), because onAckByte()
            // still reads it.
            m_waiting = Waiting::AckByte;
            writeFrame(bytes);
            break;
        }
        if (step.kind == Kind::SendRaw) {
            // Copied first, since pop_front() destroys the step that the reference points to.
            const QByteArray bytes = step.bytes;
            m_steps.pop_front();
            m_toRegister += bytes;
            m_line.write(bytes);
            continue;
        }
        if (step.kind == Kind::AdvanceClock) {
            // Only once the register has taken every byte the terminal wrote, and one turn of
            // the event loop later: by then it has acted on them (a wait that was about to see
            // an acknowledgement has seen it and started its next wait), so the time runs on
            // in the wait that is meant.
            if (m_line.pendingForProgram() > 0 || !step.armed) {
                // The first visit with an empty line only arms the step; the next one, a turn
                // later, advances the clock. Bytes still pending clear the flag.
                step.armed = m_line.pendingForProgram() == 0;
                runAtTheNextTurn();
                break;
            }
            const quint32 ms = step.ms;
            m_steps.pop_front();
            if (m_advanceClock)
                m_advanceClock(ms);
            continue;
        }
        // Moved out and removed before the call, so the action can add steps and finds itself no
        // longer in the queue.
        auto action = std::move(step.action);
        m_steps.pop_front();
        if (action)
            action();
    }
    m_running = false;
}

void ZvtTerminalSimulator::runAtTheNextTurn()
{
    // Several requests within one turn share a single timer.
    if (m_scheduled)
        return;
    m_scheduled = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the work, because writeChunks() and run() may need to schedule the next
        // turn.
        m_scheduled = false;
        writeChunks();
        run();
    });
}

void ZvtTerminalSimulator::finishStep()
{
    m_waiting = Waiting::Nothing;
    m_brokenSent = false;
    if (!m_steps.empty())
        m_steps.pop_front();
    run();
}

void ZvtTerminalSimulator::writeFrame(const QByteArray &frameBytes)
{
    if (!m_cutAtRandom) {
        // A frame longer than the line's buffer goes out in pieces, each once the register has
        // taken the one before: written at once it would block the test's only thread.
        constexpr int Piece = 1024;
        if (frameBytes.size() <= Piece) {
            m_toRegister += frameBytes;
            m_line.write(frameBytes);
            return;
        }
        // A frame of 2500 bytes becomes pieces of 1024, 1024 and 452 bytes.
        for (qsizetype from = 0; from < frameBytes.size(); from += Piece)
            m_chunks << frameBytes.mid(from, Piece);
        writeChunks();
        return;
    }
    std::uniform_int_distribution<int> cutCount(0, 3);
    // Cuts fall strictly inside the frame, so the last chunk is never empty. The range is valid
    // because even an empty APDU makes a frame of 6 bytes.
    std::uniform_int_distribution<int> cutAt(1, int(frameBytes.size()) - 1);
    QList<int> cuts;
    for (int i = cutCount(m_random); i > 0; --i)
        cuts << cutAt(m_random);
    std::sort(cuts.begin(), cuts.end());
    int from = 0;
    for (const int cut : std::as_const(cuts)) {
        // Equal cuts would give an empty chunk and are skipped: cuts 5, 5 and 9 in 20 bytes give
        // chunks of 5, 4 and 11.
        if (cut > from)
            m_chunks << frameBytes.mid(from, cut - from);
        from = cut;
    }
    m_chunks << frameBytes.mid(from);
    writeChunks();
}

void ZvtTerminalSimulator::writeChunks()
{
    // The next chunk goes out once the register has taken the one before, so that it reads
    // the frame in these pieces.
    if (m_chunks.isEmpty() || m_line.pendingForProgram() > 0) {
        if (!m_chunks.isEmpty())
            runAtTheNextTurn();
        return;
    }
    const QByteArray chunk = m_chunks.takeFirst();
    m_toRegister += chunk;
    m_line.write(chunk);
    // Normally finds the chunk just written still pending and schedules the next attempt.
    if (!m_chunks.isEmpty())
        writeChunks();
}

void ZvtTerminalSimulator::onReadable()
{
    const QByteArray bytes = m_line.readAvailable();
    m_fromRegister += bytes;
    // Emitted before parsing: a directly connected slot already sees the bytes in fromRegister(),
    // but not yet their frame in registerMessages().
    if (!bytes.isEmpty())
        emit registerWrote();
    for (const char byte : bytes)
        takeByte(byte);
}

// The parse state outlives the call, so a frame may arrive split over any number of reads.
void ZvtTerminalSimulator::takeByte(char byte)
{
    switch (m_parse) {
    case Parse::Outside:
        // 06 and 15 count as ACK and NAK only here; inside a frame they are data.
        if (byte == Ack || byte == Nak)
            onAckByte(byte == Ack);
        else if (byte == Dle)
            m_parse = Parse::AfterDle;
        else
            problem(QStringLiteral("Byte %1 außerhalb einer Nachricht").arg(hex(QByteArray(1, byte))));
        return;
    case Parse::AfterDle:
        if (byte == Stx) {
            m_frameData.clear();
            m_parse = Parse::InFrame;
        } else {
            problem(QStringLiteral("DLE ohne STX"));
            m_parse = Parse::Outside;
        }
        return;
    case Parse::InFrame:
        if (byte == Dle)
            m_parse = Parse::InFrameDle;
        else
            m_frameData += byte;
        return;
    case Parse::InFrameDle:
        if (byte == Dle) {
            m_frameData += Dle;
            m_parse = Parse::InFrame;
        } else if (byte == Etx) {
            m_parse = Parse::Crc1;
        } else {
            problem(QStringLiteral("einzelnes DLE in einer Nachricht"));
            m_parse = Parse::Outside;
        }
        return;
    case Parse::Crc1:
        // The CRC bytes are taken as they come, even if one equals DLE.
        m_crcLow = quint8(byte);
        m_parse = Parse::Crc2;
        return;
    case Parse::Crc2: {
        m_parse = Parse::Outside;
        ++m_registerFrameCount;
        const quint16 received = quint16(quint8(byte) << 8 | m_crcLow);
        onFrame(m_frameData, received == crc(m_frameData + Etx));
        return;
    }
    }
}

void ZvtTerminalSimulator::onFrame(const QByteArray &apdu, bool good)
{
    auto answer = [this](char byte) {
        m_toRegister += byte;
        m_line.write(QByteArray(1, byte));
    };
    if (!good) {
        // A bad frame is refused without using up a step or entering registerMessages().
        problem(QStringLiteral("Nachricht mit falscher CRC: %1").arg(hex(apdu)));
        answer(Nak);
        return;
    }
    m_registerMessages << apdu;
    if (m_waiting == Waiting::Acknowledgement) {
        // The ACK must go out before finishStep(), which may write the next frame at once. A good
        // frame with other content also ends the step, but leaves a problem.
        answer(Ack);
        if (apdu != QByteArray::fromHex("800000"))
            problem(QStringLiteral("statt der Bestätigung 80 00 00 kam %1").arg(hex(apdu)));
        finishStep();
        return;
    }
    if (m_waiting == Waiting::Nothing && m_chunks.isEmpty() && !m_steps.empty()
        && m_steps.front().kind == Kind::Expect) {
        Step &step = m_steps.front();
        if (apdu != step.bytes)
            problem(QStringLiteral("erwartet %1, bekommen %2").arg(hex(step.bytes), hex(apdu)));
        if (step.nakCount > 0) {
            answer(Nak);
            // With nakCount 2 the first frame leaves 1 and the step stays; the second leaves 0 and
            // removes it. A repeat that is to be accepted needs its own expect().
            if (--step.nakCount > 0)
                return;
            m_steps.pop_front();
            run();
            return;
        }
        if (step.answer)
            answer(Ack);
        m_steps.pop_front();
        run();
        return;
    }
    // The frame is still acknowledged, and the script stays where it is.
    problem(QStringLiteral("unerwartete Nachricht %1").arg(hex(apdu)));
    answer(Ack);
}

void ZvtTerminalSimulator::onAckByte(bool ack)
{
    if (m_waiting != Waiting::AckByte) {
        problem(ack ? QStringLiteral("unerwartetes ACK") : QStringLiteral("unerwartetes NAK"));
        return;
    }
    const Step &step = m_steps.front();
    if (!ack) {
        if (step.brokenOnce && m_brokenSent) {
            // The broken copy was refused: the terminal repeats it intact.
            Step repeat = step;
            // With the flag off, a NAK for the intact copy is reported below instead of causing
            // another repeat. m_waiting stays at AckByte for the new copy.
            repeat.brokenOnce = false;
            m_steps.front() = repeat;
            writeFrame(frame(repeat.bytes));
            return;
        }
        problem(QStringLiteral("NAK vom Register für %1").arg(hex(step.bytes)));
        // The terminal does not repeat a refused message; the script goes on with the next step.
        finishStep();
        return;
    }
    if (step.brokenOnce && m_brokenSent)
        problem(QStringLiteral("die Nachricht mit falscher CRC wurde bestätigt"));
    // An acknowledgement such as 80 00 00 is done with the ACK byte; any other message now waits
    // for a whole frame in onFrame().
    if (isAcknowledgement(step.bytes))
        finishStep();
    else
        m_waiting = Waiting::Acknowledgement;
}

} // namespace vyxtest
