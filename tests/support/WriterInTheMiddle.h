#pragma once

#include <QProcess>
#include <QString>

namespace vyxtest {

// Another process in the middle of writing a file through the program's file routine
// (AtomicFile): the temporary file beside the target holds its first bytes, and the writer
// waits. kill() ends it as a crash or a power cut would, leaving the temporary file behind.
// The program is vyxtest_atomic_writer beside the test program; a test that uses this adds
// that target to its dependencies.
class WriterInTheMiddle
{
public:
    // Starts the writer and waits until it has written (or has failed to).
    explicit WriterInTheMiddle(const QString &path);
    ~WriterInTheMiddle();
    WriterInTheMiddle(const WriterInTheMiddle &) = delete;
    WriterInTheMiddle &operator=(const WriterInTheMiddle &) = delete;

    // True once the writer said it is writing; what it printed otherwise, for the message.
    bool writing() const { return m_writing; }
    QString output() const { return m_output; }
    // SIGKILL, and waits until the process is gone.
    void kill();

private:
    QProcess m_process;
    bool m_writing = false;
    QString m_output;
};

} // namespace vyxtest
