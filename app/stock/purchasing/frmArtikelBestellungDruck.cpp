// Output of the purchase order: print with the output dialog, preview, PDF by mail, the designer
// on its template, and marking the order sent once it went out.
#include "frmArtikelBestellung.h"

#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/LieferantenBestellung.h"
#include "output/FirmenKopf.h"
#include "output/MainLabel.h"
#include "output/PrintJobProcedure.h"
#include "reports/PrintoutOutput.h"
#include "reports/frmSendMail.h"

#include <AdoConstants.h>
#include <DataGrid.h>
#include <Error.h>
#include <Errors.h>
#include <Field.h>
#include <GermanFormat.h>
#include <PrintConstants.h>
#include <PrintJobHelpers.h>
#include <Recordset.h>
#include <ReportEngine.h>
#include <Windows.h>

#include <QDate>

namespace {

using mdlDezuzorurodu50::GetFieldValue;
using mdlDezuzorurodu50::TextOf;
using namespace print::Constants;

// Used by both PageSetup and PrintResult, so what is changed in the designer is what the next
// print uses.
const QString Vorlage = QStringLiteral("LieferantenBestellung.lst");

// The supplier block: variable, column.
constexpr const char *LieferantVariablen[][2] = {
    {"KundenNr", "KundenNr"},   {"Firma", "Firma"},         {"Zusatz", "Zusatz"},       {"AnsprechPartner", "AnsprechPartner"},
    {"Strasse", "Strasse"},     {"PLZ", "PLZ"},             {"Ort", "Ort"},             {"Land", "Land"},
    {"Telefon1", "Telefon1"},   {"Telefon2", "Telefon2"},   {"Telefon3", "Telefon3"},   {"Telefax", "Telefax"},
    {"EMail", "EMail"},         {"Internet", "Internet"},   {"Freifeld1", "FreiFeld1"}, {"Freifeld2", "FreiFeld2"},
    {"Freifeld3", "FreiFeld3"}, {"BankName", "BankName"},   {"BLZ", "BLZ"},             {"KontoNr", "KontoNr"},
    {"IBAN", "IBAN"},           {"BIC", "BIC"},
};

// The line's fields: name, column, numeric.
struct Feld
{
    const char *name;
    const char *column;
    bool numeric;
};
// The first name is what the template refers to, the second is where the value comes from; they
// differ for Artikelname, which reads Bezeichnung.
constexpr Feld Felder[] = {
    {"EAN", "EAN", false},         {"BestellNr", "BestellNr", false}, {"Artikelname", "Bezeichnung", false},
    {"Zusatz1", "Zusatz1", false}, {"Zusatz2", "Zusatz2", false},     {"Zusatz3", "Zusatz3", false},
    {"LangText", "LangText", false}, {"Menge", "Menge", true},        {"Einheit", "Einheit", false},
    {"EKPreis", "EKPreis", true},
};

// A column missing from its table skips its declaration; other errors pass.
template <typename F>
void unlessMissing(F &&declare)
{
    try {
        declare();
    } catch (const platform::Error &e) {
        // Only the error for an unknown column is absorbed, so a table without FreiFeld3, for
        // instance, still prints and merely lacks that variable. Everything else goes on to the
        // caller.
        if (e.number() != ado::ErrorNumber::ItemNotFound)
            throw;
    }
}

QString numberText(const ado::Variant &value)
{
    return value.isNull() ? QStringLiteral("0") : GermanFormat::CStr(value.toDouble());
}

// The fields of the line rs stands on; empty values without a line.
void declareFields(print::ReportEngine &e, const ado::Recordset *rs)
{
    for (const Feld &feld : Felder) {
        // Wrapped field by field, so that one missing column does not take the following ones with
        // it.
        unlessMissing([&] {
            const ado::Variant value = rs ? GetFieldValue(rs->Fields(QString::fromLatin1(feld.column))) : ado::Variant::null();
            e.declareField(QString::fromLatin1(feld.name), feld.numeric ? numberText(value) : TextOf(value),
                           feld.numeric ? TypeNumber : TypeText);
        });
    }
    // A Null quantity or price counts as 0. The product is passed on unrounded, while the grid
    // rounds its Gesamt to Currency first: 3 pieces at 1.50 give 4.5 here.
    double gesamt = 0;
    if (rs) {
        const ado::Variant menge = GetFieldValue(rs->Fields(QStringLiteral("Menge")));
        const ado::Variant preis = GetFieldValue(rs->Fields(QStringLiteral("EKPreis")));
        gesamt = (menge.isNull() ? 0.0 : menge.toDouble()) * (preis.isNull() ? 0.0 : preis.toDouble());
    }
    e.declareField(QStringLiteral("GesamtPreis"), GermanFormat::CStr(gesamt), TypeNumber);
}

} // namespace

// The page variables: company, supplier and order, with today's date and the printing user.
static void declareVariables(print::ReportEngine &e, const ado::Recordset &lieferant, qint64 bestellID)
{
    // The supplier is read from the current row of its recordset, which therefore has to stand on
    // one.
    DeclareCompanyBlock(e, FirmenKopf::Values(false), false);
    for (const auto &variable : LieferantVariablen) {
        unlessMissing([&] {
            e.declareVariable(QStringLiteral("Lieferant.") + QString::fromLatin1(variable[0]),
                              TextOf(GetFieldValue(lieferant.Fields(QString::fromLatin1(variable[1])))), TypeText);
        });
    }
    e.declareVariable(QStringLiteral("Bestellung.BestellNr"), QString::number(bestellID), TypeNumber);
    // Today's date at the moment of output, not a date kept with the order.
    e.declareVariable(QStringLiteral("Bestellung.Datum"), GermanFormat::formatDate(QDate::currentDate()), TypeText);
    e.declareVariable(QStringLiteral("Bestellung.Bearbeiter"),
                      gUser ? TextOf(GetFieldValue(gUser->Fields(QStringLiteral("LoginName")))) : QString(), TypeText);
}

// Serves as the catalogue for the designer and for a print job. The line may be null;
// declareFields then declares its fields with an empty text or 0, so the template knows their
// names even without a line.
bool frmArtikelBestellung::DefineFieldList()
{
    return DefineListFields(m_rsBestellungDetail, [this](print::ReportEngine &e, const ado::Recordset *line) {
        declareVariables(e, *m_rsLieferant, bestellID());
        declareFields(e, line);
    });
}

void frmArtikelBestellung::PageSetup()
{
    DesignListTemplate(Vorlage, [this] { return DefineFieldList(); });
}

bool frmArtikelBestellung::PrintResult(int mode)
{
    try {
        if (!hasHead())
            return false;
        print::ReportEngine &e = MainLabel();
        PrintJobRequest request;
        // A false result ends the attempt as not sent. For order 123 the file name is
        // Lieferantenbestellung_123.pdf.
        if (!StartListPrint(request, mode, Vorlage,
                            QStringLiteral("Lieferantenbestellung_") + QString::number(bestellID()) + QStringLiteral(".pdf")))
            return false;
        request.catalogue = [this] { return DefineFieldList(); };
        // Read once before the job starts, so that each page carries the same number.
        const qint64 id = bestellID();
        request.declarePage = [this, &e, id] { declareVariables(e, *m_rsLieferant, id); };
        request.nextLine = RecordsetLines(e, m_rsBestellungDetail, [&e](const ado::Recordset &rs) { declareFields(e, &rs); });
        const PrintJobResult result = RunPrintJob(e, request);
        // A delivered preview is not enough: in mode 0 the destination can turn out to be the
        // preview, and cmdOK_Click must then leave the order open.
        return result.delivered && result.destination != DestinationPreview;
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikelBestellung.PrintResult"));
        return false;
    }
}

// Called only after PrintResult returned true. If AlsBestelltMarkieren reports that the order was
// already closed, the window stays open and shows the supplier's open order instead; after an
// error it stays open as it is.
void frmArtikelBestellung::markSent(const QString &source)
{
    try {
        const platform::ui::Hourglass hourglass;
        QString name;
        if (gUser)
            name = TextOf(GetFieldValue(gUser->Fields(QStringLiteral("Vorname")))) + QLatin1Char(' ')
                   + TextOf(GetFieldValue(gUser->Fields(QStringLiteral("Name"))));
        if (!LieferantenBestellung::AlsBestelltMarkieren(bestellID(), name)) {
            LieferantenBestellung::ZeigeAbgeschlossen();
            LoadBestellung();
            return;
        }
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, source);
        return;
    }
    done(QDialog::Accepted);
}

void frmArtikelBestellung::cmdOK_Click()
{
    if (PrintResult(0))
        markSent(QStringLiteral("frmArtikelBestellung.cmdOK_Click"));
}

// The result is ignored, since a preview does not count as sent.
void frmArtikelBestellung::cmdVorschau_Click()
{
    PrintResult(1);
}

void frmArtikelBestellung::cmdMail_Click()
{
    // Cleared before the dialog opens, so a true left from an earlier mail cannot be taken for
    // consent. The texts have to be set before PrintResult(2), which mails with them.
    gSendMail.bOK = false;
    gSendMail.Title = QStringLiteral("Bestellung per e-Mail versenden...");
    gSendMail.Subject = QStringLiteral("Bestellung Nr. ") + QString::number(bestellID());
    // Without a supplier row the recipient stays empty.
    gSendMail.MailTo = m_rsLieferant && m_rsLieferant->State() == ado::adStateOpen && !m_rsLieferant->Eof()
                           ? TextOf(GetFieldValue(m_rsLieferant->Fields(QStringLiteral("EMail"))))
                           : QString();
    gSendMail.Body = QString();
    if (!ShowSendMailDialog(this) || !gSendMail.bOK)
        return;
    // Lets pending window events run, such as the repaint after the dialog has closed, before the
    // job keeps the thread busy.
    platform::ui::DoEvents();
    if (!PrintResult(2))
        return;
    platform::ui::DoEvents();
    markSent(QStringLiteral("frmArtikelBestellung.cmdMail_Click"));
}
