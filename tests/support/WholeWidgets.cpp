#include "WholeWidgets.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

namespace vyxtest {

void ExpectWhole(const QWidget *window, const QList<QWidget *> &widgets)
{
    for (const QWidget *w : widgets) {
        if (!w || !w->isVisible())
            continue;
        const std::string name = w->objectName().toStdString();
        const QRect at(w->mapTo(window, QPoint(0, 0)), w->size());
        EXPECT_TRUE(window->rect().contains(at)) << name << " lies outside its window";
        EXPECT_GE(w->width(), w->minimumSizeHint().width()) << name;
        EXPECT_GE(w->height(), w->minimumSizeHint().height()) << name;
        const auto *label = qobject_cast<const QLabel *>(w);
        if (label && label->wordWrap()) {
            EXPECT_GE(w->height(), w->heightForWidth(w->width())) << name << " cuts its text";
        } else if (label || qobject_cast<const QAbstractButton *>(w)) {
            EXPECT_GE(w->width(), w->sizeHint().width()) << name << " cuts its text";
        }
    }
}

} // namespace vyxtest
