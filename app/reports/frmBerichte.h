#pragma once

#include "common/ListenFrame.h"

#include <QString>

#include <memory>

namespace platform::ui {
class CaptionEdit;
} // namespace platform::ui
namespace VyxWizardControls { class WizardPane; }

// "Berichte": the user's stored SQL reports (tbBerichte) as a tree, the selected report's name
// and description in the header, its result in a grid under it and the run's status below.
// One window per run, inside the main window. The report's SQL runs with its placeholders
// answered (mdlBerichte) through the data layer's read-only entry for user statements.
class frmBerichte : public ListenFrame
{
    Q_OBJECT
public:
    explicit frmBerichte(frmMDIMain &main, QWidget *parent = nullptr);
    ~frmBerichte() override;

    // The line of the navigation item "BERICHTE": the loaded window comes to the front,
    // otherwise a new one is loaded and shown.
    static void Open(frmMDIMain &main);
    static frmBerichte *Loaded(frmMDIMain &main);

    // The current report (one row once the tree is built) and the last run's result.
    std::shared_ptr<ado::Recordset> RS_Berichte;
    std::shared_ptr<ado::Recordset> RS_Result;

    void Form_Load();
    void InitGUI() override;
    void Form_Activate() override;

    void LoadBerichte();
    void tvwBericht_NodeClick(platform::ui::TreeNode *node);
    void OpenBericht(bool bNew);
    void DeleteBericht();
    void RunBericht();
    void UpdateToolBar();
    void mainToolBar_Click(platform::ui::CommandTool *tool);

    // Printing: the template's catalogue, its designer, and the result printed (0), previewed
    // (1) or mailed (2).
    bool DefineFieldList();
    void PageSetup();
    void PrintResult(int outputKind);

    // Packages of a report (name, description, SQL and template in one archive) and the
    // result saved to a file.
    void Import();
    void Export();
    void SaveResult();

    static bool BerichtExists(const QString &name);
    // Whether the stored name can stand as a file name in the template folder; else says so.
    static bool BerichtNameUsable(const QString &name);

    platform::ui::TreeView *tvwBericht() const { return m_tvwBericht; }
    platform::ui::DataGrid *sevResult() const { return m_sevResult; }
    VyxWizardControls::WizardPane *wizPane() const { return m_wizPane; }
    VyxWizardControls::WizardPane *wizResult() const { return m_wizResult; }
    platform::ui::CaptionEdit *sevMSG() const { return m_sevMSG; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    void buildToolBar();
    // Empties the result grid, its columns included, and unbinds it.
    void clearResult();
    void setStatus(const QString &title, const QString &message);
    // The template folder of the reports, "Berichte/" in the company's template folder.
    static QString berichtFolder();
    static QString templatePath(const QString &name);
    QString currentName() const;
    // Deletes the files "<name>.<extension>" of the template folder, unless another report
    // keeps the name.
    void deleteBerichtFiles(const QString &name);

    bool m_bLoading = false;
    platform::ui::ImageList *m_imgSmall = nullptr;
    platform::ui::TreeView *m_tvwBericht = nullptr;
    VyxWizardControls::WizardPane *m_wizPane = nullptr;
    platform::ui::DataGrid *m_sevResult = nullptr;
    VyxWizardControls::WizardPane *m_wizResult = nullptr;
    platform::ui::CaptionEdit *m_sevMSG = nullptr;
    // The MDI area's activation: the window reads its catalogue when it becomes the area's
    // active window after another one was.
    bool m_activateConnected = false;
    bool m_wasActive = false;
    // The result export, made on first use.
    std::unique_ptr<ListenGrid> m_resultListe;
    std::unique_ptr<ListenFenster> m_resultFenster;
};
