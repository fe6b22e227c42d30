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
// around it); nothing for a line of more or fewer than four fields, and nothing for a record
// whose quantity is no number or too large (Item::ReadAnzahl) or whose date is no date, with
// why it is refused in why ("'12 Stk' ist keine Zahl (Anzahl)", "'1e300' ist keine Zahl
// (Anzahl)", "'1000000000000000' ist zu groß (Anzahl)").
VYXMDEDATEN_EXPORT std::optional<Item> ReadRecord(const QString &line, QString *why = nullptr);
// Whether a file's first line is a line of field names ("EAN;Anzahl;Datum;Zeit"): four fields
// without a digit among them.
VYXMDEDATEN_EXPORT bool IsHeaderLine(const QString &line);

} // namespace VyxMDEDaten
