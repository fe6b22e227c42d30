#pragma once

#include "platform_ui_export.h"

#include <QWidget>

class QProgressBar;

namespace platform::ui {

// A progress bar whose range may be empty (Min == Max, as 0..0 or 1..1) without turning into
// a busy animation, and whose Value is clamped into the range instead of refused.
class PLATFORM_UI_EXPORT ProgressBar : public QWidget
{
    Q_OBJECT
public:
    explicit ProgressBar(QWidget *parent = nullptr);

    int min() const { return m_min; }
    void setMin(int min);
    int max() const { return m_max; }
    void setMax(int max);
    int value() const { return m_value; }
    void setValue(int value);
    // The share of the bar that shows filled, 0..1.
    double filled() const;

private:
    void apply();

    QProgressBar *m_bar;
    int m_min = 0;
    int m_max = 100;
    int m_value = 0;
};

} // namespace platform::ui
