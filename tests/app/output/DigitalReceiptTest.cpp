/*
 * Sends a filled receipt as JSON to a local HTTP server and checks the request, the messages and
 * the log. SetUp posts a two-line receipt and fills the printer's Kassenbon object from it;
 * account() then writes the service's address, login and switches to tbFirmenDaten, and
 * SendDigitalReceipt works from both. The tests therefore call account() before each sending.
 * Refused or impossible sendings must return false and show a message that was announced to the
 * dialog double beforehand.
 */
#include "OutputFixture.h"

#include "common/Globals.h"
#include "output/DigitalReceipt.h"
#include "output/KassenBelegContent.h"

#include <CApplication.h>
#include <CPrinter.h>
#include <Connection.h>
#include <InstallationSecret.h>
#include <InstallationSettings.h>
#include <LoopbackHttpServer.h>
#include <content/CArtikel.h>
#include <content/Kassenbon.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <mutex>

using namespace outputtest;
using vyxtest::LoopbackHttpServer;

namespace {

// Kept in clear here so that the tests can build the expected login header from it and search the
// log for it.
const QString Password = QStringLiteral("Geheim!42");

// At namespace level because a Qt message handler is a plain function pointer and cannot carry an
// object to write to.
QStringList logLines;
std::mutex logMutex;

// Qt calls the handler on the thread that logs, hence the lock around the shared list.
void captureLog(QtMsgType, const QMessageLogContext &, const QString &text)
{
    std::lock_guard lock(logMutex);
    logLines << text;
}

class DigitalReceiptTest : public OutputTest
{
protected:
    // The blanks around the serial number, the addition and the long text are deliberate: the
    // tests expect them trimmed. The amounts are line totals in cents, so two pieces of cheese
    // cost 9.00 together and the receipt comes to 9.00 + 5.99 = 14.99.
    void SetUp() override
    {
        OutputTest::SetUp();
        Beleg b;
        b.kundenNr = 33;
        b.vorname = QStringLiteral("Anna");
        b.name = QStringLiteral("Sonnenschein");
        b.lines = {makeLine(QStringLiteral("4006381333931"), QStringLiteral("Bergkäse"), 2, QStringLiteral("Stück"), 7,
                            900, QStringLiteral(" SN-77 ")),
                   makeLine(QStringLiteral("2"), QStringLiteral("Rotwein"), 1, QStringLiteral("Fl"), 19, 599)};
        b.lines[0].zusatz1 = QStringLiteral(" Bio ");
        b.lines[0].langText = QStringLiteral("  Aus dem Allgäu  ");
        ASSERT_TRUE(FillOposObject_KassenBeleg(*buchung(post(b))));
    }

    // The parameters are variants so that a test can also store Null in the columns. The password
    // goes into the record in its protected form, as the sending code has to reveal it from there.
    void account(const ado::Variant &url, const ado::Variant &sendLangText = true, const ado::Variant &sendZusatz = true)
    {
        gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET DR_SoapUrl=?, DR_LoginEMail=?, DR_LoginPWD=?, "
                                            "DR_VertragNr=?, DR_SendLangText=?, DR_SendZusatz=?;"),
                             {url, QStringLiteral("laden@example.de"), InstallationSecret::Protect(Password),
                              QStringLiteral("4711"), sendLangText, sendZusatz});
    }

    // Returns the body of the one request expected. Any other number is recorded as a failure and
    // gives an empty object, since front() needs an element and ASSERT cannot be used in a
    // function that returns a value.
    QJsonObject sentBody(const LoopbackHttpServer &server)
    {
        if (server.requests().size() != 1) {
            ADD_FAILURE() << "requests: " << server.requests().size();
            return {};
        }
        return QJsonDocument::fromJson(server.requests().front().body).object();
    }
};

} // namespace

TEST_F(DigitalReceiptTest, NoAddressOfTheServiceMeansNoRequest)
{
    LoopbackHttpServer server({});
    struct Case
    {
        ado::Variant url;
        const char *message;
    };
    // Null and blanks count as an account that was never set up. The default address and the one
    // InstallationSettings returns lead to the other message, that the service's address is
    // missing.
    const Case cases[] = {
        {ado::Variant::null(), "Es sind noch keine Zugangsdaten für den Digitalen Kassenbon eingerichtet."},
        {QStringLiteral("   "), "Es sind noch keine Zugangsdaten für den Digitalen Kassenbon eingerichtet."},
        {QString::fromLatin1(InstallationSettings::Constants::DefaultDigitalReceiptUrl),
         "Für den Digitalen Kassenbon ist noch keine Adresse des Dienstes eingerichtet."},
        {InstallationSettings::DigitalReceiptUrl(), "Für den Digitalen Kassenbon ist noch keine Adresse des Dienstes"},
    };
    for (const Case &c : cases) {
        account(c.url);
        // Announced before the call, because the message appears while SendDigitalReceipt is still
        // running.
        dialogs.expectMessage(gAppName, QString::fromUtf8(c.message), platform::ui::vbOK);
        EXPECT_FALSE(SendDigitalReceipt());
        EXPECT_EQ(dialogs.requests().back().style, platform::ui::vbOKOnly | platform::ui::vbInformation);
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(DigitalReceiptTest, TheReceiptGoesOutWithTheAccountInTheOrderOfItsProperties)
{
    LoopbackHttpServer server({});
    account(server.url());
    ASSERT_TRUE(SendDigitalReceipt());
    ASSERT_EQ(server.requests().size(), 1u);
    const LoopbackHttpServer::Request request = server.requests().front();
    EXPECT_EQ(request.header("Authorization"), "Basic " + QByteArray("laden@example.de:Geheim!42").toBase64())
        << "the stored password, revealed for the request only";
    // The properties in the order the receipt hands them over.
    const QByteArray body = request.body;
    // The order is checked in the raw bytes, since QJsonObject sorts its keys when parsing. Quotes
    // and colon belong to the search text, so "Steuer" matches neither "Beleg_Steuer" nor
    // "SteuerText". A missing key gives -1, which is never greater than the last position and so
    // fails too.
    qsizetype at = -1;
    for (const char *key : {"SoftwareName", "Account_SoapUrl", "Account_Vertrag", "Firma_Name", "Firma_Zusatz",
                            "Firma_Strasse", "Firma_PLZ", "Firma_Ort", "Firma_Telefon", "Firma_EMail", "Firma_Internet",
                            "Firma_SteuerNummer", "Kunde_Nummer", "Kunde_Anrede", "Kunde_Name", "Kunde_Firma",
                            "Kunde_Strasse", "Kunde_PLZ", "Kunde_Ort", "TSE_SerialNumber", "TSE_Signatur", "TSE_ClientID",
                            "TSE_TimeFormat", "TSE_HashAlgorithmus", "TSE_PublicKey", "TSE_StartDateTime",
                            "TSE_StopDateTime", "TSE_TransactionNumber", "TSE_SignaturCount", "Beleg_Nummer",
                            "Beleg_Datum", "Beleg_Zeit", "Beleg_Mitarbeiter", "Beleg_Brutto", "Beleg_Netto",
                            "Beleg_Steuer", "Beleg_ZahlArt", "Beleg_Gegeben", "Beleg_RueckGeld", "Beleg_CurrencySymbol",
                            "Steuer", "Artikel"}) {
        const qsizetype found = body.indexOf(QByteArray("\"") + key + "\":");
        EXPECT_GT(found, at) << key;
        at = found;
    }
    const QJsonObject o = QJsonDocument::fromJson(body).object();
    EXPECT_EQ(o.value(QStringLiteral("SoftwareName")).toString(), gAppName);
    EXPECT_EQ(o.value(QStringLiteral("Account_Vertrag")).toString(), QStringLiteral("4711"));
    EXPECT_EQ(o.value(QStringLiteral("Beleg_Datum")).toString(), QStringLiteral("05.03.2027"));
    EXPECT_EQ(o.value(QStringLiteral("Beleg_Zeit")).toString(), QStringLiteral("14:05:09"));
    EXPECT_EQ(o.value(QStringLiteral("Kunde_Name")).toString(), QStringLiteral("Anna Sonnenschein"));
    EXPECT_EQ(o.value(QStringLiteral("Kunde_Nummer")).toInt(), 33);
    EXPECT_EQ(o.value(QStringLiteral("Beleg_CurrencySymbol")).toString(), QStringLiteral("€"));
    // Looks at the bytes instead of the parsed number, to pin down how the amount is written: as a
    // bare number with a decimal point, not as a string.
    EXPECT_TRUE(body.contains("\"Beleg_Brutto\":14.99,"));
    const QJsonArray steuer = o.value(QStringLiteral("Steuer")).toArray();
    // One entry per VAT rate on the receipt, here 7 % and 19 %, with the lower rate first.
    ASSERT_EQ(steuer.size(), 2);
    EXPECT_EQ(steuer.at(0).toObject().value(QStringLiteral("SteuerText")).toString(), QStringLiteral("7,0% auf"));
    const QJsonObject kaese = o.value(QStringLiteral("Artikel")).toArray().at(0).toObject();
    // The trimmed serial number is appended to the article name after a carriage return.
    EXPECT_EQ(kaese.value(QStringLiteral("Name")).toString(), QStringLiteral("Bergkäse\rSerien-Nr. SN-77"));
    EXPECT_EQ(kaese.value(QStringLiteral("Zusatz")).toString(), QStringLiteral("Bio"));
    EXPECT_EQ(kaese.value(QStringLiteral("LangText")).toString(), QStringLiteral("Aus dem Allgäu"));
    EXPECT_EQ(kaese.value(QStringLiteral("Anzahl")).toInt(), 2);
    EXPECT_EQ(kaese.value(QStringLiteral("GPBrutto")).toDouble(), 9);
}

TEST_F(DigitalReceiptTest, TheSwitchesAndTheDateFollowTheirRules)
{
    struct Case
    {
        ado::Variant sendLangText;
        ado::Variant sendZusatz;
        const char *langText;
        const char *zusatz;
    };
    // Changes the object that SetUp filled, not the posted rows, so these values reach the sending
    // code untrimmed. ArtikelItem counts from 1, while the JSON array read below starts at 0.
    const auto kaese = printer()->Kassenbon()->ArtikelItem(1);
    kaese->setZusatz1(QString());
    kaese->setZusatz2(QStringLiteral(" B "));
    kaese->setZusatz3(QStringLiteral("C"));
    // A date without a time: it must go out unchanged, with Beleg_Zeit empty.
    printer()->Kassenbon()->setDatum(QStringLiteral("24.12.2020"));
    // With the first addition empty, the joined text keeps a leading blank: " B C". A switch that
    // is off empties the value.
    const Case cases[] = {
        {true, true, "Aus dem Allgäu", " B C"},
        {false, false, "", ""},
        {ado::Variant::null(), ado::Variant::null(), "Aus dem Allgäu", " B C"}, // Null counts as on
    };
    for (const Case &c : cases) {
        // A new server for each case, because sentBody accepts exactly one request.
        LoopbackHttpServer server({});
        account(server.url(), c.sendLangText, c.sendZusatz);
        ASSERT_TRUE(SendDigitalReceipt());
        const QJsonObject o = sentBody(server);
        const QJsonObject line = o.value(QStringLiteral("Artikel")).toArray().at(0).toObject();
        EXPECT_EQ(line.value(QStringLiteral("LangText")).toString(), QString::fromUtf8(c.langText));
        EXPECT_EQ(line.value(QStringLiteral("Zusatz")).toString(), QString::fromUtf8(c.zusatz));
        EXPECT_EQ(o.value(QStringLiteral("Beleg_Datum")).toString(), QStringLiteral("24.12.2020"));
        EXPECT_EQ(o.value(QStringLiteral("Beleg_Zeit")).toString(), QString());
    }
}

TEST_F(DigitalReceiptTest, AReceiptTheServiceDidNotTakeIsShownWithItsReasonAndThePasswordStaysOutOfTheLog)
{
    // The previous handler is kept and put back below. The checks in between are EXPECTs, so a
    // failure among them does not skip that step.
    const QtMessageHandler previous = qInstallMessageHandler(captureLog);
    LoopbackHttpServer refusing({false, 503, false});
    account(refusing.url());
    // The 503 given to the server must come back in the message as the reason.
    dialogs.expectMessage(gAppName, QStringLiteral("Der digitale Kassenbon konnte nicht übermittelt werden.\r\n\r\nHTTP 503"),
                          platform::ui::vbOK);
    EXPECT_FALSE(SendDigitalReceipt());
    EXPECT_EQ(dialogs.requests().back().style, platform::ui::vbOKOnly | platform::ui::vbExclamation);

    // Plain http to another machine is refused before any connection.
    account(QStringLiteral("http://192.0.2.10/belege"));
    dialogs.expectMessage(gAppName, QStringLiteral("https://"), platform::ui::vbOK);
    EXPECT_FALSE(SendDigitalReceipt());
    // The handler is put back before the lock is taken. A message logged by this thread while it
    // holds the mutex would otherwise enter captureLog and wait for the same mutex.
    qInstallMessageHandler(previous);
    std::lock_guard lock(logMutex);
    // Without a logged line the loop below would pass without having checked anything.
    EXPECT_FALSE(logLines.isEmpty());
    for (const QString &line : std::as_const(logLines))
        EXPECT_FALSE(line.contains(Password)) << line.toStdString();
}
