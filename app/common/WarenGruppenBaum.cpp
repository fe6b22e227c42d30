/*
 * Fills a tree with the distinct product groups of the article table and later picks one of its
 * nodes by label. Fill builds everything anew, so Select has to run after it and relies on the
 * order Fill adds nodes in: the root first, then the groups.
 */
#include "WarenGruppenBaum.h"

#include "FieldRoutines.h"
#include "Globals.h"
#include "ShellRoutines.h"

#include <AdoConstants.h>
#include <CColor.h>
#include <Field.h>
#include <Recordset.h>
#include <TreeView.h>
#include <Windows.h>

namespace WarenGruppenBaum {

void Fill(platform::ui::TreeView *tree)
{
    // Clearing first lets the tree be filled again without meeting its old keys.
    tree->Clear();
    platform::ui::TreeNode *root = tree->Add(QString(), 0, Root, QStringLiteral("Alle Warengruppen"),
                                             QStringLiteral("CloseFolder"), QStringLiteral("OpenFolder"));
    root->EnsureVisible();
    tree->setSelectedItem(root);
    root->setExpanded(true);
    root->setBold(true);
    ado::Recordset groups;
    groups.setCursorLocation(ado::adUseClient);
    groups.Open(QStringLiteral("SELECT WarenGruppe FROM tbArtikel GROUP BY WarenGruppe ORDER BY WarenGruppe ASC;"),
                gConnection, ado::adOpenStatic, ado::adLockReadOnly);
    // The tree needs a key per node; a group's key is only its place in the list.
    bool emptyAdded = false;
    int number = 0;
    for (; !groups.Eof(); groups.MoveNext()) {
        const QString name = mdlDezuzorurodu50::TextOf(groups.Fields(0).Value());
        // Null and empty text are separate groups to the database but the same label here, so the
        // second one is skipped. The skip comes before the key is counted, so the keys run WG1,
        // WG2, WG3 without a gap.
        if (name.isEmpty()) {
            if (emptyAdded)
                continue;
            emptyAdded = true;
        }
        tree->Add(Root, platform::ui::TreeView::Child, QStringLiteral("WG%1").arg(++number), name,
                  QStringLiteral("CloseFolder"), QStringLiteral("OpenFolder"));
    }
    groups.Close();
}

void Select(platform::ui::TreeView *tree, const QString &name)
{
    platform::ui::DoEvents();
    // Index 0 is the root and index 1 the first group. This choice stands when no label matches
    // name; with the root alone, the selection is left as it was.
    const QList<platform::ui::TreeNode *> nodes = tree->nodes();
    if (nodes.size() > 1)
        tree->setSelectedItem(nodes.at(1));
    // The root takes part in the search too, and the first match wins.
    for (platform::ui::TreeNode *node : nodes) {
        if (node->text() == name) {
            tree->setSelectedItem(node);
            break;
        }
    }
    if (gColor)
        mdlDezuzorurodu50::SetTreeViewBackColor(tree, gColor->PanelBackColor(), true);
}

} // namespace WarenGruppenBaum
