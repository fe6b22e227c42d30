/*
 * Builds a complete register in a temporary folder and gives the tests helpers to book and sign on
 * it. The constructor sets the global paths and gConnection first, because the unit and depPath()
 * depend on them, and the destructor takes them down in reverse. A test writes a booking with
 * buchung(), passes its id to sign(), and the record goes through the outbox into the DEP. As the
 * state is global, one fixture can live at a time in a process.
 */
#include "RksvFixture.h"

#include "common/Globals.h"

#include <CSystem.h>
#include <ComRegistry.h>
#include <Connection.h>
#include <DatabaseFile.h>
#include <GermanFormat.h>
#include <Recordset.h>
#include <RksvCrypto.h>
#include <TransactionGuard.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace rksvtest {

// Ties the parts together: it is the unit's register, the Maschine of the bookings and part of the
// DEP's file name, dbDEP_KASSE-01.mdb.
const QString RksvFixture::KassenId = QStringLiteral("KASSE-01");
const QString RksvFixture::Key = QStringLiteral("AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=");

namespace {

// A schema file that cannot be opened gives an empty text, not an error at this point.
QString schema(const char *name)
{
    QFile file(QStringLiteral(VYX_SCHEMA_DIR "/") + QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

RksvFixture::RksvFixture()
{
    gSystem = platform::com::CreateObject<VyxUtils::CSystem>(QStringLiteral("VyxUtils.CSystem"));
    gAppPath = env.path(QStringLiteral("Programm/"));
    gFirmenPath = env.path(QStringLiteral("Firma/"));
    QDir().mkpath(gAppPath);
    QDir().mkpath(gFirmenPath);
    ado::createDatabase(gAppPath + QStringLiteral("dbDEPTemplate.mdb"), schema("dep.sql"));
    ado::createDatabase(gFirmenPath + QStringLiteral("Daten.mdb"), schema("main.sql"));
    gConnection = std::make_shared<ado::Connection>(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=")
                                                    + gFirmenPath + QStringLiteral("Daten.mdb"));
    gConnection->Open();

    unit = makeUnit();
    // EXPECT, since ASSERT cannot be used in a constructor. A failure here is reported, but the
    // test body still runs.
    EXPECT_TRUE(unit->DEPIsOpen()) << unit->DEPFailure().toStdString();
    EXPECT_EQ(unit->CreateStartBeleg(QStringLiteral("01.03.2026"), QStringLiteral("08:00:00")), QString());
}

std::unique_ptr<RksvDEPAT> RksvFixture::makeUnit()
{
    // The unit owns the scripted signature unit; the fixture keeps a plain pointer to steer it.
    // The pointer follows the unit built last and must not be used after unit.reset() until
    // makeUnit() has run again.
    auto made = std::make_unique<RksvDEPAT>([this](const QString &kassenId) {
        QString failure;
        auto inner = std::make_unique<ScriptedSignatureUnit>(RksvDEPAT::RegisterSoftwareUnit(kassenId, true, &failure));
        scripted = inner.get();
        return inner;
    });
    made->setKassenID(KassenId);
    // A booking line has to carry one of these rates. A line at 7 %, for example, fits no slot and
    // makes the import fail.
    made->setSteuerSatz_Null(0);
    made->setSteuerSatz_Normal(20);
    made->setSteuerSatz_Ermaessigt1(10);
    made->setSteuerSatz_Ermaessigt2(13);
    made->setSteuerSatz_Besonders(19);
    made->SetAesKey(Key);
    EXPECT_TRUE(made->Initialize()) << made->ErrorMessage().toStdString();
    // Whether the DEP opened is not checked here, because tests also call this on damaged files
    // and then ask DEPIsOpen() themselves.
    made->OpenDEP();
    return made;
}

QString RksvFixture::depPath() const
{
    return gFirmenPath + QStringLiteral("dbDEP_") + KassenId + QStringLiteral(".mdb");
}

RksvFixture::~RksvFixture()
{
    // The unit goes before the connection it works with, and the files are closed before the base
    // class is destroyed.
    unit.reset();
    if (gConnection)
        gConnection->Close();
    gConnection.reset();
    gFirmenPath.clear();
    gAppPath.clear();
    gSystem.reset();
}

qint32 RksvFixture::buchung(QDate datum, QTime zeit, const QString &zahlArt, const std::vector<Zeile> &zeilen,
                            qint32 belegNr)
{
    gConnection->Execute(QStringLiteral("INSERT INTO tbBuchung (BelegNr, BelegTyp, Datum, Zeit, Maschine, ZahlArt) "
                                        "VALUES (?, 'BN', ?, ?, ?, ?)"),
                         {belegNr, datum, zeit, KassenId, zahlArt});
    // The highest id is the new booking as long as ids rise and nothing else inserts in between.
    const auto id = gConnection->Execute(QStringLiteral("SELECT MAX(BuchungID) FROM tbBuchung"));
    const qint32 buchungId = id->Fields(0).Value().toInt();
    id->Close();
    for (const Zeile &z : zeilen) {
        const ado::Variant ean = z.ean ? ado::Variant(QString::fromLatin1(z.ean)) : ado::Variant::null();
        // The amount must be valid German text such as 12,50, as the parsed result is used without
        // a check.
        gConnection->Execute(QStringLiteral("INSERT INTO tbBuchungDetail (BuchungID, EAN, SteuerSatz, GesamtPreisBrutto) "
                                            "VALUES (?, ?, ?, ?)"),
                             {buchungId, ean, z.satz, *GermanFormat::parseCurrency(QString::fromLatin1(z.brutto))});
    }
    return buchungId;
}

QString RksvFixture::sign(qint32 buchungId, bool storno, const QString &datum, const QString &zeit)
{
    QString answer;
    {
        ado::TransactionGuard guard(*gConnection);
        answer = unit->CreateBelegFromBuchung(buchungId, storno, datum, zeit);
        // An empty answer means success. With any other answer the guard ends uncommitted and the
        // signing's writes are undone; the booking stays if it was inserted before this call.
        if (answer.isEmpty())
            guard.commit();
    }
    // Stands outside the guard's scope, so that the move sees the finished transaction and not a
    // record that may still be rolled back.
    if (moveAfterSigning)
        unit->MoveOutbox();
    return answer;
}

QDate RksvFixture::mixedChain(int bookings)
{
    QDate day(2026, 12, 4);
    for (int i = 0; i < bookings; ++i) {
        const QString art = i % 10 == 3 ? QStringLiteral("ENTNAHME") : i % 10 == 7 ? QStringLiteral("EINLAGE")
                                                                                     : QStringLiteral("BAR");
        // Gives 1 to 9 euros and 10 to 98 cents, so the cents keep two digits: booking 0 is 1,10
        // and booking 20 is 3,30. The second line adds half a cent to exercise rounding.
        const QByteArray brutto = QByteArray::number(1 + i % 9) + "," + QByteArray::number(10 + i % 89);
        const qint32 id = buchung(day, QTime(8 + i % 10, i % 60, 0), art,
                                  {{brutto.constData(), i % 2 ? 20.0 : 10.0, "4711"}, {"0,125", 13, "4712"}});
        if (i == 20) {
            // The message must be expected before signing. Signing still answers success, and the
            // notice comes up once events are processed.
            scripted->setSigning(ScriptedSignatureUnit::Signing::Refuse);
            dialogs.expectMessage(QStringLiteral("RKSV Sicherheitseinrichtung"), QStringLiteral("ausgefallen"),
                                  platform::ui::vbOK);
        }
        EXPECT_EQ(sign(id), QString()) << "booking " << i;
        if (i == 20) // the failed unit's notice
            QCoreApplication::processEvents();
        // Back to real signing before a possible cancellation. Bookings 5, 12, 19, 26 and so on
        // are cancelled, so booking 20 is not among them.
        scripted->setSigning(ScriptedSignatureUnit::Signing::Real);
        if (i % 7 == 5) {
            EXPECT_EQ(sign(id, true, day.toString(QStringLiteral("dd.MM.yyyy")), QStringLiteral("19:00:00")), QString())
                << "cancellation " << i;
        }
        // Booking 13 falls on 30.12.2026 and booking 14 on 01.01.2027, so a chain of 15 or more
        // crosses the year. The result lies two days after the last booking.
        day = day.addDays(2);
    }
    return day;
}

QStringList fields(const DEPSatz &satz)
{
    // The payload begins with an underscore, so the split yields an empty first part, which mid(1)
    // drops. Index 0 is then the first real field.
    return platform::signature::RksvCrypto::JwsPayload(satz.DEPCode).split(QLatin1Char('_')).mid(1);
}

} // namespace rksvtest
