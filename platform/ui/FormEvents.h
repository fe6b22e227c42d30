#pragma once

#include "platform_ui_export.h"

#include <QObject>
#include <QPointer>

class QWidget;

namespace platform::ui {

// A form's window events with the system's meaning: Activate every time the window becomes
// the active one, QueryUnload before it closes (a handler that sets cancel keeps it open).
// Lives as a child of the form.
class PLATFORM_UI_EXPORT FormEvents : public QObject
{
    Q_OBJECT
public:
    explicit FormEvents(QWidget *form);

signals:
    void Activate();
    void QueryUnload(bool &cancel);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_form;
};

} // namespace platform::ui
