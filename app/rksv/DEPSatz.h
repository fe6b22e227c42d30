#pragma once

#include <RksvCrypto.h>

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include <array>
#include <optional>

// One signed record of a register's data capture protocol: a row of tbDEP (and of the outbox
// tbDEPAusgang, where a booking's records wait for their move into the DEP). Amounts in cents.
struct DEPSatz
{
    enum Slot { Normal, Ermaessigt1, Ermaessigt2, Null, Besonders, SlotCount };

    QDate Datum;
    QTime Zeit;
    qint32 BelegNr = 0;   // the booking's receipt number; 0 for the special receipts
    qint32 BuchungID = 0; // the booking's row; 0 for the special receipts
    QString BelegTyp;     // "SB", "BB", "MB", "JB", "EB"
    QString KassenID;
    qint64 RsvkBelegNr = 0;
    QString DEPCode;      // the compact JWS
    std::array<qint64, SlotCount> Betrag{};
    qint64 Umsatz = 0;    // the turnover counter after this record

    bool exists() const { return RsvkBelegNr > 0; }
    // Field 11 of the record's data string: the serial of the register's certificate.
    QString CertificateSerial() const;
};

// Field 11 of a record's compact JWS (its data string's twelve fields joined by "_"); empty
// when the text is no record.
inline QString CertificateSerialOf(const QString &depCode)
{
    const QStringList fields = platform::signature::RksvCrypto::JwsPayload(depCode).split(QLatin1Char('_'));
    return fields.size() == 13 ? fields.at(11) : QString();
}

// Whether the record of the compact JWS is a cancellation: field 10 of its data string carries
// the marker in place of the encrypted turnover.
inline bool IsCancellationOf(const QString &depCode)
{
    const QStringList fields = platform::signature::RksvCrypto::JwsPayload(depCode).split(QLatin1Char('_'));
    return fields.size() == 13 && fields.at(10) == platform::signature::RksvCrypto::CancellationField();
}

// The slot a booking's rate (hundredths of a percent) is signed in, by the register's rate of
// each slot (indexed by DEPSatz::Slot): matched in the order Null, Normal, Besonders,
// Ermaessigt1, Ermaessigt2; none where no slot has the rate.
inline std::optional<DEPSatz::Slot> SlotOfRate(qint32 rate, const std::array<double, DEPSatz::SlotCount> &rates)
{
    for (const DEPSatz::Slot slot : {DEPSatz::Null, DEPSatz::Normal, DEPSatz::Besonders, DEPSatz::Ermaessigt1,
                                     DEPSatz::Ermaessigt2}) {
        if (qRound64(rates[slot] * 100.0) == rate)
            return slot;
    }
    return std::nullopt;
}

inline QString DEPSatz::CertificateSerial() const
{
    return CertificateSerialOf(DEPCode);
}
