#pragma once

#include <QString>

// The company list below the data root, Firmen.ini and the folders of the chosen company.
namespace mdlDezuzorurodu50 {

// Chooses (or has the user create or choose) the company, fixes every company path and reads
// the settings. False: no company was chosen, or a run-time error was reported. The choice is
// not yet written: WriteCompanyChoice does that once the program holds the company.
bool LoadFirmen();

// In a data root that is not shared by its group: makes what an older version left open to other
// accounts the owner's alone (files 0600, folders 0700): the maker's folder above the data root,
// the root itself, its files (the installation's key, the company selection), the folders in it
// other than companies (not what they hold), every backup folder "<Firma>_Backup" with its
// archives, and the file dialogs' history. At every start before the installation's key is read:
// a few looks at the root. Never throws.
void MakeDataRootPrivate();
// Writes the company LoadFirmen chose into Firmen.ini as the default, with whether the
// selection shows at every start ("ShowDlg"). Called once the program holds the company's
// databases, so that a program refused (the company open elsewhere) writes nothing.
void WriteCompanyChoice();

// The number of complete companies below gBasePath; 0 on any failure.
int GetFirmenCount();

// True when path names an existing folder.
bool DirExists(const QString &path);

// The template folder's document-kind sub-folders (Bestellung, Rechnung, Angebot, Gutschrift,
// Lieferschein), made where missing.
void MakeFormularFolders(const QString &formularPath);

// A complete company: the folder holds Order.mdb, Settings.mdb, Config.ini and OposConfig.ini.
bool IsCompleteCompany(const QString &folder);

} // namespace mdlDezuzorurodu50
