#pragma once

// One running program per desktop session: the first start holds a lock file in the
// session's runtime folder until the program ends; a lock whose holder has died counts as
// free.
namespace mdlDezuzorurodu50 {

// True when this process now holds the lock (or held it already); false while another
// running instance holds it.
bool AcquireSingleInstance();
// Gives the lock up (at the end of the run).
void ReleaseSingleInstance();

} // namespace mdlDezuzorurodu50
