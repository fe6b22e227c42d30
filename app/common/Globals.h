#pragma once

#include <QString>

// The main program's global records and objects. They live for the whole run; the start-up
// sets them and every subsystem reads them.

// The product name of the program's version record: title of message boxes and error texts.
extern QString gAppName;
