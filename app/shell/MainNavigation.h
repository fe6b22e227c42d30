#pragma once

#include <QString>

namespace platform::ui { class NavBar; }

// The content of the main window's navigation bar: seven groups of items, each item with the
// rights gate the navigation runs before the item's line of the module table.
namespace MainNavigation {

namespace Groups {
inline constexpr char Kasse[] = "GRP_KASSE";
inline constexpr char Stammdaten[] = "GRP_STAMMDATEN";
inline constexpr char Verwaltung[] = "GRP_VERWALTUNG";
inline constexpr char Auswertung[] = "GRP_AUSWERTUNG";
inline constexpr char GoBD[] = "GRP_GOBD";
inline constexpr char RKSV[] = "GRP_RSVK";
inline constexpr char Settings[] = "GRP_SETTINGS";
} // namespace Groups

struct ItemRow
{
    const char *group;
    const char *key;
    const char *caption;
    // The right (index of gRechte) tested and, when missing, granted for this one action
    // under grantCaption; -1: the item has no gate of its own.
    int recht;
    const char *grantCaption;
};

// The row of an item key, or nullptr for a key the bar does not hold. Keys compare exactly.
const ItemRow *FindItem(const QString &key);

// Fills an empty bar with the groups and items in their order, pictures included.
void Build(platform::ui::NavBar &bar);

} // namespace MainNavigation
