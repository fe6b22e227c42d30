#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>

#include <memory>
#include <random>

class QSocketNotifier;

namespace vyxtest {
class PseudoTerminal;
}

namespace mdetest {

// A hand-held scanner on the far end of a pseudo-terminal. When the program has sent "READ"
// CR it sends the first message of its script, and each further one after the program's next
// "ACK" CR; after the last it falls silent. Records every byte the program wrote.
// Runs on the test's thread through its event loop.
class ScannerSimulator : public QObject
{
public:
    explicit ScannerSimulator(vyxtest::PseudoTerminal &line, QList<QByteArray> script = {});
    ~ScannerSimulator() override;

    // A data line as the device frames it: one character before the record, two after it, CR.
    static QByteArray dataLine(const QByteArray &record);

    // Cuts every message into chunks at random points (fixed seed); a chunk goes out once the
    // program has taken the one before.
    void cutAtRandom(unsigned seed);

    QByteArray fromProgram() const { return m_fromProgram; }
    // How many "ACK" CR the program sent.
    int acks() const { return int(m_fromProgram.count("ACK\r")); }
    // True when every message of the script has been written and taken.
    bool sentAll() const;

private:
    void readProgram();
    void sendNext();
    void writeChunks();

    vyxtest::PseudoTerminal &m_line;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QList<QByteArray> m_script;
    int m_next = 0;
    bool m_started = false;
    int m_acksAnswered = 0;
    QByteArray m_fromProgram;
    QList<QByteArray> m_chunks;
    std::unique_ptr<std::mt19937> m_random;
};

} // namespace mdetest
