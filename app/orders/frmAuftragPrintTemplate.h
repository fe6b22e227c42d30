#pragma once

#include <QDialog>
#include <QString>

namespace VyxWizardControls { class WizardPane; }
namespace platform::ui {
class Button;
class DataGrid;
} // namespace platform::ui
class QWidget;

// "Druckvorlagen": chooses the template one order document is printed with and manages the
// templates of its kind (gFormularPath + "Rechnung/", "Angebot/", "Lieferschein/",
// "Bestellung/", "Gutschrift/" by gAuftragPrintTemplate.BelegTyp 1–5). The caller fills
// gAuftragPrintTemplate (Result False, BelegTyp, FileName to preselect, Path empty); taking a
// template sets FileName and Result True; every listing sets Path (ending with "/").
// Choosing needs no right, creating, duplicating, importing, editing and deleting need
// VorlagenEdit or its one-time grant. Duplicate and import ask before they replace a template
// of the same name in any letter case, and import takes only a file that reads as a list
// template. Controls: wizPane, sevVorlage, cmdNew, cmdCopy, cmdImport, cmdEdit, cmdDelete,
// cmdOK, cmdCancel (Esc).
class frmAuftragPrintTemplate : public QDialog
{
    Q_OBJECT
public:
    explicit frmAuftragPrintTemplate(QWidget *owner = nullptr);
    ~frmAuftragPrintTemplate() override;

    void InitGUI();
    void LoadVorlagen();

    void cmdNew_Click();
    void cmdCopy_Click();
    void cmdImport_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    platform::ui::DataGrid *sevVorlage() const { return m_sevVorlage; }

private:
    QString selected() const;
    // Copies source into the folder as name, after asking when a template of that name (in
    // any letter case) is there; false when the user kept the present one.
    bool place(const QString &source, const QString &name);
    void openDesigner(const QString &name);

    VyxWizardControls::WizardPane *m_wizPane = nullptr;
    platform::ui::DataGrid *m_sevVorlage = nullptr;
    platform::ui::Button *m_cmdNew = nullptr;
    platform::ui::Button *m_cmdCopy = nullptr;
    platform::ui::Button *m_cmdImport = nullptr;
    platform::ui::Button *m_cmdEdit = nullptr;
    platform::ui::Button *m_cmdDelete = nullptr;
    platform::ui::Button *m_cmdOK = nullptr;
    platform::ui::Button *m_cmdCancel = nullptr;
};

// Shows frmAuftragPrintTemplate modally over owner with gAuftragPrintTemplate as the caller
// filled it: the dialog order document printing opens.
void ShowAuftragPrintTemplate(QWidget *owner);
