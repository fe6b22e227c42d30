#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class QLabel;
class QPlainTextEdit;

namespace ado { class Recordset; }
namespace platform::ui {
class Button;
class CaptionEdit;
class DataGrid;
class TabStrip;
} // namespace platform::ui
namespace VyxWizardControls { class WizardPane; }

// The record through which the report window hands a report to the editor: bNew, bOK (False
// before, True after a save) and RS (the window's recordset on tbBerichte, standing on the
// current report) are the window's; bLoaded is the editor's answer to its loading.
struct BerichtDetailRecord
{
    bool bNew = false;
    bool bOK = false;
    bool bLoaded = false;
    std::shared_ptr<ado::Recordset> RS;
};
extern BerichtDetailRecord gBerichtDetail;

// "SQL Abfrage": the editor of a stored report's name, description and SQL text, with the
// catalogue of the report placeholders beside the SQL box. Loading the dialog (constructing
// it) sets gBerichtDetail.bLoaded; the caller shows it modally only when that is True.
// Controls: wizPane, sevName, sevBeschreibung, sevSQLCode, sevPlaceHolder, lblDescription,
// cmdInsert, cmdOK, cmdCancel.
class frmBerichtDetail : public QDialog
{
    Q_OBJECT
public:
    explicit frmBerichtDetail(QWidget *owner = nullptr);
    ~frmBerichtDetail() override;

    void InitGUI();
    void LoadPlaceHolder();
    bool LoadBericht();
    // Whether a report of that name is stored; the name is bound as a parameter. Throws when
    // the test cannot be made.
    static bool BerichtExists(const QString &name);

    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdInsert_Click();
    void sevPlaceHolder_DblClick();
    void sevPlaceHolder_RowChange(int row);

private:
    // Puts the placeholder on the clipboard and pastes it into the SQL box at its caret.
    void insertPlaceHolder(const QString &placeHolder);
    // A failed check: its message, then the focus to the field.
    void refuse(const QString &message, QWidget *focus);

    VyxWizardControls::WizardPane *m_wizPane = nullptr;
    platform::ui::CaptionEdit *m_sevName = nullptr;
    platform::ui::CaptionEdit *m_sevBeschreibung = nullptr;
    QLabel *m_lblBezeichnung = nullptr;
    QPlainTextEdit *m_sevSQLCode = nullptr;
    platform::ui::TabStrip *m_sevRegister = nullptr;
    platform::ui::DataGrid *m_sevPlaceHolder = nullptr;
    QLabel *m_lblDescription = nullptr;
    platform::ui::Button *m_cmdInsert = nullptr;
    platform::ui::Button *m_cmdOK = nullptr;
    platform::ui::Button *m_cmdCancel = nullptr;
};
