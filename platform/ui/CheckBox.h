#pragma once

#include "platform_ui_export.h"

#include <QCheckBox>

namespace platform::ui {

// A check box whose caption wraps onto further lines where the space is too narrow for it,
// as the long declarations and options of the system's dialogs need. A click on any part of
// the caption ticks the box. Everything else is QCheckBox.
class PLATFORM_UI_EXPORT CheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit CheckBox(QWidget *parent = nullptr);
    explicit CheckBox(const QString &caption, QWidget *parent = nullptr);
    ~CheckBox() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    int indicatorSpace() const;
    QRect textRect(int width) const;
};

} // namespace platform::ui
