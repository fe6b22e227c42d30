#pragma once

#include "vyxmdedaten_export.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <optional>

namespace VyxMDEDaten {

// One record read from the scanner or a text file: the article code as read, the quantity and
// the day and time of the capture. The same four fields, ";"-separated, make the read record
// "EAN;Anzahl;Datum;Zeit" of the device, the text files and the unknown-article files.
class VYXMDEDATEN_EXPORT Item
{
public:
    QString Key;
    QString EAN;
    double Anzahl = 0;
    QDate Datum;
    QTime Zeit;

    // A count below this bound (1e15) is one a stock figure holds exactly, with its decimals.
    static constexpr double MaxAnzahl = 1e15;

    // The fields of a read record, German rules whatever the machine's locale. The quantity
    // takes "." as the decimal comma and is 1 when it is empty (one scan, one article); a text
    // that is no plain number ("12 Stk", "abc", "1e300", "1D300", "&HFFFFFFFF", "&O777") is
    // none, and so is a count of MaxAnzahl or more, which sets tooLarge. An empty day is today,
    // one that is no date is none. An unreadable time is the current time in whole seconds.
    static std::optional<double> ReadAnzahl(const QString &text, bool *tooLarge = nullptr);
    static std::optional<QDate> ReadDatum(const QString &text);
    static QTime ReadZeit(const QString &text);

    // The text forms the unknown-article file gets: "2,5", "24.12.2008", "14:05:30".
    QString AnzahlText() const;
    QString DatumText() const;
    QString ZeitText() const;
    // "EAN;Anzahl;Datum;Zeit" of this record.
    QString RecordText() const;
};

} // namespace VyxMDEDaten
