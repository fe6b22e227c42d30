#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>

namespace gobdtest {

// This test program started again as another process that exports the year 2024 of the company
// of gFirmenPath and gDatabasePath into outputFolder through the wizard (GoBDExportChild.Run).
// It reports on its standard output: "RUN" before Finish, "WRITTEN <file>" after each file,
// "OUTCOME <title>" with the page's description (Base64) on the next line, and "END".
class ExportChild
{
public:
    ExportChild() = default;
    ~ExportChild();   // kills a child still running
    ExportChild(const ExportChild &) = delete;
    ExportChild &operator=(const ExportChild &) = delete;

    // fileSizeLimit > 0: no file may grow beyond that many bytes (a full disk).
    void start(const QString &outputFolder, qint64 fileSizeLimit = 0);
    // Waits until the child has written its count-th line starting with marker; false when it
    // ended or the time ran out first.
    bool waitFor(const QByteArray &marker, int count = 1, int timeoutMs = 60000);
    bool finish(int timeoutMs = 120000);
    // Ends the child at once, as a power cut or a killed process would.
    void kill();
    QByteArray output();
    // The title and description of the page the run ended on.
    QString outcomeTitle();
    QString outcomeDescription();

private:
    QProcess m_process;
    QByteArray m_output;
};

} // namespace gobdtest
