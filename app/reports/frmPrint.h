#pragma once

#include <QDialog>
#include <QString>

namespace VyxWizardControls { class WizardPane; }
namespace platform::ui {
class Button;
class DataGrid;
} // namespace platform::ui

// The print-template chooser's record (frmPrint), global for the run. The caller sets bOK
// False, Folder (its sub-folder of gFormularPath, ending with "/": "Artikel/"), Template (the
// row to select, usually empty) and Ausgabe 0, shows the dialog and prints only when bOK is
// True afterwards: Template (file name with extension), Mode (1 label, 2 list, 3 card) and
// Ausgabe (0 printer, 1 preview, 2 e-mail). The order print dialog also hands back its
// Ausgabe and bOK through it.
struct PrintRecord
{
    QString Folder;
    QString Template;
    qint32 Mode = 0;
    qint32 Ausgabe = 0;
    bool bOK = false;
};
extern PrintRecord gPrint;

// The print-template chooser: lists the templates of gFormularPath + gPrint.Folder (".lbl"
// LABEL, ".lst" REPORT, ".crd" CARD), lets the user create, copy, import, edit and delete them
// (each with the right VorlagenEdit or its one-time grant) and hands the chosen template and
// output back through gPrint. It prints nothing itself. The print data of new and edited
// templates are declared by the routines of the folder's line (PrintCatalogues.h). Controls:
// wizPane, sevVorlage, cmdNew, cmdCopy, cmdImport, cmdEdit, cmdDelete, cmdPrint, cmdMail,
// cmdPreview, cmdCancel.
class frmPrint : public QDialog
{
    Q_OBJECT
public:
    explicit frmPrint(QWidget *owner = nullptr);
    ~frmPrint() override;

    void InitGUI();
    void LoadVorlagen();

    void cmdNew_Click();
    void cmdCopy_Click();
    void cmdImport_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void cmdPrint_Click();
    void cmdPreview_Click();
    void cmdMail_Click();
    void cmdCancel_Click();

    platform::ui::DataGrid *sevVorlage() const { return m_sevVorlage; }

private:
    bool declare(int mode);
    void choose(int ausgabe, const QString &procedure);

    VyxWizardControls::WizardPane *m_wizPane = nullptr;
    platform::ui::DataGrid *m_sevVorlage = nullptr;
    platform::ui::Button *m_cmdNew = nullptr;
    platform::ui::Button *m_cmdCopy = nullptr;
    platform::ui::Button *m_cmdImport = nullptr;
    platform::ui::Button *m_cmdEdit = nullptr;
    platform::ui::Button *m_cmdDelete = nullptr;
    platform::ui::Button *m_cmdPrint = nullptr;
    platform::ui::Button *m_cmdMail = nullptr;
    platform::ui::Button *m_cmdPreview = nullptr;
    platform::ui::Button *m_cmdCancel = nullptr;
};

// Shows frmPrint modally over owner with gPrint as the caller filled it; gPrint.bOK afterwards.
bool ShowPrintDialog(QWidget *owner);
