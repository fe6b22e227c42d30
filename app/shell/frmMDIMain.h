#pragma once

#include <QMainWindow>

class QMdiArea;

// The main window: the MDI area that holds every module window of the program.
class frmMDIMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit frmMDIMain(QWidget *parent = nullptr);
    ~frmMDIMain() override;

    QMdiArea *mdiArea() const { return m_mdiArea; }

private:
    QMdiArea *m_mdiArea = nullptr;
};
