#pragma once

#include "vyxbnn_export.h"

#include <EncodingJudge.h>
#include <ImportValues.h>
#include <ReadFile.h>

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

namespace VyxUtils { class CSystem; }

namespace VyxBNN {

// The record step of BNN article files: ";"-separated records of 69 or 70 fields in code page 850,
// one article each, made into the 12 cells of the preview row. The file's encoding is judged from
// all its lines as the CSV reader judges a file (platform::csv::EncodingJudge): code page 850
// where Windows-1252 reads alike, else UTF-8, Windows-1252 or ISO-8859-15 where the file reads so;
// a line that is no text in it is refused. Rates of the VAT
// codes: "1" the reduced, "2" the full rate (of the host's colour object), "3" the agricultural
// rate of the wizard's rate box. Suppliers write their decimals with a comma or a point, some of
// both in one file: the quantities and prices are read by the import files' one number reader,
// after every line of the file has been learned (Learn), so that "1.234" in a column whose decimals
// are commas is grouping (and in a column without decimals, as the file's other number fields write
// theirs); the prices may carry their currency ("2,49 €"). A record whose number cannot be read as
// the file means it is refused with its reason, never shown as another amount.
class VYXBNN_EXPORT BNNRecord
{
public:
    struct Rates
    {
        double half = 0;
        double full = 0;
        double agricultural = 0;
    };
    // groupFile: the product-group file (BNNWG.ini); the fixed groups serve while it does not
    // exist. sys reads it.
    BNNRecord(Rates rates, const QString &groupFile, std::shared_ptr<VyxUtils::CSystem> sys);
    ~BNNRecord();

    // Learns how one file line writes the decimals of its numbers; every line of the file is
    // learned before the first is read.
    void Learn(QByteArrayView bytes);
    // The encoding the learned lines are read in ("UTF-8", "Codepage 850", "Windows-1252",
    // "ISO-8859-15") where it was judged: some line outside ASCII is not valid UTF-8. Empty
    // where every line is valid UTF-8.
    QString JudgedEncoding() const;
    // One file line: quotes and apostrophes removed, decoded, parsed.
    articlefiles::LineResult Record(QByteArrayView bytes) const;
    // The preview cells of one file line, or none.
    QStringList Line(QByteArrayView bytes) const { return Record(bytes).cells; }
    // One decoded line -> the preview row (EAN, Bestell-Nr, group, name, long text, quantity,
    // unit, packing quantity, packing unit, rate, purchase and sale price); a record refused with
    // its reason (a field count other than 69 or 70, no EAN, an EAN over 30 characters, a number
    // that cannot be read, a price beyond the money type, a VAT code the format does not have);
    // or neither for a line that is no record (the
    // heading "BNN;...", the closing line "99", a line without any value).
    articlefiles::LineResult ParseLine(const QString &line) const;
    // The group text of a code: from the group file when it exists, else the fixed groups.
    QString GetWarenGruppe(const QString &code) const;

    // BNNWG.ini in the folder the library lies in.
    static QString DefaultGroupFile();

private:
    Rates m_rates;
    // How the file writes the decimals of each field, by field number (1 to 70).
    VyxDataConnector::ImportValues::NumberColumns m_columns{71};
    QString m_groupFile;
    bool m_groupFileExists = false;
    std::shared_ptr<VyxUtils::CSystem> m_sys;
    // The encoding of the file, from the lines learned.
    platform::csv::EncodingJudge m_judge{platform::csv::Encoding::Cp850};
};

} // namespace VyxBNN
