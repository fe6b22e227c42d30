/*
 * Imports staff, customers and suppliers through one set of routines, driven by a ContactKind
 * table for each. PrepareContacts turns source rows into preview rows, ContactRepeats takes out
 * rows whose key came earlier, and ContactWriter::importRow converts the cells and inserts or
 * updates the record with that key. Preparation returns the rows it leaves out with a reason,
 * while the writer refuses a row by throwing RowRefused. An empty file cell stays empty up to the
 * writer, because only there is it known whether the record is new, overwritten or merely updated.
 */
#include "ContactImport.h"

#include "ImportRun.h"
#include "ImportValues.h"

#include <Connection.h>
#include <Currency.h>
#include <FeldBreiten.h>
#include <Field.h>
#include <GermanFormat.h>
#include <Recordset.h>

#include <cmath>

namespace VyxDataConnector {

using namespace ImportValues;
using P = ContactField::Prep;
using W = ContactField::Write;
namespace FeldBreiten = VyxRegeln::FeldBreiten;

// Each field entry gives the column, how the preview prepares it, the text it takes when no file
// column feeds it, how the writer converts it and, where one applies, its length. LoginName and
// UserGruppe are shown in the preview only: the writer skips their cells and sets both itself on a
// new record, as it does with PIN and IsAdmin, which the catalogue query leaves out.
const ContactKind &ContactKind::Personal()
{
    // Built on the first call and kept until the program ends. ContactWriter relies on this, as it
    // stores only the address of its kind.
    static const ContactKind kind{
        "tbPersonal", "PersonalNr", 2147483647,
        "SELECT FieldName, Description, Alias, Align, Typ FROM tbFieldsPersonal WHERE (FieldName<>'PIN') AND "
        "(FieldName<>'IsAdmin');",
        {{"Anrede", P::Copy, "", W::Text, 30},
         {"Name", P::Copy, "", W::Text, 50},
         {"Vorname", P::Copy, "", W::Text, 50},
         {"Strasse", P::Copy, "", W::Text, 100},
         {"PLZ", P::Copy, "", W::Code, 10},
         {"Ort", P::Copy, "", W::Text, 100},
         {"Land", P::Copy, "", W::Text, 100},
         {"Geburtstag", P::Date, "", W::Date},
         {"Telefon", P::Copy, "", W::Code, FeldBreiten::Telefon},
         {"Mobil", P::Copy, "", W::Code, FeldBreiten::Telefon},
         {"EMail", P::Copy, "", W::Code, 255},
         {"FileName", P::Copy, "", W::TextUncut},
         {"LoginName", P::Copy, "", W::PreviewOnly},
         {"UserGruppe", P::Copy, "", W::PreviewOnly},
         {"IsGesperrt", P::Flag, "0", W::Flag}},
        true,
        {{"PersonalNr", "Sie müssen eine Mitarbeier-Nr. zuweisen."}, {"Name", "Sie müssen einen Namen zuweisen."}},
        {"Name"},
        "Mitarbeiterimport...",
        "Dieser Assistent hilft Ihnen beim importieren vorhandener Mitarbeiterdaten im CSV Format. Bitte wählen Sie die "
        "zu importierende Datei aus und legen Sie fest, wie die Felder von einander getrennt sind.",
        "Weisen Sie die entsprechenden Felder zu. Dabei müssen Mitarbeiternummer und Name zwingend angegeben werden. "
        "Alle anderen Felder müsen Sie nicht zuweisen."};
    return kind;
}

// The key has a lower limit here than for the other two kinds, nine digits at most. A record
// counts as named when either Firma or Name is filled. The default texts such as "Vorkasse", "14"
// or "1" serve twice: in the preview for a field without a file column, and in the writer for an
// empty cell of a new or overwritten record.
const ContactKind &ContactKind::Kunden()
{
    static const ContactKind kind{
        "tbKunden", "KundenNr", 999999999,
        "SELECT FieldName, Description, Alias, Align, Typ FROM tbFieldsKunden;",
        {{"Anrede", P::Copy, "", W::Text, 30},
         {"Name", P::Copy, "", W::Text, 50},
         {"Vorname", P::Copy, "", W::Text, 50},
         {"Firma", P::Copy, "", W::Text, 100},
         {"Zusatz", P::Copy, "", W::Text, 100},
         {"AnsprechPartner", P::Copy, "", W::Text, 100},
         {"Strasse", P::Copy, "", W::Text, 100},
         {"PLZ", P::Copy, "", W::Code, 10},
         {"Ort", P::Copy, "", W::Text, 100},
         {"Land", P::Copy, "", W::Text, 100},
         {"Geburtstag", P::Date, "", W::Date},
         {"Telefon1", P::Copy, "", W::Code, FeldBreiten::Telefon},
         {"Telefon2", P::Copy, "", W::Code, FeldBreiten::Telefon},
         {"Telefon3", P::Copy, "", W::Code, FeldBreiten::Telefon},
         {"Telefax", P::Copy, "", W::Code, FeldBreiten::Telefon},
         {"EMail", P::Copy, "", W::Code, 255},
         {"Internet", P::Copy, "", W::Code, 255},
         {"FreiFeld1", P::Copy, "", W::Text, 50},
         {"FreiFeld2", P::Copy, "", W::Text, 50},
         {"FreiFeld3", P::Copy, "", W::Text, 50},
         {"FileName", P::Copy, "", W::TextUncut},
         {"BankName", P::Copy, "", W::Text, 100},
         {"BLZ", P::Blz, "", W::Code, 8},
         {"KontoNr", P::Copy, "", W::Code, 10},
         {"IBAN", P::Copy, "", W::Code, FeldBreiten::IBAN},
         {"BIC", P::Copy, "", W::Code, 30},
         {"ZahlArt", P::ZahlArt, "Vorkasse", W::Code, 50},
         {"ZahlZiel", P::Days, "14", W::Whole16},
         {"PreisGruppe", P::NumberOr, "1", W::PreisGruppe},
         {"Rabatt", P::Rabatt, "0", W::Rabatt},
         {"UstID", P::Copy, "", W::Code, 30},
         {"IsSteuerBar", P::Flag, "1", W::Flag},
         {"IsGesperrt", P::Flag, "0", W::Flag}},
        false,
        {{"KundenNr", "Sie müssen eine Kunden-Nr. zuweisen."}},
        {"Firma", "Name"},
        "Kundenimport...",
        "Dieser Assistent hilft Ihnen beim importieren vorhandener Kundendaten im CSV Format. Bitte wählen Sie die zu "
        "importierende Datei aus und legen Sie fest, wie die Felder von einander getrennt sind.",
        "Weisen Sie die entsprechenden Felder zu. Dabei müssen Kundennummer und Firma oder Name zwingend angegeben "
        "werden. Alle anderen Felder müsen Sie nicht zuweisen."};
    return kind;
}

// KundenNr is an ordinary code field here, not the key; the key is LieferantNr. No field has a
// default text, so an empty cell of a new supplier is written as empty text.
const ContactKind &ContactKind::Lieferanten()
{
    static const ContactKind kind{
        "tbLieferanten", "LieferantNr", 2147483647,
        "SELECT FieldName, Description, Alias, Align, Typ FROM tbFieldsLieferanten;",
        {{"KundenNr", P::Copy, "", W::Code, 50},
         {"Firma", P::Copy, "", W::Text, 100},
         {"Zusatz", P::Copy, "", W::Text, 100},
         {"AnsprechPartner", P::Copy, "", W::Text, 100},
         {"Strasse", P::Copy, "", W::Text, 100},
         {"PLZ", P::Copy, "", W::Code, 10},
         {"Ort", P::Copy, "", W::Text, 100},
         {"Land", P::Copy, "", W::Text, 100},
         {"Telefon1", P::Copy, "", W::Code, FeldBreiten::Telefon},
         {"Telefon2", P::Copy, "", W::Code, FeldBreiten::Telefon},
         {"Telefon3", P::Copy, "", W::Code, FeldBreiten::Telefon},
         {"Telefax", P::Copy, "", W::Code, FeldBreiten::Telefon},
         {"EMail", P::Copy, "", W::Code, 255},
         {"Internet", P::Copy, "", W::Code, 255},
         {"FreiFeld1", P::Copy, "", W::Text, 50},
         {"FreiFeld2", P::Copy, "", W::Text, 50},
         {"FreiFeld3", P::Copy, "", W::Text, 50},
         {"BankName", P::Copy, "", W::Text, 100},
         {"BLZ", P::Blz, "", W::Code, 8},
         {"KontoNr", P::Copy, "", W::Code, 10},
         {"IBAN", P::Copy, "", W::Code, FeldBreiten::IBAN},
         {"BIC", P::Copy, "", W::Code, 30}},
        false,
        {{"LieferantNr", "Sie müssen eine Lieferant-Nr. zuweisen."}, {"Firma", "Sie müssen eine Firma zuweisen."}},
        {"Firma"},
        "Lieferantenimport...",
        "Dieser Assistent hilft Ihnen beim importieren vorhandener Lieferantendaten im CSV Format. Bitte wählen Sie die "
        "zu importierende Datei aus und legen Sie fest, wie die Felder von einander getrennt sind.",
        "Weisen Sie die entsprechenden Felder zu. Dabei müssen Lieferantnummer und Firma zwingend angegeben werden. "
        "Alle anderen Felder müsen Sie nicht zuweisen."};
    return kind;
}

// The catalogue query decides which fields the mapping can offer; PrepareContacts passes over a
// field of the kind that the mapping does not hold.
MappingRequest ContactMappingRequest(const ContactKind &kind)
{
    MappingRequest request;
    request.catalogueSql = QString::fromUtf8(kind.catalogueSql);
    request.keyField = QString::fromLatin1(kind.keyField);
    return request;
}

namespace {

// "30 Tage" without its unit, blanks included; any other text as it is.
QString withoutDays(const QString &v)
{
    QStringView s = QStringView(v).trimmed();
    for (const QStringView unit : {QStringView(u"Tage"), QStringView(u"Tag")}) {
        // The size test keeps a bare "Tage" as it is. Cut down to nothing it would pass for an
        // empty cell, that is for no value, instead of being refused as no number.
        if (s.endsWith(unit, Qt::CaseInsensitive) && s.size() > unit.size())
            return s.chopped(unit.size()).trimmed().toString();
    }
    return v;
}

// The preview text of a file value; column tells how the field's file column writes its
// decimals. An empty value is shown empty: no value, which a stored record keeps its own for
// and a new one takes the default for.
QString prepare(const ContactField &field, const QString &v, const NumberColumn &column)
{
    // A cell of blanks counts as empty too.
    const bool empty = Trimmed(v).isEmpty();
    switch (field.prep) {
    case P::Copy:
        return v;
    case P::Date:
        return empty ? QString() : v;
    case P::Flag:
        return FlagText(v, QString());
    case P::ZahlArt:
        // A payment type given as a number has no text to store and becomes "Vorkasse"; a text
        // such as "Rechnung" passes unchanged.
        return GermanFormat::IsNumeric(v) ? QStringLiteral("Vorkasse") : v;
    case P::NumberOr:
    case P::Days: {
        if (empty)
            return QString();
        // A whole number as the file's column means it ("1.000" among decimal commas is 1000),
        // in the form the writer reads without the column; any other value stays as written
        // for the writer to take or refuse with it.
        const QString number = field.prep == P::Days ? withoutDays(v) : v;
        // "30 Tage" is read as "30" and shown as 30. When the reading yields no whole number, the
        // preview gets v back with its unit, so that the user sees what the file holds.
        const NumberReading r = ReadNumber(number, column);
        return r.isNumber() && !r.text.contains(u',') ? r.text : v;
    }
    case P::Rabatt: {
        // Read as every number of the imports is; a value that is no number, or whose point may
        // be grouping or decimal ("1.250"), stays as written for the writer to refuse.
        const NumberReading r = ReadNumber(v, column, Unit::Percent);
        if (r.isNumber())
            return r.text;
        return r.result == NumberReading::Result::Empty ? QString() : v;
    }
    case P::Blz:
        // Exactly "0" stands for no bank code and becomes an empty cell; any other text, "00"
        // included, is kept.
        return v == u"0" ? QString() : v;
    }
    return v;
}

} // namespace

// Works in three passes: it resolves the mapping to column numbers, learns the number columns from
// all rows, then builds or skips each row. progress is called once for every source row, skipped
// ones included.
PrepareOutcome PrepareContacts(const ContactKind &kind, const SourceData &source, const Mapping &mapping,
                               const std::function<void(int)> &progress)
{
    PrepareOutcome out;
    QHash<QString, int> columnOf;
    QHash<QString, QString> aliasOf;
    for (const MappingRow &row : mapping) {
        // -1 marks a field that no file column feeds; the tests for a column below 0 further down
        // depend on it.
        columnOf.insert(row.fieldName, row.source.isEmpty() ? -1 : source.columnIndex(row.source));
        aliasOf.insert(row.fieldName, row.alias);
    }
    const QString keyField = QString::fromLatin1(kind.keyField);
    // Without a file column for the key, every row ends up in skipped, as its key is empty.
    const int keyColumn = columnOf.value(keyField, -1);
    QStringList names = FieldNames(mapping);
    // The key is always among the preview's fields, even if the mapping lacks it, because the
    // writer finds the record through it.
    if (!names.contains(keyField))
        names << keyField;
    // All rows share this one list of names, and their cells are sized from the same list, so the
    // two must stay in step.
    const auto fields = std::make_shared<const PreviewFields>(names);
    // What every row takes from the catalogue's fields, worked out once: the offered fields
    // with their source column, and the texts of those no column feeds, the same for all rows.
    struct Offered
    {
        const ContactField *field;
        QString name;
        int column;
    };
    std::vector<Offered> offered;
    QHash<QString, QString> defaults;
    for (const ContactField &field : kind.fields) {
        const QString name = QString::fromLatin1(field.name);
        if (!columnOf.contains(name))
            continue;   // the catalogue does not offer it
        const int column = columnOf.value(name);
        offered.push_back(Offered{&field, name, column});
        if (column < 0)
            defaults.insert(name, QString::fromUtf8(field.unassigned));
    }
    // How the number columns write their decimals, learned from all their values first.
    NumberColumns numberColumns(std::size_t(source.columns.size()));
    // Learning has to be finished before the first row is read: whether "1.250" means 1250 or 1.25
    // may only show in a value further down the column.
    for (const Offered &o : offered) {
        const P prep = o.field->prep;
        if (o.column < 0 || (prep != P::Rabatt && prep != P::NumberOr && prep != P::Days))
            continue;
        for (const SourceData::Row &src : source.rows) {
            // A row may have fewer cells than the file has columns, so the index is checked before
            // each access.
            if (o.column < src.cells.size())
                numberColumns.learn(std::size_t(o.column), src.cells[o.column]);
        }
    }
    int done = 0;
    out.rows.reserve(source.rows.size());
    for (const SourceData::Row &src : source.rows) {
        ++done;
        // A row too short to reach the key column has an empty key and is skipped. Any other key
        // text is taken as written; its range is checked by the writer.
        const QString key = keyColumn >= 0 && keyColumn < src.cells.size() ? src.cells[keyColumn] : QString();
        if (key.isEmpty()) {
            out.skipped.push_back(RowFailure{src.line, aliasOf.value(keyField, keyField) + QStringLiteral(" fehlt")});
        } else {
            // A number the writer could only read otherwise than its column means it refuses
            // the record here, quoting the file's value.
            QString refused;
            // Stops at the first unreadable number, so a row is listed once, with one reason, even
            // if several of its cells are wrong.
            for (const Offered &o : offered) {
                const P prep = o.field->prep;
                if (o.column < 0 || o.column >= src.cells.size() ||
                    (prep != P::Rabatt && prep != P::NumberOr && prep != P::Days))
                    continue;
                const QString &v = src.cells[o.column];
                // The unit has to go before the check, as in prepare; otherwise "30 Tage" would be
                // tested as a number with its word attached. The message still quotes v, the full
                // cell.
                const QString number = prep == P::Days ? withoutDays(v) : v;
                const NumberColumn &column = numberColumns[std::size_t(o.column)];
                const Unit unit = prep == P::Rabatt ? Unit::Percent : Unit::None;
                const QString alias = aliasOf.value(o.name, o.name);
                if (UnreadableNumber(number, column, unit, alias)) {
                    refused = NotANumber(ReadNumber(number, column, unit), v, alias);
                    break;
                }
            }
            if (!refused.isEmpty()) {
                out.skipped.push_back(RowFailure{src.line, refused});
                // The continue below jumps over the progress call at the end of the loop, so the
                // refused row reports here.
                if (progress)
                    progress(done);
                continue;
            }
            PreviewRow row;
            row.line = src.line;
            row.fields = fields;
            row.cells = EmptyCells(names.size());
            row.put(keyField, key);
            for (const Offered &o : offered) {
                // Only a field without a file column gets the default text. A customer file
                // without a ZahlZiel column shows "14", while one that has the column but an empty
                // cell shows an empty cell.
                if (o.column < 0)
                    row.put(o.name, defaults.value(o.name));
                else
                    row.put(o.name, prepare(*o.field, o.column < src.cells.size() ? src.cells[o.column] : QString(),
                                            numberColumns[std::size_t(o.column)]));
            }
            // Travels with the row so that the writer can tell a default put in here from a value
            // of the file when it updates a stored record.
            row.defaults = defaults;
            out.rows.push_back(std::move(row));
        }
        if (progress)
            progress(done);
    }
    return out;
}

// ----------------------------------------------------------------------------------------

std::vector<RowFailure> ContactRepeats(const ContactKind &kind, const Mapping &mapping, std::vector<PreviewRow> &rows)
{
    const QString keyField = QString::fromLatin1(kind.keyField);
    QString label = keyField;
    // The message names the key by the mapping's alias; the field name serves only if the mapping
    // does not hold the key.
    for (const MappingRow &row : mapping) {
        if (row.fieldName == keyField)
            label = row.alias;
    }
    return LeaveOutRepeatedKeys(rows, keyField, label, [&kind](const QString &trimmed) {
        // Keys are compared by their number, so different spellings that WholeKey reads as the
        // same number count as repeats. A key that is not whole, not above 0 or above keyMax gives
        // an empty text. These are the bounds importRow checks, and the two places have to change
        // together.
        const std::optional<qint32> key = WholeKey(trimmed);
        return key && *key > 0 && *key <= kind.keyMax ? QString::number(*key) : QString();
    });
}

// State of one writer. Kind, shortened and kept are plain pointers that are not owned here, so
// what they point to must live as long as the writer uses it.
class ContactWriter::Private
{
public:
    const ContactKind *kind = nullptr;
    std::shared_ptr<ado::Connection> connection;
    Duplicates mode = Duplicates::UpdateChanges;
    QHash<QString, QString> aliasOf;

    // Messages name a field by the mapping's alias, or by its column name if it has none.
    QString alias(const QString &field) const { return aliasOf.value(field, field); }
    // Takes the notes while the caller has given no collector, so value() can use shortened
    // without testing for null. For kept there is no such stand-by, and importRow tests it.
    ShortenedTexts unnoted;
    ShortenedTexts *shortened = &unnoted;
    LandedNotes *kept = nullptr;

    // The value the field takes from the trimmed text t of the row at line.
    ado::Variant value(const ContactField &field, const QString &t, int line) const;
};

ContactWriter::ContactWriter(const ContactKind &kind, std::shared_ptr<ado::Connection> connection, Duplicates mode,
                             const Mapping &mapping)
    : d(std::make_unique<Private>())
{
    // Keeps the address, not a copy: a kind passed in must outlive the writer. The kinds returned
    // by the three functions above do.
    d->kind = &kind;
    d->connection = std::move(connection);
    d->mode = mode;
    for (const MappingRow &row : mapping)
        d->aliasOf.insert(row.fieldName, row.alias);
}

ContactWriter::~ContactWriter() = default;

void ContactWriter::setShortenedTexts(ShortenedTexts *shortened)
{
    // Null switches back to the writer's own collector instead of leaving a null pointer behind.
    d->shortened = shortened ? shortened : &d->unnoted;
}

void ContactWriter::setKeptCells(LandedNotes *kept)
{
    d->kept = kept;
}

// Turns a trimmed cell text into the value for the database, as the field's Write entry says, or
// throws RowRefused with a message that quotes the text and names the field. It writes nothing to
// the database, so a refusal here leaves the record untouched.
ado::Variant ContactWriter::Private::value(const ContactField &field, const QString &t, int line) const
{
    const QString name = QString::fromLatin1(field.name);
    // A whole number of 16 bits, through the one number reader: "14,5" days and "30.5" are
    // refused, never rounded or read with the point as grouping.
    auto whole16 = [&]() -> qint16 {
        // Two checks, for two different messages: "abc" is reported as not a number, while "40000"
        // is a number but above 32767 and is reported as not allowed.
        const NumberReading r = ReadNumber(t);
        if (!r.isNumber())
            throw RowRefused(NotANumber(r, t, alias(name)));
        const std::optional<qint32> v = WholeNumber(t, -32768, 32767);
        if (!v)
            throw RowRefused(NotAllowed(t, alias(name)));
        // The range check above makes this cast lossless.
        return qint16(*v);
    };
    switch (field.write) {
    case W::Text:
        // Free text goes through the collector together with its line, so that a shortened text
        // can be noted for its row. Codes such as phone numbers or the IBAN take a separate path,
        // FitCode, which gets no collector.
        return shortened->fit(line, t, field.length, alias(name));
    case W::Code:
        return FitCode(t, field.length, alias(name));
    case W::TextUncut:
        return t;
    case W::Date: {
        // No date is stored as NULL, not as an empty text.
        if (t.isEmpty())
            return ado::Variant::null();
        // The one date field of the contacts is the birthday: its year must be given, and a
        // two-digit one never puts it in the future.
        const std::optional<QDate> day = Birthday(t);
        if (!day)
            throw RowRefused(NotADate(t, alias(name)));
        return *day;
    }
    case W::Whole16:
        return qint32(whole16());
    case W::PreisGruppe: {
        qint16 group = whole16();
        // 0 is taken as group 1. After that only 1 to 3 pass, so "4" and "-1" are refused.
        if (group == 0)
            group = 1;
        if (group < 1 || group > 3)
            throw RowRefused(NotAllowed(t, alias(name)));
        return qint32(group);
    }
    case W::Rabatt: {
        const std::optional<Currency> v = Amount(t);
        if (!v)
            throw RowRefused(NotANumber(ReadNumber(t), t, alias(name)));
        // Both ends are allowed: "0" and "100" pass, "100,01" is refused. The comparison is done
        // in Currency, before the value becomes a double.
        if (*v < Currency::fromWhole(0) || *v > Currency::fromWhole(100))
            throw RowRefused(NotAllowed(t, alias(name)));
        return v->toDouble();
    }
    case W::Flag:
        // A number, or a yes or no as spreadsheets write it; any other text is refused.
        if (!GermanFormat::IsNumeric(t)) {
            if (const std::optional<bool> flag = Flag(t))
                return *flag;
            throw RowRefused(NotAllowed(t, alias(name)));
        }
        // Any whole number other than 0 means yes, so "2" gives true and "0" false; a fraction
        // such as "0,5" is refused by whole16.
        return whole16() != 0;
    case W::PreviewOnly:
        // importRow skips these fields before it asks for a value, so the empty variant below is
        // not written for them.
        break;
    }
    return ado::Variant();
}

// Looks the record up by its key, collects columns and values by one of three ways, and then runs
// at most one INSERT or UPDATE. All refusals are thrown while collecting, before that statement.
void ContactWriter::importRow(const PreviewRow &row)
{
    const ContactKind &kind = *d->kind;
    ado::Connection &db = *d->connection;
    const QString keyField = QString::fromLatin1(kind.keyField);
    const QString table = QString::fromLatin1(kind.table);
    const QString keyText = row.cell(keyField);
    const std::optional<qint32> key = WholeKey(Trimmed(keyText));
    if (!key || *key <= 0 || *key > kind.keyMax)
        throw RowRefused(NotAllowed(keyText, d->alias(keyField)));

    // Table and column names cannot be bound as parameters; they come from the fixed kind tables,
    // while the key goes in as a bound value.
    std::shared_ptr<ado::Recordset> rs =
        db.Execute(QStringLiteral("SELECT * FROM %1 WHERE %2=?;").arg(table, keyField), {*key});
    // No recordset at all is treated like no record, so the row then goes to the INSERT.
    const bool exists = rs && !rs->Eof();

    QStringList columns;
    ado::ParameterList values;
    // Columns and values grow together: the value at a position belongs to the column at the same
    // position, and so to the same question mark in the statement. Add to both only through this.
    auto set = [&](const QString &column, const ado::Variant &value) {
        columns << column;
        values.push_back(value);
    };

    // A new record takes this way in every mode. The two branches below therefore deal with stored
    // records only, and rs has a current record there.
    if (!exists || d->mode == Duplicates::Overwrite) {
        // A record the import makes or overwrites names its contact.
        QStringList names;
        // One filled field of the kind's list is enough. A customer with only Name passes; with
        // both blank the row is refused with the two aliases joined by "oder". An empty list asks
        // for no name.
        bool named = kind.named.empty();
        for (const char *field : kind.named) {
            const QString name = QString::fromLatin1(field);
            names << d->alias(name);
            named = named || !Trimmed(row.cell(name)).isEmpty();
        }
        if (!named)
            throw RowRefused(names.join(QStringLiteral(" oder ")) + QStringLiteral(" fehlt"));
        if (!exists)
            set(keyField, *key);
        // Overwriting covers every field except those shown only in the preview. An empty cell
        // thus replaces a stored value with the default, with empty text or, for a date, with
        // NULL.
        for (const ContactField &field : kind.fields) {
            if (field.write == W::PreviewOnly)
                continue;
            const QString name = QString::fromLatin1(field.name);
            // An empty cell takes the default the dialog gives a new record.
            QString t = Trimmed(row.cell(name));
            if (t.isEmpty())
                t = QString::fromUtf8(field.unassigned);
            set(name, d->value(field, t, row.line));
        }
        // Set on new staff records only. An overwrite leaves the stored administrator flag, PIN,
        // login name and group as they are.
        if (!exists && kind.staff) {
            set(QStringLiteral("IsAdmin"), false);
            set(QStringLiteral("PIN"), QString());
            // The name as stored: shortened to its 50 characters, as the name itself is.
            set(QStringLiteral("LoginName"), Cut(Trimmed(row.cell(QStringLiteral("Name"))), 50));
            set(QStringLiteral("UserGruppe"), QString());
        }
    } else if (d->mode == Duplicates::UpdateChanges) {
        // Aliases of the fields whose stored value outlasts an empty cell; they become one note
        // for the row.
        QStringList kept;
        for (const ContactField &field : kind.fields) {
            if (field.write == W::PreviewOnly)
                continue;
            const QString name = QString::fromLatin1(field.name);
            // A field no file column feeds keeps its stored value while its cell holds the
            // preparation's default.
            if (row.defaults.contains(name) && row.cell(name) == row.defaults.value(name))
                continue;
            const QString t = Trimmed(row.cell(name));
            const ado::Variant stored = rs->Fields(name).Value();
            // An empty cell is no value: the stored one stays, and the row names it.
            if (t.isEmpty()) {
                // Noted only when the mapping offers the field and the record really holds
                // something; an empty cell over an empty column is not worth a note.
                if (row.offers(name) && !stored.isNull() && !stored.isEmpty() && !stored.toString().isEmpty())
                    kept << d->alias(name);
                continue;
            }
            // Converted before the comparison, so an invalid text refuses the whole row.
            const ado::Variant wanted = d->value(field, t, row.line);
            bool differs = true;
            if (stored.isNull() || stored.isEmpty()) {
                differs = true;
            } else if (field.write == W::Date) {
                // A date in the file is written without comparing it with the stored one.
                differs = true;
            } else if (field.write == W::Text || field.write == W::TextUncut) {
                differs = stored.toString() != t;
            } else if (field.write == W::Code) {
                // Compared in the form FitCode returns, which is the form that would be written.
                differs = stored.toString() != wanted.toString();
            } else if (field.write == W::Flag) {
                differs = stored.toBool() != wanted.toBool();
            } else {
                // Days, price group and discount are compared as doubles, so the stored column's
                // number type does not matter.
                differs = stored.toDouble() != wanted.toDouble();
            }
            // Only changed columns reach the UPDATE. If none changed, columns stays empty and no
            // statement runs, yet the row counts as handled without an error.
            if (differs)
                set(name, wanted);
        }
        if (!kept.isEmpty() && d->kept)
            d->kept->note(row.line, KeptCellsNote(kept));
    } else {
        // "Doppelte Datensätze nicht importieren": the record is left as it is, and the row is
        // listed as not imported with why.
        throw RowRefused(QStringLiteral("%1 %2 ist schon vorhanden (Doppelte Datensätze nicht importieren)")
                             .arg(d->alias(keyField))
                             .arg(*key));
    }
    // Lets go of the recordset before the same connection writes to the table; the stored values
    // are not needed any more.
    rs.reset();

    if (!exists) {
        // One question mark for each column: KundenNr, Name and Ort give "(KundenNr, Name, Ort)
        // VALUES (?, ?, ?)".
        QStringList marks;
        for (qsizetype i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        db.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3);")
                       .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                   values);
    } else if (!columns.isEmpty()) {
        // The key goes last because its question mark stands in the WHERE clause, after those of
        // the SET list. With Name and Ort changed the text is "SET Name=?, Ort=? WHERE KundenNr=?"
        // and the values are name, town, key.
        values.push_back(*key);
        db.Execute(QStringLiteral("UPDATE %1 SET %2=? WHERE %3=?;")
                       .arg(table, columns.join(QStringLiteral("=?, ")), keyField),
                   values);
    }
}

} // namespace VyxDataConnector
