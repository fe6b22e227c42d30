#include "LogMask.h"

#include "BmpWalk.h"
#include "ByteHelpers.h"

namespace VyxZVTBase::Internal {

namespace {

void maskFields(LogBytes &log, int at)
{
    const QByteArray &message = log.bytes;
    int previous = -1;
    while (at < message.size() && at != previous) {
        previous = at;
        BmpSpan span;
        if (NextStatusBmp(message, at, span) != BmpStep::Field) {
            log.mask(at + 1, message.size());
            return;
        }
        switch (span.field->tag) {
        case 0x22: // the card number: its last two bytes, four digits, stay readable
            log.mask(span.valueAt, span.valueEnd - 2);
            break;
        case 0x0E: // expiry date
        case 0x23: // track 2
        case 0x24: // track 3
        case 0x2D: // track 1
            log.mask(span.valueAt, span.valueEnd);
            break;
        default:
            // A field the status record steps over may hold anything (the TLV container
            // carries card data): its value stays masked.
            if (!span.field->recorded)
                log.mask(span.valueAt, span.valueEnd);
            break;
        }
        at = span.next;
    }
}

} // namespace

LogBytes MaskReceived(const QByteArray &message)
{
    LogBytes log = LogBytes::Shown(message);
    if (message.isEmpty())
        return log;
    const quint8 cls = quint8(message[0]);
    if (cls == 0x80 || cls == 0x84)
        return log;
    const quint8 instruction = message.size() > 1 ? quint8(message[1]) : 0;
    const int start = DataStart(message);
    if ((cls == 0x06 && instruction == 0xD1) || (cls == 0x04 && instruction == 0xFF))
        return log;
    if ((cls == 0x04 && instruction == 0x0F) || (cls == 0x06 && instruction == 0x0F))
        maskFields(log, start);
    else if (cls == 0x06 && instruction == 0x1E)
        maskFields(log, start + 1);
    else
        log.mask(start, message.size());
    return log;
}

} // namespace VyxZVTBase::Internal
