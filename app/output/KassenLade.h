#pragma once

// Opens the cash drawer and counts the opening in the register's open till period
// (frmMDIMain.OpenKassenLade). Nothing happens while the device library's drawer is not
// active; with an active drawer it is opened, and the column KassenOeffnungen of the loaded
// register's till period rises by one and is saved at once (not when no register is loaded or
// its period has no row yet). An error cancels a pending edit of that row and is reported
// under "frmMDIMain.OpenKassenLade"; the caller goes on in every case.
void OpenKassenLade();
