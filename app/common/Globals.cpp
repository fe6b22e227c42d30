#include "Globals.h"

QString gAppName;
