/*
 * Finds, reads, saves and ships the print template files on disk. Loading looks the path up with
 * ResolveExistingPath, which falls back to a walk from the root that ignores letter case, and then
 * parses the JSON of the file it found. Saving writes the JSON through an AtomicFile and copies
 * the old file to its backup just before the commit. CopyMissingTemplates uses the same lookup to
 * leave templates alone that are already there. The functions share no state; failures come back
 * in the results or go to the log.
 */
#include "TemplateFiles.h"

#include <AtomicFile.h>
#include <Folders.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcTemplateFiles, "vyx.print.templates")

namespace print {

namespace {

// The one entry of folder whose name equals name in any letter case.
std::optional<QString> uniqueMatch(const QString &folder, const QString &name)
{
    // QDir takes an empty path as the current directory, so an empty folder is turned into the
    // root here.
    const QDir dir(folder.isEmpty() ? QStringLiteral("/") : folder);
    // The exact spelling wins before any comparison, so entries that differ only in letter case
    // can still be reached by their own names.
    if (QFileInfo::exists(dir.filePath(name)))
        return dir.filePath(name);
    std::optional<QString> found;
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        // With "Liste.lst" and "LISTE.lst" in the folder, "liste.lst" finds nothing, rather than
        // whichever entry is listed first.
        if (found)
            return std::nullopt;
        found = dir.filePath(entry);
    }
    return found;
}

bool isTemplateFile(const QString &path)
{
    return KindFromExtension(path).has_value();
}

} // namespace

QString NormaliseTemplatePath(const QString &path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

std::optional<QString> ResolveExistingPath(const QString &path)
{
    const QString p = NormaliseTemplatePath(path);
    if (p.isEmpty())
        return std::nullopt;
    const QFileInfo direct(p);
    // A path that exists as written ends the search, even when it is a folder; a folder is no
    // template and gives nothing.
    if (direct.exists())
        return direct.isFile() ? std::optional<QString>(p) : std::nullopt;

    // A relative path is completed from the working directory, because the walk starts at the
    // root. "/srv/Vorlagen/liste.lst" gives the steps "srv", "Vorlagen" and "liste.lst", and the
    // entry found at one step is the folder searched in the next.
    const QString absolute = QFileInfo(p).absoluteFilePath();
    const QStringList parts = absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current = QStringLiteral("/");
    for (const QString &part : parts) {
        const std::optional<QString> next = uniqueMatch(current, part);
        if (!next)
            return std::nullopt;
        current = *next;
    }
    // uniqueMatch accepts folders too, so the last step has to be checked for being a file.
    if (!QFileInfo(current).isFile())
        return std::nullopt;
    return current;
}

std::optional<TemplateKind> KindFromExtension(const QString &path)
{
    // Only the part after the last dot counts. "Liste.LST" is a list, while the backup
    // "Liste.~lst" has the suffix "~lst" and so is not taken for a template.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("lst"))
        return TemplateKind::List;
    if (suffix == QLatin1String("lbl"))
        return TemplateKind::Label;
    if (suffix == QLatin1String("crd"))
        return TemplateKind::Card;
    return std::nullopt;
}

QString BackupPathFor(const QString &path)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    if (suffix.isEmpty())
        return path + QStringLiteral(".~");
    // "Liste.lst" has 9 characters and a suffix of 3, so the first 6, "Liste.", are kept and
    // "~lst" is added. The suffix keeps its letter case.
    return path.left(path.size() - suffix.size()) + QLatin1Char('~') + suffix;
}

LoadedTemplate LoadTemplateFile(const QString &path)
{
    LoadedTemplate result;
    const std::optional<QString> found = ResolveExistingPath(path);
    if (!found) {
        // Also set when the path names a folder or the match is ambiguous. A file that was found
        // but cannot be opened or parsed leaves missing false and fills only error.
        result.missing = true;
        result.path = NormaliseTemplatePath(path);
        result.error = QStringLiteral("Die Druckvorlage '%1' wurde nicht gefunden.").arg(path);
        return result;
    }
    result.path = *found;
    QFile file(*found);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("Die Druckvorlage '%1' kann nicht gelesen werden: %2")
                           .arg(*found, file.errorString());
        return result;
    }
    QString error;
    result.tpl = TemplateFromJson(file.readAll(), &error);
    if (!result.tpl)
        result.error = QStringLiteral("Die Druckvorlage '%1' ist nicht lesbar. %2").arg(*found, error);
    return result;
}

bool SaveTemplateFile(const QString &path, const Template &tpl, QString *error)
{
    const QString target = NormaliseTemplatePath(path);
    auto fail = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("Die Druckvorlage '%1' konnte nicht gespeichert werden: %2")
                         .arg(target, why);
        return false;
    };
    const QFileInfo info(target);
    QString reason;
    if (!platform::file::MakeFolder(info.absolutePath(), &reason))
        return fail(QStringLiteral("Der Ordner kann nicht angelegt werden: %1").arg(reason));

    platform::file::AtomicFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return fail(out.errorString());
    const QByteArray data = TemplateToJson(tpl);
    // A short write counts as a failure. Returning before the commit keeps the incomplete text
    // from replacing the template.
    if (out.write(data) != data.size())
        return fail(out.errorString());
    if (info.exists()) {
        // A copy, not a rename: the template itself stays in place until the new one
        // replaces it in one step.
        const QString backup = BackupPathFor(target);
        // QFile::copy refuses to overwrite, so the older backup has to go first, and only one
        // previous version is kept. A failed backup is logged and does not stop the save.
        QFile::remove(backup);
        if (!QFile::copy(target, backup))
            qCWarning(lcTemplateFiles) << "no backup of" << target;
    }
    if (!out.commit())
        return fail(out.errorString());
    return true;
}

int CopyMissingTemplates(const QString &sourceFolder, const QString &targetFolder)
{
    int copied = 0;
    const QDir source(sourceFolder);
    QDirIterator it(sourceFolder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        if (!isTemplateFile(file))
            continue;
        // The subfolder is carried over: "de/Liste.lst" under the source folder becomes
        // "de/Liste.lst" under the target folder.
        const QString relative = source.relativeFilePath(file);
        const QString target = QDir(targetFolder).filePath(relative);
        if (ResolveExistingPath(target))
            continue;
        platform::file::MakeFolder(QFileInfo(target).absolutePath());
        if (platform::file::CopyFile(file, target)) {
            ++copied;
        } else {
            qCWarning(lcTemplateFiles) << "could not copy" << file << "to" << target;
        }
    }
    return copied;
}

} // namespace print
