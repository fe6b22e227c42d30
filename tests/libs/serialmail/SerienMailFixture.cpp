/*
 * Prepares the customer table and the mail account for the serial mail tests and turns a received
 * mail into JSON that they can check. The customer helpers write through the global connection, so
 * they can be used only between SetUp and TearDown. Mail settings are made on the shared mail
 * object, which useServer() directs to a loopback server.
 */
#include "SerienMailFixture.h"

#include "common/Globals.h"

#include <Connection.h>
#include <ProfileString.h>

#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryFile>

#include <gtest/gtest.h>

namespace serienmailtest {

void SerienMailTest::SetUp()
{
    // The base comes first because the next lines already use the global connection.
    FirmaTest::SetUp();
    // Emptying the table also frees the numbers from 1 on, which addKunden() assigns.
    gConnection->Execute(QStringLiteral("DELETE FROM tbKunden;"));
    gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET Firma1 = ?, EMail = ?;"),
                         {QStringLiteral("Laden Müller"), QStringLiteral("info@laden.de")});
    mail = std::make_shared<VyxSerienMail::CMail>();
    mail->setADOConnection(gConnection);
    mail->setConfigFileName(configFile());
}

void SerienMailTest::TearDown()
{
    // The mail was given the connection, so it is released before the base takes the company down.
    mail.reset();
    FirmaTest::TearDown();
}

void SerienMailTest::addKunde(const Kunde &kunde)
{
    // Columns and values are filled in step, as the marks are bound by position. A customer with
    // Name and Vorname gives the columns KundenNr, EMail, Name, Vorname and four marks. Column
    // names go into the SQL text itself and must be real ones.
    QStringList columns{QStringLiteral("KundenNr"), QStringLiteral("EMail")};
    // No address is stored as Null, which is not the same as an empty text.
    ado::ParameterList values{kunde.nr, kunde.email ? ado::Variant(*kunde.email) : ado::Variant::null()};
    for (const auto &[column, value] : kunde.more) {
        columns.append(column);
        values.push_back(value);
    }
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks.append(QStringLiteral("?"));
    gConnection->Execute(QStringLiteral("INSERT INTO tbKunden (%1) VALUES (%2);")
                             .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                         values);
}

void SerienMailTest::addKunden(int count)
{
    for (int nr = 1; nr <= count; ++nr) {
        addKunde({nr, QStringLiteral("kunde%1@example.com").arg(nr),
                  {{QStringLiteral("Name"), QStringLiteral("Name%1").arg(nr)}}});
    }
}

QString SerienMailTest::configFile() const
{
    return gFirmenPath + QStringLiteral("config.ini");
}

void SerienMailTest::writeConfig(const std::map<QString, QString> &keys, const QString &file) const
{
    for (const auto &[key, value] : keys)
        platform::ini::WriteProfileString(QStringLiteral("SerienMail"), key, value, file.isEmpty() ? configFile() : file);
}

QByteArray SerienMailTest::configBytes() const
{
    QFile file(configFile());
    // A file that cannot be opened gives the same empty result as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void SerienMailTest::useServer(const vyxtest::LoopbackSmtpServer &server, VyxSerienMail::CMail &m) const
{
    m.setServer(QStringLiteral("localhost"));
    m.setPort(server.port());
    m.setEMail(QStringLiteral("info@laden.de"));
    m.setName(QStringLiteral("Laden Müller"));
    m.setFirma(QStringLiteral("Laden Müller GmbH"));
    m.setAntwortAdresse(QStringLiteral("antwort@laden.de"));
    m.setCaFile(server.certificateFile());
}

QJsonObject readMail(const QByteArray &data)
{
    QTemporaryFile file;
    EXPECT_TRUE(file.open());
    file.write(data);
    // Python opens the file by name, so the buffered bytes must be on disk before it starts.
    file.flush();
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral(VYX_MAIL_READER), file.fileName()});
    EXPECT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QByteArray out = python.readAllStandardOutput();
    const QJsonObject mail = QJsonDocument::fromJson(out).object();
    // Output that is not valid JSON becomes an empty object and is caught here, with the start of
    // the output and of the mail shown.
    EXPECT_TRUE(mail.value(QStringLiteral("headers")).toObject().contains(QStringLiteral("Subject")))
        << out.left(400).toStdString() << "\n--- from ---\n" << data.left(400).toStdString();
    return mail;
}

} // namespace serienmailtest
