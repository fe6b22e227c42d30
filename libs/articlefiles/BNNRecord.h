#pragma once

#include "vyxbnn_export.h"

#include <QByteArrayView>
#include <QString>

#include <memory>

namespace VyxUtils { class CSystem; }

namespace VyxBNN {

// The record step of BNN article files: ";"-separated records of 69 or 70 fields in code page
// 850, one article each, made into the 12 cells of the preview row. Rates of the VAT codes:
// "1" the reduced, "2" the full rate (of the host's colour object), "3" the agricultural rate
// of the wizard's rate box.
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

    // One file line: quotes and apostrophes removed, decoded, parsed.
    QString Line(QByteArrayView bytes) const;
    // One decoded line -> the preview row (EAN, Bestell-Nr, group, name, long text, quantity,
    // unit, packing quantity, packing unit, rate, purchase and sale price, TAB-joined), or the
    // empty text for a line that is no record.
    QString ParseLine(const QString &line) const;
    // The group text of a code: from the group file when it exists, else the fixed groups.
    QString GetWarenGruppe(const QString &code) const;

    // BNNWG.ini in the folder the library lies in.
    static QString DefaultGroupFile();

private:
    Rates m_rates;
    QString m_groupFile;
    bool m_groupFileExists = false;
    std::shared_ptr<VyxUtils::CSystem> m_sys;
};

} // namespace VyxBNN
