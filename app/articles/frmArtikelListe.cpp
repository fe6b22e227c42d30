// The article grid's columns from tbFieldsArtikel, the articles of the selected product group
// and the article search.
#include "frmArtikel.h"
#include "frmArtikelSearch.h"

#include "common/ErrorReport.h"
#include "common/Globals.h"
#include "common/ListenGrid.h"
#include "shell/frmMDIMain.h"

#include <AdoConstants.h>
#include <DataGrid.h>
#include <Error.h>
#include <TreeView.h>

void frmArtikel::LoadSQLFieldList()
{
    m_liste->LoadSQLFieldList();
}

// Reloads the grid for the selected tree node. The node's text serves as caption and as the value
// compared with WarenGruppe, so the tree has to show group names exactly as stored. Without a
// selection the present list stays as it is.
void frmArtikel::LoadArtikelDaten()
{
    try {
        const platform::ui::Hourglass hourglass;
        platform::ui::TreeNode *node = m_tvwGruppe->selectedItem();
        if (!node)
            return;
        m_sevArtikel->setCaption(node->text());
        // A group stored as Null shows as the node with the empty name and lists with it.
        if (node->key() == QLatin1String("ROOT"))
            m_liste->Load(m_rsArtikel, QString(), {}, ado::adOpenDynamic, ado::adLockOptimistic);
        else if (node->text().isEmpty())
            m_liste->Load(m_rsArtikel, QStringLiteral(" WHERE WarenGruppe IS NULL OR WarenGruppe=?"), {QString()},
                                 ado::adOpenDynamic, ado::adLockOptimistic);
        else
            m_liste->Load(m_rsArtikel, QStringLiteral(" WHERE WarenGruppe=?"), {node->text()}, ado::adOpenDynamic,
                                 ado::adLockOptimistic);
        // Pending events are handled before the toolbar is updated for the newly loaded list.
        platform::ui::DoEvents();
        UpdateToolBar();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikel.LoadArtikelDaten"));
    }
}

bool frmArtikel::ShowArtikelSearch()
{
    frmArtikelSearch dialog(&m_main);
    dialog.exec();
    return gSuche.bOK;
}

// Takes the group and EAN from the search dialog, opens that group in the tree and then looks for
// the article in the list.
void frmArtikel::FindArtikel()
{
    try {
        const std::optional<frmArtikelSearch::Auswahl> auswahl =
            frmArtikelSearch::Choose([this] { return ShowArtikelSearch(); });
        if (!auswahl)
            return;
        // The first node with the same name wins, regardless of case. If none matches, the list
        // now showing is searched.
        for (platform::ui::TreeNode *node : m_tvwGruppe->nodes()) {
            if (node->text().compare(auswahl->WarenGruppe, Qt::CaseInsensitive) == 0) {
                m_tvwGruppe->setSelectedItem(node);
                // Called directly so the group is opened before FindRow runs.
                tvwGruppe_NodeClick(node);
                break;
            }
        }
        platform::ui::DoEvents();
        // A result of 0 or less means the EAN is not listed; the current row then stays.
        const int row = m_sevArtikel->FindRow(QStringLiteral("EAN"), auswahl->EAN);
        if (row > 0)
            m_sevArtikel->setRow(row);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikel.FindArtikel"));
    }
}
