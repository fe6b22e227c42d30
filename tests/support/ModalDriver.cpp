/*
 * Drives modal dialogs from a test whose own code is blocked in exec(). A polling timer under qApp
 * waits in the nested event loop for a new modal window and hands it to a callback;
 * whenModalsOpen() chains such waits and execDriven() ties one to a given dialog. The driver has
 * to be armed before the dialog opens, and it needs a running event loop, without which the timer
 * never fires.
 */
#include "ModalDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace vyxtest {

namespace {

const QString DriverName = QStringLiteral("vyxtest.whenModalOpens");

} // namespace

void whenModalOpens(std::function<void(QWidget *dialog)> drive, int timeoutMs)
{
    // A dialog that is already open must not count as the new one; the QPointer turns null if it
    // is destroyed, so a successor at the same address is still noticed.
    const QPointer<QWidget> before = QApplication::activeModalWidget();
    auto *timer = new QTimer(qApp);
    timer->setObjectName(DriverName);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [=, drive = std::move(drive)] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal != before.data() && modal->isVisible()) {
            // Stopped before the callback, which may run an event loop of its own where the timer
            // would fire again.
            timer->stop();
            timer->deleteLater();
            drive(modal);
            return;
        }
        if (clock->elapsed() > timeoutMs) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "no modal dialog opened within " << timeoutMs << " ms";
        }
    });
    timer->start();
}

void whenModalsOpen(std::vector<std::function<void(QWidget *dialog)>> steps, int timeoutMs)
{
    if (steps.empty())
        return;
    auto first = std::move(steps.front());
    steps.erase(steps.begin());
    whenModalOpens(
        [first = std::move(first), steps = std::move(steps), timeoutMs](QWidget *dialog) mutable {
            // The next step is armed first, because this one may block in the exec() of the next
            // dialog. The present dialog is then the one to ignore, and the timeout starts afresh.
            whenModalsOpen(std::move(steps), timeoutMs);
            first(dialog);
        },
        timeoutMs);
}

int dropWaitingModalDrivers()
{
    int waiting = 0;
    for (QTimer *timer : qApp->findChildren<QTimer *>(DriverName, Qt::FindDirectChildrenOnly)) {
        // A driver that has fired stays a child of qApp until its deferred deletion runs; being
        // stopped, it is not counted.
        if (!timer->isActive())
            continue;
        ++waiting;
        timer->stop();
        timer->deleteLater();
    }
    return waiting;
}

int execDriven(QDialog &dialog, std::function<void(QDialog &dialog)> drive, int timeoutMs)
{
    QDialog *target = &dialog;
    whenModalOpens(
        [target, drive = std::move(drive)](QWidget *modal) {
            if (modal != target) {
                ADD_FAILURE() << "another modal window opened first: "
                              << modal->windowTitle().toStdString();
                if (auto *other = qobject_cast<QDialog *>(modal))
                    other->reject();
                // Without this, exec() below would go on waiting.
                target->reject();
                return;
            }
            drive(*target);
        },
        timeoutMs);
    return dialog.exec();
}

void click(const QWidget *root, const QString &objectName)
{
    if (auto *button = control<QAbstractButton>(root, objectName))
        button->click();
}

void saveInFileDialog(QWidget *modal, const QString &name)
{
    auto *files = qobject_cast<QFileDialog *>(modal);
    auto *field = control<QLineEdit>(modal, QStringLiteral("fileNameEdit"));
    auto *buttons = control<QDialogButtonBox>(modal, QStringLiteral("buttonBox"));
    if (!files || !field || !buttons) {
        ADD_FAILURE() << "no file dialog: " << (modal ? modal->windowTitle().toStdString() : std::string("(null)"));
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        return;
    }
    // Typing then replaces a suggested name instead of adding to it.
    field->selectAll();
    QTest::keyClicks(field, name);
    for (QAbstractButton *button : buttons->buttons()) {
        if (button->text() == QStringLiteral("Speichern")) {
            button->click();
            return;
        }
    }
    QStringList texts;
    for (QAbstractButton *button : buttons->buttons())
        texts << button->text();
    ADD_FAILURE() << "the file dialog has no button \"Speichern\": " << texts.join(u'|').toStdString();
    files->reject();
}

} // namespace vyxtest
