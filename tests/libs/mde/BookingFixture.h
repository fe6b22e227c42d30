#pragma once

#include "ImportFixture.h"
#include "MDEFixture.h"

#include <CaptureTask.h>
#include <frmReadMDE.h>

#include <QString>
#include <QStringList>

namespace mdetest {

// A company made from the templates without articles (the CSV import's fixture, whose database
// is checked by the sqlite3 shell after each test), and the records a reading would take.
class BookingTest : public importtest::ImportTest
{
protected:
    // Takes the read records ("EAN;Anzahl;Datum;Zeit") into the task's scanner.
    static void read(VyxMDEDaten::CaptureTask &task, const QStringList &lines)
    {
        VyxMDEDaten::frmReadMDE dialog(task.MDE());
        for (const QString &line : lines)
            dialog.AddRecord(line);
    }
    // The unknown-article file of a task, parsed by python3's csv module.
    std::vector<QStringList> errorRows(const QString &taskName) const
    {
        return MDEFixture::readCsv(errorFile(taskName));
    }
    QString errorFile(const QString &taskName) const
    {
        return env.documents() + QStringLiteral("/Error_") + taskName + QStringLiteral(".csv");
    }
};

} // namespace mdetest
