#include "ShellRoutines.h"

#include "common/Globals.h"

#include <DialogSeam.h>
#include <ImageList.h>
#include <SystemInfo.h>
#include <SystemSeam.h>
#include <TreeView.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace mdlAPIDeclare {

namespace {

const QChar Nul(0);
const QString CrLf = QStringLiteral("\r\n");

// The shell's code for a copy into the source's own sub-tree.
constexpr qint32 DestinationInsideSource = 0x76;

fs::path nativePath(const QString &path)
{
    return fs::path(QFile::encodeName(path).toStdString());
}

QString qtPath(const fs::path &path)
{
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

QStringList namesOf(const QString &list)
{
    return list.split(Nul, Qt::SkipEmptyParts);
}

bool isPattern(const QString &name)
{
    const QString last = QFileInfo(name).fileName();
    return last.contains(QLatin1Char('*')) || last.contains(QLatin1Char('?'));
}

// The entries of a pattern's folder that match its last part; "*.*" meant every entry, also
// names without a dot.
QStringList matchesOf(const QString &pattern, bool filesOnly)
{
    const QFileInfo info(pattern);
    QString filter = info.fileName();
    if (filter == QLatin1String("*.*"))
        filter = QStringLiteral("*");
    QDir::Filters filters = QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    if (!filesOnly)
        filters |= QDir::Dirs;
    QStringList paths;
    const QDir dir(info.path());
    for (const QFileInfo &entry : dir.entryInfoList({filter}, filters, QDir::Name))
        paths << entry.filePath();
    return paths;
}

bool entryExists(const QString &path)
{
    std::error_code ec;
    return !path.isEmpty() && fs::exists(fs::symlink_status(nativePath(path), ec));
}

qint32 codeOf(const std::error_code &ec)
{
    if (ec == std::errc::no_such_file_or_directory)
        return ShellResult::FileNotFound;
    return ShellResult::AccessDenied;
}

// Asks before an existing file is replaced: Yes replaces, No skips, Cancel stops.
int askReplace(const QString &target)
{
    return platform::ui::MsgBox(QStringLiteral("Die Datei \"%1\" ist bereits vorhanden.").arg(target) + CrLf
                                    + QStringLiteral("Möchten Sie die vorhandene Datei ersetzen?"),
                                platform::ui::vbYesNoCancel | platform::ui::vbQuestion,
                                QStringLiteral("Datei ersetzen"));
}

// A path as it can be compared part by part: absolute, links resolved, no trailing slash.
fs::path comparable(const fs::path &path)
{
    std::error_code ec;
    fs::path result = fs::weakly_canonical(path, ec);
    if (ec)
        result = fs::absolute(path, ec).lexically_normal();
    if (!result.has_filename() && result.has_parent_path())
        result = result.parent_path();
    return result;
}

qint32 copyEntry(const fs::path &source, const fs::path &target, bool noConfirmation)
{
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(source, ec);
    if (ec || !fs::exists(status))
        return ShellResult::FileNotFound;
    if (fs::is_directory(status)) {
        const fs::path from = comparable(source);
        const fs::path to = comparable(target);
        const auto [end, rest] = std::mismatch(from.begin(), from.end(), to.begin(), to.end());
        if (end == from.end())
            return DestinationInsideSource;
        fs::create_directories(target, ec);
        if (ec)
            return codeOf(ec);
        for (const fs::directory_entry &entry : fs::directory_iterator(source, ec)) {
            const qint32 result = copyEntry(entry.path(), target / entry.path().filename(), noConfirmation);
            if (result != ShellResult::Ok)
                return result;
        }
        return ec ? codeOf(ec) : ShellResult::Ok;
    }
    if (fs::exists(fs::symlink_status(target, ec))) {
        if (fs::equivalent(source, target, ec))
            return ShellResult::Ok;
        if (!noConfirmation) {
            const int answer = askReplace(qtPath(target));
            if (answer == platform::ui::vbNo)
                return ShellResult::Ok;
            if (answer != platform::ui::vbYes)
                return ShellResult::Cancelled;
        }
        fs::remove(target, ec);
        if (ec)
            return codeOf(ec);
    }
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), ec);
        if (ec)
            return codeOf(ec);
    }
    if (fs::is_symlink(status))
        fs::copy_symlink(source, target, ec);
    else
        fs::copy_file(source, target, ec);
    return ec ? codeOf(ec) : ShellResult::Ok;
}

void tellDeleteFailure(const QString &path)
{
    platform::ui::MsgBox(QStringLiteral("\"%1\" konnte nicht gelöscht werden.").arg(path),
                         platform::ui::vbOKOnly | platform::ui::vbExclamation,
                         QStringLiteral("Fehler beim Löschen"));
}

bool confirmDelete(const QStringList &entries, bool allowUndo)
{
    const QString what = entries.size() == 1 ? QStringLiteral("\"%1\"").arg(entries.first())
                                             : QStringLiteral("diese %1 Elemente").arg(entries.size());
    const QString action = allowUndo ? QStringLiteral("in den Papierkorb verschieben") : QStringLiteral("löschen");
    return platform::ui::MsgBox(QStringLiteral("Möchten Sie %1 wirklich %2?").arg(what, action),
                                platform::ui::vbYesNo | platform::ui::vbQuestion,
                                QStringLiteral("Löschen bestätigen"))
           == platform::ui::vbYes;
}

} // namespace

bool IsBareFileName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char('*') || c == QLatin1Char('?')
            || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    }
    return true;
}

QString CreateGUID()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QString GetTempFile(const QString &prefix)
{
    return platform::win::CreateTempFile(prefix);
}

QString AddDoubleNull(QString &list)
{
    if (!list.endsWith(QString(2, Nul)))
        list += list.endsWith(Nul) ? QString(1, Nul) : QString(2, Nul);
    return list;
}

qint32 ShellCopy(QWidget *, const QString &source, const QString &target, bool noConfirmation)
{
    const bool multiDestination = source.contains(QString(2, Nul));
    const bool filesOnly = source.contains(QLatin1Char('*'));
    const QStringList sources = namesOf(source);
    const QStringList targets = namesOf(target);
    if (sources.isEmpty() || targets.isEmpty())
        return ShellResult::FileNotFound;

    struct Job
    {
        QString from;
        QString to;
    };
    std::vector<Job> jobs;
    for (qsizetype i = 0; i < sources.size(); ++i) {
        const QString &name = sources.at(i);
        if (multiDestination) {
            if (i >= targets.size())
                return ShellResult::FileNotFound;
            if (isPattern(name)) {
                for (const QString &match : matchesOf(name, filesOnly))
                    jobs.push_back({match, QDir(targets.at(i)).filePath(QFileInfo(match).fileName())});
            } else {
                jobs.push_back({name, targets.at(i)});
            }
            continue;
        }
        const QStringList names = isPattern(name) ? matchesOf(name, filesOnly) : QStringList{name};
        const bool intoFolder = isPattern(name) || sources.size() > 1 || QFileInfo(targets.first()).isDir();
        for (const QString &from : names)
            jobs.push_back({from, intoFolder ? QDir(targets.first()).filePath(QFileInfo(from).fileName())
                                             : targets.first()});
    }
    for (const Job &job : jobs) {
        const qint32 result = copyEntry(nativePath(job.from), nativePath(job.to), noConfirmation);
        if (result != ShellResult::Ok)
            return result;
    }
    return ShellResult::Ok;
}

bool ShellDelete(QString &path, QWidget *owner, bool confirm, bool showProgress, bool showFileNames,
                 bool allowUndo, bool showErrors)
{
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return ShellDelete(QStringList{path}, owner, confirm, showProgress, showFileNames, allowUndo, showErrors);
}

bool ShellDelete(const QStringList &paths, QWidget *, bool confirm, bool, bool, bool allowUndo, bool showErrors)
{
    bool ok = true;
    QStringList entries;
    for (const QString &name : paths) {
        if (isPattern(name)) {
            entries << matchesOf(name, false);
        } else if (entryExists(name)) {
            entries << name;
        } else {
            ok = false;
            if (showErrors)
                tellDeleteFailure(name);
        }
    }
    if (entries.isEmpty())
        return ok;
    if (confirm && !confirmDelete(entries, allowUndo))
        return false;
    for (const QString &entry : std::as_const(entries)) {
        bool gone = false;
        if (allowUndo) {
            gone = QFile::moveToTrash(entry);
        } else {
            std::error_code ec;
            fs::remove_all(nativePath(entry), ec);
            gone = !ec;
        }
        if (!gone) {
            ok = false;
            if (showErrors)
                tellDeleteFailure(entry);
        }
    }
    return ok;
}

} // namespace mdlAPIDeclare

namespace mdlDezuzorurodu50 {

void SetMousePos(int button, int x, int y)
{
    if (!gSetMousePos)
        return;
    platform::ui::SetMousePos(button, x, y);
}

void SetTreeViewBackColor(platform::ui::TreeView *tree, platform::ui::OleColor color, bool nodesToo)
{
    if (!tree)
        return;
    if (platform::ui::ImageList *images = tree->imageList())
        images->setBackColor(color);
    const QColor resolved = platform::ui::ColorFromOle(color);
    if (resolved.isValid())
        tree->setBackColor(platform::ui::OleFromColor(resolved));
    if (nodesToo) {
        for (platform::ui::TreeNode *node : tree->nodes())
            node->setBackColor(color);
    }
}

} // namespace mdlDezuzorurodu50
