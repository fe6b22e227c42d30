#pragma once

#include "platform_ui_export.h"

#include <QObject>
#include <QPointer>

class QWidget;

namespace platform::ui {

// A window's KeyPreview: sees KeyDown, KeyPress and KeyUp of every control inside the
// window before the focused control does, with the system's codes. A handler that sets
// the code to 0 swallows the key; a changed code reaches the control instead.
// Lives as a child of the window.
class PLATFORM_UI_EXPORT KeyPreview : public QObject
{
    Q_OBJECT
public:
    explicit KeyPreview(QWidget *window);
    ~KeyPreview() override;

signals:
    void KeyDown(int &keyCode, int &shift);
    void KeyPress(int &keyAscii);
    void KeyUp(int &keyCode, int &shift);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_window;
    // The key event last seen, to recognise it again while it travels to the parents.
    const QEvent *m_lastEvent = nullptr;
    int m_lastType = 0;
    QPointer<QObject> m_lastReceiver;
    int m_lastKey = 0;
    quint64 m_lastTimestamp = 0;
};

} // namespace platform::ui
