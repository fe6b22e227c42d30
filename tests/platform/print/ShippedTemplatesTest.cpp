#include "EngineFixture.h"

#include <QCoreApplication>
#include <QImage>
#include <QProcess>

using namespace print;
using namespace print::Constants;

namespace {

QString shipped(const QString &name)
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Formulare/") + name;
}

void declareCompany(Engine &e)
{
    e.declareVariable(QStringLiteral("Firmendaten.Firmenname1"), QStringLiteral("Laden Müller"), TypeText);
    e.declareVariable(QStringLiteral("Firmendaten.Strasse"), QStringLiteral("Hauptstraße 1"), TypeText);
    e.declareVariable(QStringLiteral("Firmendaten.PLZ"), QStringLiteral("1010"), TypeText);
    e.declareVariable(QStringLiteral("Firmendaten.Ort"), QStringLiteral("Wien"), TypeText);
}

void declareCustomer(Engine &e, bool asFields, int number, const QString &name, bool blocked,
                     const QString &picture = QString())
{
    auto declare = [&](const char *n, const QString &v, int type) {
        if (asFields)
            e.declareField(QString::fromLatin1(n), v, type);
        else
            e.declareVariable(QString::fromLatin1(n), v, type);
    };
    declare("KundenNr", QString::number(number), TypeNumber);
    declare("Name", name, TypeText);
    declare("Vorname", QStringLiteral("Anna"), TypeText);
    declare("Firma", QString(), TypeText);
    declare("PLZ", QStringLiteral("1010"), TypeText);
    declare("Ort", QStringLiteral("Wien"), TypeText);
    declare("Telefon1", QStringLiteral("01 234"), TypeText);
    declare("Gesperrt", blocked ? QStringLiteral("-1") : QStringLiteral("0"), TypeNumber);
    declare("Kundenbild", picture, TypePicturePath);
    declare("KundenBarcode", QStringLiteral("KD%1").arg(number), TypeBarcode);
}

} // namespace

class ShippedTemplatesTest : public EngineTest
{
};

TEST_F(ShippedTemplatesTest, CustomerListShowsEveryLineLayoutAndItsCount)
{
    const QString path = shipped(QStringLiteral("Kunden/Kundenliste.lst"));
    ASSERT_TRUE(LoadTemplateFile(path).tpl) << path.toStdString();
    Engine engine;
    const QString pdf = exportPdf(engine, ProjectList, path, [](Engine &e) {
        declareCompany(e);
        e.printPage();
        declareCustomer(e, true, 7, QStringLiteral("Berg"), false);
        e.printLine();
        declareCustomer(e, true, 30045, QStringLiteral("Huber"), true);
        e.printLine();
    });
    const QString text = vyxtest::PdfPages(pdf).join(QString());
    for (const char *expected : {"Laden Müller", "Kundenliste", "Berg, Anna", "Huber, Anna (gesperrt)", "2 Kunden",
                                 "Seite 1 von 1"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    }
    EXPECT_EQ(vyxtest::DecodeBarcodes(pdf), QStringList{"CODE-128:KD7"});
}

TEST_F(ShippedTemplatesTest, CustomerCardCarriesPictureAndBarcode)
{
    QImage photo(60, 80, QImage::Format_RGB32);
    photo.fill(Qt::gray);
    const QString photoPath = env.path(QStringLiteral("Kundenbilder/berg.jpg"));
    QDir().mkpath(env.path(QStringLiteral("Kundenbilder")));
    ASSERT_TRUE(photo.save(photoPath));
    const QString path = shipped(QStringLiteral("Kunden/Kundenkarte.crd"));
    Engine engine;
    const QString pdf = exportPdf(engine, ProjectCard, path, [&](Engine &e) {
        declareCompany(e);
        declareCustomer(e, false, 30045, QStringLiteral("Berg"), false, photoPath);
        e.printPage();
    });
    EXPECT_TRUE(vyxtest::PdfPages(pdf).join(QString()).contains(QStringLiteral("Kunden-Nr. 30045")));
    EXPECT_EQ(vyxtest::DecodeBarcodes(pdf), QStringList{"CODE-128:KD30045"});
    QProcess images;
    images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    images.waitForFinished(30000);
    EXPECT_EQ(QString::fromUtf8(images.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 2 + 2);
}
