/*
 * Turns texts and masked byte sequences into entries of one log file and raises each non-empty
 * entry as a signal. Both Log overloads first call moveOldLog, which acts once per object, and
 * then write, which opens the file, appends the entry and closes it again. The file name therefore
 * has to be set before the first entry, or an existing log stays where it is.
 */
#include "cLogging.h"

#include "VyxZVTBaseConstants.h"

#include <Windows1252.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcZvtLog, "vyx.zvt.log")

namespace VyxZVTBase::Internal {

cLogging::cLogging(const QString &libraryFolder)
    : m_backupPath(libraryFolder + QLatin1Char('/') + QLatin1String(Constants::BackupFolderName))
{
    QDir().mkpath(m_backupPath);
}

cLogging::~cLogging() = default;

QString cLogging::Dump(const LogBytes &bytes)
{
    QString text;
    text.reserve(bytes.bytes.size() * 3 + bytes.bytes.size() / 10 * 2);
    for (qsizetype i = 0; i < bytes.bytes.size(); ++i) {
        // Thirty is also a multiple of ten, so the line end is tested first. With 31 bytes, two
        // blanks precede the bytes at index 10 and 20, and CR LF precedes the one at index 30.
        if (i > 0 && i % 30 == 0)
            text += QLatin1String("\r\n");
        else if (i > 0 && i % 10 == 0)
            text += QLatin1String("  ");
        if (i < bytes.masked.size() && bytes.masked[i])
            text += QLatin1String(" **");
        else
            text += QStringLiteral(" %1").arg(quint8(bytes.bytes[i]), 2, 16, QLatin1Char('0')).toUpper();
    }
    return text;
}

void cLogging::Log(const QString &text)
{
    moveOldLog();
    write(QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh.mm.ss")) + QLatin1String(" ... ")
          + text);
}

void cLogging::Log(const LogBytes &bytes)
{
    moveOldLog();
    write(Dump(bytes));
}

void cLogging::write(const QString &entry)
{
    QFile file(m_fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)
        || file.write(Windows1252::Encode(entry) + "\r\n") < 0)
        qCWarning(lcZvtLog) << "cannot write the protocol log" << m_fileName << file.errorString();
    // The signal is raised even when the file could not be written. An empty entry gives a blank
    // line in the file and no signal.
    if (!entry.isEmpty())
        emit Protokoll(entry);
}

void cLogging::moveOldLog()
{
    if (m_backupDone)
        return;
    // Set before the move is tried, so a failed move is not repeated and new entries are appended
    // to the old file.
    m_backupDone = true;
    if (!QFileInfo::exists(m_fileName))
        return;
    // Two writers of one file started within one second would want the same name: the
    // later backup gets a running number before ".log".
    const QFileInfo file(m_fileName);
    const QString stem = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmss_"))
                         + file.completeBaseName();
    const QString suffix = file.suffix().isEmpty() ? QString() : QLatin1Char('.') + file.suffix();
    QString target = m_backupPath + QLatin1Char('/') + stem + suffix;
    for (int number = 1; QFileInfo::exists(target); ++number)
        target = m_backupPath + QLatin1Char('/') + stem + QLatin1Char('_') + QString::number(number) + suffix;
    if (!QFile::rename(m_fileName, target))
        qCWarning(lcZvtLog) << "cannot move the old protocol log" << m_fileName << "to" << target;
}

} // namespace VyxZVTBase::Internal
