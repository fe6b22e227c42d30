#include "PersonalPicture.h"

#include "common/Globals.h"
#include "startup/StartupSupport.h"

#include <Error.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace PersonalPicture {

namespace {

const QString Source = QStringLiteral("PersonalPicture");

bool isBareName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

} // namespace

std::optional<QString> PicturePath(const QString &fileName)
{
    const QString name = fileName.trimmed();
    const QString base = mdlDezuzorurodu50::AppendSlash(gPicturePersonalPath);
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

QString TakeIntoFolder(const QString &chosenFile)
{
    const QString base = mdlDezuzorurodu50::AppendSlash(gPicturePersonalPath);
    if (base.isEmpty() || !QDir().mkpath(base))
        throw platform::Error(76, Source, QStringLiteral("Pfad nicht gefunden: ") + gPicturePersonalPath);
    const QFileInfo chosen(chosenFile);
    if (!chosen.isFile())
        throw platform::Error(53, Source, QStringLiteral("Datei nicht gefunden: ") + chosenFile);
    const QString name = chosen.fileName();
    const QString target = base + name;
    if (!QFileInfo::exists(target) && !QFile::copy(chosen.absoluteFilePath(), target))
        throw platform::Error(75, Source, QStringLiteral("Pfad-/Dateizugriffsfehler: ") + target);
    return name;
}

} // namespace PersonalPicture
