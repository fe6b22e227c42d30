#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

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

} // namespace VorlagenDateien
