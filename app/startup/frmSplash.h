#pragma once

#include <QWidget>

class QLabel;

// The start-up window: a borderless picture, centred on the screen and kept out of the task
// bar, with the current start-up step (lblStatus), the product name (lblTitle) and one
// sentence about the product (lblDescription).
class frmSplash : public QWidget
{
    Q_OBJECT
public:
    explicit frmSplash(QWidget *parent = nullptr);
    ~frmSplash() override;

    // Shows the step's text and lets the window repaint.
    void ShowStatus(const QString &text);
    void setTitle(const QString &title);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_lblStatus;
    QLabel *m_lblTitle;
    QLabel *m_lblDescription;
};
