/*
 * Runs an export in a second process of the same test program and follows it over standard output.
 * The parent passes paths and the file size limit in environment variables; the child prints
 * marker lines for written files, outcome and end. The parent collects them in one growing buffer
 * that the waiting and outcome methods search, so start has to come first.
 */
#include "ExportChild.h"

#include "FirmaFixture.h"
#include "GoBDFixture.h"

#include "common/Globals.h"

#include <CSystem.h>
#include <Export.h>
#include <ModalDriver.h>
#include <WizardPane.h>
#include <frmGoBDExport52.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <sys/resource.h>

namespace gobdtest {

namespace {

constexpr char OutputVariable[] = "VYX_GOBD_CHILD_OUTPUT";
constexpr char FirmaVariable[] = "VYX_GOBD_CHILD_FIRMA";
constexpr char DatabaseVariable[] = "VYX_GOBD_CHILD_DATABASE";
constexpr char LimitVariable[] = "VYX_GOBD_CHILD_LIMIT";

void say(const QByteArray &line)
{
    // Standard output is fully buffered on a pipe. Without the flush the parent would see lines
    // late, and a killed child would lose them.
    std::fputs((line + '\n').constData(), stdout);
    std::fflush(stdout);
}

} // namespace

// The child's part; skipped when the test program runs as itself.
TEST(GoBDExportChild, Run)
{
    // This variable is also the switch: unset or empty means that no parent started the program.
    const QString folder = qEnvironmentVariable(OutputVariable);
    if (folder.isEmpty())
        GTEST_SKIP() << "only runs as the child process of a test";
    gSystem = std::make_shared<VyxUtils::CSystem>();
    firmatest::openStation(qEnvironmentVariable(FirmaVariable), qEnvironmentVariable(DatabaseVariable));
    const qint64 limit = qEnvironmentVariableIntValue(LimitVariable);
    if (limit > 0) {
        // By default this signal ends the process. Ignored, the write fails with an error that the
        // export can report.
        std::signal(SIGXFSZ, SIG_IGN);
        // Set after the station is open, so it governs only writes from here on. It caps each file
        // by itself; the pipe to the parent is not affected.
        const rlimit size{rlim_t(limit), rlim_t(limit)};
        setrlimit(RLIMIT_FSIZE, &size);
    }
    VyxGoBDExport::Export object;
    object.setDBConn(gConnection);
    object.setFirma(QStringLiteral("Laden"));
    object.setOrt(QStringLiteral("Köln"));
    object.setLand(QStringLiteral("Deutschland"));
    object.setAnsprechPartner(QStringLiteral("Anna"));
    object.setTelefon(QStringLiteral("1"));
    object.setOutputFolder(folder);
    object.setDateFrom(QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
    object.setDateTo(QDateTime(QDate(2024, 12, 31), QTime(0, 0)));
    VyxGoBDExport::frmGoBDExport52 wizard;
    wizard.setExportObject(&object);
    wizard.setRunStepHook([](const QString &file) { say("WRITTEN " + file.toUtf8()); });
    vyxtest::click(&wizard, QStringLiteral("cmdNext"));
    say("RUN");
    vyxtest::click(&wizard, QStringLiteral("cmdFinish"));
    VyxWizardControls::WizardPane *page = wizardPage(&wizard, 1);
    say("OUTCOME " + page->HeaderTitle().toUtf8());
    // Base64 keeps the description, which contains line breaks, on a single line of the protocol.
    say(page->HeaderDescription().toUtf8().toBase64());
    say("END");
}

ExportChild::~ExportChild()
{
    if (m_process.state() != QProcess::NotRunning)
        kill();
}

// A fileSizeLimit of 0 leaves the child without a limit.
void ExportChild::start(const QString &outputFolder, qint64 fileSizeLimit)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(OutputVariable), outputFolder);
    environment.insert(QString::fromLatin1(FirmaVariable), gFirmenPath);
    environment.insert(QString::fromLatin1(DatabaseVariable), gDatabasePath);
    environment.insert(QString::fromLatin1(LimitVariable), QString::number(fileSizeLimit));
    m_process.setProcessEnvironment(environment);
    // Standard error goes straight to the parent's, so only standard output is collected.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=GoBDExportChild.Run")});
    ASSERT_TRUE(m_process.waitForStarted(10000));
}

// Counts over the whole buffer in each round, so lines that arrived before the call count too.
// With a count of 2 it returns at the second line that starts with the marker.
bool ExportChild::waitFor(const QByteArray &marker, int count, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        int seen = 0;
        for (const QByteArray &line : output().split('\n'))
            if (line.startsWith(marker) && ++seen == count)
                return true;
        if (m_process.state() == QProcess::NotRunning || waited.elapsed() > timeoutMs)
            return false;
        // The short wait lets the loop notice a silent child's timeout.
        m_process.waitForReadyRead(200);
    }
}

bool ExportChild::finish(int timeoutMs)
{
    // A child that outlasts the timeout keeps running until kill or the destructor ends it.
    if (!m_process.waitForFinished(timeoutMs))
        return false;
    output();
    return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
}

void ExportChild::kill()
{
    m_process.kill();
    m_process.waitForFinished(10000);
    output();
}

QByteArray ExportChild::output()
{
    // Reading empties the process's own buffer, so the text is kept here for later searches.
    m_output += m_process.readAllStandardOutput();
    return m_output;
}

QString ExportChild::outcomeTitle()
{
    const QList<QByteArray> lines = output().split('\n');
    for (const QByteArray &line : lines)
        if (line.startsWith("OUTCOME "))
            return QString::fromUtf8(line.mid(8));
    return QString();
}

QString ExportChild::outcomeDescription()
{
    const QList<QByteArray> lines = output().split('\n');
    // The description is on the line after the marker, so the search stops one line before the
    // end.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        if (lines[i].startsWith("OUTCOME "))
            return QString::fromUtf8(QByteArray::fromBase64(lines[i + 1]));
    return QString();
}

} // namespace gobdtest
