#pragma once

#include "vyxgobdexport_export.h"

#include <QByteArray>
#include <QString>

namespace VyxGoBDExport {

// The source of the errors the file system gives the export set (an output folder that cannot
// be made, a file that cannot be written or flushed): their reason lies outside the exported
// data, so the run tells the user that reason.
inline constexpr char FileErrorSource[] = "VyxGoBDExport.Datei";

// One file of the export set, written through a buffer. Every write, the flush to disk and the
// close are checked: a failure (a full disk, a file size limit, a missing folder) throws
// platform::Error from FileErrorSource with the old runtime's file error numbers
// (platform::file::FileFailureOf: 61 disk full, 70 permission denied, 76 path not found, 57
// device error, 75 other access errors) and a description that names the file.
class VYXGOBDEXPORT_EXPORT ExportFile
{
public:
    // Creates the file or empties an existing one.
    explicit ExportFile(const QString &path);
    // Closes a file finish() did not reach, without checks (the caller is leaving on an error).
    ~ExportFile();
    ExportFile(const ExportFile &) = delete;
    ExportFile &operator=(const ExportFile &) = delete;

    void write(const char *data, qsizetype size);
    void write(const QByteArray &bytes) { write(bytes.constData(), bytes.size()); }
    // Drops everything written so far: the file is empty again and the next write starts it.
    void rewind();
    // Writes what the buffer holds, flushes the file to disk and closes it.
    void finish();

private:
    void flushBuffer();
    [[noreturn]] void fail(int systemError);

    QString m_path;
    int m_fd = -1;
    QByteArray m_buffer;
    qsizetype m_used = 0;
};

} // namespace VyxGoBDExport
