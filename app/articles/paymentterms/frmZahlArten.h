#pragma once

#include <QDialog>

#include <memory>

class QLabel;
namespace ado { class Recordset; }
namespace platform::ui {
class Button;
class CommandBar;
class CommandTool;
class DataGrid;
} // namespace platform::ui
namespace VyxWizardControls { class WizardPane; }

// "Zahlungsbedingungen": the payment kinds of tbZahlArten, the only place where they are made,
// changed (the text only) and deleted. A kind that a customer names is not deleted; when that
// cannot be checked, nothing is deleted either. Opened modally by the order list's tool
// ExtraZahlArt. Controls: wizPane, mainToolBar (FileNew, FileEdit, FileDelete), sevZahlArt,
// lblLangText, cmdCancel (Esc).
class frmZahlArten : public QDialog
{
    Q_OBJECT
public:
    explicit frmZahlArten(QWidget *owner = nullptr);
    ~frmZahlArten() override;

    void Form_Load();
    void InitGUI();
    void LoadZahlArten();
    void UpdateToolBar();
    // Whether a customer names the current kind. Throws platform::Error when the count fails.
    bool IsZahlArtInUse();
    void mainToolBar_Click(platform::ui::CommandTool *tool);
    void sevZahlArt_RowChange(int row);

    platform::ui::CommandBar *mainToolBar() const { return m_mainToolBar; }
    platform::ui::DataGrid *sevZahlArt() const { return m_sevZahlArt; }
    QLabel *lblLangText() const { return m_lblLangText; }

protected:
    // The editor over gZahlArtDetail; its bOK.
    virtual bool ShowZahlArtenDetail();

private:
    VyxWizardControls::WizardPane *m_wizPane;
    platform::ui::CommandBar *m_mainToolBar;
    platform::ui::DataGrid *m_sevZahlArt;
    QLabel *m_lblLangText;
    platform::ui::Button *m_cmdCancel;
    std::shared_ptr<ado::Recordset> m_rs;
};
