#pragma once

class QWidget;
namespace print { class ReportEngine; }

// What the document print routines use of the main window: its one report engine and the
// window itself as the owner of their dialogs. Without a main window both throw
// platform::Error 91.
print::ReportEngine &MainLabel();
QWidget *MainWindow();
