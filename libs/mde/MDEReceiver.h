#pragma once

#include "Item.h"
#include "vyxmdedaten_export.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace VyxMDEDaten {

// The device's answers to "READ" CR, taken one character at a time. A line ends with CR:
// "ACK" is answered with "ACK" CR, "OVER" ends the reading, any other line is a data line (one
// framing character, the read record, two framing characters) and is answered with "ACK" CR,
// giving its record when it is long enough to hold one.
class VYXMDEDATEN_EXPORT MDEReceiver
{
public:
    static inline const QByteArray Ack = QByteArrayLiteral("ACK\r");

    struct Step
    {
        // Send "ACK" CR.
        bool acknowledge = false;
        // The device is done: close the line.
        bool over = false;
        // The read record of a data line, decoded from Windows-1252.
        std::optional<QString> record;
    };

    Step Take(char c);
    // Drops a partly received line (the watchdog ran out).
    void Reset() { m_buffer.clear(); }

private:
    QByteArray m_buffer;
};

// One read record "EAN;Anzahl;Datum;Zeit" as an item (Key and EAN the code without blanks
// around it, Datensatz the line with its count as read, exactly; a field the file quotes is
// read as its content); nothing for a line of more or fewer than four fields, and
// nothing for a record whose quantity is no count or too large or whose date is no date, with
// why it is refused in why ("'12 Stk' ist keine Zahl (Anzahl)", "'1e300' ist keine Zahl
// (Anzahl)", "'1000000000000000' ist zu groß (Anzahl)"). The quantity is read by counts, which
// has learned the counts of the record's file (AnzahlReader); a record that comes alone reads
// it as the device writes it.
VYXMDEDATEN_EXPORT std::optional<Item> ReadRecord(const QString &line, QString *why = nullptr,
                                                  const AnzahlReader &counts = {});
// The count field of a line of four fields, for AnzahlReader::Learn; none for any other line.
VYXMDEDATEN_EXPORT std::optional<QString> CountField(const QString &line);
// Whether a file's first line is a line of field names ("EAN;Anzahl;Datum;Zeit"): four fields
// without a digit among them.
VYXMDEDATEN_EXPORT bool IsHeaderLine(const QString &line);

} // namespace VyxMDEDaten
