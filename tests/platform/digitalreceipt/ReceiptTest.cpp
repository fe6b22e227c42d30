/*
 * Sends digital receipts to a loopback HTTP server and inspects what arrives there. A receipt is
 * created through the COM registry, filled by setters and item calls, then sent with SendData,
 * which returns whether it was delivered and leaves the reason in LastError. The tests cover the
 * exact JSON text, the login, the answers that count as delivery, time-outs, and which addresses
 * and certificates are accepted. The password may appear only in the authentication header, never
 * in the body, an error text or a log line.
 */
#include <ComRegistry.h>
#include <Receipt.h>

#include <LoopbackHttpServer.h>

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <mutex>

using DRComLib::Receipt;
using vyxtest::LoopbackHttpServer;

namespace {

// Every message the program logs while the object lives.
class LogCapture
{
public:
    // Qt takes a plain function as message handler, so all state is static. Use one object at a
    // time: a nested one would overwrite the saved handler, and the outer one could not restore
    // it. Captured lines stay after the object is gone.
    LogCapture() { s_previous = qInstallMessageHandler(&LogCapture::handler); }
    ~LogCapture() { qInstallMessageHandler(s_previous); }
    static QStringList lines()
    {
        // Messages may be logged from any thread, so the list is copied under the lock that the
        // handler also takes.
        std::lock_guard lock(s_mutex);
        return s_lines;
    }

private:
    static void handler(QtMsgType, const QMessageLogContext &, const QString &text)
    {
        std::lock_guard lock(s_mutex);
        s_lines << text;
    }
    static inline QtMessageHandler s_previous = nullptr;
    static inline std::mutex s_mutex;
    static inline QStringList s_lines;
};

// Gives a receipt ready to send; tests add or override what they need. These setters run first, so
// their fields also lead the JSON.
std::shared_ptr<Receipt> receiptFor(const QString &url)
{
    auto r = platform::com::CreateObject<Receipt>(QStringLiteral("DRComLib.Receipt"));
    r->setSoftwareName(QStringLiteral("Vyx Group Tessaro"));
    r->setAccount_LoginName(QStringLiteral("laden@example.de"));
    r->setAccount_LoginPWD(QStringLiteral("Geheim!42"));
    r->setAccount_SoapUrl(url);
    r->setAccount_Vertrag(QStringLiteral("4711"));
    r->setTimeoutMilliseconds(3000);
    return r;
}

// Returns the top-level keys in the order in which they stand in the text. Each is searched with
// its quotes and colon, so "Steuer" does not match "SteuerSatz". The first hit counts; the nested
// "Steuer" does no harm because it comes after the outer one.
QStringList keysOf(const QByteArray &json)
{
    // QJsonObject sorts its keys; the order on the wire is read from the text itself.
    QStringList keys;
    const QJsonObject object = QJsonDocument::fromJson(json).object();
    QList<std::pair<qsizetype, QString>> positions;
    for (const QString &key : object.keys())
        positions.append({json.indexOf("\"" + key.toUtf8() + "\":"), key});
    std::sort(positions.begin(), positions.end());
    for (const auto &p : positions)
        keys << p.second;
    return keys;
}

} // namespace

TEST(DigitalReceipt, TheRequestCarriesTheReceiptInCallOrderWithTheLoginAsBasicAuthentication)
{
    LoopbackHttpServer server({});
    const auto r = receiptFor(server.url());
    ASSERT_TRUE(r) << "the class is registered under its ProgID";
    // The order of these calls is the order of fields expected in the request below.
    r->setFirma_Name(QStringLiteral("Feinkost Sonnenschein"));
    // Zero is a value like any other and must still be sent.
    r->setKunde_Nummer(0);
    r->setTSE_SignaturCount(622);
    r->setBeleg_Datum(QStringLiteral("24.12.2020"));
    r->setBeleg_Zeit(QStringLiteral("14:05:09"));
    // Raw values count ten-thousandths: 123450 has to arrive as 12.345, and 200000 as 20 without
    // decimals.
    r->setBeleg_Brutto(Currency::fromRaw(123450));
    r->setBeleg_Netto(Currency::fromRaw(200000));
    r->setBeleg_CurrencySymbol(QStringLiteral("€"));
    r->AddSteuerItem(Currency::fromWhole(19), QStringLiteral("19,0% auf"), Currency::fromRaw(103739),
                     Currency::fromRaw(123450), Currency::fromRaw(19711));
    // The carriage return in the name must survive JSON escaping, as checked after parsing.
    r->AddArtikelItem(QStringLiteral("4006381333931"), QStringLiteral("Bergkäse\rSerien-Nr. 77"), QStringLiteral(" Bio"),
                      QString(), 1.5, QStringLiteral("kg"), 7, Currency::fromRaw(82300), Currency::fromRaw(123450));
    r->AddArtikelItem(QStringLiteral("1"), QStringLiteral("Tüte"), QString(), QString(), 2, QString(), 19,
                      Currency::fromRaw(1000), Currency::fromRaw(2000));
    ASSERT_TRUE(r->SendData()) << r->LastError().toStdString();

    // Must hold before front() is called, which is undefined on an empty list.
    ASSERT_EQ(server.requests().size(), 1u);
    const LoopbackHttpServer::Request request = server.requests().front();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/belege");
    EXPECT_EQ(request.header("Content-Type"), "application/json; charset=utf-8");
    // Basic authentication is login, colon and password in Base64.
    EXPECT_EQ(request.header("Authorization"), "Basic " + QByteArray("laden@example.de:Geheim!42").toBase64());
    EXPECT_FALSE(request.body.contains("Geheim")) << "the password travels only as authentication";
    EXPECT_FALSE(request.body.contains("laden@example.de"));
    // The login, password and time-out were set too, but must not show up as fields.
    EXPECT_EQ(keysOf(request.body),
              (QStringList{"SoftwareName", "Account_SoapUrl", "Account_Vertrag", "Firma_Name", "Kunde_Nummer",
                           "TSE_SignaturCount", "Beleg_Datum", "Beleg_Zeit", "Beleg_Brutto", "Beleg_Netto",
                           "Beleg_CurrencySymbol", "Steuer", "Artikel"}));
    // Amounts exactly as the decimals they are; whole numbers as integers.
    EXPECT_TRUE(request.body.contains("\"Beleg_Brutto\":12.345")) << request.body.toStdString();
    EXPECT_TRUE(request.body.contains("\"Beleg_Netto\":20,"));
    EXPECT_TRUE(request.body.contains("\"Kunde_Nummer\":0,"));
    // Compared as text, because parsing would hide how the decimals were written and the order of
    // the fields.
    EXPECT_TRUE(request.body.contains(
        "\"Steuer\":[{\"SteuerSatz\":19,\"SteuerText\":\"19,0% auf\",\"Netto\":10.3739,\"Brutto\":12.345,"
        "\"Steuer\":1.9711}]"));
    const QJsonArray artikel = QJsonDocument::fromJson(request.body).object().value(QStringLiteral("Artikel")).toArray();
    ASSERT_EQ(artikel.size(), 2);
    EXPECT_EQ(artikel.at(0).toObject().value(QStringLiteral("Name")).toString(), QStringLiteral("Bergkäse\rSerien-Nr. 77"));
    EXPECT_EQ(artikel.at(0).toObject().value(QStringLiteral("Anzahl")).toDouble(), 1.5);
    EXPECT_EQ(artikel.at(1).toObject().value(QStringLiteral("Name")).toString(), QStringLiteral("Tüte"));
    // The umlaut travels as its two UTF-8 bytes, and empty texts are sent as "" and not left out.
    EXPECT_TRUE(request.body.contains("\"EAN\":\"1\",\"Name\":\"T\xc3\xbcte\",\"Zusatz\":\"\",\"LangText\":\"\","
                                      "\"Anzahl\":2,\"Einheit\":\"\",\"SteuerSatz\":19,\"EPBrutto\":0.1,\"GPBrutto\":0.2}"));
}

TEST(DigitalReceipt, OnlyA2xxAnswerIsADeliveredReceipt)
{
    struct Case
    {
        int status;
        bool delivered;
        const char *reason;
    };
    // The status decides alone: 204 counts although it has no content, while a redirect is a
    // failure like 401 or 503.
    for (const Case c : {Case{200, true, ""}, Case{204, true, ""}, Case{503, false, "HTTP 503"},
                         Case{301, false, "HTTP 301"}, Case{401, false, "HTTP 401"}}) {
        LoopbackHttpServer server({false, c.status, false});
        const auto r = receiptFor(server.url());
        EXPECT_EQ(r->SendData(), c.delivered) << c.status;
        EXPECT_EQ(r->LastError(), QString::fromLatin1(c.reason)) << c.status;
        // A fresh server for each case makes this count exact; it also shows that a failed receipt
        // is not sent again.
        EXPECT_EQ(server.requests().size(), 1u) << "no redirect is followed";
    }
}

TEST(DigitalReceipt, ATimeOutIsAnUndeliveredReceiptAndThePasswordIsInNoLog)
{
    LogCapture log;
    LoopbackHttpServer server({false, 200, true});
    const auto r = receiptFor(server.url());
    // Shortens the limit from receiptFor so that the test waits about one second for the missing
    // answer.
    r->setTimeoutMilliseconds(1000);
    EXPECT_FALSE(r->SendData());
    EXPECT_FALSE(r->LastError().isEmpty());
    EXPECT_FALSE(r->LastError().contains(QStringLiteral("Geheim!42")));

    // A second kind of failure, so that the log check covers an HTTP error as well as a time-out.
    LoopbackHttpServer refusing({false, 503, false});
    EXPECT_FALSE(receiptFor(refusing.url())->SendData());
    // Without any line the loop below would pass without checking anything.
    EXPECT_FALSE(LogCapture::lines().isEmpty()) << "the failures are logged";
    for (const QString &line : LogCapture::lines())
        EXPECT_FALSE(line.contains(QStringLiteral("Geheim"))) << line.toStdString();
}

TEST(DigitalReceipt, OnlyHttpsLeavesThisMachineAndTheCertificateIsChecked)
{
    // Plain http to another machine: refused before any connection.
    for (const char *address : {"http://192.0.2.10/belege", "ftp://127.0.0.1/belege", "belege", ""}) {
        // Refused are plain http to another host, a different scheme even on this machine, a text
        // without a scheme, and an empty address. Each must leave a reason.
        const auto r = receiptFor(QString::fromLatin1(address));
        EXPECT_FALSE(r->SendData()) << address;
        EXPECT_FALSE(r->LastError().isEmpty()) << address;
    }
    // Plain http is allowed to this machine, whether it is named by number or by name.
    for (const char *host : {"127.0.0.1", "localhost"}) {
        LoopbackHttpServer server({});
        // Only the host is exchanged; the port the server listens on stays.
        const QString url = server.url().replace(QStringLiteral("127.0.0.1"), QString::fromLatin1(host));
        EXPECT_TRUE(receiptFor(url)->SendData()) << host;
    }

    // TLS with a certificate nobody vouches for: no request, no password.
    LoopbackHttpServer tls({true, 200, false});
    const auto untrusted = receiptFor(tls.url());
    EXPECT_FALSE(untrusted->SendData());
    // The login is a request header, so with no request it was not sent either.
    EXPECT_TRUE(tls.requests().empty());
    EXPECT_EQ(tls.refusedHandshakes(1), 1);

    // Same server and same settings; the CA file alone makes the difference. The single request
    // counted below is therefore this one.
    const auto trusted = receiptFor(tls.url());
    trusted->setCaFile(tls.certificateFile());
    EXPECT_TRUE(trusted->SendData()) << trusted->LastError().toStdString();
    EXPECT_EQ(tls.requests().size(), 1u);
}
