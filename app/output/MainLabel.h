#pragma once

class QWidget;
namespace print { class ReportEngine; }

// What the document print routines use of the main window: its one report engine and the
// window itself as the owner of their dialogs. Without a main window both throw
// platform::Error 91.
print::ReportEngine &MainLabel();
QWidget *MainWindow();

// The engine switch of the order-document prints and the dunning calls, set on the main
// window's engine for exactly the calls inside the guard's scope.
class MainLabelSwitch
{
public:
    MainLabelSwitch();
    ~MainLabelSwitch();
    MainLabelSwitch(const MainLabelSwitch &) = delete;
    MainLabelSwitch &operator=(const MainLabelSwitch &) = delete;
};
