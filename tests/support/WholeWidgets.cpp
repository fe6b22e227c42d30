#include "WholeWidgets.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>
#include <QStyle>
#include <QCoreApplication>
#include <QHash>
#include <QHeaderView>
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

// The text as it is drawn: the mnemonic "&" out, "&&" as one "&".
QString shownText(const QString &text)
{
    QString shown;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        else if (text.at(i) == QLatin1Char('&'))
            continue;
        shown += text.at(i);
    }
    return shown;
}

} // namespace

void ExpectTextsWholeAtSizeAndLeast(QWidget *window, const QSize &size, const std::string &where)
{
    for (const bool least : {false, true}) {
        window->resize(least ? QSize(1, 1) : size);
        QCoreApplication::processEvents();
        ExpectTextsWhole(window, where + (least ? " least " : " ") + std::to_string(window->width()) + "x"
                                     + std::to_string(window->height()));
    }
    window->resize(size);
    QCoreApplication::processEvents();
}

void ExpectTextsWhole(const QWidget *window, const std::string &where)
{
    for (const QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window) || !w->isVisible())
            continue;
        const std::string name = where + ": " + w->objectName().toStdString();
        if (const auto *label = qobject_cast<const QLabel *>(w)) {
            if (label->text().isEmpty() || label->textFormat() == Qt::RichText
                || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
                continue;
            const QString text = label->buddy() ? shownText(label->text()) : label->text();
            const int room = label->contentsRect().width() - 2 * label->margin();
            if (label->wordWrap()) {
                EXPECT_GE(label->height(), label->heightForWidth(label->width()))
                    << name << " cuts \"" << text.toStdString() << "\"";
                continue;
            }
            for (const QString &line : text.split(QLatin1Char('\n')))
                EXPECT_GE(room, label->fontMetrics().horizontalAdvance(line))
                    << name << " is narrower than \"" << line.toStdString() << "\"";
        } else if (const auto *header = qobject_cast<const QHeaderView *>(w)) {
            if (header->orientation() != Qt::Horizontal || !header->model())
                continue;
            for (int section = 0; section < header->count(); ++section) {
                if (header->isSectionHidden(section) || header->sectionSize(section) == 0)
                    continue;
                const QString text = header->model()->headerData(section, Qt::Horizontal).toString();
                EXPECT_GE(header->sectionSize(section), header->fontMetrics().horizontalAdvance(text))
                    << name << " column " << section << " is narrower than \"" << text.toStdString() << "\"";
            }
        } else if (const auto *button = qobject_cast<const QAbstractButton *>(w)) {
            if (button->text().isEmpty())
                continue;
            const QString text = shownText(button->text());
            if (w->hasHeightForWidth()) {
                EXPECT_GE(w->height(), w->heightForWidth(w->width())) << name << " cuts \"" << text.toStdString() << "\"";
                continue;
            }
            int needed = button->fontMetrics().horizontalAdvance(text);
            if (qobject_cast<const QCheckBox *>(w) || qobject_cast<const QRadioButton *>(w))
                needed += w->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w)
                          + w->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w);
            EXPECT_GE(w->width(), needed) << name << " is narrower than \"" << text.toStdString() << "\"";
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
