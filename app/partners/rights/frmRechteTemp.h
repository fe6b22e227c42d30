#pragma once

#include "Rechte.h"

#include <QDialog>

#include <memory>

class QLabel;
class QString;

namespace ado { class Recordset; }
namespace platform::ui { class Button; class CaptionEdit; class DataGrid; }
namespace VyxWizardControls { class WizardPane; }

// How a window asks for a right the signed-in user lacks. A typical command:
//
//     if (!CheckRecht(Rechte::BelegStorno, QStringLiteral("Beleg stornieren..."), this))
//         return;                                   // refused or cancelled: abandon the action
//     storno(gRechteTemp.PersonalNr, gRechteTemp.LoginName);   // the member who acted
//
// CheckRecht presets gRechteTemp with the signed-in user, tests gRechte and, only when the
// right is missing, shows frmRechteTemp, in which another unblocked member grants the right
// for this one action with his PIN or his login barcode ("USR" + number + "-" + PIN). After a
// grant gRechteTemp.PersonalNr and LoginName name the granting member. Nothing is stored; the
// next test asks again.

// gRechteTemp.PersonalNr and LoginName := the signed-in user's (gUser); 0 and "" while nobody
// is signed in. Never throws.
void SetRechteTempUser();

// Shows the grant dialog for the tbRechte column rechtName with caption as its title, modally
// over owner; gRechteTemp.PersonalNr and LoginName are taken as the caller set them (that
// member is left out of the list). Returns gRechteTemp.bOK. For callers that ask without a
// test of gRechte; all others use CheckRecht.
bool RequestRechteTemp(const QString &rechtName, const QString &caption, QWidget *owner);

// The whole rights test: SetRechteTempUser, then true when gRechte holds the right, else the
// grant dialog for the right's column. The test and the grant always name the same right.
bool CheckRecht(Rechte::Index recht, const QString &caption, QWidget *owner);

// The dialog "Fehlendes Systemrecht": the other unblocked members in a list, a PIN field with
// its number pad. Works on gRechteTemp only. Controls: wizPane, sevUsers, lblLoginInfo,
// sevPIN, cmdNumber (control array 0..9), cmdClear, cmdOK, cmdCancel.
class frmRechteTemp : public QDialog
{
    Q_OBJECT
public:
    explicit frmRechteTemp(QWidget *parent = nullptr);
    ~frmRechteTemp() override;

    void Form_Load();
    void Form_Activate();
    void Form_QueryUnload();
    void LoadPersonal();
    // Grants or refuses for an entry of the PIN field: a PIN for the member of the list's
    // current row, or a login barcode that names the member itself.
    void LoginUser(const QString &entry);
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdNumber_Click(int index);
    void cmdClear_Click();
    void sevPIN_KeyPress(int &keyAscii);
    void sevPIN_KeyDown(int &keyCode, int &shift);
    void sevUsers_RowChange(int newRow);

    void reject() override;

protected:
    void done(int result) override;

private:
    void resetPin();

    VyxWizardControls::WizardPane *m_pane = nullptr;
    platform::ui::DataGrid *m_users = nullptr;
    QLabel *m_loginInfo = nullptr;
    platform::ui::CaptionEdit *m_pin = nullptr;
    platform::ui::Button *m_clear = nullptr;
    platform::ui::Button *m_ok = nullptr;
    platform::ui::Button *m_cancel = nullptr;
    std::shared_ptr<ado::Recordset> m_rsUsers;
};
