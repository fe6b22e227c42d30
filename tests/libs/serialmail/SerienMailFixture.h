#pragma once

#include "FirmaFixture.h"

#include <CMail.h>
#include <LoopbackSmtpServer.h>

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <map>
#include <memory>

namespace serienmailtest {

// A customer row: KundenNr and EMail, the other columns as given (Null when left out).
struct Kunde
{
    int nr;
    std::optional<QString> email;
    std::map<QString, QString> more = {};
};

// A company made from the shipped templates without its demo customers, the company record
// "Laden Müller" / "info@laden.de", and a CMail on it as the customer window hands it over.
class SerienMailTest : public firmatest::FirmaTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    static void addKunde(const Kunde &kunde);
    // Customers 1..count with addresses kunde<n>@example.com.
    static void addKunden(int count);
    QString configFile() const;
    // Writes keys of section SerienMail.
    void writeConfig(const std::map<QString, QString> &keys, const QString &file = QString()) const;
    QByteArray configBytes() const;
    // Points the mail account at the loopback server (STARTTLS, its certificate trusted).
    void useServer(const vyxtest::LoopbackSmtpServer &server, VyxSerienMail::CMail &mail) const;

    std::shared_ptr<VyxSerienMail::CMail> mail;
};

// A received mail as python3's email parser reads it (see read_mail.py).
QJsonObject readMail(const QByteArray &data);

} // namespace serienmailtest
