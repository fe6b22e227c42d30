#include "CodeList.h"

#include "CApplication.h"

#include <CSystem.h>
#include <Error.h>
#include <GermanFormat.h>

#include <cmath>

namespace VyxOposDllExt::Internal::CodeList {

QByteArray Parse(const QString &value)
{
    QByteArray bytes;
    const QStringList items = value.trimmed().split(QLatin1Char(';'));
    for (const QString &item : items) {
        const std::optional<double> number = GermanFormat::CDbl(item.trimmed());
        if (!number)
            continue;
        const double whole = std::nearbyint(*number);
        if (!(whole >= 0 && whole <= 255))
            throw platform::Error(5, QStringLiteral("VyxOposDllExt"),
                                  QStringLiteral("Der Steuercode '%1' ist kein Bytewert von 0 bis 255.").arg(item.trimmed()));
        bytes.append(char(int(whole)));
    }
    return bytes;
}

QByteArray Read(const CApplication *application, const QString &iniPath, const QString &section,
                const QString &key)
{
    const std::shared_ptr<VyxUtils::CSystem> sys = application ? application->CSys() : nullptr;
    if (!sys)
        throw platform::Error(91, QStringLiteral("VyxOposDllExt"),
                              QStringLiteral("Das Systemobjekt der Gerätesteuerung ist nicht angelegt."));
    return Parse(sys->ReadProfileString(section, key, iniPath));
}

} // namespace VyxOposDllExt::Internal::CodeList
