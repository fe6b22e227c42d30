#pragma once

#include <QList>

class QWidget;

namespace vyxtest {

// Fails the test for each widget that is cut where it stands: outside its window, smaller
// than its minimum size, a label or button narrower than its text (a word-wrapped label:
// lower than its text needs at its width). Hidden widgets are passed over.
void ExpectWhole(const QWidget *window, const QList<QWidget *> &widgets);

} // namespace vyxtest
