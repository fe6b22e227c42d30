#pragma once

#include <QString>

#include <functional>

class frmMDIMain;

// The one table through which the navigation bar and the shell reach the windows of the
// program's modules. A line maps a key to the opener of what stands behind it:
//
//  - a navigation item's key ("ARTIKEL", "FIRMENDATEN", ...): the navigation first does its
//    own part of the item (its checks, its messages and the rights gate with the one-time
//    grant, see frmMDIMain::mainNavBar_ItemClick), then runs the line, which does the rest:
//    shows the module window inside the main window, shows the dialog modally over it, or
//    runs the function. What the navigation does after a dialog (requery the company row
//    after "FIRMENDATEN", refresh the colours after "SETTINGS", ...) it does itself;
//  - a window name (Keys below): windows that the shell opens outside the navigation.
//
// A navigation item without a line stays hidden, and the shell leaves out the steps that need
// a window without a line. Each module adds its line to ModuleLines.cpp (one line, with the
// include of its window) once its window exists; ModuleLines.cpp also lists what each line
// that is still missing has to do.
namespace ModuleDispatch {

// Gets the main window as owner of dialogs and holder of module windows
// (platform::ui::ShowMdiChild(main.mdiArea(), window)). Errors it throws reach the caller,
// which reports them.
using Opener = std::function<void(frmMDIMain &main)>;

// Adds or replaces the line of key; an empty opener removes it. Keys compare exactly.
void Register(const QString &key, Opener opener);
bool IsRegistered(const QString &key);
// The opener of key; empty when there is none.
Opener Line(const QString &key);
// Runs the line of key; false (and nothing done) when there is none.
bool Open(const QString &key, frmMDIMain &main);

// The windows the shell opens itself, and what their lines have to do.
namespace Keys {
// The register: loads frmKasse, whose load opens the till period and sets gKasseLoaded as its
// last step, and shows it inside the main window only when gKasseLoaded is True. The sign-in
// clears gKasseLoaded before and unloads a register left loaded when it stays False.
inline constexpr char Kasse[] = "frmKasse";
// The register-disabled notice, shown not modally instead of the register.
inline constexpr char DisabledKasse[] = "frmDisabledKasse";
// The backup window, shown not modally once the main window has closed its databases; it
// ends the program when it closes.
inline constexpr char Backup[] = "frmBackup";
// The about dialog, modal over the main window ("Produktinformationen").
inline constexpr char About[] = "frmAbout";
// The company data transfer dialog, modal over the main window ("Stammdaten importieren").
inline constexpr char ImportFromFirma[] = "frmImportFromFirma";
} // namespace Keys

} // namespace ModuleDispatch

// What the sign-off asks of the loaded register window. frmKasse implements it; a register
// window without it counts as holding no sale lines.
class KasseSignOff
{
public:
    virtual ~KasseSignOff();
    // The number of lines of the current sale (rows of the grid sevBestellung).
    virtual int BestellungCount() const = 0;
    // Shows text on the register's message line (and in its message box when that option is
    // on).
    virtual void ArtikelNotFound(const QString &text) = 0;
};
