#pragma once

#include <QDialog>

#include <memory>

class QLabel;

namespace ado { class Recordset; }
namespace platform::ui { class Button; class CaptionEdit; class DataGrid; }
namespace VyxWizardControls { class WizardPane; }

// The rights window "Systemrechte": picks a user group of tbRechte, creates and deletes groups
// and switches single rights of a group, each change saved at once with a protocol row of
// the module "Rechteverwaltung". The administrators' group (any letter case) is shown
// read-only and cannot be deleted. Changes reach gRechte only at the next sign-in.
// Controls: wizPane, sevUserGruppe, cmdNew, cmdDelete, sevRechte, lblInfo, imgInfo, cmdCancel.
class frmRechte : public QDialog
{
    Q_OBJECT
public:
    explicit frmRechte(QWidget *parent = nullptr);
    ~frmRechte() override;

    void Form_Load();
    // Refills the group list and selects the group named (the first group when the name is
    // empty or not listed), then shows its rights.
    void LoadUserGruppen(const QString &name);
    // Shows the rights of a group and sets the read-only state of the administrators' group.
    void LoadRechte(const QString &gruppe);
    void sevUserGruppe_Change();
    void sevRechte_OnCheckBoxChange(int row, bool newValue, bool &cancel);
    void sevRechte_KeyDown(int &keyCode, int &shift);
    void cmdNew_Click();
    void cmdDelete_Click();
    void cmdCancel_Click();

private:
    VyxWizardControls::WizardPane *m_pane = nullptr;
    platform::ui::CaptionEdit *m_gruppe = nullptr;
    platform::ui::Button *m_new = nullptr;
    platform::ui::Button *m_delete = nullptr;
    platform::ui::DataGrid *m_rechte = nullptr;
    QLabel *m_info = nullptr;
    QLabel *m_infoImage = nullptr;
    platform::ui::Button *m_cancel = nullptr;
    // The row of the group shown, open while the window is.
    std::shared_ptr<ado::Recordset> m_rsGruppe;
    QString m_gruppeName;
    bool m_isLoading = false;
    bool m_fillingList = false;
    bool m_readOnly = false;
};

// Shows the rights window modally over owner (the navigation has already tested or granted
// the right SystemRechte).
void ShowRechte(QWidget *owner);
