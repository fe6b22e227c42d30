/*
 * Computes rectangles only and touches no widget. PlaceAreas starts from the input area at the
 * bottom right: its left edge sets the width of the left areas, and the article strip's top then
 * sets the height of the order area, from which grid and tool bar follow. LayoutArtikelPanel fills
 * the key rows from the left and the list buttons from the right. Nothing is clamped, so too small
 * an outer size gives negative widths or heights.
 */
#include "KasseLayout.h"

#include <cmath>

namespace {

// Design figures of the form, in twips.
constexpr double EingabeRight = 300;
constexpr double EingabeBottom = 600;
constexpr double AreaMargin = 90;
constexpr double BesideEingabe = 240;
constexpr double BelowBestellung = 165;
constexpr double GridLeft = 15;
constexpr double GridTop = 390;
constexpr double ToolBarFromBottom = 360;
constexpr double KeyRowStart = 480;
constexpr double KeyRowPitch = 660;
constexpr double ListeTop = 480;
constexpr double ListeGridTop = 930;
constexpr double ListeGridBottom = 1050;
constexpr double ListeButtonGap = 60;

} // namespace

KasseLayout::Areas KasseLayout::PlaceAreas(double width, double height, QSizeF eingabe, QSizeF artikelBild,
                                           double artikelBGHeight)
{
    Areas areas;
    areas.eingabe = QRectF(width - eingabe.width() - EingabeRight, height - eingabe.height() - EingabeBottom,
                           eingabe.width(), eingabe.height());
    areas.artikelBild = QRectF(areas.eingabe.left(), AreaMargin, artikelBild.width(), artikelBild.height());
    // With a width of 15000 and an input area 5000 wide, that area starts at 9700 and leftWidth is
    // 9460: the left areas run from 90 to 9550 and leave 150 free.
    const double leftWidth = areas.eingabe.left() - BesideEingabe;
    // The top is reckoned back from the input area's lower edge, so both end on the same line.
    areas.artikelBG = QRectF(AreaMargin, areas.eingabe.top() + areas.eingabe.height() - artikelBGHeight, leftWidth,
                             artikelBGHeight);
    // The height is not reduced by the top margin of 90, so the visible gap above artikelBG is 165
    // - 90 = 75.
    areas.registerBestellung = QRectF(AreaMargin, AreaMargin, leftWidth, areas.artikelBG.top() - BelowBestellung);
    const double stripWidth = areas.registerBestellung.width();
    const double stripHeight = areas.registerBestellung.height();
    // From here on the origin is the corner of registerBestellung, not of the form.
    areas.grid = QRectF(GridLeft, GridTop, stripWidth - GridLeft, stripHeight - GridTop - ToolBarHeight);
    areas.toolBar = QRectF(GridLeft, stripHeight - ToolBarFromBottom, stripWidth - 2 * GridLeft, ToolBarHeight);
    return areas;
}

double KasseLayout::KeyWidth(double panelWidth)
{
    // Rounded as the old runtime's integer conversion: to the nearest, halves to even.
    return std::nearbyint(panelWidth / 5 - PanelMargin);
}

double KasseLayout::KeyRowTop(int row)
{
    // The pitch of 660 is KeyRowHeight plus KeyGap; change them together.
    return KeyRowStart + row * KeyRowPitch;
}

KasseLayout::ArtikelPanel KasseLayout::LayoutArtikelPanel(double width, double height, const ListeButtons &buttons,
                                                          double displayTop)
{
    ArtikelPanel panel;
    panel.registerTabs = QRectF(0, 0, width, height);

    const double k = KeyWidth(width);
    for (int i = 0; i < 10; ++i) {
        // Keys 0 to 4 run down the first column, 5 to 9 down the second, each half a shortcut key
        // wide.
        const double left = i < 5 ? PanelMargin : PanelMargin + k / 2 + KeyGap;
        panel.gruppe[std::size_t(i)] = QRectF(left, KeyRowTop(i % 5), k / 2, KeyRowHeight);
    }
    const QRectF &secondGroupColumn = panel.gruppe[5];
    double blockLeft = secondGroupColumn.left() + secondGroupColumn.width() + KeyGap;
    for (int block = 0; block < 4; ++block) {
        // The index runs down each column: artikel[7] is block 1, row 2, with its top at 480 + 2 *
        // 660 = 1800. For a width of 10000 the blocks start at 2180 and the last ends at 9850,
        // which leaves PanelMargin on the right.
        for (int i = 0; i < 5; ++i)
            panel.artikel[std::size_t(block * 5 + i)] = QRectF(blockLeft, KeyRowTop(i), k, KeyRowHeight);
        blockLeft += k + KeyGap;
    }

    panel.warenGruppe = QPointF(PanelMargin, ListeTop);
    // Starts at 930 and is height - 1050 high, so it ends 120 above the panel's bottom.
    panel.artikelListe = QRectF(PanelMargin, ListeGridTop, width - 2 * PanelMargin, height - ListeGridBottom);
    panel.ok = QRectF(width - buttons.ok.width() - PanelMargin, ListeTop, buttons.ok.width(), buttons.ok.height());
    // Placed from the left edge of ok, as editListe is from refresh, so this order of steps
    // matters.
    panel.refresh = QRectF(panel.ok.left() - ListeButtonGap - buttons.refresh.width(), ListeTop,
                           buttons.refresh.width(), buttons.refresh.height());
    panel.editListe = QRectF(panel.refresh.left() - ListeButtonGap - buttons.editListe.width(), ListeTop,
                             buttons.editListe.width(), buttons.editListe.height());
    panel.display = QRectF(0, displayTop, width, height - displayTop);
    return panel;
}
