#include "Controls.h"

#include <QApplication>
#include <QFontDatabase>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace platform::ui {

namespace {
constexpr char IndexProperty[] = "Index";
constexpr char TabIndexProperty[] = "TabIndex";
} // namespace

int ControlIndex(const QObject *control)
{
    if (!control)
        return -1;
    const QVariant index = control->property(IndexProperty);
    return index.isValid() ? index.toInt() : -1;
}

void SetControlIndex(QObject *control, int index)
{
    if (control)
        control->setProperty(IndexProperty, index);
}

QWidget *FindControl(const QWidget *root, const QString &name, int index)
{
    if (!root)
        return nullptr;
    const QList<QWidget *> candidates = root->findChildren<QWidget *>(name);
    for (QWidget *candidate : candidates) {
        if (ControlIndex(candidate) == index)
            return candidate;
    }
    return nullptr;
}

QList<QWidget *> ControlArray(const QWidget *root, const QString &name)
{
    QList<QWidget *> elements;
    if (!root)
        return elements;
    for (QWidget *candidate : root->findChildren<QWidget *>(name)) {
        if (ControlIndex(candidate) >= 0)
            elements << candidate;
    }
    std::stable_sort(elements.begin(), elements.end(), [](const QWidget *a, const QWidget *b) {
        return ControlIndex(a) < ControlIndex(b);
    });
    return elements;
}

int TabIndex(const QWidget *control)
{
    const QVariant index = control ? control->property(TabIndexProperty) : QVariant();
    return index.isValid() ? index.toInt() : -1;
}

void SetTabIndex(QWidget *control, int index)
{
    if (control)
        control->setProperty(TabIndexProperty, index);
}

void SetTabStop(QWidget *control, bool stop)
{
    if (!control)
        return;
    Qt::FocusPolicy policy = control->focusPolicy();
    if (stop)
        policy = Qt::FocusPolicy(policy | Qt::TabFocus);
    else
        policy = Qt::FocusPolicy(policy & ~Qt::TabFocus);
    control->setFocusPolicy(policy);
}

void ApplyTabOrder(QWidget *window)
{
    if (!window)
        return;
    QList<QWidget *> ordered;
    for (QWidget *child : window->findChildren<QWidget *>()) {
        if (TabIndex(child) >= 0)
            ordered << child;
    }
    std::stable_sort(ordered.begin(), ordered.end(), [](const QWidget *a, const QWidget *b) {
        return TabIndex(a) < TabIndex(b);
    });
    for (qsizetype i = 1; i < ordered.size(); ++i)
        QWidget::setTabOrder(ordered.at(i - 1), ordered.at(i));
}


void SetBackColor(QWidget *control, OleColor ole) noexcept
{
    const QColor color = ColorFromOle(ole);
    if (!control || !color.isValid())
        return;
    QPalette palette = control->palette();
    palette.setColor(QPalette::Window, color);
    palette.setColor(QPalette::Button, color);
    control->setPalette(palette);
    control->setAutoFillBackground(true);
}

void SetForeColor(QWidget *control, OleColor ole) noexcept
{
    const QColor color = ColorFromOle(ole);
    if (!control || !color.isValid())
        return;
    QPalette palette = control->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::ButtonText, color);
    palette.setColor(QPalette::Text, color);
    control->setPalette(palette);
}

QFont FormFont(double pointSize, bool bold)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

QIcon ThemeIcon(const QString &themeName, QStyle::StandardPixmap fallback)
{
    const QIcon themed = QIcon::fromTheme(themeName);
    if (!themed.isNull())
        return themed;
    return QApplication::style()->standardIcon(fallback);
}

QString AsTyped(const QString &text)
{
    QString typed = text;
    return typed.replace(QLatin1Char('&'), QLatin1String("&&"));
}

QString TypedOf(const QString &caption)
{
    QString text = caption;
    return text.replace(QLatin1String("&&"), QLatin1String("&"));
}

} // namespace platform::ui
