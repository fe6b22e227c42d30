/*
 * Feeds the closing's figures to the report engine, once as a vocabulary for the designer and once
 * as a print run. Both paths read the same two tables, which pair a template name with a getter on
 * the closing. Variables are declared ahead of the page, while fields are declared anew before
 * each line, with "ZeilenDef" telling the kind of line. The tax lines stand outside the tables
 * because their number varies, so a change to their fields has to be made in both functions.
 */
#include "KassenAbschlussTemplate.h"

#include "CPrinter.h"
#include "TemplatePrintJob.h"
#include "TemplateValues_p.h"
#include "content/CKassenabschluss.h"
#include "content/CSteuer.h"

#include <array>
#include <functional>
#include <vector>

namespace VyxOposDllExt::Internal {

namespace {

using Getter = std::function<QString(const CKassenabschluss &)>;

// The table holds no figures, just names and getters; a getter runs against whichever closing it
// is handed. The names are string literals, so the bare pointers stay valid.
struct Variable
{
    const char *name;
    Getter value;
};

// The 22 variables in the print run's order.
const std::array<Variable, 22> &variables()
{
    // Built on first use and then kept. DesignerOrder refers to these entries by position, so an
    // entry inserted in the middle shifts the meaning of the indexes after it.
    static const std::array<Variable, 22> list = {{
        {"Firmendaten.Firmenname1", [](const CKassenabschluss &k) { return k.Firma1(); }},
        {"Firmendaten.Firmenname2", [](const CKassenabschluss &k) { return k.Firma2(); }},
        {"Firmendaten.Land", [](const CKassenabschluss &k) { return k.Land(); }},
        {"Firmendaten.Strasse", [](const CKassenabschluss &k) { return k.Strasse(); }},
        {"Firmendaten.PLZ", [](const CKassenabschluss &k) { return k.PLZ(); }},
        {"Firmendaten.Ort", [](const CKassenabschluss &k) { return k.Ort(); }},
        {"Firmendaten.Telefon", [](const CKassenabschluss &k) { return k.Telefon(); }},
        {"Firmendaten.Telefax", [](const CKassenabschluss &k) { return k.Telefax(); }},
        {"Firmendaten.Internet", [](const CKassenabschluss &k) { return k.Internet(); }},
        {"Firmendaten.EMail", [](const CKassenabschluss &k) { return k.EMail(); }},
        {"Firmendaten.Bank", [](const CKassenabschluss &k) { return k.Bank(); }},
        {"Firmendaten.BLZ", [](const CKassenabschluss &k) { return k.BLZ(); }},
        {"Firmendaten.Konto", [](const CKassenabschluss &k) { return k.KontoNr(); }},
        {"Firmendaten.IBAN", [](const CKassenabschluss &k) { return k.IBAN(); }},
        {"Firmendaten.BIC", [](const CKassenabschluss &k) { return k.BIC(); }},
        {"Firmendaten.UstID", [](const CKassenabschluss &k) { return k.UstID(); }},
        {"BelegTitel", [](const CKassenabschluss &k) { return k.Title(); }},
        {"BelegNr", [](const CKassenabschluss &k) { return k.AbschlussNr(); }},
        {"Startdatum", [](const CKassenabschluss &k) { return k.StartDatum(); }},
        {"Enddatum", [](const CKassenabschluss &k) { return k.EndDatum(); }},
        {"Bearbeiter", [](const CKassenabschluss &k) { return k.PersonalName(); }},
        {"Kassenname", [](const CKassenabschluss &k) { return k.Maschine(); }},
    }};
    return list;
}

// The designer declares the address in its own order: names and town before the country.
constexpr std::array<int, 22> DesignerOrder = {0, 1, 3, 4, 5, 2, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21};

// The flag decides in declareField whether the text is declared as an amount or as plain text, so
// it has to agree with what the getter returns.
struct Field
{
    const char *name;
    bool amount; // a currency amount (number); a count otherwise (digits as text)
    std::function<QString(const CKassenabschluss &)> value;
};

QString count(qint32 value) { return WholeText(value); }

// The summary lines "1" to "11" with their fields.
const std::array<std::vector<Field>, 11> &summaryLines()
{
    // The position fixes the line number: entry 0 goes out as "ZeilenDef" 1 and entry 10 as 11.
    // Moving an entry renumbers the lines, and a twelfth entry would share the number 12 with the
    // tax lines. The tax shares of card and cash are formed as gross less net, so 119.00 and
    // 100.00 give 19.00.
    static const std::array<std::vector<Field>, 11> lines = {{
        {{"Daten.StornoAnzahl", false, [](const CKassenabschluss &k) { return count(k.StornoAnzahl()); }},
         {"Daten.Stornos", true, [](const CKassenabschluss &k) { return AmountText(k.Stornos()); }}},
        {{"Daten.KarteAnzahl", false, [](const CKassenabschluss &k) { return count(k.KarteAnzahl()); }},
         {"Daten.KarteBrutto", true, [](const CKassenabschluss &k) { return AmountText(k.KarteBrutto()); }},
         {"Daten.KarteNetto", true, [](const CKassenabschluss &k) { return AmountText(k.KarteNetto()); }},
         {"Daten.KarteSteuer", true,
          [](const CKassenabschluss &k) { return AmountText(k.KarteBrutto() - k.KarteNetto()); }}},
        {{"Daten.BARAnzahl", false, [](const CKassenabschluss &k) { return count(k.BARAnzahl()); }},
         {"Daten.BARBrutto", true, [](const CKassenabschluss &k) { return AmountText(k.BARBrutto()); }},
         {"Daten.BARNetto", true, [](const CKassenabschluss &k) { return AmountText(k.BARNetto()); }},
         {"Daten.BARSteuer", true, [](const CKassenabschluss &k) { return AmountText(k.BARBrutto() - k.BARNetto()); }}},
        {{"Daten.EinlagenAnzahl", false, [](const CKassenabschluss &k) { return count(k.EinlageAnzahl()); }},
         {"Daten.Einlagen", true, [](const CKassenabschluss &k) { return AmountText(k.Einlagen()); }}},
        {{"Daten.EntnahmenAnzahl", false, [](const CKassenabschluss &k) { return count(k.EntnahmeAnzahl()); }},
         {"Daten.Entnahmen", true, [](const CKassenabschluss &k) { return AmountText(k.Entnahmen()); }}},
        {{"Daten.SollBestand", true, [](const CKassenabschluss &k) { return AmountText(k.SollBestand()); }}},
        {{"Daten.IstBestand", true, [](const CKassenabschluss &k) { return AmountText(k.IstBestand()); }}},
        {{"Daten.Wechselgeld", true, [](const CKassenabschluss &k) { return AmountText(k.WechselGeld()); }}},
        {{"Daten.Differenz", true, [](const CKassenabschluss &k) { return AmountText(k.Differenz()); }}},
        {{"Daten.Kassenoeffnungen", false, [](const CKassenabschluss &k) { return count(k.KassenOeffnungen()); }}},
        {{"Daten.KundenAnzahl", false, [](const CKassenabschluss &k) { return count(k.KundenAnzahl()); }},
         {"Daten.Kunden", true, [](const CKassenabschluss &k) { return AmountText(k.Kunden()); }}},
    }};
    return lines;
}

void declareField(print::ReportEngine &e, const char *name, bool amount, const QString &value)
{
    if (amount)
        FieldAmount(e, QString::fromLatin1(name), value);
    else
        FieldText(e, QString::fromLatin1(name), value);
}

void zeilenDef(print::ReportEngine &e, int kind)
{
    FieldText(e, QStringLiteral("ZeilenDef"), QString::number(kind));
}

} // namespace

void DeclareKassenAbschlussVocabulary(print::ReportEngine &e, CPrinter &printer)
{
    // The indexes put the country, entry 2, after the town, entry 5. A new variable needs its
    // index in DesignerOrder too, or it is printed but not declared to the designer.
    for (const int index : DesignerOrder) {
        const Variable &v = variables()[std::size_t(index)];
        DeclareText(e, QString::fromLatin1(v.name), v.value(*printer.KassenAbschluss()));
    }
    // The getters are not run here: counts and amounts alike get "0", while the variables above
    // carry the real content.
    for (std::size_t i = 0; i < summaryLines().size(); ++i) {
        zeilenDef(e, int(i) + 1);
        for (const Field &f : summaryLines()[i])
            declareField(e, f.name, f.amount, QStringLiteral("0"));
    }
    zeilenDef(e, 12);
    FieldText(e, QStringLiteral("SteuerDaten.Vorgang"), QStringLiteral("Vorgang"));
    FieldAmount(e, QStringLiteral("SteuerDaten.GesamtSteuer"), QStringLiteral("0"));
    FieldAmount(e, QStringLiteral("SteuerDaten.GesamtBrutto"), QStringLiteral("0"));
    FieldAmount(e, QStringLiteral("SteuerDaten.GesamtNetto"), QStringLiteral("0"));
}

bool PrintKassenAbschlussPart(TemplatePrintJob &job, CPrinter &printer)
{
    print::ReportEngine &e = job.engine();
    // Held for the whole run, so that the page and its lines come from one closing object.
    const std::shared_ptr<CKassenabschluss> abschluss = printer.KassenAbschluss();
    for (const Variable &v : variables())
        DeclareText(e, QString::fromLatin1(v.name), v.value(*abschluss));
    // The variables are declared by now, so the page has their values. After a refused page no
    // line is tried.
    if (!job.printPage())
        return false;
    // The summary lines are printed whatever their figures, zero included.
    for (std::size_t i = 0; i < summaryLines().size(); ++i) {
        zeilenDef(e, int(i) + 1);
        for (const Field &f : summaryLines()[i])
            declareField(e, f.name, f.amount, f.value(*abschluss));
        if (!job.printLine())
            return false;
    }
    const qint32 steuerCount = abschluss->SteuerSatzCount();
    for (qint32 i = 1; i <= steuerCount; ++i) {
        const std::shared_ptr<CSteuer> steuer = abschluss->SteuerSatzItem(i);
        zeilenDef(e, 12);
        FieldText(e, QStringLiteral("SteuerDaten.Vorgang"), steuer->SteuerText());
        FieldAmount(e, QStringLiteral("SteuerDaten.GesamtSteuer"), AmountText(steuer->GesamtSteuer()));
        FieldAmount(e, QStringLiteral("SteuerDaten.GesamtNetto"), AmountText(steuer->GesamtNetto()));
        FieldAmount(e, QStringLiteral("SteuerDaten.GesamtBrutto"), AmountText(steuer->GesamtBrutto()));
        if (!job.printLine())
            return false;
    }
    return true;
}

} // namespace VyxOposDllExt::Internal
