#include "ModalDriver.h"

#include <QAbstractButton>
#include <QApplication>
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
    const QPointer<QWidget> before = QApplication::activeModalWidget();
    auto *timer = new QTimer(qApp);
    timer->setObjectName(DriverName);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [=, drive = std::move(drive)] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal != before.data() && modal->isVisible()) {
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

int dropWaitingModalDrivers()
{
    int waiting = 0;
    for (QTimer *timer : qApp->findChildren<QTimer *>(DriverName, Qt::FindDirectChildrenOnly)) {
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

} // namespace vyxtest
