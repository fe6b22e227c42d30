#pragma once

#include "vyxzvtbase_export.h"

#include <Currency.h>

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <memory>

namespace VyxZVTBase {

// The status information of the terminal's last transaction: the BMP fields of one message
// 04 0F. The library makes a new record for every such message; callers hold it by
// shared_ptr. A new record holds 0, empty texts and bytes, and the zero day 30.12.1899 in
// Datum and Uhrzeit.
class VYXZVTBASE_EXPORT cStatusInfo
{
public:
    cStatusInfo();
    ~cStatusInfo();
    cStatusInfo(const cStatusInfo &) = delete;
    cStatusInfo &operator=(const cStatusInfo &) = delete;

    // The card name of Kartenart: "EC-Karte", "Mastercard", ... or "unbekannte Karte(<n>)".
    QString KartenName() const;
    QString TastaturEingabe() const;
    // The result code of tag 27h; 0 also when the message carried none (see Genehmigt).
    quint8 ReturnCode() const;
    // Every field the walk reached was read by its form: the last walk did not end on a field
    // that reaches past the message's end or whose bytes do not follow its form.
    bool Lesbar() const;
    // The terminal approved: the message carried the result code 00 and was read whole. A
    // message without a result code approves nothing.
    bool Genehmigt() const;
    // The terminal refused: the message carried a result code other than 00, whatever else
    // it carried and whatever comes after it.
    bool Abgelehnt() const;
    QByteArray Spur1() const;
    // The message as handed to setTransferData, header bytes included.
    QByteArray TransferData() const;
    // Keeps message and walks its fields from the first data byte (after the length byte,
    // or after the two further length bytes of the extended form) to the message's end. A
    // tag the walk does not know ends it; fields it does not reach keep their values. A field
    // that reaches past the end, or whose bytes do not follow its form, throws
    // platform::Error (9) and leaves the record not Lesbar; the fields before it stay filled.
    void setTransferData(const QByteArray &message);
    QByteArray Spur3() const;
    QByteArray Spur2() const;
    // The bytes of tag 92h as they came.
    QByteArray Zusatzdaten() const;
    qint32 Vorgangsnummer() const;
    QString Zusatztext() const;
    QString Vertragsnummer() const;
    quint8 Kartenart() const;
    QString ExpDate() const;
    qint32 TerminalID() const;
    quint8 CC() const;
    QString Trace() const;
    QByteArray AIDpar() const;
    QByteArray AID() const;
    QString BelegNr() const;
    QString Folge() const;
    QString PAN() const;
    QDateTime Datum() const;
    QDateTime Uhrzeit() const;
    QString WKZ() const;
    Currency Betrag() const;

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace VyxZVTBase
