#pragma once

class QApplication;

// Runs the program on an existing application object: the start-up, then the main window's
// event loop until the program ends. Returns the event loop's exit code, or 0 when the
// start-up ended the program before the main window opened.
int RunProgram(QApplication &app);

namespace mdlDezuzorurodu50 {

// The start-up from the single-instance test to the main window: the company (wizard,
// selection, a pending restore), the start-up window, the error object, the databases,
// schema and fixed rows, the administrator, the touch-input object and the fiscal and device
// set-up. True when the main window is open; false when the program is to end (a fatal
// condition was reported, or the user ended it).
bool Main();

// True when an administrator account exists, or the staff form just created one.
bool IsAdminKontoRaedy();

// The optional touch-input component into gKelvane; without it touch input stays off.
void CreateKelvane();

} // namespace mdlDezuzorurodu50
