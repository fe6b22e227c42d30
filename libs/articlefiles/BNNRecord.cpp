#include "BNNRecord.h"

#include "mdlType.h"

#include <CSystem.h>
#include <GermanFormat.h>

#include <QDir>
#include <QFileInfo>
#include <QStringBuilder>
#include <QVarLengthArray>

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

// A quantity with two decimals, "1,00" when the field is no number.
QString quantity(QStringView text)
{
    if (GermanFormat::IsNumeric(text)) {
        if (const std::optional<double> v = GermanFormat::CDbl(text))
            return GermanFormat::Format(*v, u"0.00");
    }
    return QStringLiteral("1,00");
}

std::optional<Currency> currency(QStringView text)
{
    return GermanFormat::IsNumeric(text) ? GermanFormat::CCur(text) : std::nullopt;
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

QString BNNRecord::Line(QByteArrayView bytes) const
{
    QByteArray kept;
    kept.reserve(bytes.size());
    for (const char c : bytes) {
        if (c != '"' && c != '\'')
            kept.append(c);
    }
    return ParseLine(mdlType::OemToAnsi(kept));
}

QString BNNRecord::ParseLine(const QString &line) const
{
    // The fields, counted from 1; fields[0] is unused.
    QVarLengthArray<QStringView, 72> fields{QStringView()};
    qsizetype start = 0;
    for (qsizetype i = 0; i <= line.size(); ++i) {
        if (i == line.size() || line[i] == u';') {
            if (fields.size() > 71)
                return QString();
            fields.append(QStringView(line).sliced(start, i - start));
            start = i + 1;
        }
    }
    const qsizetype count = fields.size() - 1;
    if (count != 69 && count != 70)
        return QString();
    if (fields[5].trimmed().isEmpty())
        return QString();

    const QStringView code = fields[34];
    const double rate = code == u"1"   ? m_rates.half
                        : code == u"2" ? m_rates.full
                        : code == u"3" ? m_rates.agricultural
                                       : 0.0;
    QString ek = QStringLiteral("0.00");
    if (GermanFormat::IsNumeric(fields[38])) {
        if (const std::optional<double> v = GermanFormat::CDbl(fields[38]))
            ek = GermanFormat::Format(*v, u"0.00");
    }
    Currency vk;
    if (const std::optional<Currency> v = currency(fields[36]))
        vk = *v;
    else if (const std::optional<Currency> w = currency(fields[37]))
        vk = *w;

    const QChar tab = u'\t';
    const QString unit = fields[24].toString();
    return fields[5] % tab % fields[1] % tab % GetWarenGruppe(fields[17].toString()) % tab % fields[7] % tab %
           fields[8] % tab % quantity(fields[25]) % tab % unit % tab % quantity(fields[23]) % tab % unit % tab %
           GermanFormat::Format(rate, u"0.0") % tab % ek % tab % GermanFormat::Format(vk, u"0.00");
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
