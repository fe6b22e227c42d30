#include "BNNRecord.h"

#include "mdlType.h"

#include <CSystem.h>
#include <CsvReader.h>
#include <GermanFormat.h>

#include <QDir>
#include <QFileInfo>
#include <QStringBuilder>
#include <QVarLengthArray>

#include <tuple>

#include <dlfcn.h>

namespace VyxBNN {

namespace {

// The fixed groups of the codes 01 to 20.
const char16_t *const Groups[20] = {
    u"Brot und Backwaren",
    u"Milch, Milchprodukte, Eier, Tofu",
    u"Obst, Gemüse, Sprossen, Pilze",
    u"Fleisch, Wurst, Snacks",
    u"Getreide, Ölsaaten, Nußkerne",
    u"Nudeln, Trockenfrüchte, Müsli",
    u"Brotaufstriche, Honig, Nußmuse",
    u"Würzmittel, Öle, Fette",
    u"Süßwaren, Gebäck, Pudding",
    u"Spezialsortimente",
    u"Tee, Kaffee, Kakao",
    u"Getränke",
    u"Kräuter, Heilmittel, Ätherische Öle",
    u"Körperpflege und Kosmetik",
    u"Wasch- und Reinigungsmittel",
    u"Haushaltsgeräte",
    u"Bücher und Zeitschriften",
    u"Papier, Schreibwaren, Spielzeug",
    u"Textilien und Schuhe",
    u"Farben, Bau- und Wohnmaterial",
};

QString standardgruppe()
{
    return QStringLiteral("Standardgruppe");
}

using VyxDataConnector::ImportValues::NumberReading;
using VyxDataConnector::ImportValues::ReadNumber;
using VyxDataConnector::ImportValues::VatCodeRefused;

// The number fields a record reads: packing quantity, quantity, the two sale prices and the
// purchase price.
constexpr int NumberFields[] = {23, 25, 36, 37, 38};

// The fields of a line, counted from 1 (fields[0] is unused); false for a line of more than
// 71 fields.
using Fields = QVarLengthArray<QStringView, 72>;
bool split(const QString &line, Fields &fields)
{
    fields = Fields{QStringView()};
    qsizetype start = 0;
    for (qsizetype i = 0; i <= line.size(); ++i) {
        if (i == line.size() || line[i] == u';') {
            if (fields.size() > 71)
                return false;
            fields.append(QStringView(line).sliced(start, i - start));
            start = i + 1;
        }
    }
    return true;
}

// Whether a line that is not an article record of 69 or 70 fields is a record all the same:
// the heading ("BNN;3;..."), the closing line (its only value "99") and a line without any
// value are none.
bool isRecord(const QString &line)
{
    const QList<QStringView> parts = QStringView(line).split(u';');
    if (!parts.isEmpty() && parts.front().trimmed() == u"BNN")
        return false;
    QStringView only;
    int values = 0;
    for (const QStringView part : parts) {
        if (!part.trimmed().isEmpty()) {
            only = part.trimmed();
            ++values;
        }
    }
    return values > 1 || (values == 1 && only != u"99");
}

// A line with its quotes and apostrophes removed, in the encoding (UTF-8 without its
// byte-order mark); valid is cleared where a byte is no text in it.
QString decoded(QByteArrayView bytes, platform::csv::Encoding encoding, bool *valid = nullptr)
{
    QByteArray kept;
    kept.reserve(bytes.size());
    for (const char c : bytes) {
        if (c != '"' && c != '\'')
            kept.append(c);
    }
    QString text = platform::csv::Decode(kept, encoding, valid);
    if (encoding == platform::csv::Encoding::Utf8 && text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

} // namespace

BNNRecord::BNNRecord(Rates rates, const QString &groupFile, std::shared_ptr<VyxUtils::CSystem> sys)
    : m_rates(rates), m_groupFile(groupFile), m_groupFileExists(mdlType::FileExists(groupFile)), m_sys(std::move(sys))
{
    if (!m_sys)
        m_sys = std::make_shared<VyxUtils::CSystem>();
}

BNNRecord::~BNNRecord() = default;

QString BNNRecord::DefaultGroupFile()
{
    Dl_info info{};
    QString folder;
    if (dladdr(reinterpret_cast<const void *>(&BNNRecord::DefaultGroupFile), &info) != 0 && info.dli_fname)
        folder = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    return QDir(folder).filePath(QStringLiteral("BNNWG.ini"));
}

void BNNRecord::Learn(QByteArrayView bytes)
{
    // The file's encoding is judged by all its lines, as the CSV reader judges a file (a line end
    // never falls inside a character of UTF-8).
    m_judge.learnLine(bytes);
    // Its decimals are learned as the line reads in UTF-8 where it is UTF-8, so that a price
    // beside its "€" counts for its field; the numbers of other lines are ASCII in every code page.
    const QString line = decoded(bytes, bytes.isValidUtf8() ? platform::csv::Encoding::Utf8
                                                            : platform::csv::Encoding::Windows1252);
    Fields fields;
    if (!split(line, fields) || (fields.size() != 70 && fields.size() != 71))
        return;
    for (const int f : NumberFields)
        m_columns.learn(std::size_t(f), fields[f]);
}

QString BNNRecord::JudgedEncoding() const
{
    return m_judge.judged() ? platform::csv::EncodingName(m_judge.encoding()) : QString();
}

articlefiles::LineResult BNNRecord::Record(QByteArrayView bytes) const
{
    const platform::csv::Encoding encoding = m_judge.lineEncoding(bytes);
    bool valid = true;
    const QString line = decoded(bytes, encoding, &valid);
    if (!valid)
        return articlefiles::LineResult::refused(
            platform::csv::EncodingRefused(platform::csv::EncodingName(encoding)));
    return ParseLine(line);
}

articlefiles::LineResult BNNRecord::ParseLine(const QString &line) const
{
    using articlefiles::LineResult;
    Fields fields;
    const qsizetype count = split(line, fields) ? fields.size() - 1 : line.count(u';') + 1;
    if (count != 69 && count != 70) {
        if (!isRecord(line))
            return {};
        return LineResult::refused(QStringLiteral("%1 statt 69 oder 70 Felder").arg(count));
    }
    const QStringView ean = fields[5].trimmed();
    if (ean.isEmpty()) {
        if (!isRecord(line))
            return {};
        return LineResult::refused(QStringLiteral("EAN fehlt"));
    }
    if (VyxDataConnector::ImportValues::IsScientific(ean))
        return LineResult::refused(VyxDataConnector::ImportValues::StoredAsNumber(ean.toString(), QStringLiteral("EAN")));
    if (ean.size() > 30)
        return LineResult::refused(VyxDataConnector::ImportValues::NotAllowed(ean.toString(), QStringLiteral("EAN")));

    // The prices (fields 36 to 38) may carry their currency.
    auto read = [&](int f) {
        return ReadNumber(fields[f], m_columns[std::size_t(f)],
                          f >= 36 ? VyxDataConnector::ImportValues::Unit::Currency
                                  : VyxDataConnector::ImportValues::Unit::None);
    };
    auto refused = [&](const NumberReading &r, int f, const char *alias) {
        return LineResult::refused(
            VyxDataConnector::ImportValues::NotANumber(r, fields[f].toString(), QString::fromUtf8(alias)));
    };
    // Quantities with two decimals; an empty field gives an empty cell (no value: an article
    // keeps its own, a new one takes 1). A quantity of 0 or below refuses the record.
    QString quantities[2];
    for (const auto &[f, alias, out] : {std::tuple{25, "Menge", &quantities[0]}, {23, "VE Menge", &quantities[1]}}) {
        const NumberReading r = read(f);
        if (r.isNumber() && !(r.value > 0))
            return LineResult::refused(VyxDataConnector::ImportValues::NotAboveZero(
                fields[f].toString(), QStringLiteral("%1, Feld %2").arg(QString::fromUtf8(alias)).arg(f)));
        if (r.isNumber())
            *out = GermanFormat::Format(r.value, u"0.00");
        else if (r.result != NumberReading::Result::Empty)
            return refused(r, f, alias);
    }
    // The purchase price; an empty field gives an empty cell, as a quantity's does. A price below
    // 0 refuses the record.
    QString ek;
    const NumberReading ekReading = read(38);
    if (ekReading.isNumber() && ekReading.value < 0)
        return LineResult::refused(
            VyxDataConnector::ImportValues::BelowZero(fields[38].toString(), QStringLiteral("EK Preis, Feld 38")));
    if (ekReading.isNumber())
        ek = GermanFormat::Format(ekReading.value, u"0.00");
    else if (ekReading.result != NumberReading::Result::Empty)
        return refused(ekReading, 38, "EK Preis");
    // The sale price: field 36, else field 37 when 36 gives none (a list that gives its price in
    // field 37 writes "0,00" or nothing in 36). A list without a sale price (nothing, or an amount
    // that rounds to 0,00, in both,
    // as a wholesaler's list without recommended prices is) gives an empty cell: the writer keeps
    // an article's prices then and has a new one's asked at the register, never sells it at 0. A
    // price below 0 or beyond what the money type holds refuses the record with its field, never
    // becomes another price.
    std::optional<Currency> vk;
    auto salePrice = [&](const NumberReading &r, int f) -> std::optional<LineResult> {
        if (r.value < 0)
            return LineResult::refused(VyxDataConnector::ImportValues::NegativePrice(
                fields[f].toString(), QStringLiteral("VK Preis, Feld %1").arg(f)));
        // The money type holds less than the reader's numbers (up to 922337203685477,5807).
        const std::optional<Currency> v = GermanFormat::CCur(r.text);
        if (!v)
            return LineResult::refused(
                VyxDataConnector::ImportValues::TooLarge(fields[f].toString(), QStringLiteral("VK Preis")));
        if (v->roundedTo(2, RoundingMode::HalfAwayFromZero) != Currency())
            vk = *v;
        return std::nullopt;
    };
    const NumberReading first = read(36);
    const NumberReading second = read(37);
    const bool firstNone = first.result == NumberReading::Result::Empty ||
                           (first.isNumber() && first.value >= 0 && first.value < 0.005);
    if (first.isNumber() && !firstNone) {
        if (std::optional<LineResult> refusal = salePrice(first, 36))
            return *refusal;
    } else if (first.result == NumberReading::Result::Ambiguous || first.result == NumberReading::Result::TooLarge) {
        return refused(first, 36, "VK Preis");
    } else if (second.isNumber()) {
        if (std::optional<LineResult> refusal = salePrice(second, 37))
            return *refusal;
        // A word in field 36 beside no price in field 37 is no price given.
        if (!vk && !firstNone)
            return refused(first, 36, "VK Preis");
    } else if (second.result != NumberReading::Result::Empty) {
        return refused(second, 37, "VK Preis");
    } else if (!firstNone) {
        return refused(first, 36, "VK Preis");
    }
    if (ekReading.isNumber() && !GermanFormat::CCur(ekReading.text))
        return LineResult::refused(
            VyxDataConnector::ImportValues::TooLarge(fields[38].toString(), QStringLiteral("EK Preis")));

    // The VAT code, trimmed: "1", "2" or "3"; a rate written in its place counts when it is one
    // of the rates the codes stand for. Anything else (an empty field too) refuses the record:
    // an article never takes 0 % for a code the file does not have.
    const QStringView code = fields[34].trimmed();
    // A code whose rate is not set (0) stands for none of the company's rates.
    std::optional<double> rate = code == u"1"   ? std::optional<double>(m_rates.half)
                                 : code == u"2" ? std::optional<double>(m_rates.full)
                                 : code == u"3" ? std::optional<double>(m_rates.agricultural)
                                                : std::nullopt;
    if (rate && !(*rate > 0))
        rate.reset();
    if (!rate)
        rate = VyxDataConnector::ImportValues::CompanyRate(code, {m_rates.half, m_rates.full, m_rates.agricultural});
    if (!rate)
        return LineResult::refused(VatCodeRefused(fields[34].toString(), QStringLiteral("Feld 34")));
    const QString unit = fields[24].toString();
    return QStringList{fields[5].toString(), fields[1].toString(), GetWarenGruppe(fields[17].toString()),
                       fields[7].toString(), fields[8].toString(), quantities[0], unit, quantities[1], unit,
                       GermanFormat::Format(*rate, u"0.0"), ek, vk ? GermanFormat::Format(*vk, u"0.00") : QString()};
}

QString BNNRecord::GetWarenGruppe(const QString &code) const
{
    if (m_groupFileExists) {
        if (code.trimmed().isEmpty())
            return standardgruppe();
        QString shown = code;
        QString section = QStringLiteral("WarenGruppe");
        if (code.size() == 3)
            shown = u'0' + code;
        else if (code.size() == 2)
            section = QStringLiteral("WarenHauptGruppe");
        const QString name = m_sys->ReadProfileString(section, shown, m_groupFile);
        if (name.trimmed().isEmpty())
            return shown + QStringLiteral(" - Standardgruppe");
        return shown + QStringLiteral(" - ") + name;
    }
    const QStringView two = QStringView(code).left(2);
    if (two.size() == 2 && two[0] >= u'0' && two[0] <= u'2' && two[1] >= u'0' && two[1] <= u'9') {
        const int n = (two[0].unicode() - u'0') * 10 + (two[1].unicode() - u'0');
        if (n >= 1 && n <= 20)
            return QString::fromUtf16(Groups[n - 1]);
    }
    return standardgruppe();
}

} // namespace VyxBNN
