/*
 * Drives one print job from opening the port to the paper cut and offers the line routines with
 * which a layout fills it. Run reads the line width and the character set before the layout
 * starts, and the routines rely on both. The Print routines transcribe their texts, have
 * LineLayout arrange them and pass the result through styled, which adds the style codes and
 * writes. An error while arranging costs only those lines, whereas an error while writing travels
 * up to Run and ends the job.
 */
#include "DirectJob.h"

#include "CPrinter.h"
#include "VyxOposDllExtConstants.h"
#include "mdlGlobal.h"

#include <DialogSeam.h>

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcDirectJob, "vyx.devices.direct")

namespace VyxOposDllExt::Internal {

DirectJob::DirectJob(CPrinter &printer)
    : m_printer(printer)
{
}

std::optional<platform::Error> DirectJob::Run(CPrinter &printer, const std::function<void(DirectJob &)> &layout)
{
    // Declared outside the try block so that the handlers can still close its port.
    DirectJob job(printer);
    try {
        // The width has to be loaded before RecLineChar is read; the layout then finds it in m_w.
        printer.LoadRecLineChar();
        job.m_w = printer.RecLineChar();
        job.m_charset = mdlGlobal::CharsetOfInit(printer.Cmd_InitPrinter());
        job.m_out.Open(printer.Port());
        job.WriteLine(printer.Cmd_InitPrinter());
        job.WriteLine(printer.Cmd_PrintImage());
        // An exception that leaves the layout skips the paper cut: the lines written so far are
        // out, and control goes straight to a handler that closes the port.
        layout(job);
        job.WriteLine(printer.Cmd_PaperCut());
        job.m_out.Close();
        DeviceOutput::CloseAll();
        return std::nullopt;
    } catch (const platform::Error &e) {
        // Caught ahead of the general handler so that the error keeps its own number and
        // description for ShowFailure.
        qCWarning(lcDirectJob) << "direct print stopped:" << e.what();
        job.m_out.Close();
        DeviceOutput::CloseAll();
        return e;
    } catch (const std::exception &e) {
        qCWarning(lcDirectJob) << "direct print stopped:" << e.what();
        job.m_out.Close();
        DeviceOutput::CloseAll();
        // Other exceptions carry no number, so they are wrapped under 51 with their text read as
        // UTF-8; the caller handles one error type only.
        return platform::Error(51, QStringLiteral("VyxOposDllExt"), QString::fromUtf8(e.what()));
    }
}

void DirectJob::ShowFailure(const platform::Error &error)
{
    // The description is inserted last, so a "%1" inside it stays as text. Error 5 reads as "5", a
    // tab and its description.
    platform::ui::MsgBox(QStringLiteral("%1\t%2").arg(error.number()).arg(error.description()), platform::ui::vbOKOnly,
                         QString::fromUtf8(Constants::ProductName));
}

void DirectJob::BlankLine()
{
    m_out.WriteLine(QByteArray());
}

void DirectJob::WriteLine(const QByteArray &bytes)
{
    m_out.WriteLine(bytes);
}

void DirectJob::WriteText(const QString &text)
{
    // This does not go through styled: an exception raised here is not swallowed but reaches Run
    // and ends the job.
    m_out.WriteLine(mdlGlobal::DeviceBytes(transcribed(text)));
}

QString DirectJob::transcribed(const QString &text) const
{
    return mdlGlobal::PrinterText(text, m_charset);
}

LineLayout::Codes DirectJob::codesOf(Style style) const
{
    // DoubleHeight leaves the switch for the return below it, where the closing code is the one
    // for normal height. A new style without a case of its own would get these codes too.
    switch (style) {
    case Style::Bold:
        return {m_printer.Cmd_SelectBold(), m_printer.Cmd_DeselectBold()};
    case Style::Underline:
        return {m_printer.Cmd_SelectUnderline(), m_printer.Cmd_DeselectUnderline()};
    case Style::DoubleHeight:
        break;
    }
    return {m_printer.Cmd_DoubleHeight(), m_printer.Cmd_NormalHeight()};
}

// Arranges, encodes and writes the lines of one Print call. The layout function runs before this
// method returns, so the callers' lambdas may capture their parameters by reference.
void DirectJob::styled(const std::function<QStringList()> &layout, Style first, bool firstOn, Style second,
                       bool secondOn)
{
    QStringList lines;
    LineLayout::Codes codes;
    try {
        lines = layout();
        // Codes are read only when there is a line to print, and only for styles that are switched
        // on; an unreadable bold code therefore costs no plain line.
        if (!lines.isEmpty())
            codes = LineLayout::Pair(firstOn, firstOn ? codesOf(first) : LineLayout::Codes(), secondOn,
                                     secondOn ? codesOf(second) : LineLayout::Codes());
    } catch (const std::exception &e) {
        qCWarning(lcDirectJob) << "line left out:" << e.what();
        return;
    }
    // Writing stays outside the try block so that a port failure is not mistaken for a bad line.
    // Each wrapped line gets the codes before and after it, so no style runs on into the next
    // line.
    for (const QString &line : std::as_const(lines))
        m_out.WriteLine(codes.before + mdlGlobal::DeviceBytes(line) + codes.after);
}

void DirectJob::PrintPosLine(const QString &col1, const QString &text, const QString &col3, const QString &col4,
                             bool bold, bool underline)
{
    styled([&] { return LineLayout::PosLine(m_w, transcribed(col1), transcribed(text), transcribed(col3),
                                            transcribed(col4)); },
           Style::Bold, bold, Style::Underline, underline);
}

void DirectJob::PrintPosText(const QStringList &parts)
{
    QStringList texts;
    for (const QString &part : parts)
        texts << transcribed(part);
    const QString together = texts.join(QLatin1Char(' '));
    // The width is tested by arranging the joined text: more than one resulting line means that it
    // wrapped. A single part needs no test, as splitting would change nothing.
    if (texts.size() > 1 && LineLayout::PosLine(m_w, QString(), together, QString(), QString()).size() > 1) {
        for (const QString &text : std::as_const(texts))
            styled([&] { return LineLayout::PosLine(m_w, QString(), text, QString(), QString()); }, Style::Bold, false,
                   Style::Underline, false);
        return;
    }
    styled([&] { return LineLayout::PosLine(m_w, QString(), together, QString(), QString()); }, Style::Bold, false,
           Style::Underline, false);
}

void DirectJob::PrintLabelValue13(const QString &label, const QString &value)
{
    styled([&] { return LineLayout::LabelValue(m_w, 13, transcribed(label), transcribed(value)); }, Style::Bold,
           false, Style::Underline, false);
}

void DirectJob::PrintSteuerNummer(const QString &steuerNrLabel, const QString &ustIdNrLabel, const QString &nummer)
{
    // A VAT identification number: a country's two letters, then letters and digits (a German
    // tax number starts with its digits); blanks and dots as typed between them.
    QString compact = nummer.trimmed().toUpper();
    // "DE 123.456.789" becomes "DE123456789" for the test; the number is printed as it was
    // entered.
    compact.remove(QLatin1Char(' '));
    compact.remove(QLatin1Char('.'));
    const auto isLetter = [](QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('Z'); };
    // The length is tested first, which keeps at(0) and at(1) within the text. An empty number
    // fails here and is printed under steuerNrLabel.
    bool ustIdNr = compact.size() >= 4 && compact.size() <= 15 && isLetter(compact.at(0)) && isLetter(compact.at(1));
    int digits = 0;
    // Stops at the first character that is neither a letter A to Z nor a digit, because ustIdNr is
    // part of the condition; a slash thus rules out a VAT number.
    for (qsizetype i = 2; ustIdNr && i < compact.size(); ++i) {
        const QChar c = compact.at(i);
        ustIdNr = isLetter(c) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
        digits += c.isDigit() ? 1 : 0;
    }
    // Two digits are required so that a plain word does not pass: "GMBH" has the length and the
    // letters but no digit. "DE123456789" has nine, while "143/123/45678" already fails at its
    // first character.
    PrintLabelValue13(ustIdNr && digits >= 2 ? ustIdNrLabel : steuerNrLabel, nummer);
}

void DirectJob::PrintLabelValue16(const QString &label, const QString &value)
{
    styled([&] { return LineLayout::LabelValue(m_w, 16, transcribed(label), transcribed(value)); }, Style::Bold,
           false, Style::Underline, false);
}

void DirectJob::PrintAmountLine(const QString &label, const QString &value, bool bold, bool underline)
{
    styled([&] { return LineLayout::AmountLine(m_w, transcribed(label), transcribed(value)); },
           Style::Bold, bold, Style::Underline, underline);
}

void DirectJob::PrintTotalLine(const QString &label, const QString &value, bool bold, bool doubleHeight)
{
    // TotalLine gives a single line, which is put into a list because styled works on lists.
    styled([&] { return QStringList{LineLayout::TotalLine(m_w, transcribed(label), transcribed(value))}; },
           Style::DoubleHeight, doubleHeight, Style::Bold, bold);
}

void DirectJob::PrintStyledText(const QString &text, bool bold, bool doubleHeight)
{
    // The line width plays no part here: a text longer than m_w goes out as one line, unwrapped by
    // this class.
    styled([&] { return QStringList{transcribed(text)}; }, Style::DoubleHeight, doubleHeight, Style::Bold, bold);
}

void DirectJob::PrintColumns8_7(const QString &label, const QString &value1, const QString &value2, bool bold,
                                bool underline)
{
    styled([&] {
        return LineLayout::Columns8_7(m_w, transcribed(label), transcribed(value1), transcribed(value2));
    },
           Style::Bold, bold, Style::Underline, underline);
}

void DirectJob::PrintColumns5_10(const QString &label, const QString &value1, const QString &value2, bool bold,
                                 bool underline)
{
    styled([&] {
        return LineLayout::Columns5_10(m_w, transcribed(label), transcribed(value1), transcribed(value2));
    },
           Style::Bold, bold, Style::Underline, underline);
}

void DirectJob::PrintColumns8_8_8(const QString &label, const QString &value1, const QString &value2,
                                  const QString &value3, bool bold, bool underline)
{
    styled([&] {
        return LineLayout::Columns8_8_8(m_w, transcribed(label), transcribed(value1), transcribed(value2),
                                        transcribed(value3));
    },
           Style::Bold, bold, Style::Underline, underline);
}

void DirectJob::PrintCentered(const QString &text, bool bold, bool doubleHeight)
{
    styled([&] { return LineLayout::Centered(m_w, transcribed(text)); }, Style::DoubleHeight, doubleHeight,
           Style::Bold, bold);
}

void DirectJob::CompanyHeading(const QString &firma1, const QString &firma2, const QString &strasse,
                               const QString &plz, const QString &ort, const QString &telefon,
                               const QString &telefax)
{
    PrintCentered(firma1, true, true);
    PrintCentered(firma2, false, false);
    PrintCentered(strasse, false, false);
    // Postcode and town are joined first so that they are centred as one line.
    PrintCentered(plz + QLatin1Char(' ') + ort, false, false);
    if (!telefon.isEmpty())
        PrintCentered(telefon, false, false);
    if (!telefax.isEmpty())
        PrintCentered(telefax, false, false);
    BlankLine();
}

} // namespace VyxOposDllExt::Internal
