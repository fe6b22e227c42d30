/*
 * Plays one input against the receiver and the record reader and returns the first broken rule as
 * text, or an empty string. The receiver gets the bytes one at a time, and its step after each
 * byte is compared with the line gathered so far. If no rule broke, the whole input is split at LF
 * and read as records into the same list.
 */
#include "MDEFuzzEntry.h"

#include <Items.h>
#include <MDEReceiver.h>
#include <Windows1252.h>

namespace mdetest {

QString FuzzMDE(QByteArrayView input)
{
    using VyxMDEDaten::MDEReceiver;
    MDEReceiver receiver;
    VyxMDEDaten::Items items;
    // The step lies between 1 and 16, so the loop always moves on: a first byte of 0x05 gives 6,
    // 0x0f gives 16. Empty input must not reach front().
    const qsizetype chunk = input.isEmpty() ? 1 : 1 + qsizetype(quint8(input.front()) % 16);
    QByteArray line;
    for (qsizetype from = 0; from < input.size(); from += chunk) {
        for (const char c : input.sliced(from, qMin(chunk, input.size() - from))) {
            const MDEReceiver::Step step = receiver.Take(c);
            line.append(c);
            if (c != '\r') {
                if (step.acknowledge || step.over || step.record)
                    return QStringLiteral("an answer before the line end");
                continue;
            }
            if (line == "OVER\r") {
                if (!step.over || step.acknowledge)
                    return QStringLiteral("OVER not taken as the end");
                // The break leaves just the inner loop; moving from to the end stops the outer one
                // too, so nothing after OVER reaches the receiver.
                from = input.size();
                break;
            }
            if (!step.acknowledge || step.over)
                return QStringLiteral("line not acknowledged once: ") + QString::fromLatin1(line.toHex());
            if (step.record && (line == "ACK\r" || line.size() <= 4))
                return QStringLiteral("a record from a line that holds none");
            if (step.record) {
                if (const std::optional<VyxMDEDaten::Item> item = VyxMDEDaten::ReadRecord(*step.record))
                    items.Add(item->Key) = *item;
            }
            line.clear();
        }
    }
    // This pass starts again from the first byte, so it also covers what stood behind an OVER
    // line.
    for (const QByteArrayView text : QByteArray(input.data(), input.size()).split('\n')) {
        if (const std::optional<VyxMDEDaten::Item> item = VyxMDEDaten::ReadRecord(Windows1252::Decode(text.toByteArray())))
            items.Add(item->Key) = *item;
    }
    return {};
}

QList<QByteArray> FuzzSeeds()
{
    return {
        QByteArrayLiteral("\x05" "ACK\r\x02" "4006381333931;2.5;24.12.2008;14:05:30\x03\x03\r\x02" "4012345678901;1;;\x03\x03\rOVER\r"),
        QByteArrayLiteral("\x01" "ack\r\x02" "1;2;3;4;5\x03\x03\rx\r\x02" "9;1;;\x03\x03\rOVER\r"),
        QByteArrayLiteral("\x0f\x02;;;\x03\x03\r\r\r\x02\x03\x03\r\x02" "A;viel;31.02.2009;25:61:61\x03\x03\rOVE"),
        QByteArrayLiteral("EAN;Anzahl;Datum;Zeit\n4006381333931;2,5;24.12.2008;14:05:30\n\xe4\xf6\xfc;1e308;;\n"),
    };
}

} // namespace mdetest
