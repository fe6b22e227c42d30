#pragma once

// What the print tests of a list window's print queue share: the company's templates and PDF
// folder, the printer's file sink, the template chooser answered by the test, the text of the
// last printed job and a loopback mail server for the PDF by mail.

#include "common/Globals.h"
#include "reports/frmPrint.h"
#include "reports/frmSendMail.h"

#include <CSystem.h>
#include <DataGrid.h>
#include <LoopbackSmtpServer.h>
#include <ModalDriver.h>
#include <PrintConstants.h>
#include <PrintTestSupport.h>
#include <ScriptedEngineDialogs.h>
#include <TemplateFiles.h>

#include <QDir>
#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace vyxtest {

class QueuePrinting
{
public:
    // Call after the company is made: its templates copied from the program's and its PDF
    // folder; printed jobs land in sinkFolder.
    explicit QueuePrinting(const QString &sinkFolder)
        : sink(sinkFolder)
    {
        gFormularPath = gFirmenPath + QStringLiteral("Formulare/");
        print::CopyMissingTemplates(gAppPath + QStringLiteral("Formulare/"), gFormularPath);
        gPDFPath = gFirmenPath + QStringLiteral("PDF/");
        QDir().mkpath(gPDFPath);
    }
    ~QueuePrinting()
    {
        gPrint = PrintRecord{};
        gSendMail = SendMailRecord{};
        gBerichtToEMail.clear();
    }

    // Picks the template in the chooser with the output button; then, for the printer and when
    // the job gets that far, the engine's output dialog goes to the printer.
    void choose(const QString &templateName, const QString &button = QStringLiteral("cmdPrint"),
                bool jobStarts = true)
    {
        whenModalOpens([templateName, button](QWidget *dialog) {
            auto *grid = control<platform::ui::DataGrid>(dialog, QStringLiteral("sevVorlage"));
            const int row = grid->FindRow(QStringLiteral("Name"), templateName);
            EXPECT_GT(row, 0) << templateName.toStdString();
            grid->setRow(row);
            click(dialog, button);
        });
        if (jobStarts && button == QLatin1String("cmdPrint"))
            windows.expectOutput(
                [](print::OutputChoice &choice) { choice.destination = print::Constants::DestinationPrinter; });
    }

    // Picks the template with "per &eMail" and sends from the mail dialog; given receives the
    // mail record the dialog was opened with.
    void mail(const QString &templateName, SendMailRecord &given)
    {
        whenModalOpens([templateName, &given](QWidget *chooser) {
            auto *grid = control<platform::ui::DataGrid>(chooser, QStringLiteral("sevVorlage"));
            grid->setRow(grid->FindRow(QStringLiteral("Name"), templateName));
            click(chooser, QStringLiteral("cmdMail"));
            whenModalOpens([&given](QWidget *dialog) {
                given = gSendMail;
                click(dialog, QStringLiteral("cmdSend"));
            });
        });
    }

    // The company's series-mail settings pointed at server, the report recipient preset.
    static void useMailServer(const LoopbackSmtpServer &server, const QString &recipient)
    {
        for (const auto &[key, value] : {std::pair{"Server", QStringLiteral("127.0.0.1")},
                                         {"Port", QString::number(server.port())}, {"TLS", QStringLiteral("0")},
                                         {"EMail", QStringLiteral("laden@sonnenschein.de")}})
            gSystem->WriteProfileString(QStringLiteral("SerienMail"), QString::fromLatin1(key), value,
                                        gFirmenPath + QStringLiteral("config.ini"));
        gBerichtToEMail = recipient;
    }

    int jobs() const { return int(sink.jobs().size()); }
    QString lastPrintText() const
    {
        if (sink.jobs().isEmpty()) {
            ADD_FAILURE() << "nothing printed";
            return {};
        }
        return PdfPages(sink.jobs().last().file).join(QString()).normalized(QString::NormalizationForm_KC);
    }
    QString lastJobFile() const { return sink.jobs().isEmpty() ? QString() : sink.jobs().last().file; }

    PrinterSink sink;
    ScriptedEngineDialogs windows;
};

} // namespace vyxtest
