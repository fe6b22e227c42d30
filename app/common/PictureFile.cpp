/*
 * Finds stored pictures and takes in new ones. PictureInFolder turns a stored bare name into a
 * full path, while TakePictureIntoFolder goes the other way and returns the bare name to store.
 * The two choosers set up the file dialog; ChoosePictureIntoFolder also passes the chosen file on
 * to the copying step.
 */
#include "PictureFile.h"

#include "startup/StartupSupport.h"

#include <AtomicFile.h>
#include <CommonDialog.h>
#include <Error.h>
#include <Folders.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace mdlDezuzorurodu50 {

namespace {

bool isBareName(const QString &name)
{
    // Both kinds of slash count, since Windows takes either: "a.jpg" passes, "sub/a.jpg" and
    // "..\a.jpg" do not.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

} // namespace

std::optional<QString> PictureInFolder(const QString &folder, const QString &fileName)
{
    const QString name = fileName.trimmed();
    const QString base = AppendSlash(folder);
    // With an empty base the name would be looked up relative to the working directory.
    if (base.isEmpty() || !isBareName(name))
        return std::nullopt;
    const QFileInfo info(base + name);
    if (!info.isFile())
        return std::nullopt;
    // canRead is a quick test of the format and does not decode the pixels, so a damaged picture
    // can still pass it.
    QImageReader reader(info.filePath());
    if (!reader.canRead())
        return std::nullopt;
    return info.filePath();
}

QString TakePictureIntoFolder(const QString &folder, const QString &chosenFile)
{
    static const QString Source = QStringLiteral("PictureFile");
    const QString base = AppendSlash(folder);
    if (base.isEmpty() || !platform::file::MakeFolder(base))
        throw platform::Error(76, Source, QStringLiteral("Pfad nicht gefunden: ") + folder);
    const QFileInfo chosen(chosenFile);
    if (!chosen.isFile())
        throw platform::Error(53, Source, QStringLiteral("Datei nicht gefunden: ") + chosenFile);
    const QString name = chosen.fileName();
    const QString target = base + name;
    // An existing target skips the copy, which also covers a file chosen from this very folder.
    if (!QFileInfo::exists(target) && !platform::file::CopyFile(chosen.absoluteFilePath(), target))
        throw platform::Error(75, Source, QStringLiteral("Pfad-/Dateizugriffsfehler: ") + target);
    return name;
}

std::optional<QString> ChoosePictureFile(platform::ui::CommonDialog &dialog, const QString &current)
{
    dialog.setCancelError(false);
    dialog.setDialogTitle(QStringLiteral("Grafik auswählen..."));
    dialog.setFlags(0x385804);
    dialog.setFilter(QStringLiteral("Alle Bilddateien (*.jpg, *.bmp, *.gif)|*.jpg;*.bmp;*.gif"));
    dialog.setFileName(current);
    if (!dialog.ShowOpen())
        return std::nullopt;
    return dialog.fileName();
}

QString ChoosePictureIntoFolder(platform::ui::CommonDialog *dialog, const QString &folder)
{
    using platform::ui::CommonDialog;
    // Built on the first call, even when a dialog is passed in, and kept for later calls.
    static CommonDialog own;
    CommonDialog &dlg = dialog ? *dialog : own;
    dlg.setCancelError(true);
    dlg.setDialogTitle(QStringLiteral("Grafik auswählen..."));
    dlg.setFlags(CommonDialog::HideReadOnly | CommonDialog::PathMustExist | CommonDialog::FileMustExist | 0x4000
                 | 0x80000 | 0x100000 | 0x200000);
    dlg.setFilter(QStringLiteral("Alle Bilddateien (*.jpg, *.bmp, *.gif)|*.jpg;*.bmp;*.gif"));
    // A cancel leaves the routine here by exception, so nothing is copied.
    dlg.ShowOpen();
    return TakePictureIntoFolder(folder, dlg.fileName());
}

} // namespace mdlDezuzorurodu50
