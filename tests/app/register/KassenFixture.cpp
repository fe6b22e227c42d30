/*
 * Gives the closing tests a register with recorded side effects, a drawer double and till periods
 * they can set up and read back. SetUp puts the drawer into a fresh gOpos and adds the colleague
 * on top of the journal's company. The tests then book through the helpers, which work on the
 * period named by periodeID.
 */
#include "KassenFixture.h"

#include "ModalDriver.h"

#include "common/Globals.h"
#include "partners/rights/Rechte.h"

#include <CApplication.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <DataGrid.h>
#include <Field.h>
#include <Recordset.h>

namespace registertest {

Currency cents(qint64 c)
{
    // The raw value counts ten-thousandths, so 250 cents become 25000, which is 2.50.
    return Currency::fromRaw(c * 100);
}

KassenKasse::KassenKasse(frmMDIMain &main)
    : JornalKasse(main)
{
}

frmKasse::KassenSchnittErgebnis KassenKasse::TerminalKassenSchnitt()
{
    ++kassenSchnitte;
    return schnitt;
}

bool KassenKasse::AbschlussDrucken(qint32 nType, bool bAbschluss, bool bKopie)
{
    abschlussDrucke << QStringLiteral("%1(%2)").arg(bAbschluss ? QLatin1Char('Z') : QLatin1Char('X')).arg(nType);
    // Without the real print, kind 0 is answered as not printed and other kinds as printed.
    return druckeEcht ? frmKasse::AbschlussDrucken(nType, bAbschluss, bKopie) : nType != 0;
}

void KassenKasse::AbschlussAbmelden()
{
    ++abmeldungen;
}

void KassenTest::SetUp()
{
    JornalTest::SetUp();
    oposVorher = gOpos;
    gOpos = std::make_shared<VyxOposDllExt::CApplication>();
    gOpos->setCashDrawer(lade);
    periodeID = abschlussID();
    // UserGruppe of the colleague below must match this Bezeichnung, as that ties the rights to
    // the person; -1 is the stored true.
    gConnection->Execute(QStringLiteral("INSERT INTO tbRechte (Bezeichnung, XBON, ZBON, Einlage, Entnahme) "
                                        "VALUES ('Chef', -1, -1, -1, -1);"));
    gConnection->Execute(QStringLiteral("INSERT INTO tbPersonal (PersonalNr, Name, LoginName, UserGruppe, PIN, IsGesperrt) "
                                        "VALUES (8, 'Chef', 'chef', 'Chef', '2222', 0);"));
}

void KassenTest::TearDown()
{
    // The base is taken down while the drawer double is still in gOpos. The global records are
    // emptied afterwards so that nothing carries over into the next test.
    JornalTest::TearDown();
    gOpos = oposVorher;
    gKassenAbschluss = KassenAbschlussRecord();
    gRechteTemp = RechteTempRecord();
}

JornalKasse *KassenTest::makeKasse()
{
    // The cast in kk() relies on this being a KassenKasse.
    return new KassenKasse(*main);
}

ado::Variant KassenTest::periode(const char *column)
{
    // A bound parameter cannot stand for a column name, so the name is put into the text.
    return value(QStringLiteral("SELECT %1 FROM tbKassenAbschluss WHERE AbschlussID=?;").arg(QString::fromLatin1(column)),
                 {periodeID});
}

void KassenTest::neuePeriode(Currency wechselGeld)
{
    // A period still open is set aside as closed.
    gConnection->Execute(QStringLiteral("UPDATE tbKassenAbschluss SET IsAbschluss=-1 WHERE Maschine=? AND IsAbschluss=0;"),
                         {station()});
    gConnection->Execute(QStringLiteral("INSERT INTO tbKassenAbschluss (Maschine, StartDatum, StartZeit, PersonalNr, "
                                        "PersonalName, IsAbschluss, WechselGeld, KassenOeffnungen) "
                                        "VALUES (?, ?, ?, 0, '', 0, ?, 0);"),
                         {station(), QDate::currentDate(), QTime(8, 0), wechselGeld});
    // The register's open recordset shows the new row only after a requery.
    kasse->RS_KassenAbschluss->Requery();
    periodeID = abschlussID();
}

qint32 KassenTest::barVerkauf(double brutto, qint32 nr)
{
    const qint32 id = beleg({.nr = nr, .brutto = brutto});
    zeile(id, {.ean = QStringLiteral("1000"), .brutto = brutto});
    return id;
}

void KassenTest::chefGewaehrt(QWidget *grant)
{
    auto *users = vyxtest::control<platform::ui::DataGrid>(grant, QStringLiteral("sevUsers"));
    users->setRow(users->FindRow(QStringLiteral("LoginName"), QStringLiteral("chef")));
    vyxtest::control<platform::ui::CaptionEdit>(grant, QStringLiteral("sevPIN"))->setText(QStringLiteral("2222"));
    vyxtest::click(grant, QStringLiteral("cmdOK"));
}

} // namespace registertest
