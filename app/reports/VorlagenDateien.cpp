/*
 * Gives the template dialogs their common parts: asking for a name, finding, copying and deleting
 * template files, and building the list with its buttons. The functions keep no state of their
 * own, but the name prompt works through the shared gInputBox and the import through the main
 * window's file dialog, so both set their fields anew on each call. Failures of a copy and a
 * cancelled import leave as exceptions, a refused name as an empty result.
 */
#include "VorlagenDateien.h"

#include "common/ShellRoutines.h"
#include "common/Globals.h"
#include "common/frmInputBox.h"

#include "shell/frmMDIMain.h"

#include <AtomicFile.h>
#include <Button.h>
#include <CommonDialog.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Folders.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDialog>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace ui = platform::ui;

namespace VorlagenDateien {

std::optional<QString> AskName(QWidget *owner, const QString &title, const QString &extension)
{
    // An OK left in the shared record from an earlier prompt would otherwise pass for an answer.
    gInputBox.bOK = false;
    gInputBox.Caption = QStringLiteral("Druckvorlage");
    gInputBox.Title = title;
    gInputBox.Description = QStringLiteral("Geben Sie einen eindeutigen Namen für die neue Druckvorlage ein.");
    gInputBox.FieldCaption = QStringLiteral("Name der Vorlage");
    gInputBox.InputType = 0;
    gInputBox.Value = QString();
    {
        // The inner block destroys the dialog before the message box below can open.
        frmInputBox dialog(owner);
        dialog.exec();
    }
    if (!gInputBox.bOK)
        return std::nullopt;
    QString name = gInputBox.Value.toString();
    // With ".lst", "Liste" becomes "Liste.lst", "Liste.LST" stays as typed, and "Liste.txt"
    // becomes "Liste.txt.lst".
    if (name.right(extension.size()).compare(extension, Qt::CaseInsensitive) != 0)
        name += extension;
    if (mdlAPIDeclare::IsBareFileName(name))
        return name;
    ui::MsgBox(QStringLiteral("Bitte geben Sie ein gültigen Namen für Ihre Vorlage ein."), ui::vbOKOnly | ui::vbInformation,
               QStringLiteral("Systemmeldung..."));
    return std::nullopt;
}

QString FindInFolder(const QString &folder, const QString &name)
{
    // Hidden files are listed too, so a name taken by one is found. The result is the spelling on
    // disk, not the one asked for; a folder that does not exist gives an empty list and so "".
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString &file : files) {
        if (file.compare(name, Qt::CaseInsensitive) == 0)
            return file;
    }
    return QString();
}

QStringList Companions(const QString &base, const QString &extension)
{
    // Drops the first character unseen, so the extension must come with its dot. ".lbl" leads to
    // ".lbl", ".~lbl", ".lbv" and ".lbp".
    const QString e = extension.mid(1);   // "lst"
    const QString stem = e.left(2);       // "ls"
    return {base + QLatin1Char('.') + e, base + QStringLiteral(".~") + e, base + QLatin1Char('.') + stem + QLatin1Char('v'),
            base + QLatin1Char('.') + stem + QLatin1Char('p')};
}

void ReplaceFile(const QString &source, const QString &target)
{
    // Tested before the folder is made, so a missing source leaves no new folder behind.
    if (!QFileInfo(source).isFile())
        throw platform::Error(53, QStringLiteral("VorlagenDateien"), QStringLiteral("Datei nicht gefunden: %1").arg(source));
    // Copying a file onto itself is no error and writes nothing. A target that does not exist yet
    // has an empty canonical path and never equals the source.
    if (QFileInfo(source).canonicalFilePath() == QFileInfo(target).canonicalFilePath())
        return;
    QFile in(source);
    platform::file::MakeFolder(QFileInfo(target).absolutePath());
    // The write is tried only when the source could be opened; either failure ends in error 75.
    if (!in.open(QIODevice::ReadOnly) || !platform::file::WriteFileAtomically(target, in.readAll())) {
        throw platform::Error(75, QStringLiteral("VorlagenDateien"),
                              QStringLiteral("Die Datei '%1' konnte nicht geschrieben werden.").arg(target));
    }
}

ui::Button *AddButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new ui::Button(caption, parent);
    b->setObjectName(QLatin1String(name));
    // Qt makes push buttons in a dialog auto-default, and Enter in a field could then press one of
    // them.
    b->setAutoDefault(false);
    return b;
}

Liste AddList(QDialog *dialog, QVBoxLayout *fields)
{
    auto *middle = new QHBoxLayout;
    auto *grid = new ui::DataGrid(dialog);
    grid->setObjectName(QStringLiteral("sevVorlage"));
    grid->setCaption(QStringLiteral("Verfügbare Druckvorlagen..."));
    grid->setShowCaption(true);
    grid->setAllowColumnSort(true);
    grid->setAllowEdit(false);
    grid->setAllowDelete(false);
    grid->setMultiSelect(false);
    middle->addWidget(grid, 1);
    auto *tools = new QVBoxLayout;
    // Filled by position, so the buttons must stand in the order of the struct's fields. The
    // dialog owns the widgets; the pointers are valid only as long as it lives.
    const Liste liste{grid,
                      AddButton(dialog, "cmdNew", QStringLiteral("&Neue Vorlage")),
                      AddButton(dialog, "cmdCopy", QStringLiteral("Vorlage &duplizeieren")),
                      AddButton(dialog, "cmdImport", QStringLiteral("Vorlage &importieren")),
                      AddButton(dialog, "cmdEdit", QStringLiteral("Vorlage be&arbeiten")),
                      AddButton(dialog, "cmdDelete", QStringLiteral("Vorlage &löschen"))};
    for (ui::Button *b : {liste.cmdNew, liste.cmdCopy, liste.cmdImport, liste.cmdEdit, liste.cmdDelete})
        tools->addWidget(b);
    tools->addStretch();
    middle->addLayout(tools);
    fields->addLayout(middle, 1);
    return liste;
}

QString ChooseImport(const QString &filter)
{
    ui::CommonDialog own;
    frmMDIMain *main = frmMDIMain::instance();
    ui::CommonDialog *dlg = main ? &main->mainDlg() : &own;
    // With this set, a cancel leaves through ShowOpen as an exception, so the file name below is
    // read only after a real choice.
    dlg->setCancelError(true);
    dlg->setDialogTitle(QStringLiteral("Vorlage importieren"));
    dlg->setFilter(filter);
    // The main window's dialog is shared and may still hold the name of an earlier choice.
    dlg->setFileName(QString());
    dlg->setFlags(3692548);
    dlg->ShowOpen();
    return dlg->fileName();
}

void DeleteFiles(const QStringList &files, QWidget *owner)
{
    for (QString file : files) {
        // Lets a caller pass a whole Companions list although some side files were never written.
        if (QFileInfo::exists(file))
            mdlAPIDeclare::ShellDelete(file, owner, false, true, false, false, false);
    }
}

} // namespace VorlagenDateien
