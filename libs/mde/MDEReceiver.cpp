#include "MDEReceiver.h"

#include "Item.h"

#include <Windows1252.h>

#include <QStringList>

namespace VyxMDEDaten {

namespace {

constexpr char Cr = '\r';
const QByteArray Over = QByteArrayLiteral("OVER\r");
// One framing character before the record, two after it, then CR.
constexpr qsizetype Framing = 4;

} // namespace

MDEReceiver::Step MDEReceiver::Take(char c)
{
    Step step;
    m_buffer.append(c);
    if (c != Cr)
        return step;
    if (m_buffer == Over) {
        step.over = true;
    } else {
        if (m_buffer != Ack && m_buffer.size() > Framing)
            step.record = Windows1252::Decode(m_buffer.mid(1, m_buffer.size() - Framing));
        step.acknowledge = true;
    }
    m_buffer.clear();
    return step;
}

namespace {

// The fields of a line, each read as its content where the file quotes it ("3" as a spreadsheet
// saves every text cell, a doubled quote inside standing for one).
QStringList fieldsOf(const QString &line)
{
    QStringList fields = line.split(QLatin1Char(';'));
    for (QString &field : fields) {
        const QString t = field.trimmed();
        if (t.size() >= 2 && t.startsWith(u'"') && t.endsWith(u'"'))
            field = t.mid(1, t.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    }
    return fields;
}

} // namespace

std::optional<QString> CountField(const QString &line)
{
    const QStringList fields = fieldsOf(line);
    return fields.size() == 4 ? std::optional<QString>(fields.at(1)) : std::nullopt;
}

std::optional<Item> ReadRecord(const QString &line, QString *why, const AnzahlReader &counts)
{
    QStringList fields = fieldsOf(line);
    if (fields.size() != 4)
        return std::nullopt;
    QString countWhy;
    QString exact;
    const std::optional<double> anzahl = counts.Read(fields.at(1), &countWhy, nullptr, &exact);
    const std::optional<QDate> datum = Item::ReadDatum(fields.at(2));
    if (!anzahl || !datum) {
        if (why)
            *why = !anzahl ? countWhy : QStringLiteral("'%1' ist kein Datum (Datum)").arg(fields.at(2));
        return std::nullopt;
    }
    // The code without the blanks a file may put around it.
    const QString code = fields.at(0).trimmed();
    Item item;
    item.Key = code;
    item.EAN = code;
    item.Anzahl = *anzahl;
    item.Datum = *datum;
    item.Zeit = Item::ReadZeit(fields.at(3));
    // The count as read, exactly, where the file wrote one.
    if (!fields.at(1).trimmed().isEmpty())
        fields[1] = exact;
    item.Datensatz = fields.join(QLatin1Char(';'));
    return item;
}

bool IsHeaderLine(const QString &line)
{
    const QStringList fields = line.split(QLatin1Char(';'));
    if (fields.size() != 4)
        return false;
    for (const QChar c : line) {
        if (c.isDigit())
            return false;
    }
    return true;
}

} // namespace VyxMDEDaten
