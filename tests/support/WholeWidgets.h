#pragma once

#include <QList>
#include <QStringList>

#include <initializer_list>
#include <string>

class QSize;
class QTableView;
class QWidget;

namespace vyxtest {

// Fails the test for each widget that is cut where it stands: outside its window, smaller
// than its minimum size, a label or button narrower than its text (a word-wrapped label:
// lower than its text needs at its width). Hidden widgets are passed over.
void ExpectWhole(const QWidget *window, const QList<QWidget *> &widgets);

// Fails the test for each shown text of the window (any depth) that the user does not see
// whole and as typed: a label, button, tab, column header or panel caption narrower than its
// text (the text's advance without the mnemonic "&", "&&" standing for one "&"; a check box or
// radio button beside its indicator; a word-wrapped text: lower than it needs at its width);
// a check box or button cut by the frame that holds it; a tab or a column header out of sight
// (behind the tab bar's scroll arrows, right of what the grid shows without scrolling); an "&"
// shown wrongly: taken as an access key where it stands before a blank, at the end or a second
// time (a name's "&" that reached a button, tab or group box unescaped), or shown as "&&" where
// no access key is taken (a label without a buddy, a column header); and two texts drawn over
// each other; a field (a line edit, a drop-down) narrower than the value it holds, other than
// a path. where names the window and its size in the failure.
void ExpectTextsWhole(const QWidget *window, const std::string &where);

// ExpectTextsWhole at the given size of the window and at the least size it can be given (asked
// for 1 x 1); the window is left at the given size. where names the window in the failure,
// followed by the size checked.
void ExpectTextsWholeAtSizeAndLeast(QWidget *window, const QSize &size, const std::string &where);
// The same for a window shown inside another (a module in the main window): resized is given
// the size and its least, window is checked.
void ExpectTextsWholeAtSizeAndLeast(QWidget *resized, const QWidget *window, const QSize &size, const std::string &where);

// Fails the test for each cell of a grid's shown columns narrower than its text (with the
// cell's margins), and for a shown column that reaches beyond the grid's view: a list meant to
// show whole names (the sign-in's users) shows each without scrolling.
void ExpectCellsWhole(const QTableView *view, const std::string &where);

// The captions of a grid's shown columns that stand whole in its view without scrolling.
QStringList ColumnsInView(const QTableView *view);
// Fails the test for each of these captions (UTF-8) whose column does not stand whole in the
// grid's view without scrolling.
void ExpectColumnsInView(const QTableView *view, std::initializer_list<const char *> captions);

// Fails the test for each shown label whose text colour cannot be read on what it stands on:
// the colour most of the label's area shows when its window is drawn. Contrast as WCAG
// defines it, at least 3 : 1 (the least for large text).
void ExpectReadable(const QList<QWidget *> &labels);

} // namespace vyxtest
