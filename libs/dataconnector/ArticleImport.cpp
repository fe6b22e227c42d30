#include "ArticleImport.h"

#include "ImportValues.h"
#include "PriceProtocol.h"

#include <Connection.h>
#include <Field.h>
#include <GermanFormat.h>
#include <Recordset.h>

#include <QSet>

#include <cmath>
#include <optional>
#include <unordered_map>

namespace VyxDataConnector {

using namespace ImportValues;

namespace {

const QString Dash = QStringLiteral("-");

QString rateText(double rate)
{
    return GermanFormat::CStr(rate);
}

// The rules name fields by literals; each name becomes a QString once, not for every row.
const QString &fieldName(const char *literal)
{
    static thread_local std::unordered_map<const char *, QString> names;
    auto it = names.find(literal);
    if (it == names.end())
        it = names.emplace(literal, QString::fromLatin1(literal)).first;
    return it->second;
}

} // namespace

MappingRequest ArticleMappingRequest(bool lieferantUpdate, bool isEasy, bool isFilialManager)
{
    MappingRequest request;
    request.catalogueSql = QStringLiteral("SELECT FieldName, Description, Alias, Align, Typ FROM tbFieldsArtikel;");
    request.keyField = QStringLiteral("EAN");
    request.leftOut = [isEasy, isFilialManager](const QString &name) {
        if (isEasy && (name == u"VKPreis2" || name == u"VKPreis3" || name == u"IsSNAngabe"))
            return true;
        if (isFilialManager && (name == u"GesamtBestand" || name == u"GPVKPreis1" || name == u"GPVKPreis2" ||
                                name == u"GPVKPreis3"))
            return true;
        return false;
    };
    if (lieferantUpdate) {
        request.extra.push_back({{QStringLiteral("BestellNr"), QStringLiteral("Bestell-Nr"),
                                  QStringLiteral("Artikel / Bestell-Nr. beim Lieferanten"), 0, QString()},
                                 {QStringLiteral("BESTELLNR"), QStringLiteral("BESTELL-NR")}});
        request.extra.push_back({{QStringLiteral("LieferZeit"), QStringLiteral("Lieferzeit"),
                                  QStringLiteral("Lieferzeit des Artikels in Tagen"), 1, QString()},
                                 {QStringLiteral("LIEFERZEIT")}});
    }
    return request;
}

namespace {

// A price as the preview shows it, with four decimals. A plain number text of up to nine
// digits before its comma and four after it is padded as it stands; other texts go through the
// number format.
QString priceText(const QString &number)
{
    const qsizetype size = number.size();
    qsizetype comma = number.indexOf(u',');
    const qsizetype whole = comma < 0 ? size : comma;
    const qsizetype decimals = comma < 0 ? 0 : size - comma - 1;
    bool plain = whole >= 1 && whole <= 9 && decimals <= 4 && (comma < 0 || decimals >= 1) &&
                 (whole == 1 || number[0] != u'0');
    for (qsizetype i = 0; plain && i < size; ++i)
        plain = i == comma || (number[i] >= u'0' && number[i] <= u'9');
    if (!plain)
        return GermanFormat::Format(*GermanFormat::parseDouble(number), u"0.0000");
    QString text;
    text.reserve(whole + 5);
    text.append(number);
    if (comma < 0)
        text.append(u',');
    for (qsizetype i = decimals; i < 4; ++i)
        text.append(u'0');
    return text;
}

// Where the preparation finds and puts each field: its source column (-1 without a source, -2
// when the mapping has no row for it) and its place in the preview row (-1 when the preview
// does not offer it). Worked out once per field name, not for every row.
class FieldSlots
{
public:
    struct Slot
    {
        QString field;
        int column = -2;
        int place = -1;
        bool mapped() const { return column >= 0; }
    };

    FieldSlots(const SourceData &source, const Mapping &mapping, const PreviewFields &fields)
        : m_source(source), m_mapping(mapping), m_fields(fields)
    {
    }

    const Slot &operator()(const char *name)
    {
        auto it = m_slots.find(name);
        if (it != m_slots.end())
            return it->second;
        Slot slot;
        slot.field = QString::fromLatin1(name);
        for (const MappingRow &row : m_mapping) {
            if (row.fieldName == slot.field)
                slot.column = row.source.isEmpty() ? -1 : m_source.columnIndex(row.source);
        }
        slot.place = m_fields.placeOf(slot.field);
        return m_slots.emplace(name, std::move(slot)).first->second;
    }

private:
    const SourceData &m_source;
    const Mapping &m_mapping;
    const PreviewFields &m_fields;
    std::unordered_map<const char *, Slot> m_slots;
};

} // namespace

PrepareOutcome PrepareArticles(const SourceData &source, const Mapping &mapping, const ArticleOptions &options,
                               const std::function<void(int)> &progress)
{
    PrepareOutcome out;
    QHash<QString, QString> aliasOf;
    for (const MappingRow &row : mapping)
        aliasOf.insert(row.fieldName, row.alias);
    const bool bestellNrRequired = options.lieferantUpdate && !options.isFilialManager;
    const QString fullRate = rateText(options.fullSteuerSatz);
    const auto fields = std::make_shared<const PreviewFields>(FieldNames(mapping));
    FieldSlots slot(source, mapping, *fields);
    const QString empty;
    out.rows.reserve(source.rows.size());

    int done = 0;
    for (const SourceData::Row &src : source.rows) {
        ++done;
        auto value = [&](const char *name) -> const QString & {
            const int index = slot(name).column;
            return index >= 0 && index < src.cells.size() ? src.cells[index] : empty;
        };
        auto mapped = [&](const char *name) { return slot(name).mapped(); };
        auto missing = [&](const char *name) {
            const QString &field = slot(name).field;
            out.skipped.push_back(RowFailure{src.line, aliasOf.value(field, field) + QStringLiteral(" fehlt")});
        };

        const QString ean = Trimmed(value("EAN"));
        if (ean.isEmpty()) {
            missing("EAN");
        } else if (ean.size() > 30) {
            out.skipped.push_back(RowFailure{src.line, NotAllowed(ean, aliasOf.value(QStringLiteral("EAN")))});
        } else if (Trimmed(value("Bezeichnung")).isEmpty()) {
            missing("Bezeichnung");
        } else if (bestellNrRequired && Trimmed(value("BestellNr")).isEmpty()) {
            missing("BestellNr");
        } else {
            PreviewRow row;
            row.line = src.line;
            row.fields = fields;
            row.cells.resize(fields->names.size());
            auto put = [&](const char *name, const QString &text) {
                const int place = slot(name).place;
                if (place >= 0)
                    row.cells[place] = text;
            };
            // A copied text: "-" without a source, else the value.
            auto text = [&](const char *name) { put(name, mapped(name) ? value(name) : Dash); };
            auto textOr = [&](const char *name, const QString &whenEmpty) {
                if (!mapped(name))
                    put(name, Dash);
                else
                    put(name, value(name).isEmpty() ? whenEmpty : value(name));
            };
            // A number: "-" without a source; the number text; whenEmpty for an empty value; the
            // text itself otherwise, which the import refuses.
            auto number = [&](const char *name, const QString &whenEmpty, bool price) {
                if (!mapped(name)) {
                    put(name, Dash);
                    return;
                }
                const QString &v = value(name);
                if (Trimmed(v).isEmpty()) {
                    put(name, whenEmpty);
                } else if (const std::optional<QString> n = NumberText(v)) {
                    put(name, price ? priceText(*n) : *n);
                } else {
                    put(name, v);
                }
            };
            auto flag = [&](const char *name, const QString &whenEmpty) {
                if (!mapped(name)) {
                    put(name, Dash);
                    return;
                }
                const QString &v = value(name);
                if (GermanFormat::IsNumeric(v))
                    put(name, v);
                else
                    put(name, v.isEmpty() ? whenEmpty : Dash);
            };

            put("EAN", ean);
            text("PLU");
            textOr("WarenGruppe", QStringLiteral("Standardgruppe"));
            put("Bezeichnung", value("Bezeichnung"));
            text("LangText");
            if (options.isFilialManager) {
                put("BestellNr", mapped("BestellNr") ? value("BestellNr") : QString());
                const QString &unit = value("GPEinheit");
                const QString upper = unit.toUpper();
                put("GPEinheit", mapped("GPEinheit") && (upper == u"KILO" || upper == u"LITER" || upper == u"METER")
                                     ? unit
                                     : QString());
                if (mapped("GPMenge"))
                    number("GPMenge", QStringLiteral("0"), false);
                else
                    put("GPMenge", QStringLiteral("0"));
            }
            text("Zusatz1");
            text("Zusatz2");
            text("Zusatz3");
            number("Menge", QStringLiteral("1"), false);
            textOr("Einheit", QStringLiteral("Stück"));
            number("VEMenge", QStringLiteral("1"), false);
            textOr("VEEinheit", QStringLiteral("Stück"));
            text("FileName");

            // The tax rate: "%" and blanks dropped, points read as commas.
            if (!mapped("SteuerSatz")) {
                put("SteuerSatz", Dash);
            } else {
                QString v = value("SteuerSatz");
                v.remove(u'%');
                v = v.trimmed();
                if (v.isEmpty())
                    put("SteuerSatz", fullRate);
                else if (const std::optional<QString> n = NumberText(v))
                    put("SteuerSatz", *n);
                else
                    put("SteuerSatz", value("SteuerSatz"));
            }
            number("EKPreis", QStringLiteral("0,00"), true);
            number("VKPreis1", QStringLiteral("0,00"), true);
            number("VKPreis2", QStringLiteral("0,00"), true);
            number("VKPreis3", Dash, true);
            text("Konto");
            number("SollBestand", QStringLiteral("0"), false);
            number("IstBestand", QStringLiteral("0"), false);
            flag("IsPfand", QStringLiteral("0"));
            text("PfandBezeichnung");
            number("PfandSteuerSatz", fullRate, false);
            number("PfandVKPreis", QStringLiteral("0,00"), false);
            text("PfandKonto");
            flag("IsLager", Dash);
            flag("IsRabatt", Dash);
            flag("IsNegativBuchung", Dash);
            flag("IsPreisAngabe", Dash);
            flag("IsSNAngabe", Dash);
            flag("IsWiegeWare", Dash);
            text("ScanCodes");
            if (options.lieferantUpdate) {
                put("BestellNr", value("BestellNr"));
                number("LieferZeit", QStringLiteral("0"), false);
            }
            out.rows.push_back(std::move(row));
        }
        if (progress)
            progress(done);
    }
    return out;
}

// ----------------------------------------------------------------------------------------

class ArticleWriter::Private
{
public:
    std::shared_ptr<ado::Connection> connection;
    ArticleOptions options;
    QHash<QString, QString> aliasOf;
    QStringList articleColumns;

    QString alias(const QString &field) const { return aliasOf.value(field, field); }
    // The place of a field in the rows' cells (-1: not offered), worked out once per field name
    // for the field table the rows share.
    int placeOf(const PreviewRow &row, const char *name);
    // The INSERT for the columns of a new article, built again only when they differ from the
    // last row's.
    const QString &insertSql(const QStringList &columns);

    // Whether the company has supplier rows at all, read at the first row of the run's
    // transaction. Without the supplier choice the run adds none, so with none there no
    // article has an average purchase price to take.
    std::optional<bool> supplierRows;

    // The articles a run meets, on an SQLite company (no other writer while the run holds its
    // transaction): the digits of every EAN stored when the run had passed its first rows, and of
    // those it has added since. An EAN whose digits are in neither is no article yet and needs
    // no look-up; the collation folds letters, never digits, so no stored article is missed.
    // A row rolled back leaves its digits behind, which only costs that EAN its look-up again.
    bool mayBeStored(ado::Connection &db, const QString &ean);
    static QString digitsOf(const QString &ean);
    int rowsSeen = 0;
    std::optional<QSet<QString>> storedDigits;

    std::shared_ptr<const PreviewFields> placesFor;
    std::unordered_map<const char *, int> places;
    QStringList insertColumns;
    QString insertText;
    void protocolStock(const QString &ean, const ado::Variant &einheit, double oldStock, double newStock);
    void protocolPrices(const QString &ean, const double old[4], const double now[4], double steuerSatz);
};

ArticleWriter::ArticleWriter(std::shared_ptr<ado::Connection> connection, ArticleOptions options, const Mapping &mapping)
    : d(std::make_unique<Private>())
{
    d->connection = std::move(connection);
    d->options = std::move(options);
    for (const MappingRow &row : mapping)
        d->aliasOf.insert(row.fieldName, row.alias);
}

ArticleWriter::~ArticleWriter() = default;

QString ArticleWriter::Private::digitsOf(const QString &ean)
{
    QString digits;
    digits.reserve(ean.size());
    for (const QChar c : ean) {
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    }
    return digits;
}

bool ArticleWriter::Private::mayBeStored(ado::Connection &db, const QString &ean)
{
    // Small runs look every row up; the list of stored EANs pays off on large ones.
    constexpr int RowsBeforeList = 256;
    if (db.transactionLevel() == 0 || db.backend() != ado::Connection::Backend::Sqlite) {
        storedDigits.reset();
        rowsSeen = 0;
        return true;
    }
    if (!storedDigits && ++rowsSeen > RowsBeforeList) {
        QSet<QString> digits;
        std::shared_ptr<ado::Recordset> eans = db.Execute(QStringLiteral("SELECT EAN FROM tbArtikel;"));
        while (eans && !eans->Eof()) {
            digits.insert(digitsOf(eans->Fields(0).Value().toString()));
            eans->MoveNext();
        }
        storedDigits = std::move(digits);
    }
    return !storedDigits || storedDigits->contains(digitsOf(ean));
}

int ArticleWriter::Private::placeOf(const PreviewRow &row, const char *name)
{
    if (placesFor != row.fields) {
        places.clear();
        placesFor = row.fields;
    }
    auto it = places.find(name);
    if (it == places.end())
        it = places.emplace(name, row.fields ? row.fields->placeOf(fieldName(name)) : -1).first;
    return it->second;
}

const QString &ArticleWriter::Private::insertSql(const QStringList &columns)
{
    if (insertText.isEmpty() || columns != insertColumns) {
        QStringList marks;
        for (qsizetype i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        insertColumns = columns;
        insertText = QStringLiteral("INSERT INTO tbArtikel (%1) VALUES (%2);")
                         .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    }
    return insertText;
}

namespace {

double asDouble(const ado::Variant &v)
{
    return v.isNull() || v.isEmpty() ? 0.0 : v.toDouble();
}

} // namespace

void ArticleWriter::importRow(const PreviewRow &row)
{
    const ArticleOptions &o = d->options;
    ado::Connection &db = *d->connection;

    const QString none;
    auto cell = [&](const char *name) -> const QString & {
        const int place = d->placeOf(row, name);
        return place >= 0 && place < row.cells.size() ? row.cells[place] : none;
    };
    auto given = [&](const char *name) { return d->placeOf(row, name) >= 0 && cell(name) != Dash; };
    auto textGiven = [&](const char *name) { return d->placeOf(row, name) >= 0 && Trimmed(cell(name)) != Dash; };
    auto num = [&](const char *name) -> double {
        const QString &text = cell(name);
        const std::optional<double> v = Number(text);
        if (!v)
            throw RowRefused(NotANumber(text, d->alias(fieldName(name))));
        return *v;
    };
    auto isNumber = [&](const char *name) { return given(name) && Number(cell(name)).has_value(); };
    auto amount = [&](const char *name) { return std::round(num(name) * 10000.0) / 10000.0; };
    auto text = [&](const char *name, int n) { return Cut(Trimmed(cell(name)), n); };

    const QString ean = Trimmed(cell("EAN"));
    if (ean.isEmpty())
        throw RowRefused(d->alias(QStringLiteral("EAN")) + QStringLiteral(" fehlt"));
    if (ean.size() > 30)
        throw RowRefused(NotAllowed(ean, d->alias(QStringLiteral("EAN"))));

    // The record as it stands, changed column by column as the rules go.
    QHash<QString, ado::Variant> rec;
    rec.reserve(64);
    QStringList changed;
    changed.reserve(48);
    bool isNew = true;
    if (d->mayBeStored(db, ean)) {
        std::shared_ptr<ado::Recordset> rs =
            db.Execute(QStringLiteral("SELECT * FROM tbArtikel WHERE EAN=?;"), {ean});
        isNew = !rs || rs->Eof();
        if (!isNew) {
            for (int i = 0; i < rs->Fields().Count(); ++i)
                rec.insert(rs->Fields(i).Name(), rs->Fields(i).Value());
        }
    }
    const double oldPrices[4] = {asDouble(rec.value(QStringLiteral("EKPreis"))),
                                 asDouble(rec.value(QStringLiteral("VKPreis1"))),
                                 asDouble(rec.value(QStringLiteral("VKPreis2"))),
                                 asDouble(rec.value(QStringLiteral("VKPreis3")))};
    const double oldStock = asDouble(rec.value(QStringLiteral("IstBestand")));

    auto set = [&](const char *name, const ado::Variant &value) {
        const QString field = fieldName(name);
        rec.insert(field, value);
        if (!changed.contains(field))
            changed << field;
    };
    auto rate = [&](const char *name) { return asDouble(rec.value(fieldName(name))); };
    // The net rule: a gross amount divided by (1 + rate / 100), unrounded.
    auto net = [&](const char *name, bool gross, const char *rateField) {
        const double a = amount(name);
        return gross ? a / (1.0 + rate(rateField) / 100.0) : a;
    };
    auto truth = [&](const char *name) { return num(name) != 0.0; };

    if (isNew) {
        set("EAN", ean);
        set("PLU", given("PLU") ? text("PLU", 30) : QString());
        set("WarenGruppe", given("WarenGruppe") ? text("WarenGruppe", 50) : QStringLiteral("Standardgruppe"));
        set("Bezeichnung", text("Bezeichnung", 100));
        set("LangText", given("LangText") ? text("LangText", 5000) : QString());
        set("Zusatz1", given("Zusatz1") ? text("Zusatz1", 50) : QString());
        set("Zusatz2", given("Zusatz2") ? text("Zusatz2", 50) : QString());
        set("Zusatz3", given("Zusatz3") ? text("Zusatz3", 50) : QString());
        set("Menge", given("Menge") ? num("Menge") : 1.0);
        set("Einheit", given("Einheit") ? text("Einheit", 20) : QStringLiteral("Stück"));
        set("VEMenge", given("VEMenge") ? num("VEMenge") : 1.0);
        set("VEEinheit", given("VEEinheit") ? text("VEEinheit", 20) : QStringLiteral("Stück"));
        set("FileName", given("FileName") ? Trimmed(cell("FileName")) : QString());
        set("SteuerSatz", given("SteuerSatz") ? num("SteuerSatz") : o.fullSteuerSatz);
        set("EKPreis", given("EKPreis") ? net("EKPreis", o.ekBrutto, "SteuerSatz") : 0.0);
        set("VKPreis1", given("VKPreis1") ? net("VKPreis1", o.vkBrutto, "SteuerSatz") : 0.0);
        if (o.isEasy) {
            set("VKPreis2", rec.value(QStringLiteral("VKPreis1")));
            set("VKPreis3", rec.value(QStringLiteral("VKPreis1")));
        } else {
            set("VKPreis2", given("VKPreis2") ? net("VKPreis2", o.vkBrutto, "SteuerSatz") : 0.0);
            set("VKPreis3", given("VKPreis3") ? net("VKPreis3", o.vkBrutto, "SteuerSatz") : 0.0);
        }
        set("Konto", given("Konto") ? text("Konto", 30) : QString());
        set("SollBestand", given("SollBestand") ? num("SollBestand") : 0.0);
        if (!o.isFilialManager)
            set("IstBestand", given("IstBestand") ? num("IstBestand") : 0.0);
        set("IsPfand", given("IsPfand") ? truth("IsPfand") : false);
        set("PfandBezeichnung", given("PfandBezeichnung") ? text("PfandBezeichnung", 20) : QString());
        set("PfandSteuerSatz", given("PfandSteuerSatz") ? num("PfandSteuerSatz") : o.fullSteuerSatz);
        set("PfandVKPreis", given("PfandVKPreis") ? net("PfandVKPreis", o.vkBrutto, "PfandSteuerSatz") : 0.0);
        set("PfandKonto", given("PfandKonto") ? text("PfandKonto", 30) : QString());
        set("IsLager", isNumber("IsLager") ? truth("IsLager") : true);
        set("IsRabatt", isNumber("IsRabatt") ? truth("IsRabatt") : true);
        set("IsNegativBuchung", isNumber("IsNegativBuchung") ? truth("IsNegativBuchung") : false);
        set("IsPreisAngabe", isNumber("IsPreisAngabe") ? truth("IsPreisAngabe") : false);
        if (!o.isFilialManager)
            set("IsWiegeWare", o.isEasy ? false : (isNumber("IsWiegeWare") ? truth("IsWiegeWare") : false));
        if (o.isEasy)
            set("IsSNAngabe", false);
        if (o.isFilialManager) {
            set("BestellNr", text("BestellNr", 30));
            set("GPEinheit", text("GPEinheit", 30));
            set("GPMenge", num("GPMenge"));
        } else {
            set("ScanCodes", given("ScanCodes") ? Trimmed(cell("ScanCodes")) : QString());
            set("IsSNAngabe", o.isEasy ? false : (isNumber("IsSNAngabe") ? truth("IsSNAngabe") : false));
        }
    } else {
        if (textGiven("PLU"))
            set("PLU", text("PLU", 30));
        if (textGiven("WarenGruppe"))
            set("WarenGruppe", text("WarenGruppe", 50));
        if (textGiven("Bezeichnung"))
            set("Bezeichnung", text("Bezeichnung", 100));
        if (textGiven("LangText"))
            set("LangText", text("LangText", 5000));
        for (const char *z : {"Zusatz1", "Zusatz2", "Zusatz3"}) {
            if (textGiven(z))
                set(z, text(z, 50));
        }
        if (given("Menge"))
            set("Menge", num("Menge"));
        if (textGiven("Einheit"))
            set("Einheit", text("Einheit", 20));
        if (given("VEMenge"))
            set("VEMenge", num("VEMenge"));
        if (textGiven("VEEinheit"))
            set("VEEinheit", text("VEEinheit", 20));
        if (textGiven("FileName"))
            set("FileName", Trimmed(cell("FileName")));
        if (given("SteuerSatz"))
            set("SteuerSatz", num("SteuerSatz"));
        if ((o.isFilialManager || o.isEasy) && given("EKPreis"))
            set("EKPreis", net("EKPreis", o.ekBrutto, "SteuerSatz"));
        if (o.vk1Update && given("VKPreis1"))
            set("VKPreis1", net("VKPreis1", o.vkBrutto, "SteuerSatz"));
        if (o.isEasy) {
            set("VKPreis2", rec.value(QStringLiteral("VKPreis1")));
            set("VKPreis3", rec.value(QStringLiteral("VKPreis1")));
        } else {
            if (o.vk2Update && given("VKPreis2"))
                set("VKPreis2", net("VKPreis2", o.vkBrutto, "SteuerSatz"));
            if (o.vk3Update && given("VKPreis3"))
                set("VKPreis3", net("VKPreis3", o.vkBrutto, "SteuerSatz"));
        }
        if (textGiven("Konto"))
            set("Konto", text("Konto", 30));
        if (o.sollBestandUpdate && given("SollBestand"))
            set("SollBestand", num("SollBestand"));
        if (o.isFilialManager) {
            if (textGiven("BestellNr"))
                set("BestellNr", text("BestellNr", 30));
            if (textGiven("GPEinheit"))
                set("GPEinheit", text("GPEinheit", 30));
            set("GPMenge", num("GPMenge"));
        } else if (o.istBestandUpdate && given("IstBestand")) {
            set("IstBestand", num("IstBestand"));
        }
        if (given("IsPfand"))
            set("IsPfand", truth("IsPfand"));
        if (textGiven("PfandBezeichnung"))
            set("PfandBezeichnung", text("PfandBezeichnung", 20));
        if (given("PfandSteuerSatz"))
            set("PfandSteuerSatz", num("PfandSteuerSatz"));
        if (o.pfandVKUpdate && given("PfandVKPreis"))
            set("PfandVKPreis", net("PfandVKPreis", o.vkBrutto, "PfandSteuerSatz"));
        if (textGiven("PfandKonto"))
            set("PfandKonto", text("PfandKonto", 30));
        for (const char *f : {"IsLager", "IsRabatt", "IsNegativBuchung", "IsPreisAngabe"}) {
            if (isNumber(f))
                set(f, truth(f));
        }
        if (!o.isFilialManager) {
            if (o.isEasy)
                set("IsWiegeWare", false);
            else if (isNumber("IsWiegeWare"))
                set("IsWiegeWare", truth("IsWiegeWare"));
            if (given("ScanCodes"))
                set("ScanCodes", Trimmed(cell("ScanCodes")));
            if (o.isEasy)
                set("IsSNAngabe", false);
            else if (isNumber("IsSNAngabe"))
                set("IsSNAngabe", truth("IsSNAngabe"));
        }
    }

    // The save.
    ado::ParameterList values;
    values.reserve(std::size_t(changed.size()) + 1);
    for (const QString &field : changed)
        values.push_back(rec.value(field));
    if (isNew) {
        db.Execute(d->insertSql(changed), values);
        if (d->storedDigits)
            d->storedDigits->insert(Private::digitsOf(ean));
    } else if (!changed.isEmpty()) {
        db.Execute(QStringLiteral("UPDATE tbArtikel SET %1=? WHERE EAN=?;").arg(changed.join(QStringLiteral("=?, "))),
                   [&] {
                       values.push_back(ean);
                       return values;
                   }());
    }
    if (o.isFilialManager)
        return;

    // The supplier row.
    if (o.lieferantUpdate) {
        // Looked up by the EAN alone and the supplier picked here: with one supplier for a whole
        // file, an index on LieferantNr would be read through for every row.
        std::shared_ptr<ado::Recordset> links =
            db.Execute(QStringLiteral("SELECT ID, LieferantNr FROM tbArtikelLieferanten WHERE EAN=?;"), {ean});
        ado::Variant linkId;
        while (links && !links->Eof() && linkId.isEmpty()) {
            const ado::Variant nr = links->Fields(1).Value();
            if (!nr.isNull() && !nr.isEmpty() && nr.toLongLong() == o.lieferantNr)
                linkId = links->Fields(0).Value();
            links->MoveNext();
        }
        const QString bestellNr = Cut(Trimmed(cell("BestellNr")), 50);
        ado::ParameterList linkValues{bestellNr};
        QStringList linkColumns{QStringLiteral("BestellNr")};
        if (given("EKPreis")) {
            linkColumns << QStringLiteral("EKPreis");
            linkValues.push_back(net("EKPreis", o.ekBrutto, "SteuerSatz"));
        }
        if (given("LieferZeit")) {
            const double days = num("LieferZeit");
            if (!(std::abs(days) < 2147483647.0))
                throw RowRefused(NotAllowed(cell("LieferZeit"), d->alias(QStringLiteral("LieferZeit"))));
            linkColumns << QStringLiteral("LieferZeit");
            linkValues.push_back(qint32(std::nearbyint(days)));
        }
        if (linkId.isEmpty()) {
            linkColumns << QStringLiteral("LieferantNr") << QStringLiteral("EAN");
            linkValues.push_back(o.lieferantNr);
            linkValues.push_back(ean);
            QStringList marks;
            for (qsizetype i = 0; i < linkColumns.size(); ++i)
                marks << QStringLiteral("?");
            db.Execute(QStringLiteral("INSERT INTO tbArtikelLieferanten (%1) VALUES (%2);")
                           .arg(linkColumns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                       linkValues);
        } else {
            linkValues.push_back(linkId);
            db.Execute(QStringLiteral("UPDATE tbArtikelLieferanten SET %1=? WHERE ID=?;")
                           .arg(linkColumns.join(QStringLiteral("=?, "))),
                       linkValues);
        }
    }

    // The purchase price: the average over the supplier rows, else the file's.
    std::optional<double> ek;
    if (db.transactionLevel() == 0)
        d->supplierRows.reset();
    if (!o.lieferantUpdate && !d->supplierRows && db.transactionLevel() > 0) {
        // The least key, read from the key's index: Null when the table is empty.
        std::shared_ptr<ado::Recordset> first = db.Execute(QStringLiteral("SELECT Min(ID) FROM tbArtikelLieferanten;"));
        d->supplierRows = first && !first->Eof() && !first->Fields(0).Value().isNull() &&
                          !first->Fields(0).Value().isEmpty();
    }
    ado::Variant average = ado::Variant::null();
    if (o.lieferantUpdate || d->supplierRows.value_or(true)) {
        std::shared_ptr<ado::Recordset> avg = db.Execute(
            QStringLiteral(
                "SELECT Avg(tbArtikelLieferanten.EKPreis) AS AVGPreis FROM tbArtikelLieferanten WHERE EAN=?;"),
            {ean});
        if (avg && !avg->Eof())
            average = avg->Fields(0).Value();
    }
    if (!average.isNull() && !average.isEmpty())
        ek = average.toDouble();
    else if (given("EKPreis"))
        ek = net("EKPreis", o.ekBrutto, "SteuerSatz");
    if (ek) {
        // Not written twice when the row's own save above has just stored this very price.
        const QString ekField = QStringLiteral("EKPreis");
        const bool stored = changed.contains(ekField) && asDouble(rec.value(ekField)) == *ek;
        rec.insert(ekField, *ek);
        if (!stored)
            db.Execute(QStringLiteral("UPDATE tbArtikel SET EKPreis=? WHERE EAN=?;"), {*ek, ean});
    }

    const double newStock = asDouble(rec.value(QStringLiteral("IstBestand")));
    if (newStock != oldStock)
        d->protocolStock(ean, rec.value(QStringLiteral("Einheit")), oldStock, newStock);
    const double nowPrices[4] = {asDouble(rec.value(QStringLiteral("EKPreis"))),
                                 asDouble(rec.value(QStringLiteral("VKPreis1"))),
                                 asDouble(rec.value(QStringLiteral("VKPreis2"))),
                                 asDouble(rec.value(QStringLiteral("VKPreis3")))};
    if (nowPrices[0] != oldPrices[0] || nowPrices[1] != oldPrices[1] || nowPrices[2] != oldPrices[2] ||
        nowPrices[3] != oldPrices[3])
        d->protocolPrices(ean, oldPrices, nowPrices, asDouble(rec.value(QStringLiteral("SteuerSatz"))));
}

void ArticleWriter::Private::protocolStock(const QString &ean, const ado::Variant &einheit, double oldStock,
                                           double newStock)
{
    const bool zugang = oldStock < newStock;
    const QString unit = einheit.isNull() || einheit.isEmpty() ? QString() : einheit.toString();
    connection->Execute(
        QStringLiteral("INSERT INTO tbArtikelLagerProtokoll (Maschine, Modul, PersonalNr, PersonalName, EAN, Aktion, "
                       "Menge, Einheit, OldBestand, NewBestand) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?);"),
        {Cut(options.maschine, 50), QStringLiteral("Artikelimportassistent"), options.personalNr,
         Cut(options.personalName, 50), ean,
         zugang ? QStringLiteral("Lagerkorrektur Zugang") : QStringLiteral("Lagerkorrektur Abgang"),
         zugang ? newStock - oldStock : oldStock - newStock, unit, oldStock, newStock});
}

void ArticleWriter::Private::protocolPrices(const QString &ean, const double old[4], const double now[4],
                                            double steuerSatz)
{
    AddProtokollPreisItem(*connection, ProtocolUser{options.maschine, options.personalNr, options.personalName}, ean,
                          old, now, steuerSatz);
}

} // namespace VyxDataConnector
