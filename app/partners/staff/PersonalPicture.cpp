/*
 * Turns a staff row's picture name into a path and brings chosen pictures into the staff picture
 * folder, both against gPicturePersonalPath.
 */
#include "PersonalPicture.h"

#include "common/Globals.h"
#include "common/PictureFile.h"
#include "startup/StartupSupport.h"

#include <Error.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace PersonalPicture {

namespace {

const QString Source = QStringLiteral("PersonalPicture");

} // namespace

std::optional<QString> PicturePath(const QString &fileName)
{
    return mdlDezuzorurodu50::PictureInFolder(gPicturePersonalPath, fileName);
}

QString TakeIntoFolder(const QString &chosenFile)
{
    const QString base = mdlDezuzorurodu50::AppendSlash(gPicturePersonalPath);
    // mkpath also succeeds when the folder already exists.
    if (base.isEmpty() || !QDir().mkpath(base))
        throw platform::Error(76, Source, QStringLiteral("Pfad nicht gefunden: ") + gPicturePersonalPath);
    const QFileInfo chosen(chosenFile);
    if (!chosen.isFile())
        throw platform::Error(53, Source, QStringLiteral("Datei nicht gefunden: ") + chosenFile);
    const QString name = chosen.fileName();
    const QString target = base + name;
    // A picture chosen from the folder itself is its own target: the exists test skips the copy
    // and its name is returned as it is.
    if (!QFileInfo::exists(target) && !QFile::copy(chosen.absoluteFilePath(), target))
        throw platform::Error(75, Source, QStringLiteral("Pfad-/Dateizugriffsfehler: ") + target);
    return name;
}

} // namespace PersonalPicture
