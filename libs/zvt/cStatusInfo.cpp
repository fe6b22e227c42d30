/*
 * Reads the BMP fields of one status message into a record that callers then query.
 * setTransferData steps through the message with NextStatusBmp, which locates one field per call,
 * and fill converts that field by its tag and stores it. Genehmigt and Abgelehnt judge the stored
 * result code together with flags that tell whether a code came at all and whether the walk met an
 * unreadable field.
 */
#include "cStatusInfo.h"

#include "BmpWalk.h"
#include "ByteHelpers.h"

#include <GermanFormat.h>
#include <Windows1252.h>

#include <limits>

namespace VyxZVTBase {

using namespace Internal;

class cStatusInfo::Private
{
public:
    void fill(const QByteArray &message, const BmpSpan &span);

    Currency betrag;
    QString wkz;
    QDateTime uhrzeit {GermanFormat::TimeOnlyDay(), QTime(0, 0)};
    QDateTime datum {GermanFormat::TimeOnlyDay(), QTime(0, 0)};
    QString pan;
    QString folge;
    QString belegNr;
    QByteArray aid;
    QByteArray aidPar;
    QString trace;
    quint8 cc = 0;
    qint32 terminalId = 0;
    QString expDate;
    quint8 kartenart = 0;
    QString vertragsnummer;
    QString zusatztext;
    qint32 vorgangsnummer = 0;
    QByteArray zusatzdaten;
    QByteArray spur1;
    QByteArray spur2;
    QByteArray spur3;
    QByteArray transferData;
    quint8 returnCode = 0;
    // Tells a received code 00 from the 0 that returnCode starts with. Without it a message
    // lacking tag 27h would count as approved.
    bool returnCodeReceived = false;
    bool readable = true;
    QString tastaturEingabe;
};

namespace {

// A BCD digit text as a 32-bit number; throws (overflow) beyond it, which only nibbles
// above 9 can reach.
qint32 bcdNumber(const QByteArray &bytes)
{
    // 64 bits leave room for the step that passes the limit: value is at most 2147483647 before it
    // is multiplied by ten, so the sum cannot overflow before it is tested.
    qint64 value = 0;
    for (const QChar c : BCDToString(bytes)) {
        value = value * 10 + (c.unicode() - '0');
        if (value > std::numeric_limits<qint32>::max())
            ThrowOverflow();
    }
    return qint32(value);
}

} // namespace

// Needs a span with its field set, as a step that returned Field leaves it. A tag without a case
// here stores nothing, and the walk goes on behind it.
void cStatusInfo::Private::fill(const QByteArray &message, const BmpSpan &span)
{
    const QByteArray value = CutBytes(message, span.valueAt, span.valueEnd - span.valueAt, false);
    switch (span.field->tag) {
    case 0x04:
        betrag = BCDToAmount(value);
        break;
    case 0x0B:
        trace = BCDToString(value);
        break;
    case 0x0C:
        uhrzeit = BCDToTime(value);
        break;
    case 0x0D:
        datum = BCDToDate(value);
        break;
    case 0x0E:
        expDate = BCDToString(value);
        break;
    case 0x17:
        folge = BCDToString(value);
        break;
    case 0x19:
        cc = quint8(value[0]);
        break;
    case 0x22:
        pan = BCDToString(value);
        break;
    case 0x23:
        spur2 = value;
        break;
    case 0x24:
        spur3 = value;
        break;
    case 0x27:
        returnCode = quint8(value[0]);
        returnCodeReceived = true;
        break;
    case 0x29:
        terminalId = bcdNumber(value);
        break;
    case 0x2A:
        vertragsnummer = Windows1252::Decode(value);
        break;
    case 0x2D:
        spur1 = value;
        break;
    case 0x3B:
        aid = value;
        break;
    case 0x3C:
        zusatztext = Windows1252::Decode(value);
        break;
    case 0x49:
        wkz = BCDToString(value);
        break;
    case 0x87:
        // The way through a number drops leading zeros: the bytes 00 42 give the text "42".
        belegNr = QString::number(bcdNumber(value));
        break;
    case 0x88:
        vorgangsnummer = bcdNumber(value);
        break;
    case 0x8A:
        kartenart = quint8(value[0]);
        break;
    case 0x92:
        zusatzdaten = value;
        break;
    case 0x99:
        // Reads from the message itself, starting at the byte after the tag, and not from the
        // value cut out above.
        tastaturEingabe = DigitBytesToString(message, span.tagAt + 1);
        break;
    case 0xBA:
        aidPar = value;
        break;
    }
}

cStatusInfo::cStatusInfo()
    : d(std::make_unique<Private>())
{
}

// Defined here because unique_ptr can delete Private only where that class is complete.
cStatusInfo::~cStatusInfo() = default;

void cStatusInfo::setTransferData(const QByteArray &message)
{
    // The message is kept before the walk, so TransferData returns it even when the walk throws.
    // Of the earlier state only readable is reset; using a new record for each message keeps the
    // values of two messages apart.
    d->transferData = message;
    d->readable = true;
    int at = DataStart(message);
    int previous = -1;
    // The comparison with previous ends the loop if a step did not advance, which would otherwise
    // repeat forever. A message without data bytes runs no turn: a new record then stays Lesbar
    // but is neither Genehmigt nor Abgelehnt.
    while (at < message.size() && at != previous) {
        previous = at;
        BmpSpan span;
        const BmpStep step = NextStatusBmp(message, at, span);
        // An unknown tag is no error: readable stays true, so a result code 00 read before it
        // still counts as an approval.
        if (step == BmpStep::Unknown)
            break;
        if (step != BmpStep::Field) {
            // Has to be set before the throw, which leaves the method. It withdraws an approval
            // already read from this message, while a refusal already read stands, since Abgelehnt
            // does not look at readable.
            d->readable = false;
            ThrowOutOfRange((step == BmpStep::PastTheEnd
                                 ? QStringLiteral("Das Feld %1 der Statusinformation reicht über das Ende der Nachricht.")
                                 : QStringLiteral("Das Feld %1 der Statusinformation ist nicht lesbar."))
                                .arg(int(span.field->tag), 2, 16, QLatin1Char('0')));
        }
        d->fill(message, span);
        at = span.next;
    }
}

// A new record has Kartenart 0 and so gives "unbekannte Karte(0)".
QString cStatusInfo::KartenName() const
{
    switch (d->kartenart) {
    case 2:
        return QStringLiteral("EC-Karte");
    case 6:
        return QStringLiteral("Mastercard");
    case 8:
        return QStringLiteral("American Express");
    case 10:
        return QStringLiteral("VISA");
    case 12:
        return QStringLiteral("Diners");
    case 14:
        return QStringLiteral("JBC");
    case 46:
        return QStringLiteral("Maestro");
    default:
        return QStringLiteral("unbekannte Karte(%1)").arg(d->kartenart);
    }
}

QString cStatusInfo::TastaturEingabe() const { return d->tastaturEingabe; }
quint8 cStatusInfo::ReturnCode() const { return d->returnCode; }
bool cStatusInfo::Lesbar() const { return d->readable; }
// Not the opposite of Abgelehnt: both are false when no result code came, or when code 00 came and
// a later field was unreadable. Test the one that is meant instead of negating the other.
bool cStatusInfo::Genehmigt() const { return d->readable && d->returnCodeReceived && d->returnCode == 0; }
bool cStatusInfo::Abgelehnt() const { return d->returnCodeReceived && d->returnCode != 0; }
QByteArray cStatusInfo::Spur1() const { return d->spur1; }
QByteArray cStatusInfo::TransferData() const { return d->transferData; }
QByteArray cStatusInfo::Spur3() const { return d->spur3; }
QByteArray cStatusInfo::Spur2() const { return d->spur2; }
QByteArray cStatusInfo::Zusatzdaten() const { return d->zusatzdaten; }
// 0 means either a received zero or no field 88h.
qint32 cStatusInfo::Vorgangsnummer() const { return d->vorgangsnummer; }
QString cStatusInfo::Zusatztext() const { return d->zusatztext; }
QString cStatusInfo::Vertragsnummer() const { return d->vertragsnummer; }
quint8 cStatusInfo::Kartenart() const { return d->kartenart; }
QString cStatusInfo::ExpDate() const { return d->expDate; }
qint32 cStatusInfo::TerminalID() const { return d->terminalId; }
quint8 cStatusInfo::CC() const { return d->cc; }
QString cStatusInfo::Trace() const { return d->trace; }
QByteArray cStatusInfo::AIDpar() const { return d->aidPar; }
QByteArray cStatusInfo::AID() const { return d->aid; }
// Empty when no field 87h came; a received zero gives "0".
QString cStatusInfo::BelegNr() const { return d->belegNr; }
QString cStatusInfo::Folge() const { return d->folge; }
QString cStatusInfo::PAN() const { return d->pan; }
QDateTime cStatusInfo::Datum() const { return d->datum; }
QDateTime cStatusInfo::Uhrzeit() const { return d->uhrzeit; }
QString cStatusInfo::WKZ() const { return d->wkz; }
Currency cStatusInfo::Betrag() const { return d->betrag; }

} // namespace VyxZVTBase
