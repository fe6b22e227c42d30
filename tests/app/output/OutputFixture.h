#pragma once

#include "FirmaFixture.h"

#include <PrintTestSupport.h>

#include <Currency.h>
#include <Variant.h>

#include <QDate>
#include <QString>
#include <QTime>

#include <memory>
#include <vector>

namespace ado { class Recordset; }
namespace VyxOposDllExt { class CPrinter; }

namespace outputtest {

// One posted line, as the posting writes it.
struct Line
{
    QString ean = QStringLiteral("4006381333931");
    QString bezeichnung = QStringLiteral("Bergkäse");
    double menge = 1;
    QString einheit = QStringLiteral("Stück");
    double steuerSatz = 7;
    qint64 gesamtBruttoCents = 450; // the gross line total; net and unit prices follow from it
    QString seriennummer;
    QString zusatz1;
    QString langText;
};

inline Line makeLine(const QString &ean, const QString &bezeichnung, double menge, const QString &einheit,
                     double steuerSatz, qint64 gesamtBruttoCents, const QString &seriennummer = QString())
{
    Line l;
    l.ean = ean;
    l.bezeichnung = bezeichnung;
    l.menge = menge;
    l.einheit = einheit;
    l.steuerSatz = steuerSatz;
    l.gesamtBruttoCents = gesamtBruttoCents;
    l.seriennummer = seriennummer;
    return l;
}

// One posted receipt, as the register's posting writes it.
struct Beleg
{
    QString belegTyp = QStringLiteral("BN");
    qint32 belegNr = 10427;
    QString zahlArt = QStringLiteral("BAR");
    qint32 abschlussID = 1;
    bool storniert = false;
    QString stornoGrund;
    bool gedruckt = false;
    qint32 kundenNr = 0;
    QString vorname;
    QString name;
    QDate datum = QDate(2027, 3, 5);
    ado::Variant zeit = QStringLiteral("14:05:09"); // text on register receipts, a time on invoices
    qint64 gegebenCents = -1; // -1: the gross total
    bool tseNull = false;     // the TSE columns left Null, as order management writes invoices
    std::vector<Line> lines{Line{}};
};

// A company made by the program's own code (FirmaTest), with the device library gOpos on it:
// its receipt printer an installed Windows printer ("Büro" of a file sink), the shipped
// templates in the company's template folder, German TSE mode.
class OutputTest : public firmatest::FirmaTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the receipt and its lines; its BuchungID.
    qint64 post(const Beleg &beleg);
    // A recordset standing on the receipt's row.
    std::shared_ptr<ado::Recordset> buchung(qint64 buchungID);
    // The till period row of this station, open; its AbschlussID.
    qint32 openPeriod(Currency wechselGeld);

    std::shared_ptr<VyxOposDllExt::CPrinter> printer() const;
    // The text of the last job the sink received.
    QString lastPrintText();

    std::unique_ptr<vyxtest::PrinterSink> sink;
};

} // namespace outputtest
