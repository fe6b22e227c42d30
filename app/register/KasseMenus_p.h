#pragma once

#include <QString>

#include <span>

// The tools of the register's popup menus: the shortcut-key menus (frmKasseSWTasten.cpp) and
// the direct functions with their chooser (frmKasseDirectFunction.cpp).
namespace KasseMenus {

namespace Bands {
inline constexpr char SWGroup[] = "popSWGroup";
inline constexpr char SWTasten[] = "popSWTasten";
inline constexpr char Function[] = "popFunction";
inline constexpr char Auftrag[] = "popAuftrag";
} // namespace Bands

// The shortcut-key commands, by tool.
enum class SWAction { GroupEdit, GroupDelete, AddArtikel, AddPLU, BackColor, BackColorReset, AddBericht, Function, Delete };

struct SWTool
{
    const char *band;
    const char *tool;
    const char *caption;
    SWAction action;
};
// In menu order, band by band.
std::span<const SWTool> SWTools();
const SWTool *FindSWTool(const QString &name);

// What a direct function does after its routine: nothing more, the focus to the input line,
// or the focus and then the logout when gLogoutAfterBuchung is on.
enum class After { Nothing, Focus, FocusLogout };

struct Function
{
    int number;             // 0: the entry opens a sub-menu only
    const char *band;
    const char *tool;
    const char *menuCaption;
    const char *keyCaption; // stored on a key as its caption
    After after;
    const char *subBand;    // the entry's sub-menu, or nullptr
};
// In menu order, band by band.
std::span<const Function> Functions();
const Function *FindFunction(int number);
const Function *FindFunctionTool(const QString &name);

} // namespace KasseMenus
