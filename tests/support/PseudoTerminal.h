#pragma once

#include <QByteArray>
#include <QString>

namespace vyxtest {

// A pseudo-terminal pair standing in for a serial device: the program opens the device end
// (devicePath) as its serial port, the test plays the device on the far end. The far end
// keeps its own handle on the device end, so that it can ask how much of what it wrote the
// program has not read yet.
class PseudoTerminal
{
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    // The device end, as the program opens it.
    QString devicePath() const { return m_devicePath; }
    // The far end (non-blocking) and the test's own handle on the device end.
    int farEnd() const { return m_master; }
    int deviceHandle() const { return m_slave; }

    // Enters the device end into the machine's port table as COM<portNumber> (or under
    // another key of [Ports], such as LPT2).
    void registerAs(int portNumber) const;
    void registerAs(const QString &key) const;

    // The line settings the driver holds for the device end, read on the far end: the rate
    // as a number (14400 has no B-constant) and the control flags.
    struct Line
    {
        unsigned speed = 0;
        unsigned flags = 0;
    };
    Line line() const;

    // Writes to the program.
    void write(const QByteArray &bytes) const;
    // Bytes the far end wrote that the program has not taken from the device yet.
    int pendingForProgram() const;
    // What the program wrote and the far end has not read yet, without waiting.
    QByteArray readAvailable() const;
    // Waits up to timeoutMs for count bytes from the program; gives what came.
    QByteArray read(int count, int timeoutMs) const;

    // Fills the line towards the far end until the device takes no more, as a device that
    // stopped reading leaves it; gives the number of bytes it took.
    int fillUntilBlocked() const;
    // Closes the far end: the device is gone for the program.
    void closeFarEnd();

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_devicePath;
};

} // namespace vyxtest
