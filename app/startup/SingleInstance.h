#pragma once

// One running program per user: the first start holds a lock on a file in a folder that is
// the user's alone (the session's runtime folder, or "VyxGroupTessaro" below his state folder
// where there is none) until the program ends. Only a lock that a live process holds counts:
// the file's contents and a lock file of a program that died do not.
namespace mdlDezuzorurodu50 {

// True when this process now holds the lock (or held it already), and also when no folder of
// the user's own can be had (logged); false while another running instance holds it.
bool AcquireSingleInstance();
// Gives the lock up (at the end of the run).
void ReleaseSingleInstance();

} // namespace mdlDezuzorurodu50
