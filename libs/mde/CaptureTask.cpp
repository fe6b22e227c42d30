/*
 * Runs a capture from reading to closing message and keeps account of what could not be booked.
 * ReadAndBook opens the reading dialog and then the status form; BookItems hands each record to
 * the task's SaveItem and files the failures through writeErrorText. Two counters and the list
 * m_unfiled carry the outcome to ClosingMessage, so that message is only meaningful after the
 * booking. The counters and the list are not cleared between bookings, so they add up over the
 * life of the object.
 */
#include "CaptureTask.h"

#include "frmMDEStatus.h"
#include "frmReadMDE.h"

#include <CColor.h>
#include <CSystem.h>
#include <DialogSeam.h>
#include <Windows1252.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace VyxMDEDaten {

namespace {

const QString CrLf = QStringLiteral("\r\n");
// How many unwritten records the closing message lists by name.
constexpr int ListedUnfiled = 20;

} // namespace

const QString CaptureTask::NotFound = QStringLiteral(" Artikel konnten nicht in Ihren Stammdaten gefunden werden.");
const QString CaptureTask::Refused =
    QStringLiteral(" Zeilen wurden abgelehnt, da Anzahl, Datum oder Aufbau der Zeile nicht lesbar sind.");
const QString CaptureTask::ManualEntry = QStringLiteral("Erfassen Sie diese Daten manuell in der Artikelverwaltung.");

CaptureTask::CaptureTask()
    : m_color(std::make_shared<VyxUtils::CColor>())
{
}

CaptureTask::~CaptureTask() = default;

void CaptureTask::setConfigFileName(const QString &fileName)
{
    m_mde.setConfigFileName(fileName);
    m_mde.LoadConfig();
}

void CaptureTask::ShowDialog()
{
    if (ReadAndBook())
        Report();
}

bool CaptureTask::ReadAndBook()
{
    m_mde.setColor(m_color);
    {
        // The inner block destroys the reading dialog before the status form is created.
        frmReadMDE reader(m_mde);
        reader.exec();
    }
    // Lines that are no record count here too, so a file holding nothing else still goes through
    // the booking and gets its lines filed.
    if (m_mde.readCount() == 0)
        return false;
    frmMDEStatus status(*this);
    status.exec();
    return true;
}

void CaptureTask::Report()
{
    const QString message = ClosingMessage();
    if (!message.isEmpty())
        platform::ui::MsgBox(message, platform::ui::vbInformation | platform::ui::vbOKOnly,
                             QStringLiteral("Systemmeldung..."));
}

QString CaptureTask::ErrorFileName() const
{
    QString folder = m_mde.Sys().GetSpecialFolder(VyxUtils::sfidPERSONAL);
    // Makes sure of one separator, whether or not the folder comes with a slash at its end.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + QStringLiteral("Error_") + TaskName() + QStringLiteral(".csv");
}

bool CaptureTask::WriteErrorLine(const QString &EAN, const QString &Anzahl, const QString &Datum,
                                 const QString &Zeit)
{
    return writeErrorText(EAN + QLatin1Char(';') + Anzahl + QLatin1Char(';') + Datum + QLatin1Char(';') + Zeit);
}

bool CaptureTask::writeErrorText(const QString &line)
{
    const QString path = ErrorFileName();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // Asked before the file is opened: opening for append creates it, and the header line would
    // then never be written.
    const bool isNew = !file.exists();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    QString text;
    if (isNew)
        text = QStringLiteral("EAN;Anzahl;Datum;Zeit") + CrLf;
    text += line + CrLf;
    const QByteArray bytes = Windows1252::Encode(text);
    // The write is buffered, so a full disk may show only at the flush; both must succeed for the
    // line to count as written.
    return file.write(bytes) == bytes.size() && file.flush();
}

void CaptureTask::fileRecord(const Item &item)
{
    // Counted before the write, so the record appears in the closing message even when the file
    // cannot be written.
    ++m_errorCount;
    // The record as it was read, so that the file reads back to the same record: a count in
    // its own form, never the shortest number text (which would make 0.00001 "1E-05" and round
    // 123456789012345.5).
    const QString record = item.Datensatz.isEmpty() ? item.RecordText() : item.Datensatz;
    // Fields 0 and 1 only: "4001;2;24.12.2008;14:05:30" is listed as "4001;2".
    if (!writeErrorText(record))
        m_unfiled << record.section(QLatin1Char(';'), 0, 1);
}

void CaptureTask::fileLine(const QString &line)
{
    ++m_errorCount;
    // A refused line raises both counters; CountParagraphs relies on this when it subtracts one
    // from the other.
    ++m_refusedCount;
    if (!writeErrorText(line))
        m_unfiled << line;
}

void CaptureTask::BookItems(const std::function<void(int, int)> &progress)
{
    const int count = m_mde.items().Count();
    int position = 0;
    for (const Item &item : m_mde.items()) {
        ++position;
        if (progress)
            progress(position, count);
        bool booked = false;
        try {
            booked = SaveItem(item);
        } catch (...) {
            // The device may have cleared its memory already: a record whose booking broke
            // off is filed like an unknown one rather than lost.
            booked = false;
        }
        if (!booked)
            fileRecord(item);
    }
    for (const QString &line : std::as_const(m_mde.unreadable()))
        fileLine(line);
}

QString CaptureTask::FileParagraph() const
{
    if (m_unfiled.isEmpty())
        return QStringLiteral("Diese wurden in die Datei '") + ErrorFileName() + QStringLiteral("' geschrieben.");
    QString text = QStringLiteral("Die Datei '") + ErrorFileName()
                   + QStringLiteral("' konnte nicht geschrieben werden. Folgende Daten sind nicht gespeichert:");
    // With 25 unwritten records, 20 are listed and the next line reads "… und 5 weitere".
    for (int i = 0; i < m_unfiled.size() && i < ListedUnfiled; ++i)
        text += CrLf + m_unfiled.at(i);
    if (m_unfiled.size() > ListedUnfiled)
        text += CrLf + QStringLiteral("… und %1 weitere").arg(m_unfiled.size() - ListedUnfiled);
    return text;
}

QStringList CaptureTask::CountParagraphs(const QString &allNotFound) const
{
    QStringList paragraphs;
    // Five errors with two refused lines leave three records reported as not found.
    const qint32 notFound = m_errorCount - m_refusedCount;
    // The sentence for "all not found" is used only when no line was refused and the errors reach
    // the number read; otherwise the count is given.
    if (notFound > 0)
        paragraphs << (!allNotFound.isEmpty() && m_refusedCount == 0 && m_errorCount >= m_mde.readCount()
                           ? allNotFound
                           : QString::number(notFound) + NotFound);
    if (m_refusedCount > 0)
        paragraphs << QString::number(m_refusedCount) + Refused;
    return paragraphs;
}

QString CaptureTask::ClosingMessage() const
{
    if (m_errorCount <= 0)
        return {};
    return (CountParagraphs() << FileParagraph() << ManualEntry).join(CrLf + CrLf);
}

} // namespace VyxMDEDaten
