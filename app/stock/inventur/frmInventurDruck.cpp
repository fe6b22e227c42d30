// The stock-taking report: its catalogue, the printout of the counted articles of the whole
// stock-taking by product group, and the designer on its one template "Inventurbericht.lst".
#include "frmInventur.h"
#include "frmInventurAssistent.h"

#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/PrintCatalogue.h"
#include "output/PrintJobProcedure.h"
#include "shell/frmMDIMain.h"

#include <AdoConstants.h>
#include <AtomicFile.h>
#include <CommandBar.h>
#include <Connection.h>
#include <Controls.h>
#include <DataGrid.h>
#include <Error.h>
#include <Field.h>
#include <PrintConstants.h>
#include <PrintJobHelpers.h>
#include <Recordset.h>
#include <ReportEngine.h>

#include <QFile>
#include <QFileInfo>

#include <vector>

namespace {

using print::Constants::ProjectList;

// Joined directly to gFormularPath and to gAppPath, so both paths have to end in a separator.
const QString TemplateName = QStringLiteral("Inventurbericht.lst");

// The company variables: name and column of the company record.
struct CompanyVariable
{
    const char *name;
    const char *column;
};
// The left names are what a template refers to, so renaming one breaks the templates that use it.
// The right names must be columns of gFirmenDaten, because declareVariables reads each of them.
constexpr CompanyVariable CompanyVariables[] = {
    {"Firmendaten.Firmenname1", "Firma1"}, {"Firmendaten.Firmenname2", "Firma2"},
    {"Firmendaten.Strasse", "Strasse"},    {"Firmendaten.PLZ", "PLZ"},
    {"Firmendaten.Ort", "Ort"},            {"Firmendaten.Land", "Land"},
    {"Firmendaten.Telefon", "Telefon"},    {"Firmendaten.Telefax", "Telefax"},
    {"Firmendaten.UstID", "UstID"},
};

// A field of the report: its value in a print job and its sample for the designer.
struct Feld
{
    // Name, type and the function that reads the value from the current record. Designer and print
    // job both declare from it, so a field has the same name and type in both.
    PrintCatalogue::Entry entry;
    // Stands in for the value in DefineFieldList, which has no record to read from.
    QString sample;
};

// The one list behind both the designer and the printout: a field added here appears in both. The
// first name is the one the template sees, the second the column of tbArtikel, and they can
// differ, as with Bestand, which reads IstBestand.
std::vector<Feld> felder()
{
    using C = PrintCatalogue;
    // A text field shows its own name as the sample, so the layout tells which field stands where.
    const auto text = [](const char *name, const char *column) {
        return Feld{C::Column(QString::fromLatin1(name), QString::fromLatin1(column), C::Text), QString::fromLatin1(name)};
    };
    const auto number = [](const char *name, const char *column, const char *sample) {
        return Feld{C::Column(QString::fromLatin1(name), QString::fromLatin1(column), C::Numeric),
                    QString::fromLatin1(sample)};
    };
    // The gross fields read the same price column as their net partners and take the row's
    // SteuerSatz as well, so the query has to deliver both columns.
    const auto gross = [](const char *name, const char *column) {
        return Feld{C::Gross(QString::fromLatin1(name), QString::fromLatin1(column), QStringLiteral("SteuerSatz")),
                    QStringLiteral("0")};
    };
    return {
        text("EAN", "EAN"),
        text("Warengruppe", "WarenGruppe"),
        text("Bezeichnung", "Bezeichnung"),
        text("Langtext", "LangText"),
        text("Zusatz1", "Zusatz1"),
        text("Zusatz2", "Zusatz2"),
        text("Zusatz3", "Zusatz3"),
        number("Menge", "Menge", "1"),
        text("Einheit", "Einheit"),
        number("VEMenge", "VEMenge", "1"),
        text("VEEinheit", "VEEinheit"),
        number("Steuersatz", "SteuerSatz", "19"),
        number("EKPreis_Netto", "EKPreis", "0"),
        gross("EKPreis_Brutto", "EKPreis"),
        number("VKPreis1_Netto", "VKPreis1", "0"),
        gross("VKPreis1_Brutto", "VKPreis1"),
        number("VKPreis2_Netto", "VKPreis2", "0"),
        gross("VKPreis2_Brutto", "VKPreis2"),
        number("VKPreis3_Netto", "VKPreis3", "0"),
        gross("VKPreis3_Brutto", "VKPreis3"),
        number("SollBestand", "SollBestand", "0"),
        number("Bestand", "IstBestand", "0"),
    };
}

// The engine belongs to the main window and outlives a single report, so whatever was declared on
// it stays until it is cleared.
print::ReportEngine &engine(frmMDIMain &main)
{
    return main.mainLabel();
}

// Values that are the same for the whole report, unlike the fields, which change with each line.
// Needs the company record open in gFirmenDaten.
void declareVariables(print::ReportEngine &e)
{
    for (const CompanyVariable &v : CompanyVariables)
        e.declareVariable(QString::fromLatin1(v.name),
                          mdlDezuzorurodu50::TextOf(mdlDezuzorurodu50::GetFieldValue(
                              gFirmenDaten->Fields(QString::fromLatin1(v.column)))),
                          PrintCatalogue::Text);
    e.declareVariable(QStringLiteral("Inventurname"), gInventur.Bezeichnung, PrintCatalogue::Text);
}

QString templatePath()
{
    return gFormularPath + TemplateName;
}

// The template in the company's template folder; when missing, the program folder's copy.
void ensureTemplate()
{
    // An existing template is left alone, so a layout changed in the designer is not overwritten
    // by the program folder's copy.
    const QString target = templatePath();
    if (QFileInfo::exists(target))
        return;
    const QString source = gAppPath + TemplateName;
    if (!platform::file::CopyFile(source, target))
        throw platform::Error(53, QStringLiteral("frmInventur"),
                              QStringLiteral("Die Druckvorlage '%1' konnte nicht nach '%2' kopiert werden.")
                                  .arg(source, target));
    platform::ui::DoEvents();
}

} // namespace

// Declares all names with sample values, for the designer and as the catalogue of a print job.
// Failures come back as false instead of an exception, so the caller has to test the result.
bool frmInventur::DefineFieldList()
{
    try {
        print::ReportEngine &e = engine(m_main);
        // Names left on the shared engine by another report would otherwise be offered here too.
        e.clearVariables();
        e.clearFields();
        m_sevArtikel->MoveFirst();
        declareVariables(e);
        for (const Feld &feld : felder())
            e.declareField(feld.entry.name, feld.sample, feld.entry.type);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

// Fills a PrintJobRequest and leaves the run to RunPrintJob. The callbacks hold references to the
// locals here (rs, count, position, fields), so none of them may be kept beyond this call.
void frmInventur::PrintResult()
{
    try {
        ensureTemplate();
        print::ReportEngine &e = engine(m_main);
        auto rs = std::make_shared<ado::Recordset>();
        // The client cursor gives a true RecordCount. With a count of -1, nextLine would stop
        // before its first line.
        rs->setCursorLocation(ado::adUseClient);
        const std::vector<Feld> fields = felder();
        long count = 0;
        // Number of lines handed out so far, which is also the number of the current line once
        // nextLine has raised it.
        long position = 0;

        PrintJobRequest request;
        request.start = PrintStart::WithChoice;
        request.projectType = ProjectList;
        request.templatePath = templatePath();
        request.window = this;
        request.catalogue = [this] { return DefineFieldList(); };
        request.declarePage = [&] {
            // Opens the records that nextLine walks through, so it has to run first. Until then
            // count is 0 and nextLine returns false before it touches rs.
            declareVariables(e);
            rs->Open(QStringLiteral("SELECT * FROM tbArtikel WHERE InventurID=? AND IsGezaehlt<>0 "
                                    "ORDER BY WarenGruppe, ID;"),
                     gInventurConnection, ado::adOpenStatic, ado::adLockBatchOptimistic,
                     {qint64(gInventur.InventurID)});
            count = rs->RecordCount();
        };
        request.nextLine = [&]() -> bool {
            if (position > 0)
                rs->MoveNext();
            if (position >= count || rs->Eof())
                return false;
            ++position;
            // Declares the catalogue's names again, now with the current record's values in place
            // of the samples.
            for (const Feld &feld : fields)
                e.declareField(feld.entry.name, feld.entry.value(*rs), feld.entry.type);
            e.setProgressText(QStringLiteral("Datensatz %1 von %2 wird gedruckt. Bitte haben Sie einen Moment Geduld.")
                                  .arg(position)
                                  .arg(count),
                              print::ProgressPercent(position, count));
            return true;
        };
        RunPrintJob(e, request);
    } catch (const platform::Error &err) {
        mdlDezuzorurodu50::ShowError(err, QStringLiteral("frmInventur.PrintResult"));
    }
}

void frmInventur::PageSetup()
{
    try {
        // The designer can only offer what is declared on the engine, so the declaration comes
        // before it opens.
        if (!DefineFieldList()) {
            ShowPrintVariablesFailure();
            return;
        }
        ensureTemplate();
        engine(m_main).openDesigner(this, QStringLiteral("Design"), ProjectList, templatePath());
    } catch (const platform::Error &err) {
        mdlDezuzorurodu50::ShowError(err, QStringLiteral("frmInventur.PageSetup"));
    }
}

// Offers the key to the toolbar first. Both arguments are references, and setting them to 0 tells
// the calling code that the key is used up.
void frmInventur::Form_KeyUp(int &keyCode, int &shift)
{
    if (m_mainToolBar->OnKeyUp(keyCode, shift)) {
        keyCode = 0;
        shift = 0;
    }
}
