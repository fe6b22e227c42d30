#pragma once

#include "partners/StammblattFrame.h"

#include <functional>

class QCheckBox;

namespace platform::ui { class DataGrid; }

// "Mitarbeiterstammblatt": one row of tbPersonal with its login name, PIN and user group, in
// the modes gPersonalDetail sets:
//   new                  bNew             the list's new command, every "Speichern && Neu"
//   copy                 bNew, bCopy      the list's copy command (no login name, no PIN)
//   edit                 -                the list's open command
//   administrator edit   bAdmin           open on a row whose IsAdmin is set
//   first administrator  bNew, bAdmin     the start-up without any administrator: login
//                                         "Administrator" in the group "Administratoren",
//                                         the saved row gets IsAdmin
// Each save writes the row to gPersonalDetail.RS_Personal and one system protocol row
// ("Mitarbeiterverwaltung"). The PIN is stored only as its salted hash (SecretHash) and never
// shown: the field starts empty, a PIN typed into it replaces the stored one, an empty field
// keeps it. A member without any PIN signs no one in: he is saved, and the dialog says he
// cannot sign in; the first administrator is refused without one.
// Controls: wizPane, sevPersonalNr, sevAnrede, sevName, sevVorname, sevStrasse, sevPLZ,
// sevOrt, sevLand, sevGeburtstag, sevTelefon, sevMobil, sevEMail, sevFileName, chkIsGesperrt,
// sevRegister, sevUserGruppe, sevRechte, sevLoginName, sevPIN, cmdOK, cmdNew, cmdCancel,
// cmdKelvane.
class frmPersonalDetail : public StammblattFrame
{
    Q_OBJECT
public:
    explicit frmPersonalDetail(QWidget *parent = nullptr);
    ~frmPersonalDetail() override;

    // The load: bLoaded becomes true only when the fields could be filled.
    void Form_Load();
    void InitGUI();
    void LoadUserGruppen();
    void LoadAnreden();
    void LoadLaender();
    bool LoadPersonalDaten();
    // The rights the group grants, by their descriptions; the list at least as wide as the
    // longest of them.
    void AddRechte(const QString &gruppe);
    // Checks the fields (a message and the focus on the first failing one) and writes the
    // row and its protocol row; false when nothing was saved.
    bool SavePersonal();
    void sevPersonalNr_ButtonClick(bool &handled);
    void sevFileName_ButtonClick(bool &handled);
    void sevUserGruppe_Change();
    void cmdOK_Click();
    void cmdNew_Click();
    void cmdCancel_Click();
    void cmdKelvane_Click();

signals:
    // RS_Personal was requeried after a save (bRequery): the staff list refreshes its grid
    // and toolbars.
    void PersonalListChanged();

private:
    void fitRechte();
    // The fields with touch input, and all text fields.
    QList<platform::ui::CaptionEdit *> textFields() const;
    QList<platform::ui::CaptionEdit *> allFields() const;
    void clearFields();
    void focusMoved(QWidget *now);
    void setNewMode();
    // SavePersonal, then the requery the staff list asked for; false when nothing was saved.
    bool saveAndRequery();

    platform::ui::CaptionEdit *m_personalNr = nullptr;
    platform::ui::CaptionEdit *m_anrede = nullptr;
    platform::ui::CaptionEdit *m_name = nullptr;
    platform::ui::CaptionEdit *m_vorname = nullptr;
    platform::ui::CaptionEdit *m_strasse = nullptr;
    platform::ui::CaptionEdit *m_plz = nullptr;
    platform::ui::CaptionEdit *m_ort = nullptr;
    platform::ui::CaptionEdit *m_land = nullptr;
    platform::ui::CaptionEdit *m_geburtstag = nullptr;
    platform::ui::CaptionEdit *m_telefon = nullptr;
    platform::ui::CaptionEdit *m_mobil = nullptr;
    platform::ui::CaptionEdit *m_email = nullptr;
    platform::ui::CaptionEdit *m_fileName = nullptr;
    QCheckBox *m_gesperrt = nullptr;
    platform::ui::CaptionEdit *m_userGruppe = nullptr;
    platform::ui::DataGrid *m_rechte = nullptr;
    platform::ui::CaptionEdit *m_loginName = nullptr;
    platform::ui::CaptionEdit *m_pin = nullptr;
};

// The calling protocol of the staff list and of the first-run administrator set-up: with
// gPersonalDetail filled (bOK false, RS_Personal on the row to edit or copy), loads the
// dialog and shows it modally over owner (none for the set-up) when its load reports
// bLoaded. listChanged runs whenever the dialog requeried RS_Personal. Returns
// gPersonalDetail.bOK: true when "Speichern" saved and closed it.
bool ShowPersonalDetail(QWidget *owner, const std::function<void()> &listChanged = {});

// Whether an unlocked member with administrator rights (the administrator account, or a
// member of the group "Administratoren") other than PersonalNr except has a PIN: without one
// nobody can sign in to manage the company. Errors reach the caller.
bool AdministratorMitPin(qint32 except = 0);
