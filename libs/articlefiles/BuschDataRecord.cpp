/*
 * Turns one fixed-width line in code page 850 into the 11 cells of an article row. Record sorts
 * out blank lines and wrong lengths on the raw bytes, decodes the rest and passes it to ParseLine,
 * which cuts the fields by position. A line ends in one of three ways: cells, a refusal with its
 * reason, or an empty result for a line that holds no record. Apart from the two rates given at
 * construction no state is kept, so lines can be read in any order.
 */
#include "BuschDataRecord.h"

#include <Cp850.h>
#include <GermanFormat.h>
#include <ImportValues.h>


#include <algorithm>
#include <optional>

namespace VyxBuschData {

using VyxDataConnector::ImportValues::Trimmed;

namespace {

// Counts bytes in Record and characters in ParseLine; the two agree because code page 850 has one
// byte per character.
constexpr int RecordLength = 128;

// The group names of the codes 10 to 89, in code order.
const char16_t *const Groups[80] = {
    u"Modellbahn /techn. Zubhör I u.0",
    u"Modellbahn / techn. Zubehör H0",
    u"Modellbahn / tehcn. Zubehör N",
    u"Modellbahn / techn. Zubehör TT",
    u"Geländeausstattung I, 0, H0",
    u"Geländeausstattung TT, N, Z",
    u"Zubehör für alle Spuren",
    u"Autobahnen",
    u"Miniaturfahrzeuge H0",
    u"Miniaturfahrzeuge N u. Z",
    u"Funktions Modellbau",
    u"Modellbau Zubehör",
    u"Bausätze für Standmodelle",
    u"RC Fertigmodelle",
    u"Mal und Künstlerbedarf",
    u"Bastel und Hobbykästen",
    u"Bastelmaterial",
    u"Literatur für Hobby / Bastelarbeiten",
    u"Modellbau Standardgruppe",
    u"Heimwerker / Hobbywerkzeug",
    u"Zivil- Miniaturen",
    u"Miniaturen Standardgruppe",
    u"Militär / Zivilminiaturen",
    u"Mechanisches Spielzeug 1",
    u"Mechanisches Spielzeug Standardgruppe",
    u"Mechanisches Spielzeug 2",
    u"Mechanisches Spielzeug 3",
    u"Bau- und Experimentierkästen",
    u"Konstruktionsbaukästen",
    u"Sonstiges mech. Spielzeug",
    u"Baby- Kleinkinderspielzeug",
    u"Kleinkinderspielzeug",
    u"Rollendes Spielzeug",
    u"Aufstell Spielzeug",
    u"Spielzeug Standardgruppe",
    u"Kaufläden, Tafeln, Kasperle",
    u"Puppenhäuser und Möbel",
    u"Küchen und Haushaltsgeräte",
    u"Haushalt Standardgruppe",
    u"Kinderzimmereinrichtungen",
    u"Babypuppen",
    u"Steh- Puppen",
    u"Baby- Kleidung- und Wäsche",
    u"Stehpuppen- Kleidung",
    u"Puppenwagen- und Zubehör",
    u"Puppenmöbel- und Zubehör",
    u"Kinderkosmetik",
    u"Ankleidepuppen und Zubehör",
    u"Plüschtiere- und Figuren",
    u"Fell, Leder, Stofftiere",
    u"Kindergesellschaftsspiele",
    u"Erwachsenenspiele",
    u"Quartette- und Kartenspiele",
    u"Beschäftigungsspiele",
    u"Elektronische Spiele",
    u"Schulbedarf- Schreibwaren",
    u"Bilderbücher und Comics",
    u"Jugend und Erwachsenenbücher",
    u"Musikspielwaren",
    u"Hörspiel- Videokassetten",
    u"Kinderfahrzeuge, Fahrräder",
    u"Sand- und Gartenspielzeug",
    u"Flug- und Wasserspielzeuge",
    u"Sport- und Gymnastikartikel",
    u"Sport- und Freiluftspiele",
    u"Sportbekleidung",
    u"Sport Standardgruppe",
    u"Wassersport / Badeartikel",
    u"Camping / Reiseartikel",
    u"Wintersportartikel",
    u"Pistolen, Cowboys, Indianer",
    u"Carnevalskostüme, Mode",
    u"Carnevalszubehör",
    u"Geburtstags / Partyartikel",
    u"Sylvesterartikel",
    u"Oster, Weihnachstartikel",
    u"Verlosungsartikel usw.",
    u"Boutique / Geschenkartikel",
    u"Saissonartikel Standardgruppe",
    u"Taschen, Koffer, Körbe"
};

// Positions count from 1.
QStringView field(const QString &line, int from, int width)
{
    // The result is a view into line, so line must outlive it. Past the end of the line, mid gives
    // a shorter or empty view instead of failing.
    return QStringView(line).mid(from - 1, width);
}

// The cents of a price field as the shortest decimal text ("0000499" gives 4,99, "0000500"
// gives 5): the format writes digits only, blanks around them allowed. A field of blanks gives
// the empty cell (no price); any other text (a sign, a comma, a hexadecimal or exponent form)
// is none of the format's numbers: nothing, and the record is refused quoting it.
std::optional<QString> price(QStringView field)
{
    const QStringView digits = field.trimmed();
    // Both callers pass seven positions, at most 9999999 cents, so the sum cannot overflow; a much
    // wider field would need a check.
    qint64 cents = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        cents = cents * 10 + (c.unicode() - u'0');
    }
    // Tested apart from the digits: a blank field skips the loop and would otherwise come out as
    // "0", a price instead of no price.
    if (digits.isEmpty())
        return QString();
    QString text = QString::number(cents / 100);
    // Trailing zeros are dropped but a leading zero of the cents is kept: 4990 gives 49 and rest
    // 90, so "49,9"; 405 gives 4 and rest 5, so "4,05".
    if (const qint64 rest = cents % 100) {
        text += u',' + QString::number(rest / 10);
        if (rest % 10)
            text += QString::number(rest % 10);
    }
    return text;
}

} // namespace

// Both rates are plain doubles, so exchanged arguments would compile and swap the meaning of the
// codes "1" and "2".
BuschDataRecord::BuschDataRecord(double fullSteuerSatz, double halfSteuerSatz)
    : m_full(fullSteuerSatz), m_half(halfSteuerSatz)
{
}

articlefiles::LineResult BuschDataRecord::Record(QByteArrayView bytes) const
{
    using articlefiles::LineResult;
    // Also true for an empty line. It has to come before the length check, which would refuse a
    // blank line as "0 statt 128 Zeichen".
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == ' ' || c == '\t'; }))
        return {};
    // Longer lines are refused as well as shorter ones, since one character too many or too few
    // shifts the fields behind it.
    if (bytes.size() != RecordLength)
        return LineResult::refused(QStringLiteral("%1 statt %2 Zeichen").arg(bytes.size()).arg(RecordLength));
    return ParseLine(Cp850::Decode(bytes.toByteArray()));
}

articlefiles::LineResult BuschDataRecord::ParseLine(const QString &line) const
{
    using articlefiles::LineResult;
    // Matters for direct calls, as Record has checked the length already. Here a short line gives
    // an empty result, not a refusal, and text beyond position 128 is ignored.
    if (line.size() < RecordLength)
        return {};
    const QString ean = Trimmed(field(line, 48, 13).toString());
    const QString bestellNr = Trimmed(field(line, 8, 11).toString());
    const QString code = field(line, 62, 2).toString();
    const QString bezeichnung = Trimmed(field(line, 19, 29).toString());
    const QStringView packing = field(line, 64, 4);
    // A numeric field is passed on as written, leading zeros included. Anything else becomes "1"
    // and does not refuse the record, unlike a bad price.
    const QString veMenge = GermanFormat::IsNumeric(packing) ? packing.toString() : QStringLiteral("1");
    // The VAT code: "1" full, "2" reduced; a rate written in its place counts when it is one of
    // the two. Anything else, a blank or "0" too, refuses the record rather than give it 0 %.
    const QStringView vat = field(line, 69, 1).trimmed();
    // The field is one position wide, so a rate written in place of a code can only be a single
    // digit, such as "7".
    std::optional<double> rate = vat == u"1" ? std::optional<double>(m_full)
                                 : vat == u"2" ? std::optional<double>(m_half)
                                               : VyxDataConnector::ImportValues::CompanyRate(vat, {m_full, m_half});
    // A code whose rate the host left unset (0) stands for none of the company's rates.
    if (rate && !(*rate > 0))
        rate.reset();
    if (!rate)
        return LineResult::refused(
            VyxDataConnector::ImportValues::VatCodeRefused(field(line, 69, 1).toString(), QStringLiteral("Stelle 69")));
    // An empty optional means unreadable text, while blanks give an optional holding an empty
    // string. The test therefore refuses "12,50" but lets a record without a price through.
    const std::optional<QString> ek = price(field(line, 70, 7));
    if (!ek)
        return LineResult::refused(VyxDataConnector::ImportValues::NotANumber(
            field(line, 70, 7).toString(), QStringLiteral("EK Preis, Stelle 70-76")));
    const std::optional<QString> vk = price(field(line, 77, 7));
    if (!vk)
        return LineResult::refused(VyxDataConnector::ImportValues::NotANumber(
            field(line, 77, 7).toString(), QStringLiteral("VK Preis, Stelle 77-83")));
    // Quantity and both units are constants, not read from the line. The order of the cells is
    // what gives them their meaning, so a new cell must not shift the others.
    const QString stueck = QStringLiteral("Stück");
    return QStringList{ean,     bestellNr, GetWarenGruppe(code),
                       bezeichnung, QStringLiteral("1"), stueck,
                       veMenge, stueck,    GermanFormat::Format(*rate, u"0.0"),
                       *ek, *vk};
}

QString BuschDataRecord::GetWarenGruppe(const QString &code)
{
    const QStringView two = QStringView(code).left(2);
    // Both characters are checked before the subtraction, which keeps the index within 0 to 79.
    // Code "17" gives 0 * 10 + 7, the entry "Autobahnen".
    if (two.size() == 2 && two[0] >= u'1' && two[0] <= u'8' && two[1] >= u'0' && two[1] <= u'9')
        return QString::fromUtf16(Groups[(two[0].unicode() - u'1') * 10 + (two[1].unicode() - u'0')]);
    // Reached by codes below 10 or from 90 up, by blanks and by other text: an unknown group does
    // not refuse the article.
    return QStringLiteral("Standardgruppe");
}

} // namespace VyxBuschData
