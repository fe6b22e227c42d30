/*
 * Checks the customer block lookup against database rows and the picture lookup against real
 * files. Both fall back to the cautious answer: a customer who cannot be looked up counts as
 * blocked, and a name that leads to no acceptable image gives an empty result.
 */
#include "FirmaFixture.h"

#include "common/Auftraege.h"
#include "common/Globals.h"
#include "common/PictureFile.h"

#include <Connection.h>

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace {

using firmatest::FirmaTest;

TEST_F(FirmaTest, ACustomerCountsAsBlockedUnlessHisRowSaysOtherwise)
{
    gConnection->Execute(QStringLiteral("INSERT INTO tbKunden (KundenNr, Name, IsGesperrt) VALUES (1, 'Frei', 0), "
                                        "(2, 'Gesperrt', -1), (3, 'Ohne Angabe', NULL);"));
    // Customer 4 has no row and is blocked, while customer 3 has a row with NULL and is not.
    struct Case
    {
        qint32 nr;
        bool gesperrt;
    };
    for (const Case &c : {Case{0, false}, Case{1, false}, Case{2, true}, Case{3, false}, Case{4, true}})
        EXPECT_EQ(mdlDezuzorurodu50::IsKundeGesperrt(c.nr), c.gesperrt) << c.nr;
    // The standard customer needs no database; any failure counts as blocked.
    gConnection->Close();
    EXPECT_FALSE(mdlDezuzorurodu50::IsKundeGesperrt(0));
    // Row 1 holds 0 and passed above, so only the closed connection turns the answer round.
    EXPECT_TRUE(mdlDezuzorurodu50::IsKundeGesperrt(1));
}

TEST_F(FirmaTest, APictureIsAReadableImageDirectlyInItsFolder)
{
    const QString folder = env.path(QStringLiteral("Bilder"));
    QDir().mkpath(folder + QStringLiteral("/unter"));
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    image.save(folder + QStringLiteral("/bild.png"));
    image.save(folder + QStringLiteral("/unter/tief.png"));
    // The extension says PNG but the bytes are no image, so checking the name alone would fail.
    QFile text(folder + QStringLiteral("/text.png"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("kein Bild");
    text.close();
    struct Case
    {
        const char *name;
        bool shown;
    };
    // Both names with a slash lead to existing images, one even to the accepted bild.png, yet are
    // refused.
    const Case cases[] = {
        {"bild.png", true}, {"  bild.png  ", true}, {"", false},        {"fehlt.png", false},
        {"text.png", false}, {"unter/tief.png", false}, {"../Bilder/bild.png", false}, {"..", false},
    };
    for (const Case &c : cases) {
        const auto path = mdlDezuzorurodu50::PictureInFolder(folder, QString::fromLatin1(c.name));
        EXPECT_EQ(path.has_value(), c.shown) << c.name;
        if (path) {
            EXPECT_EQ(*path, folder + QStringLiteral("/bild.png"));
        }
    }
    EXPECT_FALSE(mdlDezuzorurodu50::PictureInFolder(QString(), QStringLiteral("bild.png")));
}

} // namespace
