/*
 * Lets a test of a host's command run a whole capture. The test saves the port with configure(),
 * builds a ScannerCapture and arms expectReadingDialog() before the command opens its modal
 * dialog; the armed callback then works the dialog while the scanner plays its script. The file of
 * unknown articles is read by an outside CSV reader, so the check does not rest on the program's
 * own parsing.
 */
#include "ScannerCapture.h"

#include <CSystem.h>
#include <ModalDriver.h>

#include <QLabel>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

namespace mdetest {

namespace {

const QString Success = QStringLiteral("Ihre Daten wurden erfolgreich vom MDE Gerät abgerufen.");

} // namespace

ScannerCapture::ScannerCapture(const QList<QByteArray> &records, int port)
{
    m_line.registerAs(port);
    // The first "ACK" answers the program's "READ"; each later message waits for an
    // acknowledgement. Two records thus make a script of four messages.
    QList<QByteArray> script{QByteArrayLiteral("ACK\r")};
    for (const QByteArray &record : records)
        script << ScannerSimulator::dataLine(record);
    script << QByteArrayLiteral("OVER\r");
    m_scanner = std::make_unique<ScannerSimulator>(m_line, script);
}

ScannerCapture::~ScannerCapture() = default;

void ScannerCapture::configure(const QString &configFile, int port)
{
    const VyxUtils::CSystem sys;
    sys.WriteProfileString(QStringLiteral("MDEKonfig"), QStringLiteral("Port"), QString::number(port), configFile);
    sys.WriteProfileString(QStringLiteral("MDEKonfig"), QStringLiteral("DeviceType"), QStringLiteral("1"), configFile);
}

void ScannerCapture::expectReadingDialog()
{
    vyxtest::whenModalOpens([](QWidget *dialog) {
        EXPECT_EQ(dialog->objectName(), QStringLiteral("frmReadMDE"));
        vyxtest::click(dialog, QStringLiteral("cmdDatenTransfer"));
        const QLabel *info = vyxtest::control<QLabel>(dialog, QStringLiteral("lblInfo0"));
        // The wait turns the event loop, which the scanner needs in order to answer. A missing
        // label fails the check instead of being dereferenced.
        EXPECT_TRUE(QTest::qWaitFor([info] { return info && info->text() == Success; }, 20000))
            << (info ? info->text().toStdString() : std::string());
        // Reached after a failed wait too, so the modal dialog does not keep the host's command
        // blocked.
        vyxtest::click(dialog, QStringLiteral("cmdCancel"));
    });
}

std::vector<QStringList> readErrorFile(const QString &path)
{
    QProcess python;
    // The script decodes cp1252 and writes UTF-8 bytes with tabs between the fields, whatever the
    // console's encoding. A tab or line break inside a field would therefore split it here, and
    // blank lines are dropped.
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-S"), QStringLiteral("-c"),
                  QStringLiteral("import csv,sys\n"
                                 "with open(sys.argv[1], encoding='cp1252', newline='') as f:\n"
                                 "    for row in csv.reader(f, delimiter=';'):\n"
                                 "        sys.stdout.buffer.write(('\\t'.join(row) + '\\n').encode('utf-8'))\n"),
                  path});
    EXPECT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    std::vector<QStringList> rows;
    for (const QString &line : QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        rows.push_back(line.split(QLatin1Char('\t')));
    return rows;
}

} // namespace mdetest
