/*
 * Runs register commands against the simulated terminal and checks what the application and
 * transport logs hold afterwards, both in the files on disk and in the signals. The fixture
 * collects the signals from construction on, a test then opens the terminal with logging on or
 * off, scripts an exchange and waits for its end before it reads the files. The tests cover the
 * masking of card data, the wording and layout of entries, silence while logging is off, and the
 * move of old files to the backup folder.
 */
#include "ZvtFixture.h"

#include <cStatusInfo.h>

#include <Windows1252.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

using VyxZVTBase::cIngI3500;
using vyxtest::ZvtTerminalSimulator;
using namespace zvttest;

namespace {

class TerminalLogTest : public ZvtFixture
{
protected:
    TerminalLogTest()
    {
        // Connected before any test calls open, so the entries of the registration are collected
        // too; the comparison with the whole file depends on that.
        QObject::connect(&zvt, &cIngI3500::ApplicationLayerLog, &zvt, [this](const QString &text) { applicationSignals << text; });
        QObject::connect(&zvt, &cIngI3500::TransportLayerLog, &zvt, [this](const QString &text) { transportSignals << text; });
    }

    QString folder() const { return env.state() + "/Vyx Group/VyxZVTBase"; }
    // A file that cannot be opened reads as empty text, so a check for an expected entry fails on
    // it.
    QString read(const char *name) const
    {
        QFile file(folder() + "/" + name);
        return file.open(QIODevice::ReadOnly) ? Windows1252::Decode(file.readAll()) : QString();
    }

    QStringList applicationSignals;
    QStringList transportSignals;
};

// Every two-digit token a log shows (masked bytes show as **).
QSet<QString> shownBytes(const QString &text)
{
    QSet<QString> tokens;
    // The blanks around a token are looked at but not consumed, so neighbours such as " 06 0F"
    // both match. A token needs a blank before it, which keeps the parts of a time stamp like
    // 14.30.59 out.
    for (const QRegularExpressionMatch &match : QRegularExpression("(?<= )[0-9A-F]{2}(?= |\r|$)").globalMatch(text))
        tokens << match.captured();
    return tokens;
}

} // namespace

// A payment whose status information carries card number, expiry date and track 2, paid with
// track data: none of them readable in any log file or log signal; the card number's last
// four digits are.
TEST_F(TerminalLogTest, NoCardDataInTheLogs)
{
    open(true);
    // Length 1E is 30 data bytes. F0 F6 announces six bytes of card number, C1 to 21, and F0 F3
    // three bytes of track 2.
    const QByteArray status = bytes("04 0F 1E 04 00 00 00 00 05 00 22 F0 F6 C1 C2 C3 C4 43 21 0E D1 D2 "
                                    "23 F0 F3 E1 E2 E3 87 00 42 8A 06");
    // 43 and 21 are left out because the last four digits may be shown.
    const QStringList cardBytes = {"B1", "B2", "B3", "C1", "C2", "C3", "C4", "D1", "D2", "E1", "E2", "E3"};
    // The CRC bytes of the terminal's frames are shown in the transport log: none of them may
    // look like card data, or the check below would prove nothing.
    for (const QByteArray &apdu : {status, bytes("80 00 00"), bytes("06 0F 00")})
        ASSERT_TRUE(shownBytes(QString::fromLatin1(ZvtTerminalSimulator::frame(apdu).right(2).toHex(' ').toUpper().prepend(' ')))
                        .intersect(QSet<QString>(cardBytes.begin(), cardBytes.end()))
                        .isEmpty());

    // The missing payment type (-1) and the empty currency leave no fields in the command: after
    // the amount 5.00 comes the track data at once.
    accept(bytes("06 01 0D 04 00 00 00 00 05 00 23 F0 F3 B1 B2 B3"));
    terminal.send(status).send(bytes("06 0F 00"));
    ASSERT_TRUE(zvt.Autorisierung(Currency::fromWhole(5), -1, QString(), bytes("F0 F3 B1 B2 B3")));
    expectScriptDone();
    // The receipt number stands behind the card fields, so reading 42 shows that the message
    // itself was parsed whole.
    EXPECT_EQ(zvt.StatusInfo()->BelegNr(), "42");

    const QString application = read("cApplication.log");
    const QString transport = read("cTransport.log");
    for (const QString &text : {application, transport, applicationSignals.join("\r\n"), transportSignals.join("\r\n")}) {
        const QSet<QString> shown = shownBytes(text);
        for (const QString &card : cardBytes)
            EXPECT_FALSE(shown.contains(card)) << card.toStdString() << " in\n" << text.toStdString();
    }
    // The log puts a wider gap after every tenth byte, here between 00 and 23. The length bytes F0
    // F3 stay readable, only the data after them are masked.
    EXPECT_TRUE(application.contains(" 06 01 0D 04 00 00 00 00 05 00   23 F0 F3 ** ** **"))
        << application.toStdString();
    EXPECT_TRUE(application.contains(" 22 F0 F6 ** ** ** ** 43 21")) << application.toStdString();
    // 0E is the twentieth byte of the message, so the gap falls between it and the masked expiry
    // date.
    EXPECT_TRUE(application.contains(" 0E   ** ** 23 F0 F3 ** ** ** 87 00")) << application.toStdString();
}

TEST_F(TerminalLogTest, EntriesOfBothLogs)
{
    open(true);
    accept(bytes("06 70 00"));
    terminal.send(bytes("06 0F 00"));
    ASSERT_TRUE(zvt.DiagnoseAnfrage());
    expectScriptDone();

    const QString application = read("cApplication.log");
    EXPECT_TRUE(QRegularExpression("(^|\r\n)\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d\\.\\d\\d\\.\\d\\d \\.\\.\\. sende Anmeldung\r\n"
                                   " 06 00 04 00 00 00 08\r\n")
                    .match(application)
                    .hasMatch())
        << application.toStdString();
    EXPECT_TRUE(application.contains("... sende Diagnoseanfrage\r\n 06 70 00\r\n"));
    EXPECT_TRUE(application.contains("... Abschlussnachricht empfangen\r\n 06 0F 00\r\n"));
    // The registration is logged with 00 00 00 in place of the merchant password.
    EXPECT_FALSE(application.contains("73 09 15"));

    const QString transport = read("cTransport.log");
    for (const char *entry : {"Daten wurden vom höheren Layer empfangen", "Daten werden über COM gesendet",
                              "warte auf TL-Antwort (ACK/NAK)", "ACK vom COM empfangen", "Anfang einer Nachricht (?" "?)",
                              "Ende der Nachricht", "CRC der Nachricht bestätigt, sende ACK",
                              "Daten wurden von höherem Layer abgerufen"})
        EXPECT_TRUE(transport.contains(QString::fromUtf8(entry))) << entry;
    // The transport log shows the whole frame, with 10 02 before and 10 03 after the message; the
    // CRC bytes that follow are not compared.
    EXPECT_TRUE(transport.contains("\r\n 10 02 06 0F 00 10 03 ")) << transport.toStdString();

    // The signals carry the same entries as the files.
    EXPECT_EQ(applicationSignals.join("\r\n") + "\r\n", application);
    EXPECT_EQ(transportSignals.join("\r\n") + "\r\n", transport);
}

TEST_F(TerminalLogTest, LoggingOffWritesNothing)
{
    open(false);
    accept(bytes("06 70 00"));
    terminal.send(bytes("06 0F 00"));
    ASSERT_TRUE(zvt.DiagnoseAnfrage());
    expectScriptDone();
    EXPECT_FALSE(zvt.Logging());
    EXPECT_FALSE(QDir(folder()).exists());
    EXPECT_TRUE(applicationSignals.isEmpty());
    EXPECT_TRUE(transportSignals.isEmpty());

    // Turning logging on creates the folders at once. The log file must still be missing at the
    // end, so neither the switch nor the command sent after switching off may create it.
    zvt.setLogging(true);
    EXPECT_TRUE(QDir(folder() + "/LogBackup").exists());
    zvt.setLogging(false);
    accept(bytes("06 70 00"));
    terminal.send(bytes("06 0F 00"));
    ASSERT_TRUE(zvt.DiagnoseAnfrage());
    expectScriptDone();
    EXPECT_FALSE(QFile::exists(folder() + "/cApplication.log"));
}

// Every start of logging begins fresh files; the earlier ones go to LogBackup.
TEST_F(TerminalLogTest, EachStartMovesTheOldLogsAway)
{
    open(true);
    EXPECT_TRUE(QDir(folder() + "/LogBackup").entryList(QDir::Files).isEmpty());
    // The second opening finds the two files of the first and moves both. Sorted by name,
    // cApplication comes before cTransport under the same time stamp.
    open(true);
    const QStringList backups = QDir(folder() + "/LogBackup").entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(backups.size(), 2) << backups.join(", ").toStdString();
    EXPECT_TRUE(QRegularExpression("^\\d{8}_\\d{6}_cApplication\\.log$").match(backups[0]).hasMatch());
    EXPECT_TRUE(QRegularExpression("^\\d{8}_\\d{6}_cTransport\\.log$").match(backups[1]).hasMatch());
    // Appending to the old file would give 2 registrations here.
    EXPECT_EQ(read("cApplication.log").count("sende Anmeldung"), 1);
}
