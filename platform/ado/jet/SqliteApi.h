#pragma once

// The SQLite API as the dialect's functions call it. Inside the program they call the linked
// library; built into the loadable extension they call through the routine table that the
// loading SQLite hands over, so that the extension works in a tool with SQLite of its own.
#ifdef VYX_JET_LOADABLE_EXTENSION
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT3
#else
#include <sqlite3.h>
#endif
