#pragma once

#include "platform_print_export.h"

class QString;
class QWidget;

namespace print {

class ReportEngine;

// Holds a running job for the routine that started it: unless end() was reached, leaving
// the routine (an early return, an exception) aborts and ends the job, so that no progress
// box stays up and nothing half-printed goes out.
class PLATFORM_PRINT_EXPORT JobGuard
{
public:
    explicit JobGuard(ReportEngine &engine);
    ~JobGuard();
    JobGuard(const JobGuard &) = delete;
    JobGuard &operator=(const JobGuard &) = delete;

    // endJob(0) and its result; the guard is done afterwards.
    int end();
    // Aborts and ends now (a failed start, a cancelled dialog).
    void abort();

private:
    ReportEngine &m_engine;
    bool m_open = true;
};

// Prints the current table line: when the page is full, prints the page part (which ends
// the page and starts the next) and the same line again, once. A second "page full" for the
// same line would repeat forever; it is reported as the engine's fault and returned, and
// the caller aborts. Returns the last printLine result.
PLATFORM_PRINT_EXPORT int PrintLineWithPageBreak(ReportEngine &engine);

// Ends the job through its guard; when the job went to the preview (destination as
// getJobOption reported it) and ended well, shows the preview of the template over owner
// and deletes its pages afterwards. Returns the end's result; putOutFromPreview, when given,
// tells whether the user printed the pages or saved them as PDF from the preview.
PLATFORM_PRINT_EXPORT int EndJobShowingPreview(ReportEngine &engine, JobGuard &guard, int destination,
                                               const QString &templatePath, QWidget *owner,
                                               bool *putOutFromPreview = nullptr);

// The percentage of a progress text: position * 100 / count as a whole number, halves to
// the even neighbour (1 of 8 gives 12, 3 of 8 gives 38). 0 for an empty count.
PLATFORM_PRINT_EXPORT int ProgressPercent(long long position, long long count);

} // namespace print
