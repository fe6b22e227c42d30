/*
 * Prints a closing report on the receipt printer or as a form, and declares the form's vocabulary
 * for the designer. PrintKassenAbschluss has the closing content filled first; the receipt branch
 * then hands over to the device library, while the form branch turns the content into a queue of
 * line steps for a print job. The catalogue function runs the same summary steps and page
 * variables with sample values, so the names a template is designed with are those the print
 * supplies. The form job, the designer and the catalogue share the one report engine from
 * MainLabel().
 */
#include "KassenAbschlussPrint.h"

#include "FirmenKopf.h"
#include "KassenAbschlussContent.h"
#include "MainLabel.h"
#include "PrintJobProcedure.h"
#include "PrintValues_p.h"
#include "common/ErrorReport.h"

#include <CApplication.h>
#include <CPrinter.h>
#include <DialogSeam.h>
#include <content/CKassenabschluss.h>
#include <content/CSteuer.h>

#include <functional>
#include <vector>

using namespace PrintValues;
using print::ReportEngine;
using VyxOposDllExt::CKassenabschluss;

namespace {

QString closingTemplate()
{
    return gFormularPath + QStringLiteral("Kassenabschluss.lst");
}

// Counts go out as plain whole numbers through Text(), whereas money is formatted by Amount() and
// goes through Number().
QString count(qint32 value)
{
    return GermanFormat::CStr(value);
}

// The summary lines "1" to "11" and the VAT lines "12": the closing's values or the samples.
struct Summary
{
    // The members hold finished text and both users fill them by position, 21 values in this
    // order. Moving or inserting one shifts the values behind it without a compile error, as all
    // are QString.
    QString stornoAnzahl, stornos;
    QString karteAnzahl, karteBrutto, karteNetto, karteSteuer;
    QString barAnzahl, barBrutto, barNetto, barSteuer;
    QString einlagenAnzahl, einlagen, entnahmenAnzahl, entnahmen;
    QString sollBestand, istBestand, wechselgeld, differenz, kassenoeffnungen, kundenAnzahl, kunden;
};

// Builds the eleven lines as steps to be run later, one call per line. Each step holds its own
// copy of the Summary, so the caller's temporary may be gone by then; the engine is held by
// reference and must outlive the steps.
std::vector<std::function<void()>> summaryLines(ReportEngine &e, const Summary &s)
{
    // Sets the line kind before the fields of that line, so no step can be written without its
    // kind.
    const auto line = [&e](const char *kind, std::function<void()> fields) {
        return [&e, kind, fields = std::move(fields)] {
            ZeilenDef(e, kind);
            fields();
        };
    };
    return {
        line("1", [&e, s] { Text(e, "Daten.StornoAnzahl", s.stornoAnzahl); Number(e, "Daten.Stornos", s.stornos); }),
        line("2", [&e, s] {
            Text(e, "Daten.KarteAnzahl", s.karteAnzahl);
            Number(e, "Daten.KarteBrutto", s.karteBrutto);
            Number(e, "Daten.KarteNetto", s.karteNetto);
            Number(e, "Daten.KarteSteuer", s.karteSteuer);
        }),
        line("3", [&e, s] {
            Text(e, "Daten.BARAnzahl", s.barAnzahl);
            Number(e, "Daten.BARBrutto", s.barBrutto);
            Number(e, "Daten.BARNetto", s.barNetto);
            Number(e, "Daten.BARSteuer", s.barSteuer);
        }),
        line("4", [&e, s] { Text(e, "Daten.EinlagenAnzahl", s.einlagenAnzahl); Number(e, "Daten.Einlagen", s.einlagen); }),
        line("5", [&e, s] {
            Text(e, "Daten.EntnahmenAnzahl", s.entnahmenAnzahl);
            Number(e, "Daten.Entnahmen", s.entnahmen);
        }),
        line("6", [&e, s] { Number(e, "Daten.SollBestand", s.sollBestand); }),
        line("7", [&e, s] { Number(e, "Daten.IstBestand", s.istBestand); }),
        line("8", [&e, s] { Number(e, "Daten.Wechselgeld", s.wechselgeld); }),
        line("9", [&e, s] { Number(e, "Daten.Differenz", s.differenz); }),
        line("10", [&e, s] { Text(e, "Daten.Kassenoeffnungen", s.kassenoeffnungen); }),
        line("11", [&e, s] { Text(e, "Daten.KundenAnzahl", s.kundenAnzahl); Number(e, "Daten.Kunden", s.kunden); }),
    };
}

// The fields of one VAT total. DefineVarList_KassenAbschluss declares the same names by hand, so a
// field added here must be added there too.
void vatLine(ReportEngine &e, const QString &vorgang, const QString &steuer, const QString &netto, const QString &brutto)
{
    ZeilenDef(e, "12");
    Text(e, "SteuerDaten.Vorgang", vorgang);
    Number(e, "SteuerDaten.GesamtSteuer", steuer);
    Number(e, "SteuerDaten.GesamtNetto", netto);
    Number(e, "SteuerDaten.GesamtBrutto", brutto);
}

void closingVariables(ReportEngine &e, const QString &titel, const QString &nr, const QString &start, const QString &end,
                      const QString &bearbeiter, const QString &kasse)
{
    Variable(e, "BelegTitel", titel);
    Variable(e, "BelegNr", nr);
    Variable(e, "Startdatum", start);
    Variable(e, "Enddatum", end);
    Variable(e, "Bearbeiter", bearbeiter);
    Variable(e, "Kassenname", kasse);
}

// The closing's lines in print order: the eleven summary lines, then one per VAT total. The tax of
// card and cash sales is not read from the content but taken as gross less net: 119.00 gross and
// 100.00 net give 19.00.
std::vector<std::function<void()>> closingLines(ReportEngine &e, const std::shared_ptr<CKassenabschluss> &a)
{
    std::vector<std::function<void()>> lines = summaryLines(
        e, {count(a->StornoAnzahl()), Amount(a->Stornos()), count(a->KarteAnzahl()), Amount(a->KarteBrutto()),
            Amount(a->KarteNetto()), Amount(a->KarteBrutto() - a->KarteNetto()), count(a->BARAnzahl()),
            Amount(a->BARBrutto()), Amount(a->BARNetto()), Amount(a->BARBrutto() - a->BARNetto()),
            count(a->EinlageAnzahl()), Amount(a->Einlagen()), count(a->EntnahmeAnzahl()), Amount(a->Entnahmen()),
            Amount(a->SollBestand()), Amount(a->IstBestand()), Amount(a->WechselGeld()), Amount(a->Differenz()),
            count(a->KassenOeffnungen()), count(a->KundenAnzahl()), Amount(a->Kunden())});
    // SteuerSatzItem counts from 1, so the last index is the count itself. With no VAT totals the
    // loop adds nothing and the report ends with line "11".
    for (qint32 i = 1; i <= a->SteuerSatzCount(); ++i) {
        lines.emplace_back([&e, s = a->SteuerSatzItem(i)] {
            vatLine(e, s->SteuerText(), Amount(s->GesamtSteuer()), Amount(s->GesamtNetto()), Amount(s->GesamtBrutto()));
        });
    }
    return lines;
}

bool printForm(const std::shared_ptr<CKassenabschluss> &a)
{
    ReportEngine &engine = MainLabel();
    PrintJobRequest request;
    request.start = PrintStart::Direct;
    request.projectType = print::Constants::ProjectList;
    request.templatePath = closingTemplate();
    request.window = MainWindow();
    request.catalogue = DefineVarList_KassenAbschluss;
    // The closing is captured as a shared pointer, which keeps it alive for as long as the job
    // holds this function.
    request.declarePage = [&engine, a] {
        DeclareCompanyBlock(engine, FirmenKopf::Values(*a), false);
        closingVariables(engine, a->Title(), a->AbschlussNr(), a->StartDatum(), a->EndDatum(), a->PersonalName(),
                         a->Maschine());
    };
    // The summary texts are formatted here, before the job runs; the VAT amounts are formatted
    // only when their step is called.
    request.nextLine = LineSteps(closingLines(engine, a));
    request.reportStartFailure = true;
    return RunPrintJob(engine, request).delivered;
}

} // namespace

bool PrintKassenAbschluss(qint32 nType, bool bAbschluss, bool bKopie)
{
    // Leaves before the fill, so this kind does not touch the closing content.
    if (nType == VyxOposDllExt::pdrNone)
        return false;
    try {
        // Must come before either output, since both print from the content this call fills.
        if (!FillOposObject_KassenAbschluss(bAbschluss, bKopie)) {
            platform::ui::MsgBox(QStringLiteral("Das System konnte die Datenstruktur des Kassenabschlusses nicht erstellen."),
                                 platform::ui::vbOKOnly | platform::ui::vbInformation, QStringLiteral("Systemmeldung..."));
            return false;
        }
        VyxOposDllExt::CPrinter &printer = *Opos().Printer();
        switch (nType) {
        case VyxOposDllExt::pdrBON:
            // Checked only for the receipt kind; the form can be printed without a receipt printer
            // set up.
            if (!printer.IsActive()) {
                ShowNoReceiptPrinter();
                return false;
            }
            return printer.PrintKassenAbschluss();
        case VyxOposDllExt::pdrFormular:
            return printForm(printer.KassenAbschluss());
        default:
            return false;
        }
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmMDIMain.PrintKassenAbschluss"));
        return false;
    }
}

void PageSetup_KassenAbschluss()
{
    try {
        // Uses the same project type, template path and catalogue as printForm, so the designer
        // opens the very layout that is printed.
        DesignTemplate(MainLabel(), MainWindow(), print::Constants::ProjectList, closingTemplate(),
                       DefineVarList_KassenAbschluss);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmMDIMain.PageSetup_KassenAbschluss"));
    }
}

bool DefineVarList_KassenAbschluss()
{
    try {
        ReportEngine &e = MainLabel();
        // Drops the earlier declarations, so that repeated calls start from an empty vocabulary.
        e.clearDeclarations();
        DeclareCompanyBlock(e, FirmenKopf::Values(gOverLoadCDataKassenAbschluss), true);
        const QString start = NowText();
        closingVariables(e, QStringLiteral("Kassenabschluss"), QStringLiteral("12345"), start, NowText(), LoginName(),
                         Station());
        const QString zero = QStringLiteral("0");
        // The steps are run at once here, not queued: running one is what declares its line kind
        // and fields.
        for (const std::function<void()> &line :
             summaryLines(e, {zero, zero, zero, zero, zero, zero, zero, zero, zero, zero, zero, zero, zero, zero, zero,
                              zero, zero, zero, zero, zero, zero}))
            line();
        ZeilenDef(e, "12");
        Text(e, "SteuerDaten.Vorgang", QStringLiteral("Vorgang"));
        Number(e, "SteuerDaten.GesamtSteuer", zero);
        Number(e, "SteuerDaten.GesamtBrutto", zero);
        Number(e, "SteuerDaten.GesamtNetto", zero);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}
