#include "ImportArtikel.h"

#include <Connection.h>
#include <Currency.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <ImportValues.h>
#include <Recordset.h>
#include <Variant.h>

#include <cmath>
#include <utility>

namespace articlefiles {

using VyxDataConnector::PreviewRow;
using VyxDataConnector::RowRefused;
using namespace VyxDataConnector::ImportValues;

const QStringList &ColumnKeys(FileKind kind)
{
    static const QStringList busch{"EAN",     "BestellNr", "WarenGruppe", "Bezeichnung", "Menge",  "Einheit",
                                   "VEMenge", "VEEinheit", "SteuerSatz",  "EKPreis",     "VKPreis"};
    static const QStringList bnn{"EAN",     "BestellNr", "WarenGruppe", "Bezeichnung", "LangText", "Menge",
                                 "Einheit", "VEMenge",   "VEEinheit",   "SteuerSatz",  "EKPreis",  "VKPreis"};
    return kind == FileKind::BNN ? bnn : busch;
}

PreviewRow RowFromCells(FileKind kind, QStringList cells, int line)
{
    static const auto buschFields = std::make_shared<const VyxDataConnector::PreviewFields>(ColumnKeys(FileKind::BuschData));
    static const auto bnnFields = std::make_shared<const VyxDataConnector::PreviewFields>(ColumnKeys(FileKind::BNN));
    PreviewRow row;
    row.line = line;
    row.fields = kind == FileKind::BNN ? bnnFields : buschFields;
    row.cells = std::move(cells);
    row.cells.resize(row.fields->names.size());
    return row;
}

QString WithoutSalePrice()
{
    return VyxDataConnector::WithoutSalePriceNote();
}

namespace {

constexpr int MaxEan = 30;

// A stored number; Null (and Empty) read as 0.
double stored(const ado::Variant &v)
{
    return v.isNull() || v.isEmpty() ? 0.0 : v.toDouble();
}

// Prices are compared at the four decimals of Currency.
bool samePrice(double a, double b)
{
    return std::llround(a * 10000.0) == std::llround(b * 10000.0);
}

} // namespace

class ImportArtikel::Private
{
public:
    ado::Connection &db;
    WriterOptions o;

    Private(ado::Connection &connection, WriterOptions options) : db(connection), o(std::move(options)) {}

    // The protocol row; its failure fails the row, after the error box when the host wants it.
    void protocol(const QString &ean, const double old[4], const double now[4], double steuerSatz)
    {
        try {
            VyxDataConnector::AddProtokollPreisItem(db, o.user, ean, old, now, steuerSatz);
        } catch (const std::exception &e) {
            if (o.showErrorDialog) {
                const auto *error = dynamic_cast<const platform::Error *>(&e);
                platform::ui::MsgBox(QStringLiteral("Fehler-Nr.: %1\r\nModul: AddProtokollPreisItem\r\n\r\n%2")
                                         .arg(error ? error->number() : 0)
                                         .arg(error ? error->description() : QString::fromUtf8(e.what())),
                                     platform::ui::vbInformation, QStringLiteral("Fehlermeldung..."));
            }
            throw;
        }
    }
};

ImportArtikel::ImportArtikel(ado::Connection &connection, WriterOptions options)
    : d(std::make_unique<Private>(connection, std::move(options)))
{
}

ImportArtikel::~ImportArtikel() = default;

void ImportArtikel::importRow(const PreviewRow &row)
{
    const WriterOptions &o = d->o;
    ado::Connection &db = d->db;
    const bool bnn = o.kind == FileKind::BNN;
    auto cell = [&](const char *key) { return row.cell(QString::fromLatin1(key)); };
    // The cells are read as the files' numbers are (the parsers write decimal commas; a cell the
    // user typed "2.89" into is 2,89, not 289), and a cell that is no number, or may be either,
    // refuses the row with its reason.
    auto number = [&](const char *key) -> double {
        const QString text = cell(key);
        const std::optional<double> v = Number(text);
        if (!v || !std::isfinite(*v))
            throw RowRefused(NotANumber(ReadNumber(text), text, QString::fromLatin1(key)));
        return *v;
    };
    auto money = [&](const char *key) -> Currency {
        const QString text = cell(key);
        const std::optional<Currency> v = Amount(text);
        if (!v)
            throw RowRefused(NotANumber(ReadNumber(text), text, QString::fromLatin1(key)));
        return *v;
    };
    // Names and texts are shortened to their field and the row noted; a unit or number that
    // does not fit refuses the row.
    VyxDataConnector::ShortenedTexts unnoted;
    VyxDataConnector::ShortenedTexts &shortened = o.shortened ? *o.shortened : unnoted;
    auto text = [&](const char *key, int n) {
        return shortened.fit(row.line, Trimmed(cell(key)), n, QString::fromLatin1(key));
    };
    auto code = [&](const char *key, int n) { return FitCode(Trimmed(cell(key)), n, QString::fromLatin1(key)); };

    const QString ean = Trimmed(cell("EAN"));
    if (ean.isEmpty())
        throw RowRefused(QStringLiteral("EAN fehlt"));
    if (ean.size() > MaxEan)
        throw RowRefused(NotAllowed(ean, QStringLiteral("EAN")));
    if (o.lieferantUpdate && !o.lieferantNr)
        throw RowRefused(QStringLiteral("Kein Lieferant ausgewählt"));

    // Every number of the article before anything is written. An empty cell is no value (a
    // BNN list without a sale price or purchase price, a Busch Data field of blanks): an
    // article keeps what it has, a new one takes the default. A sale price that rounds to
    // nothing at cents is none as well.
    auto given = [&](const char *key) { return !IsBlank(cell(key)); };
    // A quantity of 0 or below and a purchase price below 0 refuse the row, as a sale price
    // below 0 does.
    auto quantity = [&](const char *key) {
        const double v = number(key);
        if (!(v > 0))
            throw RowRefused(NotAboveZero(cell(key), QString::fromLatin1(key)));
        return v;
    };
    const bool mengeGiven = given("Menge");
    const double menge = mengeGiven ? quantity("Menge") : 1.0;
    const bool veMengeGiven = given("VEMenge");
    const double veMenge = veMengeGiven ? quantity("VEMenge") : 1.0;
    const double steuerSatz = number("SteuerSatz");
    const Currency vk = given("VKPreis") ? money("VKPreis") : Currency();
    if (vk < Currency())
        throw RowRefused(NegativePrice(cell("VKPreis"), QStringLiteral("VKPreis")));
    const bool vkGiven = vk.roundedTo(2, RoundingMode::HalfAwayFromZero) != Currency();
    const bool ekGiven = given("EKPreis");
    const Currency fileEk = ekGiven ? money("EKPreis") : Currency();
    if (fileEk < Currency())
        throw RowRefused(BelowZero(cell("EKPreis"), QStringLiteral("EKPreis")));
    const bool toNet = bnn || o.brutto;
    const double vk1 = toNet ? vk.toDouble() / (1.0 + steuerSatz / 100.0) : vk.toDouble();

    // The article.
    std::shared_ptr<ado::Recordset> found = db.Execute(
        QStringLiteral("SELECT EKPreis, VKPreis1, VKPreis2, VKPreis3, IsPreisAngabe FROM tbArtikel WHERE EAN=?;"), {ean});
    const bool isNew = !found || found->Eof();
    double old[4] = {0, 0, 0, 0};
    bool asked = false;
    if (!isNew) {
        for (int i = 0; i < 4; ++i)
            old[i] = stored(found->Fields(i).Value());
        asked = stored(found->Fields(4).Value()) != 0;
    }
    found.reset();
    // The purchase price of the first save: BNN writes it with the average below only.
    const double firstEk = bnn || !ekGiven ? (isNew ? 0.0 : old[0]) : fileEk.toDouble();

    const QString bezeichnung = text("Bezeichnung", 100);
    const QString einheit = code("Einheit", 20);
    const QString veEinheit = code("VEEinheit", 20);
    if (isNew) {
        // A new article without a sale price is never sold at 0 unseen: its price is entered at
        // the register.
        db.Execute(QStringLiteral(
                       "INSERT INTO tbArtikel (EAN, PLU, WarenGruppe, Bezeichnung, LangText, Zusatz1, Zusatz2, Zusatz3, "
                       "Menge, Einheit, VEMenge, VEEinheit, FileName, SteuerSatz, EKPreis, VKPreis1, VKPreis2, VKPreis3, "
                       "Konto, SollBestand, IstBestand, PfandBezeichnung, PfandKonto, PfandSteuerSatz, PfandVKPreis, "
                       "IsLager, IsRabatt, IsNegativBuchung, IsPreisAngabe, IsSNAngabe, IsWiegeWare) VALUES "
                       "(?, '', ?, ?, ?, '', '', '', ?, ?, ?, ?, '', ?, ?, ?, ?, ?, '', 0, 0, '', '', 0, 0, "
                       "?, ?, ?, ?, ?, ?);"),
                   {ean, text("WarenGruppe", 50), bezeichnung, bnn ? text("LangText", 5000) : QString(),
                    menge, einheit, veMenge, veEinheit, steuerSatz, firstEk,
                    vkGiven ? vk1 : 0.0, vkGiven ? vk1 : 0.0, vkGiven ? vk1 : 0.0, true, true, false, !vkGiven, false,
                    false});
        if (!vkGiven && o.notes)
            o.notes->note(row.line, WithoutSalePrice());
    } else {
        QStringList kept;
        for (const auto &[key, taken] : {std::pair{"VKPreis", vkGiven}, std::pair{"EKPreis", ekGiven},
                                         std::pair{"Menge", mengeGiven}, std::pair{"VEMenge", veMengeGiven}}) {
            if (!taken)
                kept << QString::fromLatin1(key);
        }
        if (!kept.isEmpty() && o.kept)
            o.kept->note(row.line, VyxDataConnector::KeptCellsNote(kept));
        QStringList columns;
        ado::ParameterList values;
        auto put = [&](const char *column, const ado::Variant &value) {
            columns << QString::fromLatin1(column);
            values.push_back(value);
        };
        if (bnn)
            put("WarenGruppe", text("WarenGruppe", 50));
        put("Bezeichnung", bezeichnung);
        if (bnn)
            put("LangText", text("LangText", 5000));
        if (mengeGiven)
            put("Menge", menge);
        put("Einheit", einheit);
        if (veMengeGiven)
            put("VEMenge", veMenge);
        put("VEEinheit", veEinheit);
        put("SteuerSatz", steuerSatz);
        put("EKPreis", firstEk);
        if (vkGiven) {
            put("VKPreis1", vk1);
            put("VKPreis2", vk1);
            put("VKPreis3", vk1);
            // An article an import made without a sale price is no longer asked at the register.
            if (VyxDataConnector::AskedForWantOfPrice(asked, old + 1)) {
                put("IsPreisAngabe", false);
                if (o.priced)
                    o.priced->note(row.line, VyxDataConnector::PricedNowNote());
            }
        }
        put("IsWiegeWare", false);
        values.push_back(ean);
        db.Execute(QStringLiteral("UPDATE tbArtikel SET %1=? WHERE EAN=?;").arg(columns.join(QStringLiteral("=?, "))),
                   values);
    }

    // The chosen supplier's row.
    if (o.lieferantUpdate) {
        const QString bestellNr = code("BestellNr", 50);
        // Looked up by the EAN alone and the supplier picked here: with one supplier for a whole
        // file, the index on LieferantNr would be read through for every row.
        std::shared_ptr<ado::Recordset> links =
            db.Execute(QStringLiteral("SELECT ID, LieferantNr FROM tbArtikelLieferanten WHERE EAN=?;"), {ean});
        ado::Variant id;
        while (links && !links->Eof() && id.isEmpty()) {
            const ado::Variant nr = links->Fields(1).Value();
            if (!nr.isNull() && !nr.isEmpty() && nr.toLongLong() == *o.lieferantNr)
                id = links->Fields(0).Value();
            links->MoveNext();
        }
        links.reset();
        if (id.isEmpty()) {
            db.Execute(QStringLiteral("INSERT INTO tbArtikelLieferanten (LieferantNr, EAN, LieferZeit, BestellNr, "
                                      "EKPreis) VALUES (?, ?, 2, ?, ?);"),
                       {*o.lieferantNr, ean, bestellNr,
                        ekGiven ? ado::Variant(fileEk.toDouble()) : ado::Variant::null()});
        } else if (ekGiven) {
            db.Execute(QStringLiteral("UPDATE tbArtikelLieferanten SET BestellNr=?, EKPreis=? WHERE ID=?;"),
                       {bestellNr, fileEk.toDouble(), id});
        } else {
            db.Execute(QStringLiteral("UPDATE tbArtikelLieferanten SET BestellNr=? WHERE ID=?;"), {bestellNr, id});
        }
    }

    // The purchase price: the average over all suppliers of the article, else the file's.
    std::shared_ptr<ado::Recordset> avg =
        db.Execute(QStringLiteral("SELECT Avg(EKPreis) FROM tbArtikelLieferanten WHERE EAN=?;"), {ean});
    const ado::Variant average = avg && !avg->Eof() ? avg->Fields(0).Value() : ado::Variant::null();
    avg.reset();
    const double ek = !average.isNull() && !average.isEmpty() ? average.toDouble()
                      : ekGiven                                ? fileEk.toDouble()
                                                               : old[0];
    db.Execute(QStringLiteral("UPDATE tbArtikel SET EKPreis=? WHERE EAN=?;"), {ek, ean});

    // The price protocol, when a price changed; sale prices the file does not give stay.
    const double now[4] = {ek, isNew || vkGiven ? vk1 : old[1], isNew || vkGiven ? vk1 : old[2],
                           isNew || vkGiven ? vk1 : old[3]};
    bool changed = false;
    for (int i = 0; i < 4; ++i)
        changed = changed || !samePrice(now[i], old[i]);
    if (changed)
        d->protocol(ean, old, now, steuerSatz);
}

} // namespace articlefiles
