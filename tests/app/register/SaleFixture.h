#pragma once

#include "RegisterFixture.h"

#include <Variant.h>

#include <QString>

#include <optional>
#include <vector>

namespace registertest {

// An article row of tbArtikel; what is not set keeps these values.
struct ArtikelDaten
{
    QString ean;
    QString plu;
    QString bezeichnung = QStringLiteral("Artikel");
    QString gruppe = QStringLiteral("Waren");
    std::optional<double> vk1 = 10;
    std::optional<double> vk2;
    std::optional<double> vk3;
    double steuerSatz = 19;
    std::optional<double> menge = 1;
    std::optional<double> veMenge = 1;
    double ekPreis = 0;
    QString einheit = QStringLiteral("Stück");
    QString scanCodes;
    bool negativBuchung = false;
    bool rabatt = true;
    bool snAngabe = false;
    bool preisAngabe = false;
    bool wiegeWare = false;
    bool lager = false;
    double istBestand = 0;
    bool pfand = false;
    double pfandVK = 0;
    double pfandSatz = 19;
    QString zusatz1;
    QString zusatz2;
    QString zusatz3;
    QString fileName;
    QString konto;
    QString langText;
};

// The register as built (every routine of the sale entry runs; the later parts' waits are
// recorded), signed in with every right, on a company made from the templates.
class SaleTest : public RegisterTest
{
protected:
    void SetUp() override;

    static void artikel(const ArtikelDaten &a);
    // A running promotion of the EAN from yesterday to today at this net price; its ID.
    qint32 preisAktion(const QString &ean, double preis, QDate beginn = QDate::currentDate().addDays(-1),
                              QDate ende = QDate::currentDate());
    static void kunde(qint32 nr, const QString &name, int preisGruppe = 1, double rabatt = 0, bool steuerBar = true,
                      bool gesperrt = false);

public:
    // The voucher server on the ODBC path: a voucher database of its own, reached through the
    // SQLite ODBC driver (SqliteOdbcDriver, present or not). createGutscheinDatabase makes its
    // file; useGutscheinServer points the program's voucher server settings and the driver of
    // "{SQL Server}" at it.
    static const QString SqliteOdbcDriver;
    static void createGutscheinDatabase(const QString &path);
    static void useGutscheinServer(const QString &path);

protected:

    // Types text (and the multiplier) and runs Enter.
    void enter(const QString &text, const QString &mal = QString());
    // The sale's lines in tbBestellung, by BestellID: one value of a line, and one column
    // over all lines.
    static ado::Variant line(int index, const char *column);
    static std::vector<ado::Variant> column(const char *column);
    static int lineCount();
    // The total the register shows.
    QString total() const;

    // Closes the register, the main window and the company, as the program's end does.
    void closeCompany();
    // Opens the company, a new main window and the register again as the program's start does,
    // the same user signed in; the register runs as built.
    void reopenCompany();

    KasseDouble *kasse = nullptr;
};

} // namespace registertest
