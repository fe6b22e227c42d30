#pragma once

#include "articles/ArtikelFenster.h"

#include <Recordset.h>
#include <Windows.h>

#include <QStringList>
#include <QWidget>

namespace articlestest {

// The article window as the dialogs see it: a loaded form "frmArtikel" with a product-group
// tree of given nodes, the three recordsets the test hands it, and a log of what the dialogs
// asked of its tree and grid.
class ArtikelFensterDouble final : public QWidget, public ArtikelFenster
{
public:
    ArtikelFensterDouble()
    {
        setObjectName(QStringLiteral("frmArtikel"));
        platform::ui::RegisterForm(this);
    }

    QStringList WarenGruppenNodes() const override { return nodes; }
    QString SelectedWarenGruppe() const override { return selected; }
    bool FindWarenGruppe(const QString &text, bool select) override
    {
        calls << QStringLiteral("FindWarenGruppe(%1,%2)").arg(text).arg(select ? 1 : 0);
        for (const QString &node : nodes) {
            if (node.compare(text, Qt::CaseInsensitive) == 0) {
                if (select)
                    selected = node;
                return true;
            }
        }
        return false;
    }
    void LoadWarenGruppen(bool refresh, const QString &warenGruppe) override
    {
        calls << QStringLiteral("LoadWarenGruppen(%1,%2)").arg(refresh ? 1 : 0).arg(warenGruppe);
    }
    void LocateArtikel(const QString &ean) override { calls << QStringLiteral("LocateArtikel(%1)").arg(ean); }
    void RefreshArtikelGrid() override { calls << QStringLiteral("RefreshArtikelGrid"); }
    void PrintContainerChanged() override { calls << QStringLiteral("PrintContainerChanged"); }
    std::shared_ptr<ado::Recordset> RS_Artikel() const override { return artikel; }
    std::shared_ptr<ado::Recordset> RS_ArtikelLieferant() const override { return lieferanten; }
    std::shared_ptr<ado::Recordset> RS_ArtikelSN() const override { return serienNummern; }

    QStringList nodes;
    QString selected;
    QStringList calls;
    std::shared_ptr<ado::Recordset> artikel;
    std::shared_ptr<ado::Recordset> lieferanten;
    std::shared_ptr<ado::Recordset> serienNummern;
};

} // namespace articlestest
