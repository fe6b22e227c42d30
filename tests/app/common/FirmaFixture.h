#pragma once

#include "StartupFixture.h"

#include <Variant.h>

#include <QString>

#include <optional>

namespace ado { class Connection; }

namespace firmatest {

// The station's user in every protocol row of these tests.
constexpr qint64 PersonalNr = 7;
inline const char *LoginName = "kasse7";

// Opens the databases of a company made by FirmaTest as one station does: gConnection,
// gFirmenDaten and the signed-in user gUser. For a second process on the same company.
void openStation(const QString &firmenPath, const QString &databasePath);

// The company's mail settings pointed at a loopback SMTP server on port, without TLS, sent from
// the shop's own address.
void MailUeber(int port);

// A company made from the shipped templates and started up to the current schema, with the
// DATEV accounts, one signed-in user, the system object and its VAT rates 19 and 7.
class FirmaTest : public startuptest::StartupTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // An article row; a missing value is stored as Null.
    void addArtikel(const QString &ean, std::optional<double> veMenge, std::optional<double> istBestand,
                    const QString &einheit = QStringLiteral("Stück"));
    // Set before SetUp: the company from the template with demo data.
    bool m_demoData = false;

    // The stock-taking database from its template, open as gInventurConnection.
    void openInventur();

    // The first value of a query (Null as a Null variant; a missing row fails the test and gives Empty).
    static ado::Variant value(ado::Connection &connection, const QString &sql, const ado::ParameterList &params = {});
    ado::Variant value(const QString &sql, const ado::ParameterList &params = {});

    // Checks that the article search structure holds, row for row, what its triggers write for
    // the articles there are (the lower-cased texts under each article's rowid, the scan-code
    // pieces its view gives), that its index agrees with its rows and that its triggers stand.
    static void expectArtikelSucheAsItsTriggersKeepIt();
};

} // namespace firmatest
