#pragma once

#include "FirmaFixture.h"
#include "ScriptedDialogs.h"

#include "common/Globals.h"
#include "shell/frmMDIMain.h"
#include "startup/CompanyDatabases.h"

#include <QApplication>
#include <QByteArray>
#include <QProcess>

#include <memory>

namespace reportstest {

// A company made by the start-up with a main window for the list windows under test, no user
// right granted, messages through the scripted seam.
class ListWindowTest : public firmatest::FirmaTest
{
protected:
    void SetUp() override
    {
        FirmaTest::SetUp();
        gRechte.fill(false);
        gRKSVActive = false;
        main = std::make_unique<frmMDIMain>();
    }

    void TearDown() override
    {
        // Whatever the windows did, the company database stays sound.
        EXPECT_EQ(value(QStringLiteral("PRAGMA integrity_check;")).toString(), QStringLiteral("ok"));
        main.reset();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        gRechte.fill(false);
        gRKSVActive = false;
        FirmaTest::TearDown();
    }

    // Every table of the company database as SQL text, read by python's sqlite3 beside the
    // program's own connection.
    static QByteArray DumpDatabase()
    {
        QProcess python;
        python.start(QStringLiteral("python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import sqlite3, sys\n"
                                     "print('\\n'.join(sqlite3.connect(sys.argv[1]).iterdump()))\n"),
                      gDatabasePath + QString::fromLatin1(mdlDezuzorurodu50::DatabaseFiles::Main)});
        python.waitForFinished(60000);
        return python.readAllStandardOutput() + python.readAllStandardError();
    }

    std::unique_ptr<frmMDIMain> main;
    vyxtest::ScriptedDialogs dialogs;
};

} // namespace reportstest
