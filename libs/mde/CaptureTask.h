#pragma once

#include "CMDE.h"
#include "vyxmdedaten_export.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace ado {
class Connection;
}
namespace VyxUtils {
class CColor;
}

namespace VyxMDEDaten {

// What every capture task shares: the main program's connection, configuration file and
// colours, the scanner with its records, the booking loop and the file of the records that
// could not be booked ("Error_<task>.csv" in the documents folder) with its closing message.
// A task adds its name, the header text of its status form and its booking step.
class VYXMDEDATEN_EXPORT CaptureTask
{
public:
    CaptureTask();
    virtual ~CaptureTask();
    CaptureTask(const CaptureTask &) = delete;
    CaptureTask &operator=(const CaptureTask &) = delete;

    std::shared_ptr<ado::Connection> ADOConnection() const { return m_connection; }
    void setADOConnection(const std::shared_ptr<ado::Connection> &connection) { m_connection = connection; }
    // Setting it loads the device settings of its section MDEKonfig at once.
    QString ConfigFileName() const { return m_mde.ConfigFileName(); }
    void setConfigFileName(const QString &fileName);
    std::shared_ptr<VyxUtils::CColor> Color() const { return m_color; }
    void setColor(const std::shared_ptr<VyxUtils::CColor> &color) { m_color = color; }

    CMDE &MDE() { return m_mde; }
    const CMDE &MDE() const { return m_mde; }

    // The reading dialog, then the booking under the status form, then the closing message
    // (Report). Records read stay in the scanner's list, so a second call books them again.
    void ShowDialog();
    // The reading dialog and, when records were read, the booking under the status form.
    // False when nothing was read.
    bool ReadAndBook();

    // The records that could not be booked so far; never reset.
    qint32 ErrorCount() const { return m_errorCount; }
    void setErrorCount(qint32 count) { m_errorCount = count; }
    // Of those, the lines refused as read (a count or date that cannot be read, a line that is
    // no record); the others are unknown articles or failed bookings.
    qint32 RefusedCount() const { return m_refusedCount; }
    // The documents folder, "/", "Error_" and the task's name, ".csv".
    QString ErrorFileName() const;
    // Appends one record to the file (Windows-1252, CR LF), with the header line first when
    // the file is new; the documents folder is made when missing. False when the line could
    // not be written: the record is then kept for the closing message.
    bool WriteErrorLine(const QString &EAN, const QString &Anzahl, const QString &Datum, const QString &Zeit);

    // The booking of all records read, in reading order, without a window. progress is told
    // the position (from 1) and the count before each record. A record the booking step
    // refuses, or whose booking fails in a way the step does not handle, is counted and filed,
    // and the loop goes on. The lines read that are no record are counted and filed after them,
    // as they stand.
    void BookItems(const std::function<void(int position, int count)> &progress = {});

    // The closing message after the booking; empty when every record was booked.
    QString ClosingMessage() const;
    // Shows the closing message after a booking; by default the one above, when there is one.
    virtual void Report();

protected:
    // The closing message's paragraph on the file: its path, or, when records could not be
    // written to it, that it could not be written and the records not saved.
    QString FileParagraph() const;
    // The closing message's counts: "<n> Artikel konnten nicht ... gefunden werden." for the
    // records not booked but refused lines, allNotFound in its place (when given) where every
    // record read is one of them, and "<n> Zeilen wurden abgelehnt, ..." for the refused lines.
    QStringList CountParagraphs(const QString &allNotFound = {}) const;
    // " Artikel konnten nicht ...", after the count; " Zeilen wurden abgelehnt, ...", after
    // the count; the last paragraph's request.
    static const QString NotFound;
    static const QString Refused;
    static const QString ManualEntry;

public:
    // The task's name in its file name ("Bestellung").
    virtual QString TaskName() const = 0;
    // The description in the header of the task's status form.
    virtual QString StatusDescription() const = 0;
    // The task's booking of one record: true when booked; false for an unknown article or a
    // failure it handled.
    virtual bool SaveItem(const Item &item) = 0;

private:
    void fileRecord(const Item &item);
    // Files one line; false when it could not be written.
    bool writeErrorText(const QString &line);
    void fileLine(const QString &line);

    std::shared_ptr<ado::Connection> m_connection;
    std::shared_ptr<VyxUtils::CColor> m_color;
    CMDE m_mde;
    qint32 m_errorCount = 0;
    qint32 m_refusedCount = 0;
    // "EAN;Anzahl" of the records that could not be written to the file.
    QStringList m_unfiled;
};

} // namespace VyxMDEDaten
