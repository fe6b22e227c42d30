#pragma once

#include <gtest/gtest.h>

#include <QDialog>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

namespace vyxtest {

// Calls drive with the next modal window that opens (a dialog shown with exec() by the code
// under test), from inside that dialog's event loop. Fails the test when none opens within
// timeoutMs. drive is expected to close the dialog (click its OK button, reject it, ...).
void whenModalOpens(std::function<void(QWidget *dialog)> drive, int timeoutMs = 30000);

// The modal windows that open one after the other, each driven by its step as whenModalOpens
// drives one: the next step waits from the moment the one before takes its window.
void whenModalsOpen(std::vector<std::function<void(QWidget *dialog)>> steps, int timeoutMs = 30000);

// Stops every whenModalOpens still waiting for its dialog and gives how many there were. A
// test that ends with one waiting would hand its script to a dialog of the next test: fixtures
// call this in their TearDown and expect 0.
int dropWaitingModalDrivers();

// Runs dialog.exec() while drive works its controls; returns exec()'s result.
int execDriven(QDialog &dialog, std::function<void(QDialog &dialog)> drive, int timeoutMs = 30000);

// The child of root named objectName, of type T. Fails the test and gives nullptr when
// there is none.
template<class T = QWidget>
T *control(const QWidget *root, const QString &objectName)
{
    T *found = root ? root->findChild<T *>(objectName) : nullptr;
    if (!found) {
        ADD_FAILURE() << "no control \"" << objectName.toStdString() << "\" in "
                      << (root ? root->objectName().toStdString() : std::string("(null)"));
    }
    return found;
}

// Clicks the button named objectName (any QAbstractButton).
void click(const QWidget *root, const QString &objectName);

// In the program's save-file chooser (a QFileDialog): types name into the file-name field in
// place of what is there and presses "Speichern", as a user would. Fails the test, and
// closes the dialog, when modal is no such dialog.
void saveInFileDialog(QWidget *modal, const QString &name);

} // namespace vyxtest
