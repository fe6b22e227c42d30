#pragma once

#include "vyxbuschdata_export.h"

#include <ReadFile.h>

#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace VyxBuschData {

// The record step of Busch Data article files: fixed-width records of 128 characters in code
// page 850, one article each, cut into the 11 cells of the preview row. The rates of the VAT
// codes "1" (full) and "2" (reduced) are the entry object's, read when the step is made; a rate
// written in the code's place is taken when it is one of the two, and any other code (a blank,
// "0") refuses the record.
class VYXBUSCHDATA_EXPORT BuschDataRecord
{
public:
    BuschDataRecord(double fullSteuerSatz, double halfSteuerSatz);

    // One file line: a row for a line of exactly 128 characters. A line of another length is a
    // record not taken, named with its length; a line without any character but blanks (of any
    // length) is no record. A price field is digits of cents, blanks around them allowed: a field
    // of blanks gives the empty cell (no price), any other text refuses the record, quoted as
    // written.
    articlefiles::LineResult Record(QByteArrayView bytes) const;
    // The cells of one file line, or none.
    QStringList Line(QByteArrayView bytes) const { return Record(bytes).cells; }
    // One record of 128 characters -> the preview row (EAN, Bestell-Nr, group, name, "1",
    // "Stück", packing quantity, "Stück", rate, purchase and sale price), or the record refused
    // for its VAT code or a price field that is no digits of cents. Fields are cut from the
    // record as read, each trimmed of blanks.
    articlefiles::LineResult ParseLine(const QString &line) const;
    // The group name of the code's first two characters, "Standardgruppe" for any other code.
    static QString GetWarenGruppe(const QString &code);

private:
    double m_full;
    double m_half;
};

} // namespace VyxBuschData
