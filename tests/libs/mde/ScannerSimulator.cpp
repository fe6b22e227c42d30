/*
 * Plays the device's side of the exchange. Bytes from the program wake readProgram(), which hands
 * out one script message for "READ" and one for each acknowledgement. sendNext() writes a message
 * whole or cuts it into chunks, which writeChunks() passes on over several turns of the event
 * loop. The line is held by reference and must outlive the simulator.
 */
#include "ScannerSimulator.h"

#include <PseudoTerminal.h>

#include <QSocketNotifier>
#include <QTimer>

namespace mdetest {

ScannerSimulator::ScannerSimulator(vyxtest::PseudoTerminal &line, QList<QByteArray> script)
    : m_line(line)
    , m_notifier(std::make_unique<QSocketNotifier>(line.farEnd(), QSocketNotifier::Read))
    , m_script(std::move(script))
{
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &ScannerSimulator::readProgram);
}

ScannerSimulator::~ScannerSimulator() = default;

QByteArray ScannerSimulator::dataLine(const QByteArray &record)
{
    return QByteArrayLiteral("\x02") + record + QByteArrayLiteral("\x03\x04\r");
}

void ScannerSimulator::cutAtRandom(unsigned seed)
{
    // Only messages sent from now on are cut, so call this before the transfer starts.
    m_random = std::make_unique<std::mt19937>(seed);
}

bool ScannerSimulator::sentAll() const
{
    return m_next >= m_script.size() && m_chunks.isEmpty() && m_line.pendingForProgram() == 0;
}

void ScannerSimulator::readProgram()
{
    // The search runs over all bytes received so far, so a "READ" split between two reads is still
    // found.
    m_fromProgram += m_line.readAvailable();
    if (!m_started && m_fromProgram.contains("READ\r")) {
        m_started = true;
        sendNext();
    }
    // One read may bring several acknowledgements; the counter makes sure that each releases at
    // most one message.
    while (m_started && m_acksAnswered < acks()) {
        ++m_acksAnswered;
        sendNext();
    }
}

void ScannerSimulator::sendNext()
{
    if (m_next >= m_script.size())
        return;
    const QByteArray message = m_script.at(m_next++);
    if (!m_random) {
        m_line.write(message);
        return;
    }
    int at = 0;
    while (at < message.size()) {
        // mid() stops at the end of the message: six bytes with lengths 4 and 4 give chunks of 4
        // and 2.
        const int length = std::uniform_int_distribution<int>(1, 4)(*m_random);
        m_chunks << message.mid(at, length);
        at += length;
    }
    writeChunks();
}

void ScannerSimulator::writeChunks()
{
    if (m_chunks.isEmpty())
        return;
    if (m_line.pendingForProgram() > 0) {
        // The program has not taken the last chunk yet: look again on the next turn.
        QTimer::singleShot(0, this, &ScannerSimulator::writeChunks);
        return;
    }
    m_line.write(m_chunks.takeFirst());
    QTimer::singleShot(0, this, &ScannerSimulator::writeChunks);
}

} // namespace mdetest
