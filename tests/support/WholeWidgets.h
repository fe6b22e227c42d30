#pragma once

#include <QList>

#include <string>

class QSize;
class QWidget;

namespace vyxtest {

// Fails the test for each widget that is cut where it stands: outside its window, smaller
// than its minimum size, a label or button narrower than its text (a word-wrapped label:
// lower than its text needs at its width). Hidden widgets are passed over.
void ExpectWhole(const QWidget *window, const QList<QWidget *> &widgets);

// Fails the test for each shown label, button and column header of the window (any depth)
// that is narrower than its text: the text's advance without the mnemonic "&" ("&&" stands for one "&"), for a
// check box or radio button beside its indicator; a word-wrapped label: lower than its text
// needs at its width. where names the window and its size in the failure.
void ExpectTextsWhole(const QWidget *window, const std::string &where);

// ExpectTextsWhole at the given size of the window and at the least size it can be given (asked
// for 1 x 1); the window is left at the given size. where names the window in the failure,
// followed by the size checked.
void ExpectTextsWholeAtSizeAndLeast(QWidget *window, const QSize &size, const std::string &where);

// Fails the test for each shown label whose text colour cannot be read on what it stands on:
// the colour most of the label's area shows when its window is drawn. Contrast as WCAG
// defines it, at least 3 : 1 (the least for large text).
void ExpectReadable(const QList<QWidget *> &labels);

} // namespace vyxtest
