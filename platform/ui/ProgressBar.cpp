/*
 * Wraps a QProgressBar: each setter stores its number and calls apply(), which brings range and
 * value in line before passing them on.
 */
#include "ProgressBar.h"

#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>

namespace platform::ui {

ProgressBar::ProgressBar(QWidget *parent)
    : QWidget(parent), m_bar(new QProgressBar(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_bar);
    m_bar->setTextVisible(false);
    apply();
}

void ProgressBar::setMin(int min)
{
    m_min = min;
    apply();
}

void ProgressBar::setMax(int max)
{
    m_max = max;
    apply();
}

void ProgressBar::setValue(int value)
{
    m_value = value;
    apply();
}

double ProgressBar::filled() const
{
    const int span = m_bar->maximum() - m_bar->minimum();
    return span > 0 ? double(m_bar->value() - m_bar->minimum()) / span : 0.0;
}

void ProgressBar::apply()
{
    // Min above Max is taken as the same range turned round: 10 and 0 give 0..10.
    const int low = std::min(m_min, m_max);
    const int high = std::max(m_min, m_max);
    // The clamped value replaces the one set: 80 under a Max of 50 stays 50 when Max rises again.
    m_value = std::clamp(m_value, low, high);
    if (low == high) {
        // An empty range is a bar at its end, not Qt's busy animation.
        m_bar->setRange(0, 1);
        m_bar->setValue(1);
        return;
    }
    m_bar->setRange(low, high);
    m_bar->setValue(m_value);
}

} // namespace platform::ui
