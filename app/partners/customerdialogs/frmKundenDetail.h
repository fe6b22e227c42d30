#pragma once

#include "partners/StammblattFrame.h"

#include <QString>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
namespace ado { class Recordset; }
namespace platform::ui { class TabStripTab; }

// The customer record dialog's record, global for the run. The opener sets every field but
// bLoaded (bOK False), loads the dialog, shows it only when bLoaded came back True and reads
// bOK and KundenNr after it has closed. RS_Kunde stays the opener's: the dialog adds a row
// to it (bNew) or changes its current row, and never opens or closes it.
//   customer list "FileNew"         bNew                 RS_Kunde = frmKunden::RS_Kunden, bFromList
//   customer list "FileOpen", Enter -                    the list's current row, bFromList
//   customer list "EditCopy"        bNew, bCopy          the row to copy, bFromList
//   customer search "Neuer Kunde"   bNew                 an empty recordset on tbKunden
struct KundenDetailRecord
{
    bool bNew = false;
    bool bOK = false;
    bool bLoaded = false;
    bool bCopy = false;
    std::shared_ptr<ado::Recordset> RS_Kunde;
    bool bFromList = false;
    qint32 KundenNr = 0;
};
extern KundenDetailRecord gKundenDetail;

// "Kundenstammblatt...": one row of tbKunden (all 34 columns) in the modes gKundenDetail
// sets. "&Speichern" saves and closes with bOK and KundenNr; "Speichern && &Neu" (only with
// bFromList) saves and starts the next new customer; "A&bbrechen" closes with bOK False.
// After each save with bFromList the dialog requeries RS_Kunde and emits KundenListChanged.
// Controls: wizPane, sevKundenNr, sevAnrede, sevName, sevVorname, sevFirma, sevZusatz,
// sevAnsprechPartner, sevStrasse, sevPLZ, sevOrt, sevLand, sevGeburtstag, sevFreiFeld1..3,
// sevFileName, chkIsGesperrt, sevRegister (pages "Comm", "Finanz"), sevTelefon1..3,
// sevTelefax, sevEMail, sevInternet, sevBankName, sevBLZ, sevKontoNr, sevIBAN, sevBIC,
// sevUstID, sevZahlArt, sevPreisGruppe, sevRabatt, sevZahlZiel, chkIsSteuerBar,
// lblIsSteuerFrei, cmdNew, cmdOK, cmdCancel, cmdKelvane.
class frmKundenDetail : public StammblattFrame
{
    Q_OBJECT
public:
    explicit frmKundenDetail(QWidget *owner = nullptr);
    ~frmKundenDetail() override;

    // bLoaded becomes true only when the fields could be filled.
    void Form_Load();
    void InitForm();
    void LoadAnreden();
    void LoadLaender();
    void LoadZahlArten();
    bool LoadKundenDaten();
    // The five checks (message, focus on the field at fault) and the write through
    // RS_Kunde; false when nothing was written.
    bool SaveKunde();
    void cmdOK_Click();
    void cmdNew_Click();
    void cmdCancel_Click();
    void cmdKelvane_Click();
    void sevKundenNr_ButtonClick();
    void sevFileName_ButtonClick(bool &handled);
    void sevRegister_SelectChanged(platform::ui::TabStripTab *tab);

signals:
    // RS_Kunde was requeried after a save from the list (bFromList). afterNew: the save was
    // "Speichern && &Neu" (the list then goes to its first row when it holds exactly one
    // and updates its toolbar).
    void KundenListChanged(bool afterNew);

private:
    // The new mode's starting values (also after "Speichern && &Neu").
    void setNewDefaults();

    struct Fields;
    std::unique_ptr<Fields> m_f;
};

// The calling protocol of the openers: with gKundenDetail filled, loads the dialog and shows
// it modally over owner's window when the load reports bLoaded. listChanged runs whenever
// the dialog requeried RS_Kunde. Returns gKundenDetail.bOK.
bool ShowKundenDetail(QWidget *owner, const std::function<void(bool afterNew)> &listChanged = {});
