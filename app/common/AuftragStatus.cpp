#include "AuftragStatus.h"

#include "BelegNummern.h"
#include "FieldRoutines.h"
#include "Globals.h"

#include <AdoConstants.h>
#include <Connection.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>

#include <QStringList>

namespace mdlDezuzorurodu50 {

namespace {

ado::Variant read(const AuftragSpalte &value, const char *column)
{
    try {
        return value(QString::fromLatin1(column));
    } catch (...) {
        return ado::Variant();
    }
}

bool flag(const AuftragSpalte &value, const char *column)
{
    const ado::Variant v = read(value, column);
    return !v.isNull() && !v.isEmpty() && v.toBool();
}

bool weitergefuehrt(const AuftragSpalte &value)
{
    return !TextOf(read(value, "IsInBeleg")).trimmed().isEmpty();
}

} // namespace

QString AuftragStatus(const AuftragSpalte &value)
{
    QStringList marks;
    if (weitergefuehrt(value))
        marks << QStringLiteral("W");
    if (flag(value, "IsGedruckt"))
        marks << QStringLiteral("D");
    if (flag(value, "IsVerbucht"))
        marks << QStringLiteral("Z");
    if (flag(value, "IsStorniert"))
        marks << QStringLiteral("S");
    return marks.join(u' ');
}

bool AuftragAbgeschlossen(const AuftragSpalte &value)
{
    return flag(value, "IsVerbucht") || flag(value, "IsStorniert") || weitergefuehrt(value);
}

bool AuftragZumBearbeiten(const AuftragSpalte &value, bool &vorschau)
{
    vorschau = false;
    if (!AuftragAbgeschlossen(value))
        return true;
    vorschau = platform::ui::MsgBox(QStringLiteral("Dieser Auftrag wurde bereits Fakturiert und kann daher nicht bearbeitet werden."
                                                   "\r\n\r\nMöchten Sie diesen Auftrag in der Druckvorschau anzeigen?"),
                                    platform::ui::vbYesNo | platform::ui::vbQuestion, QStringLiteral("Bearbeiten nicht möglich..."))
               == platform::ui::vbYes;
    return false;
}

BelegStand BelegStandAus(const AuftragSpalte &value)
{
    BelegStand stand;
    stand.buchungID = read(value, "BuchungID").toInt();
    stand.vorhanden = stand.buchungID != 0;
    stand.typ = TextOf(read(value, "BelegTyp")).trimmed().toUpper();
    stand.nr = read(value, "BelegNr").toInt();
    stand.verbucht = flag(value, "IsVerbucht");
    stand.storniert = flag(value, "IsStorniert");
    stand.inBeleg = TextOf(read(value, "IsInBeleg")).trimmed();
    return stand;
}

BelegStand LeseBelegStand(qint32 buchungID)
{
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT BuchungID, BelegTyp, BelegNr, IsVerbucht, IsStorniert, IsInBeleg FROM tbBuchung "
                           "WHERE BuchungID=?;"),
            gConnection, ado::adOpenStatic, ado::adLockReadOnly, {ado::Variant(buchungID)});
    if (rs.Eof()) {
        BelegStand gone;
        gone.buchungID = buchungID;
        return gone;
    }
    BelegStand stand = BelegStandAus([&rs](const QString &column) { return GetFieldValue(rs.Fields(column)); });
    stand.inBeleg = BindendesZiel(stand.inBeleg);
    return stand;
}

QString BindendesZiel(const QString &inBeleg)
{
    const QString mark = inBeleg.trimmed();
    if (mark.isEmpty())
        return mark;
    const auto storniert =
        gConnection->Execute(QStringLiteral("SELECT COUNT(*) FROM tbBuchung WHERE BelegTyp=? AND BelegNr=? AND IsStorniert<>0;"),
                             {ado::Variant(mark.left(2).toUpper()), ado::Variant(mark.mid(2).toInt())});
    return storniert->Fields(0).Value().toInt() > 0 ? QString() : mark;
}

QString BelegName(const QString &typ, qint32 nr)
{
    const QString name = GetBelegTypName(typ);
    return (name.isEmpty() ? QStringLiteral("Auftrag") : name) + QStringLiteral(" Nr. ") + QString::number(nr);
}

QString BelegName(const BelegStand &stand)
{
    return stand.typ.isEmpty() ? QStringLiteral("Der Auftrag") : BelegName(stand.typ, stand.nr);
}

QString BelegGeaendert(const BelegStand &gewaehlt, const BelegStand &jetzt)
{
    const QString name = BelegName(gewaehlt);
    if (!jetzt.vorhanden)
        return name + QStringLiteral(" ist nicht mehr vorhanden.");
    if (jetzt.storniert && !gewaehlt.storniert)
        return name + QStringLiteral(" wurde inzwischen storniert.");
    if (jetzt.verbucht && !gewaehlt.verbucht)
        return name + (jetzt.typ == QLatin1String("RG") ? QStringLiteral(" wurde inzwischen bezahlt.")
                                                        : QStringLiteral(" wurde inzwischen verbucht."));
    if (!jetzt.verbucht && gewaehlt.verbucht)
        return QStringLiteral("Das Zahldatum von ") + name + QStringLiteral(" wurde inzwischen zurückgesetzt.");
    if (!jetzt.inBeleg.isEmpty() && jetzt.inBeleg != gewaehlt.inBeleg)
        return name + QStringLiteral(" wurde inzwischen in ") + BelegName(jetzt.inBeleg.left(2), jetzt.inBeleg.mid(2).toInt())
               + QStringLiteral(" weitergeführt.");
    return QString();
}

QString BelegNichtBearbeitbar(const BelegStand &gewaehlt, const BelegStand &jetzt)
{
    BelegStand offen = gewaehlt;
    offen.verbucht = false;
    offen.storniert = false;
    offen.inBeleg.clear();
    return BelegGeaendert(offen, jetzt);
}

bool ZeigeBelegVerweigerung(const platform::Error &e)
{
    if (e.number() != BelegVerweigertFehler)
        return false;
    platform::ui::MsgBox(e.description(), platform::ui::vbOKOnly | platform::ui::vbInformation,
                         QStringLiteral("Systemmeldung..."));
    return true;
}

} // namespace mdlDezuzorurodu50
