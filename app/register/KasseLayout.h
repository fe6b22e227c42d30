#pragma once

#include <QRectF>
#include <QSizeF>

#include <array>

// The register's placement rules as arithmetic in twips, apart from the widgets, so that the
// form applies them through the twips conversion and tests check the figures themselves.
// Every rectangle is relative to the container the rule names.
class KasseLayout
{
public:
    // The four areas of the form, from its outer size W x H.
    struct Areas
    {
        QRectF eingabe;             // sevRegisterEingabe, bottom right, its own size
        QRectF artikelBild;         // sevRegisterArtikelBild, top right, its own size
        QRectF artikelBG;           // sspArtikel_BG, bottom left, its own height
        QRectF registerBestellung;  // sevRegisterBestellung, top left
        QRectF grid;                // sevBestellung and sevJornal, inside sevRegisterBestellung
        QRectF toolBar;             // sspBuchungToolBar and sspJornalToolBar, inside it
    };
    static Areas PlaceAreas(double width, double height, QSizeF eingabe, QSizeF artikelBild,
                            double artikelBGHeight);

    // The article panel of width P and height Q: the tab strip that fills it, the ten group
    // keys and twenty shortcut keys in five rows, the article list tab's controls (their
    // widths given) and the cashier display (its top kept).
    struct ArtikelPanel
    {
        QRectF registerTabs;                 // sevRegister
        std::array<QRectF, 10> gruppe;       // cmdGruppe(0..9)
        std::array<QRectF, 20> artikel;      // cmdArtikel(0..19)
        QPointF warenGruppe;                 // sevArtikelListeWarenGruppe, its place only
        QRectF artikelListe;                 // sevArtikelListeArtikel
        QRectF ok;                           // cmdArtikelListeOK
        QRectF refresh;                      // cmdArtikelListeRefresh
        QRectF editListe;                    // cmdArtikelListeEditListe
        QRectF display;                      // sspDisplay
    };
    struct ListeButtons
    {
        QSizeF ok;
        QSizeF refresh;
        QSizeF editListe;
    };
    static ArtikelPanel LayoutArtikelPanel(double width, double height, const ListeButtons &buttons,
                                           double displayTop);

    // The width of a shortcut key for a panel of width P: P / 5 - 150, whole, halves to the
    // even neighbour.
    static double KeyWidth(double panelWidth);

    // The top of key row 0..4.
    static double KeyRowTop(int row);

    static constexpr double KeyRowHeight = 570;
    static constexpr double KeyGap = 90;
    static constexpr double PanelMargin = 150;
    static constexpr double ToolBarHeight = 345;
};
