#pragma once

#include <OleColor.h>

#include <QString>
#include <QStringList>
#include <QtGlobal>

class QWidget;
namespace platform::ui { class TreeView; }

// File and desktop routines that several windows share. None has an error trap of its own.
namespace mdlAPIDeclare {

// The shell's verdicts as ShellCopy gives them.
namespace ShellResult {
constexpr qint32 Ok = 0;
constexpr qint32 FileNotFound = 2;
constexpr qint32 AccessDenied = 5;
constexpr qint32 Cancelled = 1223;
} // namespace ShellResult

// Whether name is a bare file name a user may give: not empty, not "." or "..", and without
// a folder separator ("/" or "\"), a wildcard ("*", "?") or a control character. A name
// typed by a user is joined to a folder only when it passes.
bool IsBareFileName(const QString &name);

// A new random GUID in upper-case hexadecimal, 8-4-4-4-12 with hyphens, without braces.
QString CreateGUID();

// Creates a new empty file in the temporary folder, named from the first three characters
// of prefix, a unique part and ".tmp", and gives its full path ("" when none could be made).
// The file is the caller's to use and delete.
QString GetTempFile(const QString &prefix);

// Makes list end in two NUL characters (the form of a list of names) and gives it back.
QString AddDoubleNull(QString &list);

// Copies files and folders. source is one name or a list of names separated by NUL; a name
// whose last part holds "*" or "?" stands for the matching entries of its folder (files
// only, no sub-folders, when the source holds "*"). With a list that holds two NULs in a row
// each source goes to the target of the same place in target's NUL-separated list;
// otherwise everything goes to the one target: into it when it is a folder or when several
// names are copied, else under its name. Missing target folders are made. An existing file
// is replaced when noConfirmation is set; otherwise the user is asked (Cancel stops).
// Returns ShellResult::Ok or the first failure's code. owner is not used.
qint32 ShellCopy(QWidget *owner, const QString &source, const QString &target, bool noConfirmation);

// Deletes files and folders with their content. A path ending in "/" loses that one slash
// (also in the caller's variable) and names the folder itself; a last part with "*" or "?"
// stands for the matching entries of its folder ("/x/*.*" empties x). allowUndo moves them to
// the desktop's trash instead. confirm asks first; showErrors tells the user of a failure.
// Progress and file names are not shown: deleting is quick here. True when everything named
// is gone; a named path that does not exist is a failure, a pattern that matches nothing not.
bool ShellDelete(QString &path, QWidget *owner, bool confirm, bool showProgress, bool showFileNames,
                 bool allowUndo, bool showErrors);
bool ShellDelete(const QStringList &paths, QWidget *owner, bool confirm, bool showProgress,
                 bool showFileNames, bool allowUndo, bool showErrors);

} // namespace mdlAPIDeclare

namespace mdlDezuzorurodu50 {

// Only while the setting gSetMousePos is on: moves the pointer to (x, y) in screen twips,
// unless both are -1, then clicks there with button 1 (left), 2 (right) or 4 (middle); any
// other code clicks nothing. Where the window system refuses pointer moves nothing happens.
void SetMousePos(int button, int x, int y);

// Paints a tree's background (and that of its image list) in color; a system colour is
// resolved to its current RGB value for the tree. With nodesToo every node gets color as
// given, unresolved.
void SetTreeViewBackColor(platform::ui::TreeView *tree, platform::ui::OleColor color, bool nodesToo);

} // namespace mdlDezuzorurodu50
