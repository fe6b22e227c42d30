#include "ArticleImport.h"

#include "ImportRun.h"
#include "ImportValues.h"
#include "PriceProtocol.h"

#include <Connection.h>
#include <Field.h>
#include <GermanFormat.h>
#include <Recordset.h>

#include <QSet>

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <optional>

namespace VyxDataConnector {

using namespace ImportValues;

namespace {

const QString Dash = QStringLiteral("-");

QString rateText(double rate)
{
    return GermanFormat::CStr(rate);
}

} // namespace

std::vector<double> CompanyRates(const ArticleOptions &options)
{
    std::vector<double> rates{options.fullSteuerSatz, options.halfSteuerSatz};
    rates.insert(rates.end(), options.furtherSteuerSaetze.begin(), options.furtherSteuerSaetze.end());
    return rates;
}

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

// The fields the preparation and the writer read and write, and the article record's columns.
// Each has a fixed place, so that a row needs no look-up by name.
namespace Col {
enum : int {
    EAN, PLU, WarenGruppe, Bezeichnung, LangText, Zusatz1, Zusatz2, Zusatz3, Menge, Einheit, VEMenge, VEEinheit,
    FileName, SteuerSatz, EKPreis, VKPreis1, VKPreis2, VKPreis3, Konto, SollBestand, IstBestand, IsPfand,
    PfandBezeichnung, PfandSteuerSatz, PfandVKPreis, PfandKonto, IsLager, IsRabatt, IsNegativBuchung, IsPreisAngabe,
    IsWiegeWare, IsSNAngabe, ScanCodes, BestellNr, GPEinheit, GPMenge, LieferZeit,
    Count
};
} // namespace Col

// The company's rate a rate text stands for, 0 for goods without VAT, none for a rate the
// company does not have (IsCompanyRate). A file repeats its few rates on every line: each text
// is read once.
class RateLookup
{
public:
    explicit RateLookup(std::vector<double> rates) : m_rates(std::move(rates)) {}

    std::optional<double> operator()(const QString &text)
    {
        const auto known = m_known.constFind(text);
        if (known != m_known.cend())
            return *known;
        std::optional<double> rate;
        if (IsCompanyRate(text, m_rates))
            rate = CompanyRate(text, m_rates).value_or(0.0);
        if (m_known.size() < Limit)
            m_known.insert(text, rate);
        return rate;
    }

private:
    static constexpr qsizetype Limit = 1024;
    std::vector<double> m_rates;
    QHash<QString, std::optional<double>> m_known;
};

// The prices the register charges: a file's value below 0 refuses its record.
bool IsSalePrice(int c)
{
    return c == Col::VKPreis1 || c == Col::VKPreis2 || c == Col::VKPreis3 || c == Col::PfandVKPreis;
}

// The field and column names, by place.
const std::array<QString, Col::Count> &ColNames()
{
    static const std::array<QString, Col::Count> names = [] {
        const char *const literal[Col::Count] = {
            "EAN", "PLU", "WarenGruppe", "Bezeichnung", "LangText", "Zusatz1", "Zusatz2", "Zusatz3", "Menge",
            "Einheit", "VEMenge", "VEEinheit", "FileName", "SteuerSatz", "EKPreis", "VKPreis1", "VKPreis2",
            "VKPreis3", "Konto", "SollBestand", "IstBestand", "IsPfand", "PfandBezeichnung", "PfandSteuerSatz",
            "PfandVKPreis", "PfandKonto", "IsLager", "IsRabatt", "IsNegativBuchung", "IsPreisAngabe", "IsWiegeWare",
            "IsSNAngabe", "ScanCodes", "BestellNr", "GPEinheit", "GPMenge", "LieferZeit"};
        std::array<QString, Col::Count> out;
        for (int c = 0; c < Col::Count; ++c)
            out[std::size_t(c)] = QString::fromLatin1(literal[c]);
        return out;
    }();
    return names;
}

// The texts the preparation makes (prices with four decimals, numbers with their decimal comma)
// repeat across the rows of a file; the preview keeps each distinct one once, up to a bound.
class TextPool
{
public:
    QString operator()(const QString &text)
    {
        const auto kept = m_texts.constFind(text);
        if (kept != m_texts.cend())
            return *kept;
        if (m_texts.size() < Limit)
            m_texts.insert(text);
        return text;
    }

private:
    static constexpr qsizetype Limit = 1 << 16;
    QSet<QString> m_texts;
};

// Where the preparation finds and puts each field: its source column (-1 without a source, -2
// when the mapping has no row for it) and its place in the preview row (-1 when the preview
// does not offer it). Worked out once per preparation, not for every row.
class FieldSlots
{
public:
    struct Slot
    {
        int column = -2;
        int place = -1;
        bool mapped() const { return column >= 0; }
    };

    FieldSlots(const SourceData &source, const Mapping &mapping, const PreviewFields &fields)
    {
        for (int c = 0; c < Col::Count; ++c) {
            Slot &slot = m_slots[std::size_t(c)];
            const QString &field = ColNames()[std::size_t(c)];
            for (const MappingRow &row : mapping) {
                if (row.fieldName == field)
                    slot.column = row.source.isEmpty() ? -1 : source.columnIndex(row.source);
            }
            slot.place = fields.placeOf(field);
        }
    }

    const Slot &operator[](int c) const { return m_slots[std::size_t(c)]; }

private:
    std::array<Slot, Col::Count> m_slots;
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
    RateLookup rateOf(CompanyRates(options));
    const auto fields = std::make_shared<const PreviewFields>(FieldNames(mapping));
    FieldSlots slot(source, mapping, *fields);
    // How each source column that feeds a number writes its decimals, learned from all its values
    // (and from the file's other number columns where its own show none).
    NumberColumns numberColumns(std::size_t(source.columns.size()));
    {
        std::vector<bool> learned(std::size_t(source.columns.size()), false);
        for (const int c : {Col::GPMenge, Col::Menge, Col::VEMenge, Col::SteuerSatz, Col::EKPreis, Col::VKPreis1,
                            Col::VKPreis2, Col::VKPreis3, Col::SollBestand, Col::IstBestand, Col::PfandSteuerSatz,
                            Col::PfandVKPreis, Col::LieferZeit}) {
            const int index = slot[c].column;
            if (index < 0 || std::size_t(index) >= learned.size() || learned[std::size_t(index)])
                continue;
            learned[std::size_t(index)] = true;
            for (const SourceData::Row &src : source.rows) {
                if (index < src.cells.size())
                    numberColumns.learn(std::size_t(index), src.cells[index]);
            }
        }
    }
    // The prices may carry their currency, the rates a percent sign.
    auto unitOf = [](int c) {
        switch (c) {
        case Col::EKPreis:
        case Col::VKPreis1:
        case Col::VKPreis2:
        case Col::VKPreis3:
        case Col::PfandVKPreis:
            return Unit::Currency;
        case Col::SteuerSatz:
        case Col::PfandSteuerSatz:
            return Unit::Percent;
        default:
            return Unit::None;
        }
    };
    TextPool pool;
    const QString empty;
    out.rows.reserve(source.rows.size());

    int done = 0;
    for (const SourceData::Row &src : source.rows) {
        ++done;
        auto value = [&](int c) -> const QString & {
            const int index = slot[c].column;
            return index >= 0 && index < src.cells.size() ? src.cells[index] : empty;
        };
        auto mapped = [&](int c) { return slot[c].mapped(); };
        auto missing = [&](int c) {
            const QString &field = ColNames()[std::size_t(c)];
            out.skipped.push_back(RowFailure{src.line, aliasOf.value(field, field) + QStringLiteral(" fehlt")});
        };

        // A spreadsheet's text mark before a code is dropped; a code it wrote as a number in
        // scientific form has lost its digits and refuses the record.
        const QString ean = CodeText(value(Col::EAN));
        const QString bestellNr = CodeText(value(Col::BestellNr));
        auto alias = [&](int c) {
            const QString &field = ColNames()[std::size_t(c)];
            return aliasOf.value(field, field);
        };
        if (ean.isEmpty()) {
            missing(Col::EAN);
        } else if (IsScientific(ean)) {
            out.skipped.push_back(RowFailure{src.line, StoredAsNumber(ean, alias(Col::EAN))});
        } else if (mapped(Col::BestellNr) && IsScientific(bestellNr)) {
            out.skipped.push_back(RowFailure{src.line, StoredAsNumber(bestellNr, alias(Col::BestellNr))});
        } else if (ean.size() > 30) {
            out.skipped.push_back(RowFailure{src.line, NotAllowed(ean, aliasOf.value(QStringLiteral("EAN")))});
        } else if (Trimmed(value(Col::Bezeichnung)).isEmpty()) {
            missing(Col::Bezeichnung);
        } else if (bestellNrRequired && Trimmed(value(Col::BestellNr)).isEmpty()) {
            missing(Col::BestellNr);
        } else {
            PreviewRow row;
            row.line = src.line;
            row.fields = fields;
            row.cells = EmptyCells(fields->names.size());
            auto put = [&](int c, const QString &text) {
                const int place = slot[c].place;
                if (place >= 0)
                    row.cells[place] = text;
            };
            // A copied text: "-" without a source, else the value.
            auto text = [&](int c) { put(c, mapped(c) ? value(c) : Dash); };
            // A number or flag whose file value is "-" itself would read as not given: its
            // record is refused with the first such field.
            QString refused;
            auto dashRefused = [&](int c, const QString &v, QString (*reason)(const QString &, const QString &)) {
                if (v != Dash)
                    return false;
                if (refused.isEmpty())
                    refused = reason(v, aliasOf.value(ColNames()[std::size_t(c)], ColNames()[std::size_t(c)]));
                return true;
            };
            // The first reason of a record refused here, quoting the file's value.
            auto refuse = [&](const QString &reason) {
                if (refused.isEmpty())
                    refused = reason;
            };
            // A number: "-" without a source; the number text as its column writes it; an empty
            // value as it is (no value: the writer keeps the stored one or, for a new article,
            // takes the default); the text itself for a value that is no number, which the
            // import refuses with its reason. A value the writer could only read otherwise than
            // its column means it (a point or comma that may be grouping or decimal, more whole
            // digits than a number holds exactly), a price beyond the money type and a rate the
            // company does not have refuse the record here.
            auto number = [&](int c, bool price) {
                if (!mapped(c)) {
                    put(c, Dash);
                    return;
                }
                const QString &v = value(c);
                if (dashRefused(c, v, NotANumber))
                    return;
                const NumberColumn &column = numberColumns[std::size_t(slot[c].column)];
                if (Trimmed(v).isEmpty()) {
                    put(c, QString());
                } else if (const std::optional<QString> n = NumberText(v, column, unitOf(c))) {
                    const bool isRate = c == Col::SteuerSatz || c == Col::PfandSteuerSatz;
                    const std::optional<double> rate = isRate ? rateOf(*n) : std::nullopt;
                    if ((price || c == Col::PfandVKPreis) && !FitsMoney(*n))
                        refuse(TooLarge(v, alias(c)));
                    else if (IsSalePrice(c) && n->startsWith(u'-') && *Number(*n) != 0)
                        refuse(NegativePrice(v, alias(c)));
                    else if (isRate && !rate)
                        refuse(NotACompanyRate(v, alias(c)));
                    // A rate is shown, and stored, as the company's own rate it stands for.
                    if (rate)
                        put(c, pool(rateText(*rate)));
                    else
                        put(c, price ? pool(priceText(*n)) : (*n == v ? v : pool(*n)));
                } else if (const std::optional<QString> why = UnreadableNumber(v, column, unitOf(c), alias(c))) {
                    refuse(*why);
                    put(c, v);
                } else {
                    put(c, v);
                }
            };
            // A flag: "-" without a source; as the contact imports read flags otherwise, an empty
            // value shown empty.
            auto flag = [&](int c) {
                if (!mapped(c))
                    put(c, Dash);
                else if (!dashRefused(c, value(c), NotAllowed))
                    put(c, FlagText(value(c), QString()));
            };

            put(Col::EAN, ean);
            text(Col::PLU);
            text(Col::WarenGruppe);
            put(Col::Bezeichnung, value(Col::Bezeichnung));
            text(Col::LangText);
            if (options.isFilialManager) {
                put(Col::BestellNr, mapped(Col::BestellNr) ? bestellNr : QString());
                const QString &unit = value(Col::GPEinheit);
                const QString upper = unit.toUpper();
                put(Col::GPEinheit, mapped(Col::GPEinheit) && (upper == u"KILO" || upper == u"LITER" || upper == u"METER")
                                     ? unit
                                     : QString());
                if (mapped(Col::GPMenge))
                    number(Col::GPMenge, false);
                else
                    put(Col::GPMenge, QStringLiteral("0"));
            }
            text(Col::Zusatz1);
            text(Col::Zusatz2);
            text(Col::Zusatz3);
            number(Col::Menge, false);
            text(Col::Einheit);
            number(Col::VEMenge, false);
            text(Col::VEEinheit);
            text(Col::FileName);

            number(Col::SteuerSatz, false);
            number(Col::EKPreis, true);
            number(Col::VKPreis1, true);
            number(Col::VKPreis2, true);
            number(Col::VKPreis3, true);
            text(Col::Konto);
            number(Col::SollBestand, false);
            number(Col::IstBestand, false);
            flag(Col::IsPfand);
            text(Col::PfandBezeichnung);
            number(Col::PfandSteuerSatz, false);
            number(Col::PfandVKPreis, false);
            text(Col::PfandKonto);
            flag(Col::IsLager);
            flag(Col::IsRabatt);
            flag(Col::IsNegativBuchung);
            flag(Col::IsPreisAngabe);
            flag(Col::IsSNAngabe);
            flag(Col::IsWiegeWare);
            text(Col::ScanCodes);
            if (options.lieferantUpdate) {
                put(Col::BestellNr, bestellNr);
                number(Col::LieferZeit, false);
            }
            if (refused.isEmpty())
                out.rows.push_back(std::move(row));
            else
                out.skipped.push_back(RowFailure{src.line, refused});
        }
        if (progress)
            progress(done);
    }
    return out;
}

std::vector<RowFailure> ArticleRepeats(std::vector<PreviewRow> &rows)
{
    const QString ean = ColNames()[Col::EAN];
    return LeaveOutRepeatedKeys(rows, ean, ean, [](const QString &trimmed) { return trimmed.toLower(); });
}

// ----------------------------------------------------------------------------------------

namespace {

// An article as the rules change it: the stored values of an existing article, the values
// set, and the columns set in the order of their first setting.
class ArticleRecord
{
public:
    ArticleRecord() { m_order.reserve(Col::Count); }

    const ado::Variant &value(int c) const { return m_values[std::size_t(c)]; }
    void load(int c, ado::Variant value) { m_values[std::size_t(c)] = std::move(value); }
    void set(int c, ado::Variant value)
    {
        m_values[std::size_t(c)] = std::move(value);
        if (!m_set[std::size_t(c)]) {
            m_set[std::size_t(c)] = true;
            m_order.push_back(c);
        }
    }
    bool isSet(int c) const { return m_set[std::size_t(c)]; }
    const std::vector<int> &order() const { return m_order; }

private:
    std::array<ado::Variant, Col::Count> m_values;
    std::bitset<Col::Count> m_set;
    std::vector<int> m_order;
};

double asDouble(const ado::Variant &v)
{
    return v.isNull() || v.isEmpty() ? 0.0 : v.toDouble();
}

// "a=?, b=?" or "a, b" of the columns in order.
QString columnList(const std::vector<int> &order, const QString &separator)
{
    QString text;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i)
            text += separator;
        text += ColNames()[std::size_t(order[i])];
    }
    return text;
}

} // namespace

class ArticleWriter::Private
{
public:
    explicit Private(ArticleOptions o) : options(std::move(o)), rates(CompanyRates(options)) {}

    std::shared_ptr<ado::Connection> connection;
    ArticleOptions options;
    RateLookup rates;
    // The name the file's column of each field has (the field's own where it has none), for the
    // reasons of a refusal and the list of shortened texts.
    std::array<QString, Col::Count> aliases;

    const QString &alias(int c) const { return aliases[std::size_t(c)]; }
    // The places of the fields in the rows' cells (-1: not offered), worked out once for the
    // field table the rows share.
    const std::array<int, Col::Count> &placesOf(const PreviewRow &row);
    // The statements for the columns of a new or a changed article, built again only when the
    // columns differ from the last row's.
    const QString &insertSql(const std::vector<int> &columns);
    const QString &updateSql(const std::vector<int> &columns);

    // Whether the company has supplier rows at all, read at the first row of the run's
    // transaction. Without the supplier choice the run adds none, so with none there no
    // article has an average purchase price to take.
    std::optional<bool> supplierRows;

    // The articles a run meets, on an SQLite company (no other writer while the run holds its
    // transaction): the digits of every EAN stored when the run had passed its first rows, and of
    // those its rows have named since. An EAN whose digits are in neither is no article yet and
    // needs no look-up; the collation folds letters, never digits, so no stored article is
    // missed. A row refused or rolled back leaves its digits behind, which only costs that EAN
    // its look-up again.
    bool mayBeStored(ado::Connection &db, const QString &digits);
    static QString digitsOf(const QString &ean);
    int rowsSeen = 0;
    std::optional<QSet<QString>> storedDigits;

    std::shared_ptr<const PreviewFields> placesFor;
    std::array<int, Col::Count> places{};
    std::vector<int> insertColumns;
    QString insertText;
    std::vector<int> updateColumns;
    QString updateText;
    void protocolStock(const QString &ean, const ado::Variant &einheit, double oldStock, double newStock);
    void protocolPrices(const QString &ean, const double old[4], const double now[4], double steuerSatz);
};

ArticleWriter::ArticleWriter(std::shared_ptr<ado::Connection> connection, ArticleOptions options, const Mapping &mapping)
    : d(std::make_unique<Private>(std::move(options)))
{
    d->connection = std::move(connection);
    QHash<QString, QString> aliasOf;
    for (const MappingRow &row : mapping)
        aliasOf.insert(row.fieldName, row.alias);
    for (int c = 0; c < Col::Count; ++c) {
        const QString &field = ColNames()[std::size_t(c)];
        d->aliases[std::size_t(c)] = aliasOf.value(field, field);
    }
}

ArticleWriter::~ArticleWriter() = default;

QString ArticleWriter::Private::digitsOf(const QString &ean)
{
    if (std::all_of(ean.cbegin(), ean.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return ean;
    QString digits;
    digits.reserve(ean.size());
    for (const QChar c : ean) {
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    }
    return digits;
}

bool ArticleWriter::Private::mayBeStored(ado::Connection &db, const QString &digits)
{
    // Small runs look every row up; the list of stored EANs pays off on large ones.
    constexpr int RowsBeforeList = 256;
    if (db.transactionLevel() == 0 || db.backend() != ado::Connection::Backend::Sqlite) {
        storedDigits.reset();
        rowsSeen = 0;
        return true;
    }
    if (!storedDigits && ++rowsSeen > RowsBeforeList) {
        QSet<QString> stored;
        std::shared_ptr<ado::Recordset> eans = db.Execute(QStringLiteral("SELECT EAN FROM tbArtikel;"));
        while (eans && !eans->Eof()) {
            stored.insert(digitsOf(eans->Fields(0).Value().toString()));
            eans->MoveNext();
        }
        storedDigits = std::move(stored);
    }
    if (!storedDigits)
        return true;
    // Noted at once: the row adds the article, or is refused, which only costs a later row of
    // the same digits its look-up.
    const qsizetype known = storedDigits->size();
    storedDigits->insert(digits);
    return storedDigits->size() == known;
}

const std::array<int, Col::Count> &ArticleWriter::Private::placesOf(const PreviewRow &row)
{
    if (placesFor != row.fields || !placesFor) {
        placesFor = row.fields;
        for (int c = 0; c < Col::Count; ++c)
            places[std::size_t(c)] = row.fields ? row.fields->placeOf(ColNames()[std::size_t(c)]) : -1;
    }
    return places;
}

const QString &ArticleWriter::Private::insertSql(const std::vector<int> &columns)
{
    if (insertText.isEmpty() || columns != insertColumns) {
        QStringList marks;
        for (std::size_t i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        insertColumns = columns;
        insertText = QStringLiteral("INSERT INTO tbArtikel (%1) VALUES (%2);")
                         .arg(columnList(columns, QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    }
    return insertText;
}

const QString &ArticleWriter::Private::updateSql(const std::vector<int> &columns)
{
    if (updateText.isEmpty() || columns != updateColumns) {
        updateColumns = columns;
        updateText = QStringLiteral("UPDATE tbArtikel SET %1=? WHERE EAN=?;").arg(columnList(columns, QStringLiteral("=?, ")));
    }
    return updateText;
}

void ArticleWriter::importRow(const PreviewRow &row)
{
    const ArticleOptions &o = d->options;
    ado::Connection &db = *d->connection;
    const std::array<int, Col::Count> &places = d->placesOf(row);

    const QString none;
    auto offered = [&](int c) { return places[std::size_t(c)] >= 0; };
    auto cell = [&](int c) -> const QString & {
        const int place = places[std::size_t(c)];
        return place >= 0 && place < row.cells.size() ? row.cells[place] : none;
    };
    // A field the file gives a value for: offered, fed by a column ("-" is none) and not blank.
    // An empty cell (offered and blank) is no value: an article keeps what it has, a new one
    // takes the default.
    auto empty = [&](int c) { return offered(c) && IsBlank(cell(c)); };
    auto given = [&](int c) { return offered(c) && cell(c) != Dash && !IsBlank(cell(c)); };
    auto textGiven = [&](int c) { return given(c) && Trimmed(cell(c)) != Dash; };
    auto num = [&](int c) -> double {
        const QString &text = cell(c);
        const std::optional<double> v = Number(text);
        if (!v)
            throw RowRefused(NotANumber(ReadNumber(text), text, d->alias(c)));
        return *v;
    };
    // A flag: a number, 0 being no, or a yes or no as spreadsheets write it; any other text
    // refuses the row.
    auto truth = [&](int c) -> bool {
        const QString &t = cell(c);
        if (const std::optional<double> v = Number(t))
            return *v != 0.0;
        if (const std::optional<bool> flag = Flag(t))
            return *flag;
        throw RowRefused(NotAllowed(Trimmed(t), d->alias(c)));
    };
    // The same where the cell may give none ("-" or a blank cell), which keeps the default.
    auto truthOf = [&](int c) -> std::optional<bool> {
        if (!given(c))
            return std::nullopt;
        return truth(c);
    };
    // An amount with four decimals; one beyond the money type refuses the row.
    auto amount = [&](int c) {
        const double a = std::round(num(c) * 10000.0) / 10000.0;
        if (!(std::abs(a) < 922337203685477.0))
            throw RowRefused(TooLarge(cell(c), d->alias(c)));
        return a;
    };
    // A rate the company does not have refuses the row; one it has is stored as the company's
    // own value, never as the file wrote it ("7,0047" or "18,999999" would give net prices off
    // the rate the register charges).
    auto rateOf = [&](int c) {
        num(c);
        const std::optional<double> rate = d->rates(cell(c));
        if (!rate)
            throw RowRefused(NotACompanyRate(Trimmed(cell(c)), d->alias(c)));
        return *rate;
    };
    // Names and descriptions are shortened to their field and the row noted; a key, code or
    // number that does not fit refuses the row.
    ShortenedTexts unnoted;
    ShortenedTexts &shortened = o.shortened ? *o.shortened : unnoted;
    auto text = [&](int c, int n) { return shortened.fit(row.line, Trimmed(cell(c)), n, d->alias(c)); };
    auto code = [&](int c, int n) { return FitCode(Trimmed(cell(c)), n, d->alias(c)); };

    const QString ean = CodeText(cell(Col::EAN));
    if (ean.isEmpty())
        throw RowRefused(d->alias(Col::EAN) + QStringLiteral(" fehlt"));
    if (ean.size() > 30)
        throw RowRefused(NotAllowed(ean, d->alias(Col::EAN)));

    // The record as it stands, changed column by column as the rules go.
    ArticleRecord rec;
    bool isNew = true;
    const QString digits = Private::digitsOf(ean);
    if (d->mayBeStored(db, digits)) {
        std::shared_ptr<ado::Recordset> rs =
            db.Execute(QStringLiteral("SELECT * FROM tbArtikel WHERE EAN=?;"), {ean});
        isNew = !rs || rs->Eof();
        if (!isNew) {
            static const QHash<QString, int> known = [] {
                QHash<QString, int> byName;
                for (int c = 0; c < Col::Count; ++c)
                    byName.insert(ColNames()[std::size_t(c)], c);
                return byName;
            }();
            for (int i = 0; i < rs->Fields().Count(); ++i) {
                const auto c = known.constFind(rs->Fields(i).Name());
                if (c != known.cend())
                    rec.load(*c, rs->Fields(i).Value());
            }
        }
    }
    const double oldPrices[4] = {asDouble(rec.value(Col::EKPreis)), asDouble(rec.value(Col::VKPreis1)),
                                 asDouble(rec.value(Col::VKPreis2)), asDouble(rec.value(Col::VKPreis3))};
    const double oldStock = asDouble(rec.value(Col::IstBestand));

    auto set = [&](int c, ado::Variant value) { rec.set(c, std::move(value)); };
    auto rate = [&](int c) { return asDouble(rec.value(c)); };
    // The net rule: a gross amount divided by (1 + rate / 100), unrounded. A sale price below 0
    // refuses the row.
    auto net = [&](int c, bool gross, int rateColumn) {
        const double a = amount(c);
        if (a < 0 && IsSalePrice(c))
            throw RowRefused(NegativePrice(cell(c), d->alias(c)));
        return gross ? a / (1.0 + rate(rateColumn) / 100.0) : a;
    };

    // A sale price the file gives, net by that rule: one that rounds to nothing at cents
    // is none, as an empty cell is. Its cell is read once.
    auto salePrice = [&](int c) -> std::optional<double> {
        if (!given(c))
            return std::nullopt;
        const double a = amount(c);
        if (a < 0)
            throw RowRefused(NegativePrice(cell(c), d->alias(c)));
        if (std::llround(a * 100.0) == 0)
            return std::nullopt;
        return o.vkBrutto ? a / (1.0 + rate(Col::SteuerSatz) / 100.0) : a;
    };

    if (isNew) {
        set(Col::EAN, ean);
        set(Col::PLU, given(Col::PLU) ? code(Col::PLU, 30) : QString());
        set(Col::WarenGruppe, given(Col::WarenGruppe) ? text(Col::WarenGruppe, 50) : QStringLiteral("Standardgruppe"));
        set(Col::Bezeichnung, text(Col::Bezeichnung, 100));
        set(Col::LangText, given(Col::LangText) ? text(Col::LangText, 5000) : QString());
        set(Col::Zusatz1, given(Col::Zusatz1) ? text(Col::Zusatz1, 50) : QString());
        set(Col::Zusatz2, given(Col::Zusatz2) ? text(Col::Zusatz2, 50) : QString());
        set(Col::Zusatz3, given(Col::Zusatz3) ? text(Col::Zusatz3, 50) : QString());
        set(Col::Menge, given(Col::Menge) ? num(Col::Menge) : 1.0);
        set(Col::Einheit, given(Col::Einheit) ? code(Col::Einheit, 20) : QStringLiteral("Stück"));
        set(Col::VEMenge, given(Col::VEMenge) ? num(Col::VEMenge) : 1.0);
        set(Col::VEEinheit, given(Col::VEEinheit) ? code(Col::VEEinheit, 20) : QStringLiteral("Stück"));
        set(Col::FileName, given(Col::FileName) ? Trimmed(cell(Col::FileName)) : QString());
        set(Col::SteuerSatz, given(Col::SteuerSatz) ? rateOf(Col::SteuerSatz) : o.fullSteuerSatz);
        set(Col::EKPreis, given(Col::EKPreis) ? net(Col::EKPreis, o.ekBrutto, Col::SteuerSatz) : 0.0);
        // A new article whose row gives no sale price is never sold at 0 unseen: its price is
        // asked at the register.
        const std::optional<double> vk1 = salePrice(Col::VKPreis1);
        set(Col::VKPreis1, vk1.value_or(0.0));
        if (o.isEasy) {
            set(Col::VKPreis2, rec.value(Col::VKPreis1));
            set(Col::VKPreis3, rec.value(Col::VKPreis1));
        } else {
            set(Col::VKPreis2, salePrice(Col::VKPreis2).value_or(0.0));
            set(Col::VKPreis3, salePrice(Col::VKPreis3).value_or(0.0));
        }
        if (!vk1) {
            set(Col::IsPreisAngabe, true);
            if (o.unpriced)
                o.unpriced->note(row.line, WithoutSalePriceNote());
        }
        set(Col::Konto, given(Col::Konto) ? code(Col::Konto, 30) : QString());
        set(Col::SollBestand, given(Col::SollBestand) ? num(Col::SollBestand) : 0.0);
        if (!o.isFilialManager)
            set(Col::IstBestand, given(Col::IstBestand) ? num(Col::IstBestand) : 0.0);
        set(Col::IsPfand, given(Col::IsPfand) ? truth(Col::IsPfand) : false);
        set(Col::PfandBezeichnung, given(Col::PfandBezeichnung) ? text(Col::PfandBezeichnung, 20) : QString());
        set(Col::PfandSteuerSatz, given(Col::PfandSteuerSatz) ? rateOf(Col::PfandSteuerSatz) : o.fullSteuerSatz);
        set(Col::PfandVKPreis,
            given(Col::PfandVKPreis) ? net(Col::PfandVKPreis, o.vkBrutto, Col::PfandSteuerSatz) : 0.0);
        set(Col::PfandKonto, given(Col::PfandKonto) ? code(Col::PfandKonto, 30) : QString());
        set(Col::IsLager, truthOf(Col::IsLager).value_or(true));
        set(Col::IsRabatt, truthOf(Col::IsRabatt).value_or(true));
        set(Col::IsNegativBuchung, truthOf(Col::IsNegativBuchung).value_or(false));
        if (vk1)
            set(Col::IsPreisAngabe, truthOf(Col::IsPreisAngabe).value_or(false));
        if (!o.isFilialManager)
            set(Col::IsWiegeWare,
                o.isEasy ? false : (truthOf(Col::IsWiegeWare).value_or(false)));
        if (o.isEasy)
            set(Col::IsSNAngabe, false);
        if (o.isFilialManager) {
            set(Col::BestellNr, code(Col::BestellNr, 30));
            set(Col::GPEinheit, code(Col::GPEinheit, 30));
            set(Col::GPMenge, given(Col::GPMenge) ? num(Col::GPMenge) : 0.0);
        } else {
            set(Col::ScanCodes, given(Col::ScanCodes) ? Trimmed(cell(Col::ScanCodes)) : QString());
            set(Col::IsSNAngabe, o.isEasy ? false : (truthOf(Col::IsSNAngabe).value_or(false)));
        }
    } else {
        // The cells the file leaves empty where it would write the field: the article keeps
        // its value, and the row is listed with them.
        QStringList kept;
        auto keep = [&](int c) {
            if (!kept.contains(d->alias(c)))
                kept << d->alias(c);
        };
        auto write = [&](int c, bool wanted = true) {
            if (wanted && empty(c))
                keep(c);
            return wanted && given(c);
        };
        auto writeText = [&](int c) { return write(c) && textGiven(c); };
        // A sale price that rounds to nothing is kept and listed as an empty cell is.
        auto writePrice = [&](int c, bool wanted) {
            if (!write(c, wanted))
                return;
            if (const std::optional<double> price = salePrice(c))
                set(c, *price);
            else
                keep(c);
        };
        for (const int c : {Col::PLU, Col::WarenGruppe, Col::Bezeichnung, Col::LangText, Col::Zusatz1, Col::Zusatz2,
                            Col::Zusatz3}) {
            static const std::array<int, Col::Count> lengths = [] {
                std::array<int, Col::Count> n{};
                n[Col::PLU] = 30;
                n[Col::WarenGruppe] = 50;
                n[Col::Bezeichnung] = 100;
                n[Col::LangText] = 5000;
                n[Col::Zusatz1] = n[Col::Zusatz2] = n[Col::Zusatz3] = 50;
                return n;
            }();
            if (writeText(c))
                set(c, c == Col::PLU ? code(c, lengths[std::size_t(c)]) : text(c, lengths[std::size_t(c)]));
        }
        if (write(Col::Menge))
            set(Col::Menge, num(Col::Menge));
        if (writeText(Col::Einheit))
            set(Col::Einheit, code(Col::Einheit, 20));
        if (write(Col::VEMenge))
            set(Col::VEMenge, num(Col::VEMenge));
        if (writeText(Col::VEEinheit))
            set(Col::VEEinheit, code(Col::VEEinheit, 20));
        if (writeText(Col::FileName))
            set(Col::FileName, Trimmed(cell(Col::FileName)));
        if (write(Col::SteuerSatz))
            set(Col::SteuerSatz, rateOf(Col::SteuerSatz));
        if (write(Col::EKPreis) && (o.isFilialManager || o.isEasy))
            set(Col::EKPreis, net(Col::EKPreis, o.ekBrutto, Col::SteuerSatz));
        writePrice(Col::VKPreis1, o.vk1Update);
        if (o.isEasy) {
            set(Col::VKPreis2, rec.value(Col::VKPreis1));
            set(Col::VKPreis3, rec.value(Col::VKPreis1));
        } else {
            writePrice(Col::VKPreis2, o.vk2Update);
            writePrice(Col::VKPreis3, o.vk3Update);
        }
        if (writeText(Col::Konto))
            set(Col::Konto, code(Col::Konto, 30));
        if (write(Col::SollBestand, o.sollBestandUpdate))
            set(Col::SollBestand, num(Col::SollBestand));
        if (o.isFilialManager) {
            if (writeText(Col::BestellNr))
                set(Col::BestellNr, code(Col::BestellNr, 30));
            if (writeText(Col::GPEinheit))
                set(Col::GPEinheit, code(Col::GPEinheit, 30));
            if (write(Col::GPMenge))
                set(Col::GPMenge, num(Col::GPMenge));
        } else if (write(Col::IstBestand, o.istBestandUpdate)) {
            set(Col::IstBestand, num(Col::IstBestand));
        }
        if (write(Col::IsPfand))
            set(Col::IsPfand, truth(Col::IsPfand));
        if (writeText(Col::PfandBezeichnung))
            set(Col::PfandBezeichnung, text(Col::PfandBezeichnung, 20));
        if (write(Col::PfandSteuerSatz))
            set(Col::PfandSteuerSatz, rateOf(Col::PfandSteuerSatz));
        if (write(Col::PfandVKPreis, o.pfandVKUpdate))
            set(Col::PfandVKPreis, net(Col::PfandVKPreis, o.vkBrutto, Col::PfandSteuerSatz));
        if (writeText(Col::PfandKonto))
            set(Col::PfandKonto, code(Col::PfandKonto, 30));
        for (const int c : {Col::IsLager, Col::IsRabatt, Col::IsNegativBuchung, Col::IsPreisAngabe}) {
            if (write(c))
                set(c, truth(c));
        }
        if (!o.isFilialManager) {
            if (o.isEasy)
                set(Col::IsWiegeWare, false);
            else if (write(Col::IsWiegeWare))
                set(Col::IsWiegeWare, truth(Col::IsWiegeWare));
            if (write(Col::ScanCodes))
                set(Col::ScanCodes, Trimmed(cell(Col::ScanCodes)));
            if (o.isEasy)
                set(Col::IsSNAngabe, false);
            else if (write(Col::IsSNAngabe))
                set(Col::IsSNAngabe, truth(Col::IsSNAngabe));
        }
        // An article an import made without a sale price is no longer asked at the register once a
        // file gives it one, unless the file writes the mark itself.
        if (!given(Col::IsPreisAngabe) && !empty(Col::IsPreisAngabe) &&
            AskedForWantOfPrice(asDouble(rec.value(Col::IsPreisAngabe)) != 0, oldPrices + 1) &&
            asDouble(rec.value(Col::VKPreis1)) != 0) {
            set(Col::IsPreisAngabe, false);
            if (o.priced)
                o.priced->note(row.line, PricedNowNote());
        }
        if (!kept.isEmpty() && o.kept)
            o.kept->note(row.line, KeptCellsNote(kept));
    }

    // The save.
    const std::vector<int> &changed = rec.order();
    ado::ParameterList values;
    values.reserve(changed.size() + 1);
    for (const int c : changed)
        values.push_back(rec.value(c));
    if (isNew) {
        db.Execute(d->insertSql(changed), values);
    } else if (!changed.empty()) {
        values.push_back(ean);
        db.Execute(d->updateSql(changed), values);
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
        const QString bestellNr = code(Col::BestellNr, 50);
        ado::ParameterList linkValues{bestellNr};
        QStringList linkColumns{QStringLiteral("BestellNr")};
        if (given(Col::EKPreis)) {
            linkColumns << QStringLiteral("EKPreis");
            linkValues.push_back(net(Col::EKPreis, o.ekBrutto, Col::SteuerSatz));
        }
        if (given(Col::LieferZeit)) {
            const double days = num(Col::LieferZeit);
            if (!(std::abs(days) < 2147483647.0))
                throw RowRefused(NotAllowed(cell(Col::LieferZeit), d->alias(Col::LieferZeit)));
            linkColumns << QStringLiteral("LieferZeit");
            linkValues.push_back(qint32(std::nearbyint(days)));
        }
        if (linkId.isEmpty()) {
            // A new supplier row takes 0 for a delivery time the file leaves empty; a purchase
            // price it leaves empty is none (Null), which the article's average passes over.
            if (empty(Col::LieferZeit)) {
                linkColumns << QStringLiteral("LieferZeit");
                linkValues.push_back(0);
            }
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
    else if (given(Col::EKPreis))
        ek = net(Col::EKPreis, o.ekBrutto, Col::SteuerSatz);
    if (ek) {
        // Not written twice when the row's own save above has just stored this very price.
        const bool stored = rec.isSet(Col::EKPreis) && asDouble(rec.value(Col::EKPreis)) == *ek;
        rec.set(Col::EKPreis, *ek);
        if (!stored)
            db.Execute(QStringLiteral("UPDATE tbArtikel SET EKPreis=? WHERE EAN=?;"), {*ek, ean});
    }

    const double newStock = asDouble(rec.value(Col::IstBestand));
    if (newStock != oldStock)
        d->protocolStock(ean, rec.value(Col::Einheit), oldStock, newStock);
    const double nowPrices[4] = {asDouble(rec.value(Col::EKPreis)), asDouble(rec.value(Col::VKPreis1)),
                                 asDouble(rec.value(Col::VKPreis2)), asDouble(rec.value(Col::VKPreis3))};
    if (nowPrices[0] != oldPrices[0] || nowPrices[1] != oldPrices[1] || nowPrices[2] != oldPrices[2] ||
        nowPrices[3] != oldPrices[3])
        d->protocolPrices(ean, oldPrices, nowPrices, asDouble(rec.value(Col::SteuerSatz)));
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
