/*
 * Starts a helper process on the given path and waits until it prints WRITING; kill(), which the
 * destructor calls too, ends it if it is still running.
 */
#include "WriterInTheMiddle.h"

#include <QCoreApplication>

namespace vyxtest {

WriterInTheMiddle::WriterInTheMiddle(const QString &path)
{
    m_process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/vyxtest_atomic_writer"), {path});
    if (!m_process.waitForStarted()) {
        m_output = m_process.errorString();
        return;
    }
    QByteArray said;
    // The line may arrive in pieces, and each wait has its own 60 seconds.
    while (!said.contains("WRITING\n") && m_process.waitForReadyRead(60000))
        said += m_process.readAllStandardOutput();
    m_writing = said.contains("WRITING\n");
    m_output = QString::fromLocal8Bit(said + m_process.readAllStandardError());
}

WriterInTheMiddle::~WriterInTheMiddle()
{
    kill();
}

void WriterInTheMiddle::kill()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    m_process.waitForFinished();
}

} // namespace vyxtest
