#pragma once

class QApplication;

// Runs the program on an existing application object: sets up the application's identity,
// shows the main window and runs the event loop until the last window closes. Returns the
// event loop's exit code.
int RunProgram(QApplication &app);
