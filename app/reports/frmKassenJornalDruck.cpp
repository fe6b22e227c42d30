// The register journal printed through "Kassenjornal.lst": its catalogue, the fields of one
// journal row, the designer and the printout of every listed receipt.
#include "frmKassenJornal.h"

#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "output/FirmenKopf.h"
#include "output/PrintJobProcedure.h"
#include "reports/GridRecords.h"
#include "reports/PrintoutOutput.h"
#include "shell/frmMDIMain.h"

#include <AdoConstants.h>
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

// Tells content() how to write a column. Amount and Plain give the same text there; Amount is kept
// apart because DeclareBuchungFields negates exactly these columns for a booking back.
enum class Form { Plain, Day, Time, Amount, YesNo };

// One line of the catalogue: the name the template uses, the recordset column behind it, the
// engine's field type and the form of its text.
struct FieldSpec
{
    const char *field;
    const char *column;
    int type;
    Form form;
};

// Declared in this order for every row. Kunde.Preisgruppe is numeric but Plain, so a booking back
// leaves it unchanged; a new money column needs Form::Amount, or it would keep its sign there.
const FieldSpec BuchungFields[] = {
    {"Buchung.BelegNr", "BelegNr", TypeText, Form::Plain},
    {"Buchung.Datum", "Datum", TypeText, Form::Day},
    {"Buchung.Zeit", "Zeit", TypeText, Form::Time},
    {"Buchung.Bearbeiter", "PersonalName", TypeText, Form::Plain},
    {"Buchung.Station", "Maschine", TypeText, Form::Plain},
    {"Buchung.Brutto", "Brutto", TypeNumber, Form::Amount},
    {"Buchung.Netto", "Netto", TypeNumber, Form::Amount},
    {"Buchung.Ust", "Ust", TypeNumber, Form::Amount},
    {"Buchung.Gegeben", "Gegeben", TypeNumber, Form::Amount},
    {"Buchung.Rueckgeld", "RueckGeld", TypeNumber, Form::Amount},
    {"Buchung.Zahlart", "ZahlArt", TypeText, Form::Plain},
    {"Buchung.Schlusstext", "SchlussText", TypeText, Form::Plain},
    {"Buchung.Kartentyp", "KartenTyp", TypeText, Form::Plain},
    {"Buchung.AbschlussID", "AbschlussID", TypeText, Form::Plain},
    {"Buchung.Storniert", "IsStorniert", TypeText, Form::YesNo},
    {"Buchung.Stornogrund", "StornoGrund", TypeText, Form::Plain},
    {"Buchung.Gedruckt", "IsGedruckt", TypeText, Form::YesNo},
    {"Kunde.KundenNr", "KundenNr", TypeText, Form::Plain},
    {"Kunde.Anrede", "Anrede", TypeText, Form::Plain},
    {"Kunde.Vorname", "Vorname", TypeText, Form::Plain},
    {"Kunde.Name", "Name", TypeText, Form::Plain},
    {"Kunde.Firma", "Firma", TypeText, Form::Plain},
    {"Kunde.Zusatz", "Zusatz", TypeText, Form::Plain},
    {"Kunde.AnsprechPartner", "AnsprechPartner", TypeText, Form::Plain},
    {"Kunde.Strasse", "Strasse", TypeText, Form::Plain},
    {"Kunde.PLZ", "PLZ", TypeText, Form::Plain},
    {"Kunde.Ort", "Ort", TypeText, Form::Plain},
    {"Kunde.Land", "Land", TypeText, Form::Plain},
    {"Kunde.EMail", "EMail", TypeText, Form::Plain},
    {"Kunde.Preisgruppe", "PreisGruppe", TypeNumber, Form::Plain},
};

// The cell's text from its value as read and as GetFieldValue gives it.
QString content(const ado::Variant &value, const ado::Variant &gelesen, Form form)
{
    // Tested before any conversion, so that a Null date or time prints as an empty text and a Null
    // yes/no column as "Nein".
    const bool empty = value.isNull() || value.isEmpty();
    switch (form) {
    case Form::Day:
        return empty ? QString() : value.toDateTime().date().toString(QStringLiteral("dd.MM.yyyy"));
    case Form::Time:
        return empty ? QString() : value.toDateTime().time().toString(QStringLiteral("HH:mm:ss"));
    case Form::YesNo:
        return !empty && value.toBool() ? QStringLiteral("Ja") : QStringLiteral("Nein");
    case Form::Amount:
    case Form::Plain:
        break;
    }
    // Numbers and texts come from the value GetFieldValue gave, where a Null has already become an
    // empty text or 0. The sign of a booking back is set afterwards by the caller.
    return gelesen.toString();
}

QString jornalTemplate()
{
    // The name is appended directly, so gFormularPath has to end with a separator.
    return gFormularPath + QStringLiteral("Kassenjornal.lst");
}

} // namespace

// Walks the table once and then adds six sum fields that have no column of their own. Every value
// goes through the local wert, so a kept value replaces the stored one in the texts and in the
// sums alike.
void frmKassenJornal::DeclareBuchungFields(print::ReportEngine &engine, const ado::Recordset &rs, const Stand *stand)
{
    const bool zurueck = stand && stand->zurueck;
    // A column's value as read and as GetFieldValue gives it: as it stood, or as stored.
    const auto wert = [&rs, stand](const QString &column) {
        // A kept column wins, and the recordset is then not asked for it. Without a stand, or for
        // a column it does not hold, the current record supplies both readings.
        if (const Stand::Wert *gestanden = stand ? stand->wert(column) : nullptr)
            return *gestanden;
        const ado::Field &field = rs.Fields(column);
        return Stand::Wert{field.Value(), mdlDezuzorurodu50::GetFieldValue(field)};
    };
    // Read through wert as well: a receipt whose payment kind was changed after the period is
    // summed under the kind it had at the period's end.
    const QString zahlArt = wert(QStringLiteral("ZahlArt")).gelesen.toString();
    // An invoice paid at the register is printed with the moment of its payment, as listed;
    // the booking back of a cancellation with the cancellation's.
    const bool jornalSpalten = rs.Fields().indexOf(u"BelegTyp") >= 0 && rs.Fields().indexOf(u"ZahlungEingang") >= 0;
    // A booking back takes the cancellation's moment without looking at the columns. Otherwise
    // both columns must exist, since asking for a missing one would throw; a recordset without
    // them gives no moment, and the row keeps its own Datum and Zeit.
    const std::optional<QDateTime> bezahlt =
        zurueck ? std::optional<QDateTime>(stand->storno)
        : !jornalSpalten ? std::nullopt
                         : mdlDezuzorurodu50::JornalMoment(wert(QStringLiteral("BelegTyp")).roh,
                                                           wert(QStringLiteral("ZahlungEingang")).roh);
    for (const FieldSpec &f : BuchungFields) {
        const Stand::Wert spalte = wert(QString::fromLatin1(f.column));
        QString text = content(spalte.roh, spalte.gelesen, f.form);
        // The moment replaces only the day and time fields. A booking back always has one, and its
        // amounts still reach the last branch because their form is neither Day nor Time: a Brutto
        // of 50 is declared as -50.
        if (bezahlt && f.form == Form::Day)
            text = bezahlt->date().toString(QStringLiteral("dd.MM.yyyy"));
        else if (bezahlt && f.form == Form::Time)
            text = bezahlt->time().toString(QStringLiteral("HH:mm:ss"));
        else if (zurueck && f.form == Form::Amount)
            text = ado::Variant(-spalte.gelesen.toDouble()).toString();
        engine.declareField(QString::fromLatin1(f.field), text, f.type);
    }

    // The journal's sums kept apart: the turnover of the receipts that stand, the deposits,
    // the withdrawals and the cancelled receipts. Each row gives its amount, as stored, to
    // the one sum it belongs to and 0 to the others. The booking back of a receipt cancelled
    // in the period, of an earlier period's, gives its amount negated to the sum the receipt
    // gave it in its own and its amount to the cancelled.
    const bool einlage = zahlArt == QLatin1String("EINLAGE");
    const bool entnahme = IsEntnahme(zahlArt);
    // Never set for a booking back, even if the stored row is marked cancelled. It is therefore
    // still sorted as turnover, deposit or withdrawal by its payment kind, and its negated amount
    // meets the sum that once received it.
    const bool storniert = !zurueck && wert(QStringLiteral("IsStorniert")).gelesen.toBool();
    const bool umsatz = !einlage && !entnahme && !storniert;
    // Takes the raw value, with Null counting as 0. Example: a sale of 50 is cancelled in a later
    // period. Its own period shows Umsatz 50 and Stornos 0; the later one shows Umsatz -50 and
    // Stornos 50. A sale cancelled within its own period gives Umsatz 0 and Stornos 50.
    const auto part = [&wert, zurueck](const char *column, bool belongs, bool negiert) {
        const ado::Variant value = wert(QString::fromLatin1(column)).roh;
        const double betrag = belongs && !value.isNull() && !value.isEmpty() ? value.toDouble() : 0.0;
        return ado::Variant(zurueck && negiert ? -betrag : betrag).toString();
    };
    engine.declareField(QStringLiteral("Buchung.Umsatz"), part("Brutto", umsatz, true), TypeNumber);
    // Only the turnover is also split into net and tax; deposits, withdrawals and cancellations
    // are summed by Brutto alone.
    engine.declareField(QStringLiteral("Buchung.UmsatzNetto"), part("Netto", umsatz, true), TypeNumber);
    engine.declareField(QStringLiteral("Buchung.UmsatzUst"), part("Ust", umsatz, true), TypeNumber);
    engine.declareField(QStringLiteral("Buchung.Einlagen"), part("Brutto", einlage && !storniert, true), TypeNumber);
    engine.declareField(QStringLiteral("Buchung.Entnahmen"), part("Brutto", entnahme && !storniert, true), TypeNumber);
    // The one sum a booking back enters with its sign unchanged, hence the false.
    engine.declareField(QStringLiteral("Buchung.Stornos"), part("Brutto", storniert || zurueck, false), TypeNumber);
}

void frmKassenJornal::DeclareJornalFields(print::ReportEngine &engine, const ado::Recordset &rs) const
{
    // Looked up by index because a missing BuchungID must not throw here: the row is then declared
    // as stored.
    const int id = rs.Fields().indexOf(u"BuchungID");
    DeclareBuchungFields(engine, rs, id < 0 ? nullptr : StandOf(rs.Fields(id).Value()));
}

// The comparison is exact, including letter case; any other spelling would be summed as turnover
// on the printout.
bool frmKassenJornal::IsEntnahme(const QString &zahlArt)
{
    return zahlArt == QLatin1String("ENTNAHME");
}

// Returns false when there is no current receipt, although the company block and the title are
// declared by then. The designer and the printout both receive this routine as their catalogue
// callback.
bool frmKassenJornal::DefineFieldList()
{
    try {
        print::ReportEngine &engine = m_main.mainLabel();
        // The engine belongs to the main window, not to this one, so whatever it still holds has
        // to go before this catalogue is declared.
        engine.clearVariables();
        engine.clearFields();
        DeclareCompanyBlock(engine, FirmenKopf::Values(false), false);
        engine.declareVariable(QStringLiteral("Titel"), m_sevBuchung->caption(), TypeText);
        // The state is asked first, so that Eof and Bof are read only from an open recordset.
        if (RS_Jornal->State() != ado::adStateOpen || RS_Jornal->Eof() || RS_Jornal->Bof())
            return false;
        DeclareJornalFields(engine, *RS_Jornal);
        return true;
    } catch (const platform::Error &) {
        // A failure, such as a missing column, is reported to the caller as false and shows no
        // message here.
        return false;
    }
}

void frmKassenJornal::PageSetup()
{
    try {
        DesignTemplate(m_main.mainLabel(), this, print::Constants::ProjectList, jornalTemplate(),
                       [this] { return DefineFieldList(); });
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKassenJornal.PageSetup"));
    }
}

void frmKassenJornal::PrintResult(int nPrintType)
{
    // Each row is declared through DeclareJornalFields, the same routine the catalogue uses, so
    // the printed rows carry the fields known to the designer and follow the listed period.
    GridRecords records(*m_sevBuchung, *RS_Jornal, [this](print::ReportEngine &engine, const ado::Recordset &rs) {
        DeclareJornalFields(engine, rs);
    });
    PrintoutRequest request;
    request.outputKind = nPrintType;
    request.templatePath = jornalTemplate();
    request.window = this;
    request.gridCaption = m_sevBuchung->caption();
    request.catalogue = [this] { return DefineFieldList(); };
    // The same company values and label setting as in DefineFieldList. Change both places
    // together, or the designer and the printout would differ in the company block.
    request.company = FirmenKopf::Values(false);
    request.companyLabels = false;
    // The request holds only the address of this local object, so it must not be used after this
    // method returns.
    request.records = &records;
    request.moveFirstBeforeOutput = true;
    request.mailTitle = QStringLiteral("Kassenjornal senden...");
    request.pdfBaseName = QStringLiteral("Kassenjornal");
    request.pdfFolder = gPDFPath;
    request.presetRecipient = gBerichtToEMail;
    request.errorName = QStringLiteral("frmKassenJornal.PrintResult");
    RunPrintoutOutput(m_main.mainLabel(), request);
}
