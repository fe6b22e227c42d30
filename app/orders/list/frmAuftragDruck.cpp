// The invoice book of a period and the open-items list, printed through their list templates
// "Rechnungsausgangsbuch.lst" and "OPListe.lst": the catalogues, the designers and the runs.
#include "frmAuftrag.h"

#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "output/FirmenKopf.h"
#include "output/PrintJobProcedure.h"
#include "reports/KassenListenLeiste.h"
#include "reports/PrintoutOutput.h"
#include "shell/frmMDIMain.h"

#include <AdoConstants.h>
#include <DataGrid.h>
#include <Error.h>
#include <Field.h>
#include <PrintConstants.h>
#include <Recordset.h>
#include <ReportEngine.h>

#include <QDate>

using print::Constants::TypeNumber;
using print::Constants::TypeText;

namespace {

using Spalte = std::function<ado::Variant(const char *column)>;

// Print_RGBuch parses von and bis back with this same pattern, so a change here must be made there
// too.
QString dayText(const QDate &day)
{
    return day.toString(QStringLiteral("dd.MM.yyyy"));
}

QString text(const Spalte &v, const char *column)
{
    return mdlDezuzorurodu50::TextOf(v(column));
}

// Null, empty and blank-text values yield an empty string before toDateTime is reached; for the
// rest the time of day is dropped.
QString dateText(const Spalte &v, const char *column)
{
    const ado::Variant value = v(column);
    return value.isNull() || value.isEmpty() || mdlDezuzorurodu50::TextOf(value).isEmpty() ? QString()
                                                                                         : dayText(value.toDateTime().date());
}

// Rounded half away from zero to two decimals, in the shortest form with the decimal comma.
QString amountText(const ado::Variant &value)
{
    // A missing amount counts as 0. Examples: 1234.5 becomes "1234.50", then "1234.5" and finally
    // "1234,5"; 0 becomes "0.00" and ends as "0".
    const double rounded = mdlDezuzorurodu50::RoundValue(value.isNull() || value.isEmpty() ? 0.0 : value.toDouble(), 2);
    QString t = QString::number(rounded, 'f', 2);
    // The test for the point ends the loop once the point itself is cut, so 100.00 becomes "100"
    // and does not shrink on to "1".
    while (t.contains(u'.') && (t.endsWith(u'0') || t.endsWith(u'.')))
        t.chop(1);
    // A negative zero is formatted as "-0.00" and leaves the trimming as "-0"; the list shows a
    // plain zero.
    if (t == QLatin1String("-0"))
        t = QStringLiteral("0");
    // The comma comes last because the loop above looks for the point.
    return t.replace(u'.', u',');
}

// The fields the two lists share, in their order, from the document's columns; the
// catalogue's samples where v is empty.
void declareBeleg(print::ReportEngine &engine, const Spalte &v)
{
    const auto field = [&engine](const char *name, const QString &value, int type = TypeText) {
        engine.declareField(QString::fromLatin1(name), value, type);
    };
    // An empty std::function throws when called, so the samples are declared and the function left
    // before the first read through v.
    if (!v) {
        field("Datum", dayText(QDate::currentDate()));
        field("BelegTyp", QStringLiteral("RG"));
        field("BelegNummer", QStringLiteral("12345"));
        field("KundenNummer", QStringLiteral("12345"));
        field("Firma", QStringLiteral("Musterfirma"));
        field("Adresse", QStringLiteral("Musterstrasse 1, 01234 Musterort, Deutschland"));
        field("UstID", QStringLiteral("DE123456789"));
        field("Steuerfrei", QStringLiteral("X"));
        for (const char *name : {"Brutto", "USt", "Netto"})
            field(name, QStringLiteral("0"), TypeNumber);
        return;
    }
    const auto plain = [&v](const char *column) { return mdlDezuzorurodu50::TextOf(v(column)); };
    field("Datum", dateText(v, "Datum"));
    field("BelegTyp", text(v, "BelegTyp"));
    field("BelegNummer", text(v, "BelegNr"));
    // The number goes through an integer, so it prints without decimals or grouping.
    field("KundenNummer", QString::number(v("KundenNr").toLongLong()));
    field("Firma", plain("Vorname") + u' ' + plain("Name") + QStringLiteral("  ") + plain("Firma"));
    field("Adresse", plain("Strasse") + QStringLiteral(",  ") + plain("PLZ") + u' ' + plain("Ort") + u' ' + plain("Land"));
    field("UstID", text(v, "UstID"));
    // The mark appears just for a stored false; a null or empty column leaves the field blank.
    const ado::Variant steuerBar = v("IsSteuerBar");
    field("Steuerfrei", !steuerBar.isNull() && !steuerBar.isEmpty() && !steuerBar.toBool() ? QStringLiteral("X") : QString());
    // Amounts are handed over as text with a decimal comma but declared as numbers, so amountText
    // must keep to digits, sign and comma.
    field("Brutto", amountText(v("Brutto")), TypeNumber);
    field("USt", amountText(v("Ust")), TypeNumber);
    field("Netto", amountText(v("Netto")), TypeNumber);
}

Spalte spaltenVon(ado::Recordset &rs)
{
    // The reader holds a reference to the recordset, not a copy of a row: it reads whatever record
    // is current when it is called, and it must not outlive rs.
    return [&rs](const char *column) { return mdlDezuzorurodu50::GetFieldValue(rs.Fields(QString::fromLatin1(column))); };
}

void declareKopf(print::ReportEngine &engine, const QString &titel)
{
    // Both the catalogue and the page declaration of a run come through here, so the two declare
    // the same variables and differ just in the title.
    DeclareCompanyBlock(engine, FirmenKopf::Values(false), true);
    engine.declareVariable(QStringLiteral("Formulartitel"), titel, TypeText);
}

// The signature is shared with declareOPFelder, which lets katalog and zeilen take either one as a
// function pointer.
void declareBuchFelder(print::ReportEngine &engine, const Spalte &v)
{
    declareBeleg(engine, v);
    const auto field = [&engine](const char *name, const QString &value) {
        engine.declareField(QString::fromLatin1(name), value, TypeText);
    };
    field("ZahlungsEingang", v ? dateText(v, "ZahlungEingang") : dayText(QDate::currentDate()));
    field("ZahlArt", v ? text(v, "ZahlArt") : QStringLiteral("BAR"));
    // v is tested first; the short circuit keeps an empty reader from being called, and the sample
    // is then "0".
    field("Storniert", v && v("IsStorniert").toBool() ? QStringLiteral("1") : QStringLiteral("0"));
    field("StornoGrund", v ? text(v, "StornoGrund") : QString());
}

void declareOPFelder(print::ReportEngine &engine, const Spalte &v)
{
    declareBeleg(engine, v);
    const auto field = [&engine](const char *name, const QString &value) {
        engine.declareField(QString::fromLatin1(name), value, TypeText);
    };
    // The shared fields have handled the empty reader in declareBeleg, but this function reads v
    // as well and needs its own early return.
    if (!v) {
        field("MahnStufe", QStringLiteral("-"));
        field("MahnDatum", dayText(QDate::currentDate()));
        return;
    }
    field("MahnDatum", dateText(v, "MahnDatum"));
    // Level 0 prints as blank, level 2 as "2. Mahnung".
    const qint32 stufe = v("MahnStufe").toInt();
    field("MahnStufe", stufe == 0 ? QString() : QString::number(stufe) + QStringLiteral(". Mahnung"));
}

QString buchVorlage()
{
    return gFormularPath + QStringLiteral("Rechnungsausgangsbuch.lst");
}

QString opVorlage()
{
    return gFormularPath + QStringLiteral("OPListe.lst");
}

// The lines of a list: each record's fields, then the next record.
std::function<bool()> zeilen(ado::Recordset &rs, print::ReportEngine &engine,
                             void (*declare)(print::ReportEngine &, const Spalte &))
{
    // rs and engine are captured by reference, so both have to live until the run has fetched its
    // last line.
    return [&rs, &engine, declare]() {
        // The end is tested before anything is declared, so an empty recordset returns false on
        // the first call and yields no line.
        if (rs.Eof())
            return false;
        // The fields must be declared before MoveNext, since the reader takes its values from the
        // current record.
        declare(engine, spaltenVon(rs));
        rs.MoveNext();
        return true;
    };
}

// A list's catalogue: the declarations cleared, the page's variables and the fields' samples.
// False, silently, on any failure.
bool katalog(print::ReportEngine &engine, const QString &titel, void (*declare)(print::ReportEngine &, const Spalte &))
{
    try {
        // The engine belongs to the main window and serves the dunning letter too; without
        // clearing, names declared for another form would stay in this catalogue.
        engine.clearVariables();
        engine.clearFields();
        declareKopf(engine, titel);
        // The braces make an empty reader, which selects the samples.
        declare(engine, {});
        return true;
    } catch (const platform::Error &) {
        return false;
    }
}

} // namespace

bool frmAuftrag::DefineFieldList_RGBuch()
{
    // The period is not known at this point; Print_RGBuch declares the title again with it for the
    // page.
    return katalog(m_main.mainLabel(), QStringLiteral("Rechnungsausgangsbuch"), declareBuchFelder);
}

bool frmAuftrag::DefineFieldList_OPListe()
{
    return katalog(m_main.mainLabel(), QStringLiteral("Offene Posten Liste - Stand ") + dayText(QDate::currentDate()),
                   declareOPFelder);
}

void frmAuftrag::PageSetup_RGBuch()
{
    try {
        // The catalogue goes in as a callback, so the designer can have the variables and fields
        // declared when it needs them.
        DesignTemplate(m_main.mainLabel(), this, print::Constants::ProjectList, buchVorlage(), [this] { return DefineFieldList_RGBuch(); });
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmAuftrag.PageSetup_RGBuch"));
    }
}

void frmAuftrag::PageSetup_OPListe()
{
    try {
        DesignTemplate(m_main.mainLabel(), this, print::Constants::ProjectList, opVorlage(), [this] { return DefineFieldList_OPListe(); });
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmAuftrag.PageSetup_OPListe"));
    }
}

void frmAuftrag::Print_RGBuch()
{
    try {
        // A catalogue that cannot be declared is reported before the user is asked for a period.
        if (!DefineFieldList_RGBuch()) {
            ShowPrintVariablesFailure();
            return;
        }
        const QDate today = QDate::currentDate();
        // The proposed period runs from the first of the current month to today, for example
        // 01.03. to 17.03. on the 17th of March.
        QString von = dayText(QDate(today.year(), today.month(), 1));
        QString bis = dayText(today);
        if (!KassenListenLeiste::ChooseZeitraum(&m_main, von, bis))
            return;
        platform::ui::DoEvents();
        print::ReportEngine &engine = m_main.mainLabel();
        // The whole days of the period, bound as dates.
        ado::Recordset rs;
        // The upper bound is exclusive and one day later: a period ending 31.03. binds 01.04., so
        // a booking at 18:30 on the 31st is still found.
        rs.Open(QStringLiteral("SELECT * FROM tbBuchung WHERE (Datum >= ?) AND (Datum < ?) AND (BelegTyp='RG' OR BelegTyp='GS') "
                               "ORDER BY Datum ASC;"),
                gConnection, ado::adOpenStatic, ado::adLockReadOnly,
                {ado::Variant(QDate::fromString(von, QStringLiteral("dd.MM.yyyy"))),
                 ado::Variant(QDate::fromString(bis, QStringLiteral("dd.MM.yyyy")).addDays(1))});
        PrintJobRequest request;
        request.templatePath = buchVorlage();
        request.window = this;
        request.catalogue = [this] { return DefineFieldList_RGBuch(); };
        // von, bis and engine are locals or references held by this function, so the request may
        // be used only until RunPrintJob returns.
        request.declarePage = [&engine, &von, &bis] {
            declareKopf(engine, QStringLiteral("Rechnungsausgangsbuch - ") + von + QStringLiteral(" bis ") + bis);
        };
        request.nextLine = zeilen(rs, engine, declareBuchFelder);
        RunPrintJob(engine, request);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmAuftrag.Print_RGBuch"));
    }
}

void frmAuftrag::Print_OPListe()
{
    try {
        print::ReportEngine &engine = m_main.mainLabel();
        PrintJobRequest request;
        request.templatePath = opVorlage();
        request.window = this;
        request.catalogue = [this] { return DefineFieldList_OPListe(); };
        request.declarePage = [&engine] {
            declareKopf(engine, QStringLiteral("Offene Posten Liste - Stand ") + dayText(QDate::currentDate()));
        };
        // The rows in the order the list shows them.
        bool ersteZeile = true;
        // next walks RS_OP, the recordset of the form itself, not a query of its own. The
        // positioning waits for the first call, so nothing moves until the run asks for a line.
        // ersteZeile is captured by reference and keeps its value between calls.
        request.nextLine = [this, &engine, &ersteZeile, next = zeilen(*RS_OP, engine, declareOPFelder)]() {
            if (ersteZeile) {
                ersteZeile = false;
                m_sevOPListe->MoveFirst();
                // The state is checked before the count, because a closed recordset has no rows to
                // count; the list then ends without a line.
                if (RS_OP->State() != ado::adStateOpen)
                    return false;
                // ADO raises an error when MoveFirst is called on an empty recordset.
                if (RS_OP->RecordCount() > 0)
                    RS_OP->MoveFirst();
            }
            return next();
        };
        const PrintJobResult result = RunPrintJob(engine, request);
        // The run has moved the form's recordset to its end, so the list is set back to its first
        // row; a run that did not start leaves the position alone.
        if (result.started)
            m_sevOPListe->MoveFirst();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmAuftrag.Print_OPListe"));
    }
}
