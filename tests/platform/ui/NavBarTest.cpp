/*
 * Builds a NavBar of groups and items and checks lookup, the single open group, click signals,
 * icon transparency and the preferred width. Groups and items can be reached by key or by an index
 * that starts at 1, and ItemClick reports those same indexes. The keys also serve as object names
 * of the widgets, which is how the tests find what to click. Failed lookups throw platform::Error
 * with a number.
 */
#include <Error.h>
#include <NavBar.h>

#include <gtest/gtest.h>

#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace platform::ui;

namespace {

// The bar the main window builds: two groups, keys compared exactly as written.
void fill(NavBar &bar)
{
    NavBarGroup *kasse = bar.AddGroup(QStringLiteral("GRP_KASSE"), QStringLiteral("Kasse"));
    kasse->AddItem(QStringLiteral("Kasse"), QStringLiteral("Kasse"));
    kasse->AddItem(QStringLiteral("RSVK_DEP"), QStringLiteral("DEP Export"));
    kasse->AddItem(QStringLiteral("RSVK_AusserBetrieb"), QStringLiteral("Außer Betrieb"));
    NavBarGroup *stamm = bar.AddGroup(QStringLiteral("GRP_STAMMDATEN"), QStringLiteral("Stammdaten"));
    stamm->AddItem(QStringLiteral("Artikel"), QStringLiteral("Artikel"));
    stamm->AddItem(QStringLiteral("GoBD_Datentraeger"), QStringLiteral("GoBD"));
}

} // namespace

TEST(NavBar, GroupsAndItemsByKeyAndIndex)
{
    NavBar bar;
    fill(bar);
    EXPECT_EQ(bar.groupCount(), 2);
    EXPECT_EQ(bar.Groups(2)->key(), QStringLiteral("GRP_STAMMDATEN"));
    EXPECT_EQ(bar.Groups(QStringLiteral("GRP_KASSE"))->Items(2)->key(), QStringLiteral("RSVK_DEP"));
    EXPECT_EQ(bar.Groups(QStringLiteral("GRP_STAMMDATEN"))->Items(QStringLiteral("GoBD_Datentraeger"))->index(), 2);
    // Differs from the stored key only in case. An unknown key gives error 5, whereas an index
    // past the end, 3 with two groups, gives error 9.
    try {
        bar.Groups(QStringLiteral("grp_kasse"));
        ADD_FAILURE() << "keys compare exactly";
    } catch (const platform::Error &e) {
        EXPECT_EQ(e.number(), 5);
    }
    try {
        bar.Groups(3);
        ADD_FAILURE() << "index out of range";
    } catch (const platform::Error &e) {
        EXPECT_EQ(e.number(), 9);
    }
    // A key may occur only once among the groups; adding it again throws instead of replacing the
    // group.
    EXPECT_THROW(bar.AddGroup(QStringLiteral("GRP_KASSE"), QString()), platform::Error);
}

TEST(NavBar, OneGroupOpenAtATime)
{
    NavBar bar;
    fill(bar);
    bar.resize(90, 400);
    // isVisible is true only if the parents are visible as well, so the page checks below need the
    // bar to be shown.
    bar.show();
    // The group added first is open without any selection having been made.
    EXPECT_EQ(bar.selectedGroup()->key(), QStringLiteral("GRP_KASSE"));
    bar.SelectGroup(QStringLiteral("GRP_STAMMDATEN"));
    EXPECT_EQ(bar.selectedGroup()->key(), QStringLiteral("GRP_STAMMDATEN"));
    // The page holding a group's items is named "page_" plus the group key, while the header
    // carries the bare key.
    EXPECT_TRUE(bar.findChild<QWidget *>(QStringLiteral("page_GRP_STAMMDATEN"))->isVisible());
    EXPECT_FALSE(bar.findChild<QWidget *>(QStringLiteral("page_GRP_KASSE"))->isVisible());
    // A click on a header opens its group.
    QTest::mouseClick(bar.findChild<QWidget *>(QStringLiteral("GRP_KASSE")), Qt::LeftButton);
    EXPECT_EQ(bar.selectedGroup()->key(), QStringLiteral("GRP_KASSE"));
}

TEST(NavBar, ItemClickCarriesIndexesAndSkipsDisabledItems)
{
    NavBar bar;
    fill(bar);
    bar.show();
    QSignalSpy clicks(&bar, &NavBar::ItemClick);
    QTest::mouseClick(bar.findChild<QToolButton *>(QStringLiteral("RSVK_DEP")), Qt::LeftButton);
    ASSERT_EQ(clicks.count(), 1);
    // Argument 0 is the group and argument 1 the item. RSVK_DEP is the second item of the first
    // group, so the signal carries 1 and 2, and these can be passed straight to Groups and Items.
    EXPECT_EQ(clicks[0][0].toInt(), 1);
    EXPECT_EQ(clicks[0][1].toInt(), 2);
    EXPECT_EQ(bar.Groups(clicks[0][0].toInt())->Items(clicks[0][1].toInt())->key(), QStringLiteral("RSVK_DEP"));

    // A disabled item must stay silent both for ClickItem and for a real mouse click, so the count
    // remains at the 1 from before.
    bar.Groups(QStringLiteral("GRP_KASSE"))->Items(QStringLiteral("RSVK_AusserBetrieb"))->setEnabled(false);
    bar.ClickItem(QStringLiteral("GRP_KASSE"), QStringLiteral("RSVK_AusserBetrieb"));
    QTest::mouseClick(bar.findChild<QToolButton *>(QStringLiteral("RSVK_AusserBetrieb")), Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
}

TEST(NavBar, PureGreenOfAnIconIsTransparent)
{
    NavBar bar;
    NavBarItem *item = bar.AddGroup(QStringLiteral("G"), QStringLiteral("G"))->AddItem(QStringLiteral("I"), QStringLiteral("I"));
    // RGB32 stores no alpha, so the transparency found below can only have been made by setIcon.
    // The red pixel shows that other colours are kept.
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(QColor(0, 255, 0));
    image.setPixelColor(5, 5, Qt::red);
    item->setIcon(image);
    const QImage shown = item->icon().pixmap(32, 32).toImage();
    EXPECT_EQ(qAlpha(shown.pixel(0, 0)), 0);
    EXPECT_EQ(shown.pixelColor(5, 5), QColor(Qt::red));
}

TEST(NavBar, PreferredWidthShowsTheWidestCaptionWhole)
{
    NavBar bar;
    fill(bar);
    QFont bold = bar.font();
    bold.setBold(true);
    // Measured in bold, as the wider form of the header caption. The comparison is strict because
    // the width has to leave some room beside the text.
    EXPECT_GT(bar.preferredWidth(), QFontMetrics(bold).horizontalAdvance(QStringLiteral("Stammdaten")));
    bar.Groups(QStringLiteral("GRP_STAMMDATEN"))
        ->AddItem(QStringLiteral("PERSONAL"), QStringLiteral("Mitarbeiterverwaltung und Benutzerrechte"));
    // An item caption longer than every header must widen the result too, and the width has to
    // follow items added later.
    EXPECT_GT(bar.preferredWidth(),
              bar.fontMetrics().horizontalAdvance(QStringLiteral("Mitarbeiterverwaltung und Benutzerrechte")));
}
