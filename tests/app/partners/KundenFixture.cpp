/*
 * Gives the customer tests a picture folder below the test's own directory and short helpers that
 * write and read rows through the global connection. The folder exists from construction on, and
 * its global path is emptied on destruction so that it does not reach the next test.
 */
#include "KundenFixture.h"

#include "common/Globals.h"

#include <Connection.h>

#include <QDir>
#include <QImage>

#include <stdexcept>

namespace partnerstest {

KundenTest::KundenTest()
{
    gPictureKundenPath = env.path(QStringLiteral("Firma/PictureKunden/"));
    QDir().mkpath(gPictureKundenPath);
}

KundenTest::~KundenTest()
{
    gPictureKundenPath.clear();
}

void KundenTest::addKunde(int nr, const QString &name, const QString &firma, const QString &plz, const QString &ort)
{
    gConnection->Execute(QStringLiteral("INSERT INTO tbKunden (KundenNr, Name, Firma, PLZ, Ort) VALUES (?, ?, ?, ?, ?);"),
                         {nr, name, firma, plz, ort});
}

void KundenTest::addZahlArt(const QString &zahlArt)
{
    gConnection->Execute(QStringLiteral("INSERT INTO tbZahlArten (ZahlArt) VALUES (?);"), {zahlArt});
}

QString KundenTest::kunde(int nr, const QString &column) const
{
    // A placeholder cannot stand for a column, so the name is joined into the statement and only
    // the number is bound.
    return value(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM tbKunden WHERE KundenNr=?;"), {nr});
}

int KundenTest::kundenAnzahl() const
{
    return value(QStringLiteral("SELECT COUNT(*) FROM tbKunden;")).toInt();
}

void KundenTest::savePicture(const QString &path)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    if (!image.save(path, "PNG"))
        throw std::runtime_error("picture not written");
}

} // namespace partnerstest
