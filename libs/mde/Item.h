#pragma once

#include "vyxmdedaten_export.h"

#include <ImportValues.h>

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
    // The read record as it came ("EAN;Anzahl;Datum;Zeit"), its count written as the exact number
    // it was read as (AnzahlReader): the unknown-article file gives it back so, and reading that
    // file again gives the same record whatever the file's other counts. Empty for a record made
    // otherwise (RecordText serves then).
    QString Datensatz;

    // A count below this bound (1e15) is one a stock figure holds exactly, with its decimals.
    static constexpr double MaxAnzahl = 1e15;

    // The fields of a read record, German rules whatever the machine's locale. The quantity
    // is read as AnzahlReader reads the count of a record that comes alone (from the device): a
    // single "." or "," is the decimal sign; it is 1 when it is empty (one scan, one article);
    // a text that is no number ("12 Stk", "abc", "1e300", "1D300", "&HFFFFFFFF", "&O777") is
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

// The counts of one file of records (a scanner's text file, a goods-receipt import), read by
// the import files' one number rule: every count of the file is learned first, so that a count
// whose "." or "," may be grouping or decimal is read as the file's other counts write their
// decimals ("1.000" is 1000 where they write "2,5", 1 where they write "2.5") and refused as
// ambiguous where they write both or neither. For a record that comes alone (nothing learned),
// a single "." or "," is the decimal sign ("1.000" is 1), as the device writes it. Grouping
// in threes, blanks around and a sign before or after are allowed; "2." is 2 and ".5" 0,5; an
// empty count is 1 (one scan, one article); anything else is no count.
class VYXMDEDATEN_EXPORT AnzahlReader
{
public:
    void Learn(const QString &text);
    // The count as the file means it; none for a text that is no count, one that may be either
    // or one of Item::MaxAnzahl or more, with the reason in why ("'x' ist keine Zahl (Anzahl)",
    // "'1.000' ist keine eindeutige Zahl (Anzahl)", "'1000000000000000' ist zu groß (Anzahl)")
    // and tooLarge set for the last. exact gets the count as read, with a decimal comma and no
    // grouping ("1000", "2,5", "0,00001"), the empty text for an empty count.
    std::optional<double> Read(const QString &text, QString *why = nullptr, bool *tooLarge = nullptr,
                               QString *exact = nullptr) const;

private:
    VyxDataConnector::ImportValues::NumberColumns m_file{1};
    bool m_ofFile = false;   // the counts are a file's (Learn was called)
};

} // namespace VyxMDEDaten
