/*
 * Books a captured record as one new row of m_rsWE, along one of three roads that SaveItem chooses
 * by two flags. The store road needs a known article, the manager road falls back to empty texts
 * and zeros, and the branch road translates the code and searches by its beginning. All three
 * write through addRow, which cancels a half-made row and passes the exception on. Only the branch
 * road turns exceptions into a message and false; the other two let them reach the caller. The
 * working list must be set before saving, and the branch road also uses the second connection for
 * its translation and size tables.
 */
#include "WarenEingangTask.h"

#include <AdoConstants.h>
#include <CSystem.h>
#include <ComRegistry.h>
#include <Connection.h>
#include <DialogSeam.h>
#include <Error.h>
#include <FeldWert.h>
#include <Field.h>
#include <Recordset.h>

namespace VyxMDEDaten {

namespace {

// The price with its VAT, unrounded; Null when either value is Null.
ado::Variant gross(const ado::Variant &net, const ado::Variant &rate)
{
    if (net.isNull() || rate.isNull())
        return ado::Variant::null();
    // A net price of 10 at a rate of 19 gives 11.9.
    return net.toDouble() * (1 + rate.toDouble() / 100);
}

// The code as the beginning of a LIKE pattern that matches it literally: the wildcards and
// SQL Server's bracket are escaped with "\".
QString likePrefix(const QString &code)
{
    QString pattern;
    for (const QChar c : code) {
        // The backslash needs escaping too, as the query names it as the ESCAPE character. The
        // code 40_1 becomes 40\_1%, where only the final % is a wildcard.
        if (c == u'\\' || c == u'%' || c == u'_' || c == u'[')
            pattern += u'\\';
        pattern += c;
    }
    return pattern + u'%';
}

} // namespace

WarenEingangTask::WarenEingangTask() = default;

WarenEingangTask::~WarenEingangTask() = default;

void WarenEingangTask::ShowDialog()
{
    // Overrides an earlier setFilialRoad(true), so this dialog books on the store or manager road.
    m_filialRoad = false;
    CaptureTask::ShowDialog();
}

void WarenEingangTask::ShowFilialDialog()
{
    m_filialRoad = true;
    // The destructor puts the flag back to false even when the dialog throws; otherwise later
    // records would stay on the branch road. It does not restore an earlier true.
    struct RoadBack
    {
        bool &road;
        ~RoadBack() { road = false; }
    } roadBack{m_filialRoad};
    CaptureTask::ShowDialog();
}

QString WarenEingangTask::TaskName() const
{
    return QStringLiteral("WarenEingang");
}

QString WarenEingangTask::StatusDescription() const
{
    return QStringLiteral("Die eingelesenen Daten werden in den Wareneingang übernommen. Bitte haben Sie einen Moment Geduld.");
}

bool WarenEingangTask::SaveItem(const Item &item)
{
    // The branch road takes precedence: m_isFilialManager counts only when it is off.
    if (m_filialRoad)
        return saveFilialItem(item);
    return m_isFilialManager ? saveManagerItem(item) : saveStoreItem(item);
}

void WarenEingangTask::addRow(const std::function<void(ado::Recordset &)> &fill)
{
    // The caller's recordset must be set by now, as it is dereferenced without a fallback.
    ado::Recordset &rs = *m_rsWE;
    try {
        rs.AddNew();
        fill(rs);
        rs.Update();
    } catch (...) {
        // If AddNew itself failed there may be no row to cancel. A row left pending would still be
        // open when the next record is added.
        if (rs.EditMode() != ado::adEditNone)
            rs.CancelUpdate();
        throw;
    }
}

bool WarenEingangTask::saveStoreItem(const Item &item)
{
    const auto article = CaptureTask::ADOConnection()->Execute(
        QStringLiteral("SELECT Bezeichnung, VEEinheit, IstBestand FROM tbArtikel WHERE EAN=?;"), {item.EAN});
    // An unknown article is refused before addRow, so the working list stays untouched.
    if (!article || article->Eof())
        return false;
    addRow([&](ado::Recordset &rs) {
        rs.Fields(QStringLiteral("Maschine")) = MDE().Sys().ComputerName();
        rs.Fields(QStringLiteral("EAN")) = item.EAN;
        rs.Fields(QStringLiteral("Bezeichnung")) = article->Fields(QStringLiteral("Bezeichnung")).Value();
        rs.Fields(QStringLiteral("Menge")) = item.Anzahl;
        rs.Fields(QStringLiteral("Einheit")) = article->Fields(QStringLiteral("VEEinheit")).Value();
        rs.Fields(QStringLiteral("IstBestand")) = article->Fields(QStringLiteral("IstBestand")).Value();
        rs.Fields(QStringLiteral("IsVerbucht")) = false;
        rs.Fields(QStringLiteral("EingangDatum")) = item.Datum;
        rs.Fields(QStringLiteral("BuchungsDatum")) = ado::Variant::null();
    });
    return true;
}

bool WarenEingangTask::saveManagerItem(const Item &item)
{
    const auto article = CaptureTask::ADOConnection()->Execute(
        QStringLiteral("SELECT Bezeichnung, SteuerSatz, VKPreis1, EKPreis, VEEinheit, IstBestand FROM tbArtikel WHERE EAN=?;"),
        {item.EAN});
    const bool found = article && !article->Eof();
    // Gives the article's value as it stands, or the stand-by value when there is no article. An
    // unknown EAN is thus still booked with its quantity and date, with an empty name, prices of 0
    // and IsFound false.
    const auto column = [&](const char *name, const ado::Variant &otherwise) {
        return found ? article->Fields(QString::fromLatin1(name)).Value() : otherwise;
    };
    addRow([&](ado::Recordset &rs) {
        rs.Fields(QStringLiteral("FilialID")) = m_filialID;
        rs.Fields(QStringLiteral("EAN")) = item.EAN;
        rs.Fields(QStringLiteral("Bezeichnung")) = column("Bezeichnung", QString());
        rs.Fields(QStringLiteral("Menge")) = item.Anzahl;
        rs.Fields(QStringLiteral("Einheit")) = column("VEEinheit", QString());
        rs.Fields(QStringLiteral("SteuerSatz")) = column("SteuerSatz", 0);
        rs.Fields(QStringLiteral("VKPreis")) = column("VKPreis1", 0);
        rs.Fields(QStringLiteral("EKPreis")) = column("EKPreis", 0);
        rs.Fields(QStringLiteral("IstBestand")) = column("IstBestand", 0);
        rs.Fields(QStringLiteral("IsVerbucht")) = false;
        rs.Fields(QStringLiteral("EingangDatum")) = item.Datum;
        rs.Fields(QStringLiteral("BuchungsDatum")) = ado::Variant::null();
        rs.Fields(QStringLiteral("IsFound")) = found;
    });
    return true;
}

bool WarenEingangTask::saveFilialItem(const Item &item)
{
    try {
        // Translation comes first, so the length and "40" tests below apply to the partner code,
        // not to the one read.
        QString code = TranslateEAN(item.EAN);
        // A long code of the "40" family stands for the beginning of a "200" EAN.
        if (code.size() > 13 && code.startsWith(QLatin1String("40")))
            code = QStringLiteral("200") + code.mid(2, 9);
        // The code is matched literally; among several articles the lowest EAN is taken.
        const auto article = CaptureTask::ADOConnection()->Execute(
            QStringLiteral("SELECT EAN, Bezeichnung, VKPreis1, SteuerSatz FROM tbArtikel WHERE EAN LIKE ? ESCAPE '\\' "
                           "ORDER BY EAN;"),
            {likePrefix(code)});
        const bool found = article && !article->Eof();
        addRow([&](ado::Recordset &rs) {
            if (found) {
                // The article's full EAN is booked, since the searched code may be only its
                // beginning, and GetSize needs all 13 characters.
                const QString ean = article->Fields(QStringLiteral("EAN")).Value().toString();
                rs.Fields(QStringLiteral("EAN")) = ean;
                rs.Fields(QStringLiteral("Bezeichnung")) = article->Fields(QStringLiteral("Bezeichnung")).Value();
                rs.Fields(QStringLiteral("Size")) = GetSize(ean);
                rs.Fields(QStringLiteral("VKPreis")) = gross(article->Fields(QStringLiteral("VKPreis1")).Value(),
                                                             article->Fields(QStringLiteral("SteuerSatz")).Value());
            } else {
                // Without a match the code is booked as it was read, not in its translated or
                // shortened form.
                rs.Fields(QStringLiteral("EAN")) = item.EAN;
                rs.Fields(QStringLiteral("Bezeichnung")) = QString();
                rs.Fields(QStringLiteral("Size")) = QString();
                rs.Fields(QStringLiteral("VKPreis")) = 0;
            }
            rs.Fields(QStringLiteral("Anzahl")) = item.Anzahl;
            rs.Fields(QStringLiteral("IsFound")) = found;
            // This road stores the day of booking, while the other two store the record's own
            // date.
            rs.Fields(QStringLiteral("Datum")) = QDate::currentDate();
        });
        return true;
    } catch (const platform::Error &e) {
        // By now addRow has cancelled any pending row, so the list is clean for the next record
        // while the message is shown.
        platform::ui::MsgBox(e.description(), platform::ui::vbOKOnly, QString());
        return false;
    } catch (const std::exception &e) {
        platform::ui::MsgBox(QString::fromUtf8(e.what()), platform::ui::vbOKOnly, QString());
        return false;
    }
}

QString WarenEingangTask::TranslateEAN(const QString &code) const
{
    try {
        // Looks for the exact code and uses the first row found; no row leaves the code unchanged.
        const auto rows = m_temp->Execute(QStringLiteral("SELECT VEAN FROM tbTranslate WHERE HEAN=?;"), {code});
        if (rows && !rows->Eof())
            return rows->Fields(0).Value().toString();
    } catch (const std::exception &) {
        // Without the table the code is searched as read.
    }
    return code;
}

QString WarenEingangTask::GetSize(const QString &ean) const
{
    // For 2001234560427 this is 042. An EAN of another length gives an empty code, which ends as
    // an empty size unless tbSizes has a row for it.
    const QString sizeCode = ean.size() == 13 ? ean.mid(9, 3) : QString();
    try {
        const auto rows = m_temp->Execute(QStringLiteral("SELECT Size FROM tbSizes WHERE SizeCode=?;"), {sizeCode});
        if (rows && !rows->Eof())
            return VyxRegeln::GetFieldValue(rows->Fields(0)).toString();
    } catch (const std::exception &) {
        // A failed query gives an empty size; the numeric fallback below is only for a query that
        // ran without finding a row.
        return QString();
    }
    bool isNumber = false;
    // Going through a number drops leading zeros, so 042 becomes 42, while a code with letters
    // such as 0A2 is returned unchanged.
    const qlonglong number = sizeCode.toLongLong(&isNumber);
    return isNumber ? QString::number(number) : sizeCode;
}

} // namespace VyxMDEDaten

VYX_REGISTER_COM_CLASS("VyxMDEDaten.CWarenEingang", VyxMDEDaten::WarenEingangTask)
