// The register's display lines: the three labels of the display panel and, on request, the
// first two on the customer display of the device library.
#include "frmKasse.h"

#include "common/Globals.h"

#include <CApplication.h>
#include <CLineDisplay.h>
#include <Error.h>

#include <QLabel>

#include <array>

namespace {

// The alignment codes of the register and the customer display: 0 left, 1 right, 2 centre.
Qt::Alignment alignmentOf(int code)
{
    switch (code) {
    case 1:
        return Qt::AlignRight | Qt::AlignVCenter;
    case 2:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

} // namespace

void frmKasse::DisplayTextOut(const QString &szLine1, int Align1, const QString &szLine2, int Align2,
                              const QString &szLine3, int Align3, bool bRefreshDisplay)
{
    const std::array<std::pair<const QString *, int>, 3> lines{{{&szLine1, Align1}, {&szLine2, Align2}, {&szLine3, Align3}}};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (QLabel *label = m_lblDisplayText[i]) {
            label->setText(*lines[i].first);
            label->setAlignment(alignmentOf(lines[i].second));
        }
    }
    if (!bRefreshDisplay)
        return;
    // The customer display gets the first two lines; its port is opened for this output
    // alone. A failure ends the output silently, the labels stay as written.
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
