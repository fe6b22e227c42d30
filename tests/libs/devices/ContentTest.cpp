#include <CApplication.h>
#include <CPrinter.h>
#include <content/CArtikel.h>
#include <content/CGsV.h>
#include <content/CKassenabschluss.h>
#include <content/CSteuer.h>
#include <content/CVerlagArtikel.h>
#include <content/CVerlagKassenAbschluss.h>
#include <content/EndBeleg.h>
#include <content/Kassenbon.h>
#include <content/MonatsBeleg.h>

#include <Error.h>
#include <ErrorNumber.h>

#include <gtest/gtest.h>

#include <functional>

using namespace VyxOposDllExt;

namespace {

Currency money(qint64 cents)
{
    return Currency::fromRaw(cents * 100);
}

} // namespace

TEST(Content, ListsKeepOrderKeysAndTheirErrors)
{
    // The four lists share their rules; each row drives one list through adders and lookups.
    struct List
    {
        const char *name;
        std::function<void(const QString &key, const QString &sKey)> add;
        std::function<QString(qint32)> keyAt;
        std::function<QString(const QString &)> keyOf;
        std::function<qint32()> count;
    };
    Kassenbon bon;
    CKassenabschluss abschluss;
    CVerlagKassenAbschluss verlag;
    const List lists[] = {
        {"Kassenbon.Artikel", [&](auto k, auto s) { bon.ArtikelAdd(k, s); },
         [&](qint32 i) { return bon.ArtikelItem(i)->Key(); }, [&](auto k) { return bon.ArtikelItem(k)->Key(); },
         [&] { return bon.ArtikelCount(); }},
        {"Kassenbon.SteuerSatz", [&](auto k, auto s) { bon.SteuerSatzAdd(k, s); },
         [&](qint32 i) { return bon.SteuerSatzItem(i)->Key(); }, [&](auto k) { return bon.SteuerSatzItem(k)->Key(); },
         [&] { return bon.SteuerSatzCount(); }},
        {"Kassenbon.VerlagArtikel", [&](auto k, auto s) { bon.VerlagArtikelAdd(k, s); },
         [&](qint32 i) { return bon.VerlagArtikelItem(i)->Key(); },
         [&](auto k) { return bon.VerlagArtikelItem(k)->Key(); }, [&] { return bon.VerlagArtikelCount(); }},
        {"CKassenabschluss.SteuerSatz", [&](auto k, auto s) { abschluss.SteuerSatzAdd(k, s); },
         [&](qint32 i) { return abschluss.SteuerSatzItem(i)->Key(); },
         [&](auto k) { return abschluss.SteuerSatzItem(k)->Key(); }, [&] { return abschluss.SteuerSatzCount(); }},
        {"CVerlagKassenAbschluss.GsV", [&](auto k, auto s) { verlag.GsVAdd(k, s); },
         [&](qint32 i) { return verlag.GsVItem(i)->Key(); }, [&](auto k) { return verlag.GsVItem(k)->Key(); },
         [&] { return verlag.GsVCount(); }},
    };
    for (const List &list : lists) {
        SCOPED_TRACE(list.name);
        EXPECT_EQ(list.count(), 0);
        EXPECT_EQ(vyxtest::ErrorNumberOf([&] { list.keyAt(1); }), 9) << "an empty list has no first item";
        list.add(QStringLiteral("erste"), QString());
        list.add(QStringLiteral("erste"), QString()); // the same Key twice is fine: it is no list key
        list.add(QStringLiteral("dritte"), QStringLiteral("abc"));
        EXPECT_EQ(list.count(), 3);
        EXPECT_EQ(list.keyAt(2), QStringLiteral("erste"));
        EXPECT_EQ(list.keyOf(QStringLiteral("ABC")), QStringLiteral("dritte")) << "list keys ignore letter case";
        EXPECT_EQ(vyxtest::ErrorNumberOf([&] { list.add(QStringLiteral("vierte"), QStringLiteral("aBc")); }), 457);
        EXPECT_EQ(list.count(), 3) << "a refused add adds nothing";
        EXPECT_EQ(vyxtest::ErrorNumberOf([&] { list.keyAt(0); }), 9);
        EXPECT_EQ(vyxtest::ErrorNumberOf([&] { list.keyAt(4); }), 9);
        EXPECT_EQ(vyxtest::ErrorNumberOf([&] { list.keyOf(QStringLiteral("erste")); }), 5) << "Key is no list key";
        EXPECT_EQ(vyxtest::ErrorNumberOf([&] { list.keyOf(QString()); }), 5);
    }
    // The article lines alone can be removed; later lines move up, the other lists stay.
    bon.Remove(1);
    EXPECT_EQ(bon.ArtikelCount(), 2);
    EXPECT_EQ(bon.ArtikelItem(2)->Key(), QStringLiteral("dritte"));
    bon.Remove(QStringLiteral("ABC"));
    EXPECT_EQ(bon.ArtikelCount(), 1);
    EXPECT_EQ(vyxtest::ErrorNumberOf([&] { bon.Remove(2); }), 9);
    EXPECT_EQ(vyxtest::ErrorNumberOf([&] { bon.Remove(QStringLiteral("abc")); }), 5);
    EXPECT_EQ(bon.SteuerSatzCount(), 3);
    EXPECT_EQ(bon.VerlagArtikelCount(), 3);
}

TEST(Content, OriginalPreisAddsTheVatOfTheMomentOfReading)
{
    struct Case
    {
        qint64 raw; // stored, ten-thousandths
        double rate;
        qint64 expectedCents;
    };
    const Case cases[] = {
        {200000, 19, 2380},  // 20 at 19 % reads 23,80
        {99900, 7, 1069},    // 9,99 at 7 % reads 10,69
        {200000, 0, 2000},
        {100000, 19, 1190},
        {12345, 0, 123},     // digits beyond the second decimal
        {1250, 0, 12},       // 0,125: an exact half goes to the even neighbour
        {3750, 0, 38},
        {-1250, 0, -12},
        {10050, 0, 100},     // 1,005 exactly: half to even
    };
    for (const Case &c : cases) {
        CArtikel artikel;
        artikel.setOriginalPreis(Currency::fromRaw(c.raw));
        artikel.setSteuerSatz(c.rate);
        EXPECT_EQ(artikel.OriginalPreis(), money(c.expectedCents)) << c.raw << " at " << c.rate;
        CVerlagArtikel verlag;
        verlag.setOriginalPreis(Currency::fromRaw(c.raw));
        verlag.setSteuerSatz(c.rate);
        EXPECT_EQ(verlag.OriginalPreis(), money(c.expectedCents)) << c.raw << " at " << c.rate;
    }
    CArtikel later;
    later.setOriginalPreis(money(2000));
    EXPECT_EQ(later.OriginalPreis(), money(2000));
    later.setSteuerSatz(19);
    EXPECT_EQ(later.OriginalPreis(), money(2380)) << "a rate set after the price counts";
}

TEST(Content, PublisherClosingWorksOutExpectedCashAndDifference)
{
    CVerlagKassenAbschluss abschluss;
    EXPECT_EQ(abschluss.SollBestand(), Currency());
    EXPECT_EQ(abschluss.Differenz(), Currency());
    abschluss.setKassenBestand(money(10000));
    abschluss.setBARBrutto(money(25050));
    abschluss.setEinlagen(money(2000));
    for (qint64 entnahmen : {-3000, 3000}) {
        abschluss.setEntnahmen(money(entnahmen));
        EXPECT_EQ(abschluss.SollBestand(), money(34050)) << "withdrawals count alike with either sign";
    }
    abschluss.setGezaehlt(money(34100));
    EXPECT_EQ(abschluss.Differenz(), money(50));
    abschluss.setEinlagen(money(2100));
    EXPECT_EQ(abschluss.Differenz(), money(-50));
}

TEST(Content, PropertiesHoldOneObjectUntilClearedOrReplaced)
{
    CPrinter printer;
    const std::shared_ptr<Kassenbon> first = printer.Kassenbon();
    first->setBelegNr(QStringLiteral("17"));
    EXPECT_EQ(printer.Kassenbon(), first) << "every read gives the same receipt";
    EXPECT_EQ(printer.Kassenbon()->BelegNr(), QStringLiteral("17"));

    printer.ClearBon();
    EXPECT_NE(printer.Kassenbon(), first);
    EXPECT_TRUE(printer.Kassenbon()->BelegNr().isEmpty()) << "a clear gives a new, empty receipt";
    EXPECT_EQ(first->BelegNr(), QStringLiteral("17")) << "a reference taken before keeps its values";

    printer.setKassenbon(first);
    EXPECT_EQ(printer.Kassenbon(), first);
    printer.setKassenbon(nullptr);
    EXPECT_NE(printer.Kassenbon(), first) << "assigning none acts as a clear";

    // The same life for the other content properties.
    const auto abschluss = printer.KassenAbschluss();
    abschluss->SteuerSatzAdd(QStringLiteral("BAR 19%"));
    const std::shared_ptr<CSteuer> steuer = abschluss->SteuerSatzItem(1);
    printer.ClearKassenabschluss();
    EXPECT_EQ(printer.KassenAbschluss()->SteuerSatzCount(), 0);
    EXPECT_EQ(steuer->Key(), QStringLiteral("BAR 19%")) << "an entry taken out lives on";
    const auto gutschein = printer.Gutschein();
    printer.ClearGutschein();
    EXPECT_NE(printer.Gutschein(), gutschein);
    const auto verlag = printer.VerlagKassenAbschluss();
    printer.ClearVerlagKassenAbschluss();
    EXPECT_NE(printer.VerlagKassenAbschluss(), verlag);

    const std::shared_ptr<MonatsBeleg> monat = printer.MonatsBeleg();
    monat->setUmsatzZaehler(QStringLiteral("€ 99,10"));
    EXPECT_EQ(printer.MonatsBeleg()->UmsatzZaehler(), QStringLiteral("€ 99,10"));
    printer.setMonatsBeleg(nullptr);
    EXPECT_TRUE(printer.MonatsBeleg()->UmsatzZaehler().isEmpty());
    EXPECT_TRUE(printer.EndBeleg()->QRCodePicture().isNull()) << "no picture until one is set";
}
