/*
 * Helpers for plain widgets that keep array indexes and tab positions as dynamic properties on the
 * widget itself, so no separate table has to follow a widget's lifetime. Lookups read these
 * properties back and take a missing one as -1. The colour setters change the widget's palette,
 * the icon lookup goes through a cache owned by the application, and FittedFont asks TextFits for
 * one size after another.
 */
#include "Controls.h"

#include <QApplication>
#include <QHash>
#include <QIcon>
#include <QPointer>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QRegularExpression>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <climits>

namespace platform::ui {

namespace {
constexpr char IndexProperty[] = "Index";
constexpr char TabIndexProperty[] = "TabIndex";

// The icons already looked up, for as long as the application lives: a window with forty
// navigation items asked the theme and read Qt's picture files forty times.
class IconCache final : public QObject
{
public:
    explicit IconCache(QObject *application) : QObject(application) {}
    QHash<QString, QIcon> icons;
};

// The cache is a child of the application object and dies with it; the QPointer then reads null,
// so a later application gets a new cache. Without an application the result is null, which the
// caller has to test.
IconCache *iconCache()
{
    static QPointer<IconCache> cache;
    if (!cache && QCoreApplication::instance())
        cache = new IconCache(QCoreApplication::instance());
    return cache;
}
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

// Index -1 finds a control of that name that carries no Index, since ControlIndex answers -1 for
// it. Where two controls match, the first in findChildren order is taken.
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
    // Stable, so elements sharing an index keep the order findChildren gave them.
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
    // The Tab bit alone is added or cleared, so a control that also takes focus by a click goes on
    // doing so.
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
    // Each call chains one pair of neighbours: the indexes 2, 0 and 5 give the chain 0, 2, 5 from
    // two calls. Gaps between the indexes do not matter.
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
    // By the theme and the style in use as well: either may change while the program runs.
    const QString key = themeName + QLatin1Char('|') + QString::number(int(fallback)) + QLatin1Char('|')
                        + QIcon::themeName() + QLatin1Char('|')
                        + QString::number(quintptr(QApplication::style()), 16);
    IconCache *cache = iconCache();
    if (cache) {
        const auto found = cache->icons.constFind(key);
        if (found != cache->icons.cend())
            return *found;
    }
    QIcon icon = QIcon::fromTheme(themeName);
    if (icon.isNull())
        icon = QApplication::style()->standardIcon(fallback);
    if (cache)
        cache->icons.insert(key, icon);
    return icon;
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

bool TextFits(const QFont &font, const QString &text, const QRect &room, int flags)
{
    const QFontMetrics metrics(font);
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // A doubled mark shows as one sign, so "A && B" is split into words as "A & B". The height
    // test below gets the text unchanged, as the flags deal with the marks there.
    const QString shown = (flags & Qt::TextShowMnemonic) ? TypedOf(text) : text;
    for (const QString &word : shown.split(blanks, Qt::SkipEmptyParts)) {
        // Wrapping between words cannot break such a word, and the height test alone would not
        // notice it.
        if (metrics.horizontalAdvance(word) > room.width())
            return false;
    }
    // The rectangle is given practically unlimited height, so the result tells how tall the
    // wrapped lines really are.
    return metrics.boundingRect(QRect(0, 0, room.width(), INT_MAX / 2), flags, text).height() <= room.height();
}

QFont FittedFont(const QFont &font, const QString &text, const QRect &room, int flags, bool *fits)
{
    QFont f = font;
    const bool points = f.pointSizeF() > 0;
    const double own = points ? f.pointSizeF() : f.pixelSize();
    const double step = points ? 0.25 : 1;
    // A 10 pt font tries 10, 9.75, 9.5 and so on down to 6, and a font set in pixels goes down by
    // whole pixels, as from 20 to 12. The first size that fits is therefore the largest.
    for (double size = own; size >= own * 0.6; size -= step) {
        if (points)
            f.setPointSizeF(size);
        else
            f.setPixelSize(int(size));
        if (TextFits(f, text, room, flags)) {
            if (fits)
                *fits = true;
            return f;
        }
    }
    if (fits)
        *fits = false;
    return f;
}

} // namespace platform::ui
