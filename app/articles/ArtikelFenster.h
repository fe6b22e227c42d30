#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace ado { class Recordset; }

// What the article dialogs use of the open article window. The article window (the form named
// "frmArtikel") implements it; the dialogs find it among the loaded forms, so they work the
// same when goods receipt opens them while the article window is open, and without it.
class ArtikelFenster
{
public:
    virtual ~ArtikelFenster();

    // The loaded form named "frmArtikel" when it implements this interface; else nullptr.
    static ArtikelFenster *Find();

    // The product-group tree: the texts of its nodes in tree order, leaving out the root
    // (key "ROOT").
    virtual QStringList WarenGruppenNodes() const = 0;
    // The text of the selected node; empty when the root or no node is selected.
    virtual QString SelectedWarenGruppe() const = 0;
    // Whether a node's text equals text without regard to case; the first such node is
    // selected when select is true.
    virtual bool FindWarenGruppe(const QString &text, bool select) = 0;
    // frmArtikel.LoadWarenGruppen: with refresh the tree is rebuilt first; selects the node
    // whose text equals warenGruppe exactly (the first group when it is empty) and loads the
    // selected group's articles into the article grid.
    virtual void LoadWarenGruppen(bool refresh, const QString &warenGruppe) = 0;
    // The article grid: makes the row whose EAN equals ean the current row.
    virtual void LocateArtikel(const QString &ean) = 0;
    // The article grid repaints itself from RS_Artikel (after a requery).
    virtual void RefreshArtikelGrid() = 0;
    // The station's print queue got rows from elsewhere (a goods receipt's labels): the window
    // reads it again when its detail area shows it.
    virtual void PrintContainerChanged() = 0;

    // The window's public recordsets: the article grid's rows, the current article's supplier
    // rows and its serial numbers (each positioned as the grids show them).
    virtual std::shared_ptr<ado::Recordset> RS_Artikel() const = 0;
    virtual std::shared_ptr<ado::Recordset> RS_ArtikelLieferant() const = 0;
    virtual std::shared_ptr<ado::Recordset> RS_ArtikelSN() const = 0;
};
