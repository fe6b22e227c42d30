// The customer display of the device library: the first two of the register's display lines.
#include "frmKasse.h"

#include "common/Globals.h"

#include <CApplication.h>
#include <CLineDisplay.h>
#include <Error.h>

void frmKasse::CustomerDisplayOut(const QString &szLine1, int Align1, const QString &szLine2, int Align2)
{
    // The port is opened for this output alone. A failure ends the output silently; the
    // register's own display lines stay as written.
    const std::shared_ptr<VyxOposDllExt::CLineDisplay> display = gOpos ? gOpos->Display() : nullptr;
    if (!display || !display->IsActive())
        return;
    try {
        if (!display->DisplayOpen())
            return;
        display->DisplayCommand_Clear();
        display->Textout(szLine1, Align1, szLine2, Align2);
        display->DisplayClose();
    } catch (const platform::Error &) {
        // A port left open would refuse every later output.
        if (display->IsOpen())
            display->DisplayClose();
    }
}
