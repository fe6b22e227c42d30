#pragma once

#include "Declarations.h"
#include "PageStore.h"
#include "Template.h"

#include <QDateTime>

#include <memory>

namespace print {

// Lays out one job's pages from a template and the declared values, and writes each
// finished page to the job's page store. The engine drives it; it knows nothing of
// printers, dialogs or files.
//
// The page-full rule: a line fits when all its active layouts fit into what is left of the
// table area (page footer reserved). On a page that holds no line yet a line never gets
// PageFull: a line taller than the table is clipped to it (and logged), so no caller loop
// can see PageFull twice for one line. Roll paper grows instead.
class JobLayout
{
public:
    JobLayout(const Template &tpl, const Declarations &values, PageStore &store,
              const QDateTime &printTime);
    ~JobLayout();
    JobLayout(const JobLayout &) = delete;
    JobLayout &operator=(const JobLayout &) = delete;

    void printPage();
    int printLine();   // Constants::Ok or Constants::PageFull
    // Closes the open page, with the table footer (on a new page when it does not fit).
    void finish();

    // A designer preview: one page at the current values, each line layout once whatever
    // its condition.
    void renderSample();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace print
