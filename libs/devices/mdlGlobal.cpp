#include "mdlGlobal.h"

#include <SystemSeam.h>
#include <Windows1252.h>

namespace VyxOposDllExt::mdlGlobal {

QString ReplaceUmlaute(const QString &text)
{
    static const std::pair<QString, QString> pairs[] = {
        {QStringLiteral("Ü"), QStringLiteral("Ue")}, {QStringLiteral("ü"), QStringLiteral("ue")},
        {QStringLiteral("Ö"), QStringLiteral("Oe")}, {QStringLiteral("ö"), QStringLiteral("oe")},
        {QStringLiteral("Ä"), QStringLiteral("Ae")}, {QStringLiteral("ä"), QStringLiteral("ae")},
        {QStringLiteral("ß"), QStringLiteral("ss")}, {QStringLiteral("€"), QString()},
    };
    QString result = text;
    for (const auto &[from, to] : pairs)
        result.replace(from, to, Qt::CaseSensitive);
    return result;
}

void SetMousePos(int button, int x, int y)
{
    platform::ui::SetMousePos(button, x, y);
}

QByteArray DeviceBytes(const QString &text)
{
    QString clean = text;
    for (QChar &c : clean) {
        const char16_t u = c.unicode();
        const bool control = (u < 0x20 && u != u'\r' && u != u'\n') || u == 0x7F || (u >= 0x80 && u <= 0x9F);
        if (control)
            c = QLatin1Char(' ');
    }
    return Windows1252::Encode(clean);
}

} // namespace VyxOposDllExt::mdlGlobal
