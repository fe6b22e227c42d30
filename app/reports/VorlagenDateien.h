#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QDialog;
class QVBoxLayout;
class QWidget;
namespace platform::ui {
class Button;
class DataGrid;
} // namespace platform::ui

// The file work the template choosers share: the name a user gives a template, its side
// files and copies into a template folder.
namespace VorlagenDateien {

// Asks the name of a new or duplicated template through the input dialog ("Druckvorlage",
// header title as given, field "Name der Vorlage"). The extension (".lst") is appended unless
// the entry already ends in it in any letter case. A name that is no bare file name is
// refused ("Bitte geben Sie ein gültigen Namen für Ihre Vorlage ein."): it is joined to the
// template folder and must stay inside it. Nothing when cancelled or refused.
std::optional<QString> AskName(QWidget *owner, const QString &title, const QString &extension);

// The file of folder whose name equals name in any letter case ("" when there is none).
QString FindInFolder(const QString &folder, const QString &name);

// A template and its side files: base + extension (".lst"), its backup (".~lst"), sketch
// (".lsv") and printer settings (".lsp").
QStringList Companions(const QString &base, const QString &extension);

// Copies source onto target; a file of that name is replaced in one step, so that target is
// always either the old file or the whole new one. The folder is made when missing. Throws
// platform::Error (53 source missing, 75 not written).
void ReplaceFile(const QString &source, const QString &target);

// A button of the template dialogs: never the default.
platform::ui::Button *AddButton(QWidget *parent, const char *name, const QString &caption);

// The template list "Verfügbare Druckvorlagen..." (sevVorlage) with the managing buttons
// beside it, from top to bottom, added to fields.
struct Liste
{
    platform::ui::DataGrid *grid;
    platform::ui::Button *cmdNew, *cmdCopy, *cmdImport, *cmdEdit, *cmdDelete;
};
Liste AddList(QDialog *dialog, QVBoxLayout *fields);

// The file to import, chosen in the main window's open-file dialog (without a main window in
// one of its own) titled "Vorlage importieren" with the filter. A cancelled choice throws the
// dialog's cancel error (platform::ui::CommonDialog::CancelErrorNumber).
QString ChooseImport(const QString &filter);

// Deletes each of the files that exists through the shell: without asking, for good, without
// the shell's error dialogs.
void DeleteFiles(const QStringList &files, QWidget *owner);

} // namespace VorlagenDateien
