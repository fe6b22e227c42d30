#pragma once

#include <Engine.h>
#include <PrintConstants.h>
#include <PrintTestSupport.h>
#include <ScriptedDialogs.h>
#include <ScriptedEngineDialogs.h>
#include <TemplateFiles.h>
#include <TestEnvironment.h>

#include <gtest/gtest.h>

#include <QDir>

// A temporary company folder with templates, the engine's windows and messages answered by
// script and printers that write into a sink folder.
class EngineTest : public vyxtest::TempFolderTest
{
protected:
    QString saveTemplate(const QString &name, const print::Template &tpl)
    {
        const QString path = env.path(QStringLiteral("Formulare/") + name);
        QString error;
        EXPECT_TRUE(print::SaveTemplateFile(path, tpl, &error)) << error.toStdString();
        return path;
    }

    // Runs a job into a PDF file and gives the file's path; job does the printing between
    // the start and the end. The end's result goes to endResult.
    QString exportPdf(print::Engine &engine, int kind, const QString &templatePath,
                      const std::function<void(print::Engine &)> &job, int *endResult = nullptr,
                      const QString &fileName = QStringLiteral("Ausgabe.pdf"))
    {
        const QString folder = env.path(QStringLiteral("PDF"));
        EXPECT_EQ(engine.startJob(kind, templatePath, print::Constants::ModeExport), 0) << engine.lastError().toStdString();
        engine.setExportOption(1, QStringLiteral("PDF"), QStringLiteral("Export.File"), fileName);
        engine.setExportOption(1, QStringLiteral("PDF"), QStringLiteral("Export.Path"), folder + QLatin1Char('/'));
        engine.setExportOption(1, QStringLiteral("PDF"), QStringLiteral("Export.Quiet"), QStringLiteral("1"));
        EXPECT_EQ(engine.setJobOptionText(2, QStringLiteral("PDF")), 0) << engine.lastError().toStdString();
        job(engine);
        const int result = engine.endJob(0);
        if (endResult)
            *endResult = result;
        else
            EXPECT_EQ(result, 0) << engine.lastError().toStdString();
        return QDir(folder).filePath(fileName);
    }

    vyxtest::ScriptedDialogs messages;
    vyxtest::ScriptedEngineDialogs windows;
    vyxtest::PrinterSink sink{env.path(QStringLiteral("Drucker"))};
};
