#pragma once

#include <QString>

namespace platform::ui { class TreeView; }

// The product-group tree of the article windows: the bold, expanded root "Alle Warengruppen"
// (key "ROOT"), selected, and under it one node per product group of tbArtikel in ascending
// order; a group stored as Null and one stored empty are the one node with the empty name.
// Throws platform::Error; the nodes added so far stay.
namespace WarenGruppenBaum {

inline const QString Root = QStringLiteral("ROOT");

void Fill(platform::ui::TreeView *tree);

// After pending window events: the first group selected (the root when there is none), or
// the node labelled name (case counts) when there is one; the tree in the panel colour.
void Select(platform::ui::TreeView *tree, const QString &name);

} // namespace WarenGruppenBaum
