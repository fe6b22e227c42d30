// The list of finished closings printed through "Kassenabschlussliste.lst": its catalogue,
// the designer and the printout.
#include "frmKassenAbschluesse.h"

#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "output/FirmenKopf.h"
#include "output/PrintJobProcedure.h"
#include "reports/GridRecords.h"
#include "reports/PrintoutOutput.h"
#include "shell/frmMDIMain.h"

#include <DataGrid.h>
#include <Error.h>
#include <Field.h>
#include <PrintConstants.h>
#include <Recordset.h>
#include <ReportEngine.h>

#include <QDateTime>

using print::Constants::TypeNumber;
using print::Constants::TypeText;

namespace {

// Source column and engine type of each field, in the order of declaring.
struct FieldSpec
{
    // The name a template uses for the value. Renaming it here cuts off templates that still use
    // the old name.
    const char *field;
    // The column must be in the recordset under this name, as text() looks it up for the current
    // record.
    const char *column;
    int type;
};

// A further number needs only a row here, since declareClosing runs through the whole table. Field
// and column names may differ: Abschluss.Gezaehlt is read from IstBestand.
const FieldSpec NumberFields[] = {
    {"Abschluss.Wechselgeld", "WechselGeld", TypeNumber},
    {"Abschluss.KarteAnzahl", "KarteAnzahl", TypeNumber},
    {"Abschluss.KarteBrutto", "KarteBrutto", TypeNumber},
    {"Abschluss.KarteNetto", "KarteNetto", TypeNumber},
    {"Abschluss.BARAnzahl", "BARAnzahl", TypeNumber},
    {"Abschluss.BARBrutto", "BARBrutto", TypeNumber},
    {"Abschluss.BARNetto", "BARNetto", TypeNumber},
    {"Abschluss.EntnahmenAnzahl", "EntnahmenAnzahl", TypeNumber},
    {"Abschluss.Entnahmen", "Entnahmen", TypeNumber},
    {"Abschluss.EinlagenAnzahl", "EinlagenAnzahl", TypeNumber},
    {"Abschluss.Einlagen", "Einlagen", TypeNumber},
    {"Abschluss.StornosAnzahl", "StornosAnzahl", TypeNumber},
    {"Abschluss.Stornos", "Stornos", TypeNumber},
    {"Abschluss.SollBestand", "SollBestand", TypeNumber},
    {"Abschluss.Gezaehlt", "IstBestand", TypeNumber},
    {"Abschluss.Differenz", "Differenz", TypeNumber},
    {"Abschluss.KassenOeffnungen", "KassenOeffnungen", TypeNumber},
    {"Abschluss.KundenAnzahl", "KundenAnzahl", TypeNumber},
    {"Abschluss.Kunden", "Kunden", TypeNumber},
};

QString text(const ado::Recordset &rs, const char *column)
{
    // Serves text and number fields alike. Amounts go out without the currency form that
    // sevAbschluss_RowLoaded gives them in the grid.
    return mdlDezuzorurodu50::GetFieldValue(rs.Fields(QString::fromLatin1(column))).toString();
}

// "dd.mm.yyyy - hh:mm:ss"; a side without a value stays empty.
QString period(const ado::Recordset &rs, const char *dateColumn, const char *timeColumn)
{
    // Reads the raw values instead of going through text(), so that a missing day or time can be
    // told from a real one.
    const ado::Variant day = rs.Fields(QString::fromLatin1(dateColumn)).Value();
    const ado::Variant time = rs.Fields(QString::fromLatin1(timeColumn)).Value();
    const QString dayText = day.isNull() || day.isEmpty() ? QString() : day.toDateTime().date().toString(QStringLiteral("dd.MM.yyyy"));
    const QString timeText =
        time.isNull() || time.isEmpty() ? QString() : time.toDateTime().time().toString(QStringLiteral("HH:mm:ss"));
    // The separator stays even when a side is missing: 05.03.2024 and 18:30:05 give "05.03.2024 -
    // 18:30:05", without the time it is "05.03.2024 - ".
    return dayText + QStringLiteral(" - ") + timeText;
}

// The fields of the current closing; a Null is an empty text or 0, as GetFieldValue reads it.
void declareClosing(print::ReportEngine &engine, const ado::Recordset &rs)
{
    // The designer's catalogue and the printed records both declare their fields through this
    // function, so a field added here is known to both.
    engine.declareField(QStringLiteral("Abschluss.AbschlussNr"), text(rs, "AbschlussID"), TypeText);
    engine.declareField(QStringLiteral("Abschluss.Station"), text(rs, "Maschine"), TypeText);
    engine.declareField(QStringLiteral("Abschluss.Startzeit"), period(rs, "StartDatum", "StartZeit"), TypeText);
    engine.declareField(QStringLiteral("Abschluss.Endzeit"), period(rs, "EndDatum", "EndZeit"), TypeText);
    engine.declareField(QStringLiteral("Abschluss.Mitarbeiter"), text(rs, "PersonalName"), TypeText);
    for (const FieldSpec &f : NumberFields)
        engine.declareField(QString::fromLatin1(f.field), text(rs, f.column), f.type);
}

QString listTemplate()
{
    // Folder and file name are joined as they are, so gFormularPath has to end with a separator.
    // Designer and printout share this path and thus the same template.
    return gFormularPath + QStringLiteral("Kassenabschlussliste.lst");
}

} // namespace

bool frmKassenAbschluesse::DefineFieldList()
{
    try {
        print::ReportEngine &engine = m_main.mainLabel();
        // The engine belongs to the main window, so whatever was declared on it before is cleared
        // first. Otherwise old names would stay beside those of this list.
        engine.clearVariables();
        engine.clearFields();
        DeclareCompanyBlock(engine, FirmenKopf::Values(false), false);
        engine.declareVariable(QStringLiteral("Titel"), m_sevAbschluss->caption(), TypeText);
        // Company block and title are already declared at this point, but without a current
        // closing there are no field values and the catalogue counts as failed.
        if (rsAbschluesse->State() != ado::adStateOpen || rsAbschluesse->Eof() || rsAbschluesse->Bof())
            return false;
        declareClosing(engine, *rsAbschluesse);
        return true;
    } catch (const platform::Error &) {
        // An error becomes the same false as an empty list. It is not reported here, and the
        // caller learns only that the catalogue could not be built.
        return false;
    }
}

void frmKassenAbschluesse::PageSetup()
{
    try {
        // The catalogue is handed over as a callback and takes its values from the closing that is
        // current when it is called.
        DesignTemplate(m_main.mainLabel(), this, print::Constants::ProjectList, listTemplate(),
                       [this] { return DefineFieldList(); });
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKassenAbschluesse.PageSetup"));
    }
}

void frmKassenAbschluesse::PrintResult(int outputKind)
{
    // The request below holds only a pointer to this local object, so the output has to be done
    // with it before this method returns.
    GridRecords records(*m_sevAbschluss, *rsAbschluesse, declareClosing);
    PrintoutRequest request;
    request.outputKind = outputKind;
    request.templatePath = listTemplate();
    request.window = this;
    request.gridCaption = m_sevAbschluss->caption();
    request.catalogue = [this] { return DefineFieldList(); };
    // The same company values and label setting as in DefineFieldList, so that both describe the
    // same block.
    request.company = FirmenKopf::Values(false);
    request.companyLabels = false;
    request.records = &records;
    // The user may have selected a closing in the middle of the list. The output has to begin at
    // the first record, or the closings above the selection would be missing.
    request.moveFirstBeforeOutput = true;
    request.mailTitle = QStringLiteral("Kassenabschluss senden...");
    request.pdfBaseName = QStringLiteral("Kassenabschlussliste");
    request.pdfFolder = gPDFPath;
    request.presetRecipient = gBerichtToEMail;
    request.errorName = QStringLiteral("frmKassenAbschluesse.PrintResult");
    RunPrintoutOutput(m_main.mainLabel(), request);
}
