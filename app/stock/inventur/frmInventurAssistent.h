#pragma once

#include <QDialog>
#include <QString>

class QRadioButton;
namespace platform::ui {
class Button;
class CaptionEdit;
class DataGrid;
} // namespace platform::ui
namespace VyxWizardControls {
class WizardCtl;
class WizardPane;
} // namespace VyxWizardControls

// The current stock-taking of every stock-taking window. InventurID 0: no stock-taking window
// is open.
struct InventurRecord
{
    bool bOK = false;       // the wizard ended with a stock-taking to open
    QString Bezeichnung;    // its name
    qint32 InventurID = 0;
    bool bFinishOK = false; // the finishing dialog's result
};
extern InventurRecord gInventur;

// "Inventur Assistent": creates a new stock-taking with a copy of the articles of the main
// database, opens an existing one or deletes one. Its results are the rows it writes and
// gInventur. Creating is all or nothing: the stock-taking row and its article copy land in
// one transaction of the stock-taking database.
// Controls: mainWizard with wizPane(0..2); optInventur(0 new, 1 open); sevInventurName,
// optLagerArtikel(0 stocked articles only, 1 all); sevInventurList, cmdDeleteInventur.
class frmInventurAssistent : public QDialog
{
    Q_OBJECT
public:
    explicit frmInventurAssistent(QWidget *parent = nullptr);
    ~frmInventurAssistent() override;

    void InitGUI();
    void mainWizard_NextClick(qint16 nAktPane);
    void mainWizard_PreviousClick(qint16 nAktPane);
    void mainWizard_FinishClick();
    void mainWizard_CloseClick();
    void cmdDeleteInventur_Click();

    // True while a stock-taking is not finished, and when that cannot be told.
    static bool ExistsOpenInventur();
    void LoadInventuren();

private:
    // Both inside the caller's transaction of the stock-taking database; false on failure.
    bool CreateInventur();
    bool InsertArtikel();
    bool newSelected() const;
    void createInventur();
    // The copy's progress on the wizard, repainted a few times a second at most.
    void showProgress(int position, int count, bool force);

    VyxWizardControls::WizardCtl *m_mainWizard;
    VyxWizardControls::WizardPane *m_wizPane[3];
    QRadioButton *m_optInventur[2];
    QRadioButton *m_optLagerArtikel[2];
    platform::ui::CaptionEdit *m_sevInventurName;
    platform::ui::DataGrid *m_sevInventurList;
    platform::ui::Button *m_cmdDeleteInventur;
    qint64 m_lastRepaint = -1;
};
