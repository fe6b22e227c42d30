/*
 * Checks the layout arithmetic of the register in twips against worked figures: the key grid of
 * the article panel, the rounding of a key's width and the areas on the form. Plain sizes go in
 * and rectangles come out, so no widget is created.
 */
#include "register/KasseLayout.h"

#include <gtest/gtest.h>

namespace {

const KasseLayout::ListeButtons Buttons{QSizeF(1455, 375), QSizeF(1455, 375), QSizeF(1455, 375)};

TEST(KasseLayout, KeysFillTheArticlePanelInSixColumns)
{
    // The worked example: a panel 5000 twips wide.
    const KasseLayout::ArtikelPanel panel = KasseLayout::LayoutArtikelPanel(5000, 3855, Buttons, 360);
    EXPECT_EQ(KasseLayout::KeyWidth(5000), 850);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // Rows are 660 apart, a key of 570 and a gap of 90. Indexes 0 to 4 fill the left column, 5
        // to 9 the second.
        EXPECT_EQ(panel.gruppe[std::size_t(i)], QRectF(150, 480 + i * 660, 425, 570));
        EXPECT_EQ(panel.gruppe[std::size_t(i + 5)], QRectF(665, 480 + i * 660, 425, 570));
        const double lefts[] = {1180, 2120, 3060, 4000};
        // Article keys are numbered down the columns: block 2, row 3 is key 13, at left 3060 and
        // top 2460.
        for (int block = 0; block < 4; ++block)
            EXPECT_EQ(panel.artikel[std::size_t(block * 5 + i)], QRectF(lefts[block], 480 + i * 660, 850, 570));
    }
    EXPECT_EQ(panel.artikel[19].right(), 4850);

    EXPECT_EQ(panel.artikelListe, QRectF(150, 930, 4700, 3855 - 1050));
    EXPECT_EQ(panel.ok, QRectF(5000 - 1455 - 150, 480, 1455, 375));
    EXPECT_EQ(panel.refresh.right(), panel.ok.left() - 60);
    EXPECT_EQ(panel.editListe.right(), panel.refresh.left() - 60);
    EXPECT_EQ(panel.display, QRectF(0, 360, 5000, 3855 - 360));
}

TEST(KasseLayout, KeyWidthRoundsHalvesToEven)
{
    struct Case
    {
        double panel;
        double key;
    };
    // The figures fit (panel - 750) / 5: 5002.5 gives 850.5 and goes down to 850, 5007.5 gives
    // 851.5 and goes up to 852.
    const Case cases[] = {{5000, 850}, {5002, 850}, {5003, 851}, {5002.5, 850}, {5007.5, 852}, {750, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(KasseLayout::KeyWidth(c.panel), c.key) << c.panel;
}

TEST(KasseLayout, AreasFollowTheFormSize)
{
    const KasseLayout::Areas areas =
        KasseLayout::PlaceAreas(15000, 10000, QSizeF(3945, 6015), QSizeF(3945, 2925), 3855);
    EXPECT_EQ(areas.eingabe, QRectF(15000 - 3945 - 300, 10000 - 6015 - 600, 3945, 6015));
    EXPECT_EQ(areas.artikelBild, QRectF(areas.eingabe.left(), 90, 3945, 2925));
    EXPECT_EQ(areas.artikelBG, QRectF(90, areas.eingabe.bottom() - 3855, areas.eingabe.left() - 240, 3855));
    EXPECT_EQ(areas.registerBestellung, QRectF(90, 90, areas.eingabe.left() - 240, areas.artikelBG.top() - 165));
    const double stripWidth = areas.registerBestellung.width();
    const double stripHeight = areas.registerBestellung.height();
    // Grid and tool bar are placed relative to the strip, not to the form.
    EXPECT_EQ(areas.grid, QRectF(15, 390, stripWidth - 15, stripHeight - 390 - 345));
    EXPECT_EQ(areas.toolBar, QRectF(15, stripHeight - 360, stripWidth - 30, 345));
}

} // namespace
