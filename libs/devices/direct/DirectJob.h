#pragma once

#include "DeviceOutput.h"
#include "LineLayout.h"
#include "mdlGlobal.h"

#include <Error.h>

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace VyxOposDllExt {

class CPrinter;

namespace Internal {

// One direct print job of the receipt printer, and the line routines every direct layout is
// built from. The frame (Run): the line width W is loaded from the printer model, the port
// opened, the model's initialisation and image codes written as lines of their own, the
// layout's lines written, the paper-cut code written as a line, the port closed and then
// every other output of the library closed.
//
// Every text goes out in the model's character set (mdlGlobal::CharsetOfInit of its
// initialisation codes), a character the set lacks as its transliteration
// (mdlGlobal::PrinterText), before the line routines lay it out with LineLayout; each line goes out as the codes of its styles before it, the line and the
// codes after it, followed by CR LF. A line whose style codes cannot be read (a code value
// outside 0 to 255) is left out and the layout goes on; a failed write ends the job.
class DirectJob
{
public:
    // Runs the frame around layout. Nothing when the whole text went out; otherwise the
    // error that stopped the job, after the port and the library's other outputs were closed.
    static std::optional<platform::Error> Run(CPrinter &printer, const std::function<void(DirectJob &)> &layout);

    // The failure message of a direct receipt: the error number, a tab and the description,
    // OK only, no icon, the library's product name as title.
    static void ShowFailure(const platform::Error &error);

    int W() const { return m_w; }

    // An empty line.
    void BlankLine();
    // Bytes as they are, as a line of their own.
    void WriteLine(const QByteArray &bytes);
    // A text as one line, not wrapped, no codes.
    void WriteText(const QString &text);

    void PrintPosLine(const QString &col1, const QString &text, const QString &col3, const QString &col4, bool bold,
                      bool underline);
    // A text row under an item line, in its text column: the parts joined by a blank where
    // together they fit the column's line, else each part from a line of its own (a unit price
    // stays whole beside or under its caption); each wraps between words.
    void PrintPosText(const QStringList &parts);
    void PrintLabelValue13(const QString &label, const QString &value);
    void PrintLabelValue16(const QString &label, const QString &value);
    // The shop's number for the tax office under the label of its kind, as PrintLabelValue13:
    // a VAT identification number (the two letters of its country before it, "DE123456789",
    // "ATU12345678") under ustIdNrLabel, a tax number ("143/123/45678") under steuerNrLabel.
    void PrintSteuerNummer(const QString &steuerNrLabel, const QString &ustIdNrLabel, const QString &nummer);
    void PrintAmountLine(const QString &label, const QString &value, bool bold, bool underline);
    void PrintTotalLine(const QString &label, const QString &value, bool bold, bool doubleHeight);
    // The text as it is, not padded.
    void PrintStyledText(const QString &text, bool bold, bool doubleHeight);
    void PrintColumns8_7(const QString &label, const QString &value1, const QString &value2, bool bold,
                         bool underline);
    void PrintColumns5_10(const QString &label, const QString &value1, const QString &value2, bool bold,
                          bool underline);
    void PrintColumns8_8_8(const QString &label, const QString &value1, const QString &value2,
                           const QString &value3, bool bold, bool underline);
    void PrintCentered(const QString &text, bool bold, bool doubleHeight);

    // The company heading of the receipts, vouchers and closings: firma1 bold and double
    // height, firma2, street, postcode and town plain, telephone and fax plain when not
    // empty, then an empty line.
    void CompanyHeading(const QString &firma1, const QString &firma2, const QString &strasse, const QString &plz,
                        const QString &ort, const QString &telefon, const QString &telefax);

private:
    explicit DirectJob(CPrinter &printer);

    enum class Style { Bold, Underline, DoubleHeight };
    LineLayout::Codes codesOf(Style style) const;
    // The text in the model's character set.
    QString transcribed(const QString &text) const;
    // Lays out, with the style codes, and writes; a layout error leaves the lines out.
    void styled(const std::function<QStringList()> &layout, Style first, bool firstOn, Style second, bool secondOn);

    CPrinter &m_printer;
    DeviceOutput m_out;
    int m_w = 40;
    mdlGlobal::PrinterCharset m_charset = mdlGlobal::PrinterCharset::Ascii;
};

} // namespace Internal
} // namespace VyxOposDllExt
