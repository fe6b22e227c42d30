#include "AuftragStatus.h"

#include "FieldRoutines.h"

#include <DialogSeam.h>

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

} // namespace mdlDezuzorurodu50
