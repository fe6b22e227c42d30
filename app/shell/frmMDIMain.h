#pragma once

#include <QMainWindow>

#include <memory>

class QMdiArea;

namespace print { class ReportEngine; }

// The main window: the MDI area that holds every module window of the program.
class frmMDIMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit frmMDIMain(QWidget *parent = nullptr);
    ~frmMDIMain() override;

    QMdiArea *mdiArea() const { return m_mdiArea; }

    // The main program's report engine: every print, preview, export, mail and template
    // design of the program's windows declares and prints on it.
    print::ReportEngine &mainLabel() const;
    // Puts another engine in the main engine's place (tests of print routines).
    void replaceMainLabel(std::unique_ptr<print::ReportEngine> engine);

private:
    QMdiArea *m_mdiArea = nullptr;
    std::unique_ptr<print::ReportEngine> m_mainLabel;
};
