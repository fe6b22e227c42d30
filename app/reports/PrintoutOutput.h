#pragma once

#include <QString>

#include <array>
#include <functional>
#include <optional>

class QWidget;

namespace print { class ReportEngine; }

// The records a printout walks: the caller's result set behind its result grid.
class PrintoutRecords
{
public:
    virtual ~PrintoutRecords() = default;
    virtual void moveFirst() = 0;
    virtual bool atEnd() const = 0;
    // The current record's ordinal position, from 1.
    virtual long long position() const = 0;
    virtual long long count() const = 0;
    virtual void moveNext() = 0;
    // Declares the current record's fields on the engine.
    virtual void defineFields(print::ReportEngine &engine) = 0;
};

// The company block of every printout and document template: sixteen text variables in this
// order, and on receipts of the Austrian mode the register ID after them.
namespace CompanyBlock {
inline constexpr int Size = 16;
extern const std::array<const char *, Size> Names;  // "Firmendaten.Firmenname1" ...
extern const std::array<const char *, Size> Labels; // "Tel. ", "Fax. ", ... or "" for none
// The sixteen values in the order of Names.
using Values = std::array<QString, Size>;
// The value of Names[index] with its label before it ("IBAN DE02..."), or empty when the value
// is: a bank code or account number (BLZ, Konto, IBAN, BIC) with no-break spaces after its
// label and inside it, so that a line never breaks between the label and the number or inside
// the number.
QString Labelled(int index, const QString &value);
// The order of declaring: the block's own, or with "Firmendaten.Land" right after
// "Firmendaten.Firmenname2" (the printed receipt).
enum class Order { Block, LandAfterName2 };
} // namespace CompanyBlock

// Declares the sixteen company variables. With labels, a labelled value that is not empty
// gets its label in front; an empty value stays empty. A register ID, when given, follows
// as "Firmendaten.RSVK_KassenID".
void DeclareCompanyBlock(print::ReportEngine &engine, const CompanyBlock::Values &values, bool withLabels,
                         CompanyBlock::Order order = CompanyBlock::Order::Block,
                         const std::optional<QString> &kassenID = std::nullopt);

// Output kinds of a printout.
namespace PrintoutKind {
inline constexpr int Print = 0;
inline constexpr int Preview = 1;
inline constexpr int Mail = 2;
} // namespace PrintoutKind

// One printout of a result grid through the caller's list template.
struct PrintoutRequest
{
    int outputKind = PrintoutKind::Print;
    QString templatePath;
    QWidget *window = nullptr;          // the caller's window: owner of the engine's boxes
    QString gridCaption;                // "Titel", and the mail's subject
    std::function<bool()> catalogue;    // clears and declares every variable and field
    CompanyBlock::Values company;
    bool companyLabels = false;
    PrintoutRecords *records = nullptr;
    // The cash-closing list moves to the first record before it looks at the output kind,
    // the report window after the page part.
    bool moveFirstBeforeOutput = false;
    QString mailTitle;                  // "Bericht senden..."
    QString pdfBaseName;                // the PDF is <base name>.PDF in gPDFPath
    QString pdfFolder;                  // gPDFPath
    QString presetRecipient;            // gBerichtToEMail
    QString errorName;                  // "frmBerichte.PrintResult"
    // Shows the mail dialog over the main window with gSendMail filled in; true when sent.
    // None: frmSendMail.
    std::function<bool()> mailDialog;
};

// Runs the shared printout sequence: catalogue, start by output kind (printer with the output
// dialog, preview, or PDF by mail after the mail dialog), page part with the company block
// and "Titel", one table line per record with its progress text, end, preview. The job is
// always ended or aborted. Errors are reported under request.errorName.
void RunPrintoutOutput(print::ReportEngine &engine, const PrintoutRequest &request);
