#include "WholeWidgets.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

#include <cmath>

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

namespace {

double luminance(const QColor &color)
{
    const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

} // namespace

void ExpectReadable(const QList<QWidget *> &labels)
{
    for (QWidget *w : labels) {
        if (!w || !w->isVisible() || w->size().isEmpty())
            continue;
        QWidget *window = w->window();
        const QImage drawn = window->grab(QRect(w->mapTo(window, QPoint(0, 0)), w->size())).toImage();
        QHash<QRgb, int> counts;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x)
                ++counts[drawn.pixel(x, y)];
        }
        QRgb background = 0;
        int most = -1;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            if (it.value() > most) {
                most = it.value();
                background = it.key();
            }
        }
        const QColor text = w->palette().color(w->foregroundRole());
        const double a = luminance(text);
        const double b = luminance(QColor::fromRgb(background));
        const double contrast = (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
        EXPECT_GE(contrast, 3.0) << w->objectName().toStdString() << ": " << text.name().toStdString() << " on "
                                 << QColor::fromRgb(background).name().toStdString();
    }
}

} // namespace vyxtest
