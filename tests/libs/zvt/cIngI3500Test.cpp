#include "ZvtFixture.h"

#include <InstallationSettings.h>
#include <SerialPort.h>
#include <cStatusInfo.h>
#include <cTerminalInfo.h>
#include <cUmsatzCardData.h>
#include <cUmsatzData.h>

#include <Error.h>
#include <ProfileString.h>

#include <QDir>
#include <QElapsedTimer>
#include <QTimer>

#include <functional>

using VyxZVTBase::cIngI3500;
using vyxtest::ZvtTerminalSimulator;
using namespace zvttest;

namespace {

Currency euro(const char *amount)
{
    return Currency::fromDouble(QByteArray(amount).toDouble(), RoundingMode::Exact);
}

// The terminal object's events in the order they came.
class EventLog
{
public:
    explicit EventLog(cIngI3500 &zvt)
    {
        QObject::connect(&zvt, &cIngI3500::TerminalZwischenStatus, &zvt, [this](int status, const QString &text) {
            events << QStringLiteral("Zwischenstatus %1 %2").arg(status).arg(text);
        });
        QObject::connect(&zvt, &cIngI3500::TerminalPrintLine, &zvt,
                         [this](bool center, bool bold, bool high, int spaces, const QString &text) {
                             events << QStringLiteral("Zeile %1%2%3 %4 %5")
                                           .arg(center ? "C" : "-", bold ? "B" : "-", high ? "H" : "-")
                                           .arg(spaces)
                                           .arg(text);
                         });
        QObject::connect(&zvt, &cIngI3500::TerminalPrintFormFeed, &zvt, [this] { events << "Seitenvorschub"; });
        QObject::connect(&zvt, &cIngI3500::TerminalStatusInfo, &zvt, [this] { events << "Statusinformation"; });
    }
    QStringList events;
};

class TerminalTest : public ZvtFixture
{
protected:
    // The terminal's messages of an approved payment after it took the command.
    void approve(const char *statusFields = "04 000000001234 0C 143059 0D 1231 87 0042 8A 06 27 00")
    {
        const QByteArray fields = bytes(statusFields);
        terminal.send(bytes("04 FF 01 0A"))
            .send(bytes("06 D1 0E 40") + "Kartenzahlung")
            .send(bytes("06 D1 02 FF 20"))
            .send(QByteArray("\x04\x0F", 2) + char(fields.size()) + fields)
            .send(bytes("06 0F 00"));
    }
};

} // namespace

TEST_F(TerminalTest, InitDLLOpensThePortAndRegisters)
{
    open();
    EXPECT_TRUE(terminal.fromRegister().startsWith(bytes("10 02 06 00 04 73 09 15 08 10 03 32 BC")));
    EXPECT_EQ(terminal.registerMessages(), QList<QByteArray>({bytes("06 00 04 73 09 15 08"), bytes("80 00 00")}));
    EXPECT_EQ(zvt.FehlerID(), 0);
}

TEST_F(TerminalTest, InitDLLWithACurrencyCode)
{
    accept(bytes("06 00 06 73 09 15 08 09 78"));
    terminal.send(bytes("06 0F 00"));
    EXPECT_EQ(zvt.InitDLL(Port, false, "978"), 0);
    expectScriptDone();
}

// A port that does not exist: 2, and nothing goes out; a registration refused or
// unanswered: 1, and the port is closed again, so a later command fails.
TEST_F(TerminalTest, InitDLLFailures)
{
    EXPECT_EQ(zvt.InitDLL(9, false, QString()), 2);
    EXPECT_EQ(zvt.InitDLL(0, false, QString()), 2);
    EXPECT_TRUE(terminal.fromRegister().isEmpty());

    terminal.expect(bytes("06 00 04 73 09 15 08")).send(bytes("84 83"));
    EXPECT_EQ(zvt.InitDLL(Port, false, QString()), 1);
    EXPECT_EQ(zvt.FehlerID(), 0x83);
    expectScriptDone();
    platform::serial::SerialPort other;
    EXPECT_TRUE(other.Open(Port)) << "the port stayed open";
    other.Close();

    terminal.expectAndIgnore(bytes("06 00 04 73 09 15 08")).advanceClock(1001);
    EXPECT_EQ(zvt.InitDLL(Port, false, QString()), 1);
    expectScriptDone();
    EXPECT_TRUE(other.Open(Port)) << "the port stayed open";
    other.Close();

    const qsizetype written = terminal.fromRegister().size();
    EXPECT_FALSE(zvt.Autorisierung(euro("1.00")));
    EXPECT_EQ(zvt.FehlerID(), 503);
    EXPECT_EQ(terminal.fromRegister().size(), written);
}

TEST_F(TerminalTest, AnApprovedPayment)
{
    open();
    EventLog log(zvt);
    accept(bytes("06 01 07 04 00 00 00 00 12 34"));
    approve();
    EXPECT_TRUE(zvt.Autorisierung(euro("12.34")));
    expectScriptDone();
    EXPECT_EQ(log.events, QStringList({"Zwischenstatus 10 Terminal wartet auf Karteneingabe", "Zeile C-- 0 Kartenzahlung",
                                       "Seitenvorschub", "Statusinformation"}));
    // Every message of the terminal acknowledged once with 80 00 00.
    EXPECT_EQ(terminal.registerMessages().mid(2),
              QList<QByteArray>({bytes("06 01 07 04 00 00 00 00 12 34"), bytes("80 00 00"), bytes("80 00 00"),
                                 bytes("80 00 00"), bytes("80 00 00"), bytes("80 00 00")}));
    const auto info = zvt.StatusInfo();
    EXPECT_EQ(info->KartenName(), "Mastercard");
    EXPECT_EQ(info->BelegNr(), "42");
    EXPECT_EQ(info->Betrag(), euro("12.34"));
    EXPECT_EQ(info->Uhrzeit().time(), QTime(14, 30, 59));
    EXPECT_EQ(zvt.FehlerID(), 0);
    EXPECT_EQ(zvt.FehlerTextKurz(), "");
}

// How a command fails and which code it leaves. Before each, a command succeeded (code 0),
// so a failure that left the old code would read as no error.
TEST_F(TerminalTest, FailuresAndTheirCodes)
{
    open();
    const QByteArray command = bytes("06 01 07 04 00 00 00 00 05 00");
    struct Case
    {
        const char *name;
        std::function<void()> script;
        qint32 code;
        const char *longText;
        const char *shortText;
        int copies; // of the command on the line
    };
    const char *unknownInterface = "unbekannter Fehler von Terminalschnittstelle";
    const char *noAcknowledgement = "Timeout beim Warten auf Bestätigungsnachricht";
    const Case cases[] = {
        {"declined", [&] { terminal.expect(command).send(bytes("84 9C")); }, 156,
         "unbekannter Fehler vom Terminal", "unbekannter Fehler vom Terminal", 1},
        {"aborted at the terminal", [&] { accept(command); terminal.send(bytes("06 1E 01 6C")); }, 108,
         "Abbruch durch TimeOut oder Abbruch-Taste", "Abbruch", 1},
        {"aborted without a code", [&] { accept(command); terminal.send(bytes("06 1E 00")); }, 503,
         unknownInterface, unknownInterface, 1},
        {"no completion", [&] { accept(command); terminal.advanceClock(120000); }, 502,
         "Timeout beim Warten auf Abschlussnachricht", "Timeout beim Warten auf Abschlussnachricht", 1},
        {"no acknowledgement", [&] { terminal.expect(command).advanceClock(2000); }, 501, noAcknowledgement,
         noAcknowledgement, 1},
        {"no ACK byte", [&] { terminal.expectAndIgnore(command).advanceClock(1001); }, 501, noAcknowledgement,
         noAcknowledgement, 1},
        {"refused three times", [&] { terminal.expectAndNak(command, 3); }, 503, unknownInterface, unknownInterface, 3},
    };
    for (const Case &c : cases) {
        terminal.expect(bytes("06 70 00")).send(bytes("80 00 00")).send(bytes("06 0F 00"));
        ASSERT_TRUE(zvt.DiagnoseAnfrage()) << c.name;
        ASSERT_EQ(zvt.FehlerID(), 0);
        const qsizetype before = terminal.registerMessages().size();
        c.script();
        EXPECT_FALSE(zvt.Autorisierung(euro("5.00"))) << c.name;
        EXPECT_EQ(zvt.FehlerID(), c.code) << c.name;
        EXPECT_EQ(zvt.FehlerText(), QString::fromUtf8(c.longText)) << c.name;
        EXPECT_EQ(zvt.FehlerTextKurz(), QString::fromUtf8(c.shortText)) << c.name;
        expectScriptDone();
        EXPECT_EQ(terminal.registerMessages().mid(before).count(command), c.copies) << c.name;
    }
}

// The cancel button of the card-payment dialog calls Abbruch while the payment waits: the
// abort goes out, and the payment ends with 108 at its next look.
TEST_F(TerminalTest, TheRegisterAbortsAWaitingPayment)
{
    open();
    bool aborted = false;
    QObject::connect(&zvt, &cIngI3500::TerminalZwischenStatus, &zvt, [&] {
        QTimer::singleShot(0, &zvt, [&] { aborted = zvt.Abbruch(); });
    });
    accept(bytes("06 01 07 04 00 00 00 00 05 00"));
    terminal.send(bytes("04 FF 01 0A"));
    accept(bytes("06 B0 00"));
    EXPECT_FALSE(zvt.Autorisierung(euro("5.00")));
    EXPECT_TRUE(aborted);
    EXPECT_EQ(zvt.FehlerID(), 108);
    EXPECT_EQ(zvt.FehlerTextKurz(), "Abbruch");
    expectScriptDone();
}

// Each acknowledgement of a terminal message restarts the time limit: intermediate status
// every 60 s for five minutes, then the completion. The clock wraps past FFFFFFFFh meanwhile.
TEST_F(TerminalTest, IntermediateStatusKeepsThePaymentWaiting)
{
    clock.set(0xFFFFFFFFu - 150000);
    open();
    accept(bytes("06 01 07 04 00 00 00 00 05 00"));
    for (int minute = 1; minute <= 5; ++minute)
        terminal.advanceClock(60000).send(bytes("04 FF 01 04"));
    terminal.advanceClock(60000).send(bytes("06 0F 00"));
    EXPECT_TRUE(zvt.Autorisierung(euro("5.00"))) << zvt.FehlerID();
    expectScriptDone();
    EXPECT_LT(clock.now(), 0x10000000u);

    // Without a message for 120 s the payment ends, also across the wrap.
    clock.set(0xFFFFFFFFu - 60000);
    accept(bytes("06 01 07 04 00 00 00 00 05 00"));
    terminal.advanceClock(119999).send(bytes("04 FF 01 04")).advanceClock(120000);
    EXPECT_FALSE(zvt.Autorisierung(euro("5.00")));
    EXPECT_EQ(zvt.FehlerID(), 502);
    expectScriptDone();
}

TEST_F(TerminalTest, AReversal)
{
    open();
    const qsizetype written = terminal.fromRegister().size();
    accept(bytes("06 30 06 73 09 15 87 00 42"));
    terminal.send(bytes("04 0F 06 87 00 43 8A 0A")).send(bytes("06 0F 00"));
    EXPECT_TRUE(zvt.Storno(42));
    expectScriptDone();
    EXPECT_TRUE(terminal.fromRegister().mid(written).startsWith(bytes("10 02 06 30 06 73 09 15 87 00 42 10 03 89 CE")));
    EXPECT_EQ(zvt.StatusInfo()->BelegNr(), "43");
    EXPECT_EQ(zvt.StatusInfo()->KartenName(), "VISA");
}

TEST_F(TerminalTest, ARefund)
{
    open();
    accept(bytes("06 31 0A 73 09 15 04 00 00 00 00 12 34"));
    terminal.send(bytes("06 0F 00"));
    EXPECT_TRUE(zvt.Gutschrift(euro("12.34")));
    expectScriptDone();
}

// The totals come from the terminal's last message, the completion.
TEST_F(TerminalTest, TheEndOfDayWithItsTotals)
{
    open();
    EXPECT_FALSE(zvt.UmsatzDaten());
    const QByteArray totals = bytes("04 000000002550 49 0978 60 F0F2F5 0001 0007 02 000000001500 00 000000000000 "
                                    "01 000000001050");
    const QByteArray completion = QByteArray("\x06\x0F", 2) + char(totals.size()) + totals;
    accept(bytes("06 50 03 73 09 15"));
    terminal.send(QByteArray("\x04\x0F", 2) + char(totals.size()) + totals).send(completion);
    EXPECT_TRUE(zvt.KassenProtokoll());
    expectScriptDone();
    const auto data = zvt.UmsatzDaten();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->Gesamt(), euro("25.50"));
    EXPECT_EQ(data->WKZ(), "0978");
    EXPECT_EQ(data->BelegVon(), 1);
    EXPECT_EQ(data->BelegBis(), 7);
    EXPECT_EQ(data->ECCard()->Count(), 2);
    EXPECT_EQ(data->ECCard()->Betrag(), euro("15.00"));
    EXPECT_EQ(data->MasterCard()->Betrag(), euro("10.50"));
    EXPECT_EQ(data->Visa()->Count(), 0);

    // A bare completion after the status information leaves the totals empty, as it always
    // did: the record is read from the last message.
    accept(bytes("06 50 03 73 09 15"));
    terminal.send(QByteArray("\x04\x0F", 2) + char(totals.size()) + totals).send(bytes("06 0F 00"));
    EXPECT_TRUE(zvt.KassenProtokoll());
    expectScriptDone();
    EXPECT_NE(zvt.UmsatzDaten(), data);
    EXPECT_EQ(zvt.UmsatzDaten()->Gesamt(), Currency());
}

TEST_F(TerminalTest, DiagnosisAndStatusEnquiry)
{
    open();
    accept(bytes("06 70 00"));
    terminal.send(bytes("06 0F 00"));
    EXPECT_TRUE(zvt.DiagnoseAnfrage());
    expectScriptDone();

    const qsizetype written = terminal.fromRegister().size();
    accept(bytes("05 01 00"));
    terminal.send(bytes("06 0F 0C 19") + "VYX01.02SW-7");
    EXPECT_TRUE(zvt.TerminalInfo());
    expectScriptDone();
    EXPECT_TRUE(terminal.fromRegister().mid(written).startsWith(bytes("10 02 05 01 00 10 03 10 06")));
    const auto info = zvt.TerminalInfoData();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->Hersteller(), "VYX");
    EXPECT_EQ(info->Version(), "01.02");
    EXPECT_EQ(info->Softwareversion(), "SW-7");

    // The extended length moves the texts by its two bytes.
    accept(bytes("05 01 00"));
    terminal.send(bytes("06 0F FF 0C 00 19") + "VYX01.02SW-8");
    EXPECT_TRUE(zvt.TerminalInfo());
    expectScriptDone();
    EXPECT_EQ(zvt.TerminalInfoData()->Hersteller(), "VYX");
    EXPECT_EQ(zvt.TerminalInfoData()->Softwareversion(), "SW-8");

    // An answer too short for its texts gives what is there.
    accept(bytes("05 01 00"));
    terminal.send(bytes("06 0F 04 19") + "VYX0");
    EXPECT_TRUE(zvt.TerminalInfo());
    expectScriptDone();
    EXPECT_EQ(zvt.TerminalInfoData()->Hersteller(), "VYX");
    EXPECT_EQ(zvt.TerminalInfoData()->Version(), "0");
    EXPECT_EQ(zvt.TerminalInfoData()->Softwareversion(), "");
}

// A command the terminal refuses with NAK goes out again; the repeat is taken.
TEST_F(TerminalTest, ARefusedCommandIsRepeated)
{
    open();
    terminal.expectAndNak(bytes("06 70 00"), 1);
    accept(bytes("06 70 00"));
    terminal.send(bytes("06 0F 00"));
    EXPECT_TRUE(zvt.DiagnoseAnfrage());
    expectScriptDone();
}

// A message with a broken CRC is answered with NAK, and the terminal's repeat is taken.
TEST_F(TerminalTest, ABrokenMessageIsRefusedAndItsRepeatTaken)
{
    open();
    EventLog log(zvt);
    accept(bytes("06 01 07 04 00 00 00 00 05 00"));
    terminal.sendBrokenOnce(bytes("04 FF 01 0A")).send(bytes("06 0F 00"));
    EXPECT_TRUE(zvt.Autorisierung(euro("5.00")));
    expectScriptDone();
    EXPECT_EQ(log.events, QStringList({"Zwischenstatus 10 Terminal wartet auf Karteneingabe"}));
}

// After a length byte FF the data begin behind the two further length bytes, for every
// message the library reads.
TEST_F(TerminalTest, MessagesInTheExtendedLengthForm)
{
    open();
    EventLog log(zvt);
    accept(bytes("06 01 07 04 00 00 00 00 05 00"));
    terminal.send(bytes("04 FF FF 01 00 0A"))
        .send(bytes("06 D1 FF 02 00 4F 41"))
        .send(bytes("04 0F FF 05 00 87 00 42 8A 2E"))
        .send(bytes("06 1E FF 01 00 6C"));
    EXPECT_FALSE(zvt.Autorisierung(euro("5.00")));
    expectScriptDone();
    EXPECT_EQ(zvt.FehlerID(), 108);
    EXPECT_EQ(log.events, QStringList({"Zwischenstatus 10 Terminal wartet auf Karteneingabe", "Zeile C-- 15 A",
                                       "Statusinformation"}));
    EXPECT_EQ(zvt.StatusInfo()->BelegNr(), "42");
    EXPECT_EQ(zvt.StatusInfo()->KartenName(), "Maestro");
}

// A message that comes while no command waits is handled as well, from the event loop.
TEST_F(TerminalTest, MessagesBetweenCommands)
{
    open();
    EventLog log(zvt);
    terminal.send(bytes("04 FF 01 0B"));
    expectScriptDone();
    EXPECT_EQ(log.events, QStringList({"Zwischenstatus 11 Terminal wartet auf Kartenentnahme"}));
}

// Messages the library has no use for are still acknowledged, so the terminal goes on;
// they raise no event.
TEST_F(TerminalTest, OtherMessagesAreAcknowledged)
{
    open(true);
    EventLog log(zvt);
    accept(bytes("06 01 07 04 00 00 00 00 05 00"));
    terminal.send(bytes("06 D3 03 41 42 43")).send(bytes("04 0A 00")).send(bytes("06 0F 00"));
    EXPECT_TRUE(zvt.Autorisierung(euro("5.00")));
    expectScriptDone();
    EXPECT_TRUE(log.events.isEmpty()) << log.events.join("|").toStdString();
}

// The terminal's print lines and intermediate status as the host gets them.
TEST_F(TerminalTest, PrintLinesAndIntermediateStatus)
{
    open();
    EventLog log(zvt);
    accept(bytes("06 01 07 04 00 00 00 00 05 00"));
    terminal.send(bytes("06 D1 02 4F 41"))
        .send(bytes("06 D1 02 30 42"))
        .send(bytes("06 D1 05 8A C4 00 10 43"))
        .send(bytes("06 D1 01 40"))      // the attribute alone: no line
        .send(bytes("04 FF 01 55"))
        .send(bytes("04 FF 01 F4"))
        .send(bytes("04 FF 01 1E"))
        .send(bytes("04 FF 00"))         // no code: nothing raised
        .send(bytes("04 0F 02 8A 02"))
        .send(bytes("04 0F 02 8A 0A"))
        .send(bytes("06 0F 00"));
    EXPECT_TRUE(zvt.Autorisierung(euro("5.00")));
    expectScriptDone();
    EXPECT_EQ(log.events, QStringList({"Zeile C-- 15 A", "Zeile -BH 0 B", QStringLiteral("Zeile --- 10 Ä") + QChar(0) + "\x10" "C",
                                       "Zwischenstatus 85 Geheimzahl falsch,",
                                       "Zwischenstatus 244 unbekannter Zwischenstatus (244)",
                                       "Zwischenstatus 30 unbekannter Zwischenstatus (30)", "Statusinformation",
                                       "Statusinformation"}));
    // Two status informations in one transaction: the second one counts.
    EXPECT_EQ(zvt.StatusInfo()->KartenName(), "VISA");
}

// The merchant password: the installation's setting until the host gives one; never in
// the log.
TEST_F(TerminalTest, TheMerchantPassword)
{
    QDir().mkpath(InstallationSettings::DataRoot());
    ASSERT_TRUE(platform::ini::WriteProfileString("INSTALLATION", "ZVTDefaultPassword", "112233",
                                                  InstallationSettings::DataRoot() + "Installation.ini"));
    cIngI3500 configured;
    QStringList logged;
    QObject::connect(&configured, &cIngI3500::ApplicationLayerLog, &configured,
                     [&](const QString &text) { logged << text; });
    accept(bytes("06 00 04 11 22 33 08"));
    terminal.send(bytes("06 0F 00"));
    ASSERT_EQ(configured.InitDLL(Port, true, QString()), 0);
    expectScriptDone();
    EXPECT_TRUE(logged.contains(" 06 00 04 00 00 00 08")) << logged.join("|").toStdString();
    EXPECT_EQ(configured.Passwort(), "");

    const struct
    {
        const char *password;
        const char *bytes;
    } cases[] = {{"123", "00 01 23"}, {"12345", "01 23 45"}, {"", "01 23 45"}, {"987654", "98 76 54"}};
    for (const auto &c : cases) {
        configured.setPasswort(c.password);
        EXPECT_EQ(configured.Passwort(), c.password);
        accept(bytes("06 20 03") + bytes(c.bytes));
        terminal.send(bytes("06 0F 00"));
        EXPECT_TRUE(configured.Kopiedruck()) << c.password;
        expectScriptDone();
    }
}

// Arguments a command cannot carry: false with 503, and nothing goes out.
TEST_F(TerminalTest, ArgumentsThatDoNotFit)
{
    open();
    const struct
    {
        const char *name;
        std::function<bool()> call;
    } cases[] = {
        {"negative amount", [&] { return zvt.Autorisierung(euro("-1.00")); }},
        {"a fraction of a cent", [&] { return zvt.Autorisierung(euro("0.005")); }},
        {"thirteen digits", [&] { return zvt.Gutschrift(euro("10000000000.00")); }},
        {"payment type", [&] { return zvt.Autorisierung(euro("1.00"), 256); }},
        {"track byte", [&] { return zvt.Autorisierung(euro("1.00"), -1, "", QVariantList {0xF0, 300}); }},
        {"currency code", [&] { return zvt.Autorisierung(euro("1.00"), -1, "12345"); }},
        {"receipt number below 0", [&] { return zvt.Storno(-1); }},
        {"receipt number above 9999", [&] { return zvt.Storno(10000); }},
        {"long track data", [&] { return zvt.Autorisierung(euro("1.00"), -1, "", QByteArray(250, '\x41')); }},
        {"long keyboard text", [&] { return zvt.TastaturEingabe(1, QString(255, 'x')); }},
        {"seven-digit password", [&] {
             zvt.setPasswort("1234567");
             return zvt.Kopiedruck();
         }},
    };
    const qsizetype written = terminal.fromRegister().size();
    for (const auto &c : cases) {
        EXPECT_FALSE(c.call()) << c.name;
        EXPECT_EQ(zvt.FehlerID(), 503) << c.name;
    }
    EXPECT_EQ(terminal.fromRegister().size(), written);
    // The reversal raises its conversion errors.
    EXPECT_THROW(zvt.Storno(1, 256), platform::Error);
    EXPECT_THROW(zvt.Storno(1, -1, QVariantList {-1}), platform::Error);
    EXPECT_EQ(terminal.fromRegister().size(), written);
}

// The thirteen commands as they go on the line.
TEST_F(TerminalTest, TheCommandsByteForByte)
{
    open();
    const struct
    {
        const char *name;
        std::function<bool()> call;
        const char *apdu;
        bool completes;
    } cases[] = {
        {"Anmeldung", [&] { return zvt.Anmeldung(true, true); }, "06 00 04 73 09 15 0A", true},
        {"Anmeldung 978", [&] { return zvt.Anmeldung(false, true, "978"); }, "06 00 06 73 09 15 08 09 78", true},
        {"Anmeldung nothing", [&] { return zvt.Anmeldung(false, false); }, "06 00 04 73 09 15 00", true},
        {"Autorisierung", [&] { return zvt.Autorisierung(euro("10.10")); }, "06 01 07 04 00 00 00 00 10 10", true},
        {"Autorisierung all",
         [&] {
             return zvt.Autorisierung(euro("12.34"), 0x40, "978", bytes("F0 F2 12 34"),
                                      QVariantList {0xF0, 0xF0, 0xF1, 0x55});
         },
         "06 01 16 04 00 00 00 00 12 34 19 40 49 09 78 23 F0 F2 12 34 24 F0 F0 F1 55", true},
        {"Autorisierung 978", [&] { return zvt.Autorisierung(euro("0.05"), -1, "978"); },
         "06 01 0A 04 00 00 00 00 00 05 49 09 78", true},
        {"Gutschrift", [&] { return zvt.Gutschrift(euro("12.34")); }, "06 31 0A 73 09 15 04 00 00 00 00 12 34", true},
        {"Gutschrift 978", [&] { return zvt.Gutschrift(euro("9999999999.99"), "978"); },
         "06 31 0D 73 09 15 04 99 99 99 99 99 99 49 09 78", true},
        {"Storno", [&] { return zvt.Storno(42); }, "06 30 06 73 09 15 87 00 42", true},
        {"Storno all", [&] { return zvt.Storno(7, 5, bytes("F0 F1 99")); }, "06 30 0C 73 09 15 87 00 07 19 05 23 F0 F1 99",
         true},
        {"Storno 9999", [&] { return zvt.Storno(9999, -1, QVariant(), bytes("F0 F0 F0")); },
         "06 30 0A 73 09 15 87 99 99 24 F0 F0 F0", true},
        {"Abmeldung", [&] { return zvt.Abmeldung(); }, "06 02 00", false},
        {"Kopiedruck", [&] { return zvt.Kopiedruck(); }, "06 20 03 73 09 15", true},
        // The protocol's abort carries no data, whatever code the caller hands in.
        {"Abbruch", [&] { return zvt.Abbruch(); }, "06 B0 00", false},
        {"Abbruch 108", [&] { return zvt.Abbruch(108); }, "06 B0 00", false},
        {"Initialisierung", [&] { return zvt.Initialisierung(); }, "06 93 03 73 09 15", true},
        {"TerminalInfo", [&] { return zvt.TerminalInfo(); }, "05 01 00", true},
        {"KassenProtokoll", [&] { return zvt.KassenProtokoll(); }, "06 50 03 73 09 15", true},
        {"DiagnoseAnfrage", [&] { return zvt.DiagnoseAnfrage(); }, "06 70 00", true},
        {"KarteLesen", [&] { return zvt.KarteLesen(); }, "06 C0 00", true},
        {"TastaturEingabe", [&] { return zvt.TastaturEingabe(4, "AB"); }, "06 32 03 04 41 42", true},
        {"TastaturEingabe empty", [&] { return zvt.TastaturEingabe(0, ""); }, "06 32 01 00", true},
        {"TastaturEingabe Windows-1252", [&] { return zvt.TastaturEingabe(2, "Ä€"); }, "06 32 03 02 C4 80", true},
    };
    for (const auto &c : cases) {
        const qsizetype written = terminal.fromRegister().size();
        accept(bytes(c.apdu));
        if (c.completes)
            terminal.send(bytes("06 0F 00"));
        EXPECT_TRUE(c.call()) << c.name;
        expectScriptDone();
        // The frame by the simulator's own framing: DLE doubled, CRC over the APDU and ETX.
        EXPECT_EQ(terminal.fromRegister().mid(written, ZvtTerminalSimulator::frame(bytes(c.apdu)).size()),
                  ZvtTerminalSimulator::frame(bytes(c.apdu)))
            << c.name;
    }
    // The frames of the protocol's own examples, as written out by hand.
    const struct
    {
        const char *apdu;
        const char *line;
    } examples[] = {
        {"06 02 00", "10 02 06 02 00 10 03 B9 CC"},
        {"80 00 00", "10 02 80 00 00 10 03 F5 1F"},
        {"06 B0 00", "10 02 06 B0 00 10 03 43 F3"},
        {"06 00 04 73 09 15 08", "10 02 06 00 04 73 09 15 08 10 03 32 BC"},
        {"06 01 07 04 00 00 00 00 10 10", "10 02 06 01 07 04 00 00 00 00 10 10 10 10 10 03 F3 04"},
        {"06 30 06 73 09 15 87 00 42", "10 02 06 30 06 73 09 15 87 00 42 10 03 89 CE"},
        {"05 01 00", "10 02 05 01 00 10 03 10 06"},
    };
    for (const auto &e : examples) {
        EXPECT_EQ(ZvtTerminalSimulator::frame(bytes(e.apdu)), bytes(e.line)) << e.apdu;
        EXPECT_TRUE(terminal.fromRegister().contains(bytes(e.line))) << e.apdu;
    }
}

// The result code of the status information decides. A refusal stays a refusal when the
// terminal completes the command after it; a status information without a result code (or
// one that cannot be read) approves nothing, so the cashier's accepted abort ends the command.
TEST_F(TerminalTest, TheResultCodeDecides)
{
    open();
    const QByteArray payment = bytes("06 01 07 04 00 00 00 00 08 49");
    accept(payment);
    terminal.send(bytes("04 0F 07 27 05 87 01 07 8A 06")).send(bytes("06 0F 00"));
    EXPECT_FALSE(zvt.Autorisierung(euro("8.49")));
    EXPECT_EQ(zvt.FehlerID(), 5);
    expectScriptDone();

    accept(bytes("06 30 06 73 09 15 87 01 07"));
    terminal.send(bytes("04 0F 09 27 40 04 00 00 00 00 08 49")).send(bytes("06 0F 00"));
    EXPECT_FALSE(zvt.Storno(107));
    EXPECT_EQ(zvt.FehlerID(), 64);
    EXPECT_EQ(zvt.FehlerText(), "Stornobetrag falsch");
    expectScriptDone();

    for (const char *status : {"04 0F 07 04 00 00 00 00 08 49", "04 0F 00",
                               "04 0F 13 27 00 99 00 3A 3C F0 F1 F0 F0 F0 F0 04 00 00 00 09 99 00"}) {
        bool aborted = false;
        QObject::connect(&zvt, &cIngI3500::TerminalStatusInfo, &zvt, [&] {
            QTimer::singleShot(0, &zvt, [&] { aborted = zvt.Abbruch(); });
        }, Qt::SingleShotConnection);
        accept(payment);
        terminal.send(bytes(status));
        accept(bytes("06 B0 00"));
        EXPECT_FALSE(zvt.Autorisierung(euro("8.49"))) << status;
        EXPECT_TRUE(aborted) << status;
        EXPECT_EQ(zvt.FehlerID(), 108) << status;
        expectScriptDone();
    }
}

// A status information of 30,000 bytes whose keyboard-digit field holds no digits is read and
// acknowledged while the terminal waits, not minutes later.
TEST_F(TerminalTest, ALongStatusInformationIsAcknowledgedAtOnce)
{
    open();
    const int size = 30000;
    const QByteArray status = bytes("04 0F FF") + char(size & 0xFF) + char(size >> 8) + QByteArray(size - 1, char(0x99))
                              + char(0x3B);
    accept(bytes("06 01 07 04 00 00 00 00 08 49"));
    terminal.send(status).send(bytes("06 1E 01 6C"));
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(zvt.Autorisierung(euro("8.49")));
    EXPECT_LT(timer.elapsed(), 5000) << "read as the terminal sent it, the message took many seconds";
    EXPECT_EQ(zvt.FehlerID(), 108);
    expectScriptDone();
}
