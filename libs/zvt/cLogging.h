#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

namespace VyxZVTBase::Internal {

// Bytes for the protocol log, each either shown or masked (card data). masked holds one
// flag per byte; a nonzero flag masks the byte.
struct LogBytes
{
    QByteArray bytes;
    QByteArray masked;

    static LogBytes Shown(const QByteArray &bytes) { return {bytes, QByteArray(bytes.size(), '\0')}; }
    void mask(qsizetype from, qsizetype to)
    {
        for (qsizetype i = qMax<qsizetype>(from, 0); i < qMin(to, masked.size()); ++i)
            masked[i] = 1;
    }
};

// Writes one protocol log (cApplication.log, cTransport.log) in the library's folder. Each
// entry is a time-stamped text line or a hexadecimal dump of bytes, appended to the file in
// Windows-1252 with CR LF line ends, and raised as Protokoll. At its first entry the writer
// moves a log of the same name that is already there into the folder LogBackup, under the
// time of the move. Logging never fails the caller: a move or a write that fails is skipped.
class cLogging : public QObject
{
    Q_OBJECT
public:
    // libraryFolder: where the log files lie; LogBackup is made below it at once.
    explicit cLogging(const QString &libraryFolder);
    ~cLogging() override;

    void setFileName(const QString &path) { m_fileName = path; }
    QString FileName() const { return m_fileName; }

    // "dd.mm.yyyy hh.nn.ss ... " and text.
    void Log(const QString &text);
    // The bytes as a dump: " XX" per byte (" **" masked), two blanks more before every tenth
    // byte, a line end before every thirtieth.
    void Log(const LogBytes &bytes);

    static QString Dump(const LogBytes &bytes);

signals:
    void Protokoll(const QString &tText);

private:
    void write(const QString &entry);
    void moveOldLog();

    QString m_fileName;
    QString m_backupPath;
    bool m_backupDone = false;
};

} // namespace VyxZVTBase::Internal
