#include "PictureFile.h"

#include "startup/StartupSupport.h"

#include <QFileInfo>
#include <QImageReader>

namespace mdlDezuzorurodu50 {

namespace {

bool isBareName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

} // namespace

std::optional<QString> PictureInFolder(const QString &folder, const QString &fileName)
{
    const QString name = fileName.trimmed();
    const QString base = AppendSlash(folder);
    if (base.isEmpty() || !isBareName(name))
        return std::nullopt;
    const QFileInfo info(base + name);
    if (!info.isFile())
        return std::nullopt;
    QImageReader reader(info.filePath());
    if (!reader.canRead())
        return std::nullopt;
    return info.filePath();
}

} // namespace mdlDezuzorurodu50
