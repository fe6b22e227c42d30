/*
 * Builds a company with three articles and drives the goods-receipt window on it through its own
 * controls and routines. SetUp only stores the articles and prepares the scripted dialogs; a test
 * calls openWindow() itself, so it can first store lines with addLine(). The helpers scan(),
 * field(), button() and grid() look controls up in that window and need it open. count() and
 * addLine() work on the database and can be used without it.
 */
#include "WarenEingangFixture.h"

#include "ModalDriver.h"

#include "common/Globals.h"

#include <Button.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <DataGrid.h>
#include <Field.h>
#include <Recordset.h>

#include <QDate>

namespace stocktest {

void WarenEingangTest::SetUp()
{
    FirmaTest::SetUp();
    gKelvane.reset();
    gConnection->Execute(QStringLiteral(
        "INSERT INTO tbArtikel (EAN, PLU, Bezeichnung, Einheit, VEEinheit, VEMenge, SollBestand, IstBestand, "
        "ScanCodes, Zusatz1) VALUES "
        "(?, '17', 'Saft', 'Flasche', 'Karton', 6, 20, 10, 'X#SCAN1234#Y', 'Bio'),"
        "(?, NULL, 'Brot', 'Stück', 'Stück', 1, 0, 5, NULL, NULL),"
        "(?, NULL, 'Milch', 'Liter', 'Kiste', 12, 0, NULL, NULL, NULL);"),
                         {Saft, Brot, Milch});
    dialogs = std::make_unique<vyxtest::ScriptedDialogs>();
}

// The window goes first, while the scripted dialogs and the company's database are still there.
void WarenEingangTest::TearDown()
{
    window.reset();
    dialogs.reset();
    FirmaTest::TearDown();
}

void WarenEingangTest::openWindow()
{
    window = std::make_unique<frmArtikelWarenEingang>();
}

qint64 WarenEingangTest::addLine(const QString &ean, double menge, const QString &maschine)
{
    gConnection->Execute(QStringLiteral("INSERT INTO tbArtikelWarenEingang (Maschine, EAN, Bezeichnung, Menge, "
                                        "Einheit, IstBestand, IsVerbucht, EingangDatum) VALUES (?, ?, 'Zeile', ?, "
                                        "'Karton', 0, 0, ?);"),
                         {maschine, ean, menge, QDate(2026, 3, 2)});
    // The row just inserted has the highest EingangID, provided no other station inserts in
    // between.
    return value(QStringLiteral("SELECT MAX(EingangID) FROM tbArtikelWarenEingang;")).toLongLong();
}

void WarenEingangTest::scan(const QString &code, double menge)
{
    // The article is looked up before the quantity is set, and cmdAdd_Click() then takes both from
    // the window.
    field("sevEAN")->setText(code);
    window->SearchArtikel();
    field("sevAnzahl")->setValue(menge);
    window->cmdAdd_Click();
}

qint64 WarenEingangTest::count(const QString &sql, const ado::ParameterList &params)
{
    return value(sql, params).toLongLong();
}

platform::ui::CaptionEdit *WarenEingangTest::field(const char *name) const
{
    return vyxtest::control<platform::ui::CaptionEdit>(window.get(), QString::fromLatin1(name));
}

platform::ui::Button *WarenEingangTest::button(const char *name) const
{
    return vyxtest::control<platform::ui::Button>(window.get(), QString::fromLatin1(name));
}

platform::ui::DataGrid *WarenEingangTest::grid(const char *name) const
{
    return vyxtest::control<platform::ui::DataGrid>(window.get(), QString::fromLatin1(name));
}

} // namespace stocktest
