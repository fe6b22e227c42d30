#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>
#include <initializer_list>
#include <memory>
#include <span>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;
struct PrintJobRequest;
namespace ado { class Recordset; }
namespace print { class ReportEngine; }
namespace platform::ui {
class Button;
class CaptionEdit;
class CommandBar;
struct CommandTable;
class DataGrid;
class TabStrip;
} // namespace platform::ui
namespace VyxWizardControls { class WizardPane; }

// The frame of the scanner-style entry windows (goods receipt, purchase order), shown modally:
// under the wizard header the entry column beside the register sevRegister, the toolbar
// mainToolBar over the line list sevArtikel, the window's own rows and the button row, and the
// touch-input button cmdKelvane. A window builds its controls into the frame in its own order
// with the routines below; the colours, the list's columns, the list tools, the closing of its
// rows and the printing of the list through its list template are the frame's.
class ErfassungsFrame : public QDialog
{
    Q_OBJECT
public:
    ~ErfassungsFrame() override;

    // A column of the line list: caption, width in twips (0: what the others leave), alignment
    // (-1: as it is) and whether the list's edit passes it by.
    struct Spalte
    {
        const char *key;
        const char *caption;
        int width;
        int alignment;
        bool locked;
    };

protected:
    struct Kopf
    {
        QString formName;           // "frmArtikelWarenEingang": the object name
        QString caption;            // "Wareneingang"
        QString headerTitle;        // "Wareneingang erfassen..."
        QString headerDescription;
    };
    // The header pane wizPane, the page under it and its top row with the entry column.
    ErfassungsFrame(QWidget *owner, const Kopf &kopf);

    // ---- Building, in the window's order ---------------------------------------------------
    // A field of the entry column at the top left.
    platform::ui::CaptionEdit *AddEntryField(const QString &name, const QString &caption);
    // A button on the pane that is never the default: Enter belongs to the entry fields.
    platform::ui::Button *NewButton(const QString &caption, const QString &name);
    // Enter in the field runs action (a failure is passed over) and goes no further.
    void OnEnter(platform::ui::CaptionEdit *field, const std::function<void()> &action);
    // Ends the entry column and puts the register beside it.
    platform::ui::TabStrip *AddRegister();
    // The toolbar from its table, then the line list with its caption: lines the user edits,
    // deletes and selects; its export reports progress and failures.
    void AddToolBarAndList(const platform::ui::CommandTable &tools, const QString &caption);
    // The row at the page's foot that takes the buttons.
    QHBoxLayout *AddButtonRow();
    void AddKelvaneButton();

    // Header, toolbar, register, buttons, fields, grids and the label in the colours of gColor;
    // a failing step is skipped.
    void ColourFrame(std::initializer_list<platform::ui::Button *> buttons,
                     const QList<platform::ui::CaptionEdit *> &fields,
                     std::initializer_list<platform::ui::DataGrid *> grids, QLabel *label);

    // The list's columns after it was bound: the hidden ones, then the shown ones.
    void ShowColumns(std::span<const char *const> hidden, std::span<const Spalte> columns);
    // After the columns: "Bezeichnung" takes the rest, the list redraws and stands on its first
    // line.
    void ShowLines();
    // The list tools every entry window has (FileMenge, FileDelete, FileSelectAll); false for
    // any other tool.
    bool RunListTool(const QString &key);
    // The question before the selected lines go; true for "Ja".
    static bool ConfirmDelete();
    // The selected lines' ids in column, in the order of the selection.
    QList<qint64> SelectedIds(const QString &column) const;

    // ---- Printing the list through its list template --------------------------------------
    // The catalogue: variables and fields cleared, declare run on the first line (none on an
    // empty list). False when a declaration failed.
    static bool DefineListFields(const std::shared_ptr<ado::Recordset> &lines,
                                 const std::function<void(print::ReportEngine &, const ado::Recordset *)> &declare);
    // The template designer of gFormularPath + file after the right VorlagenEdit; failures are
    // reported as formName.PageSetup.
    void DesignListTemplate(const QString &file, const std::function<bool()> &defineFieldList);
    // The job of the list: printed with the output choice (0), previewed (1) or mailed as the
    // PDF pdfFile with gSendMail's texts (2); false for any other mode.
    bool StartListPrint(PrintJobRequest &request, int mode, const QString &file, const QString &pdfFile);

    VyxWizardControls::WizardPane *m_wizPane = nullptr;
    QVBoxLayout *m_page = nullptr;
    QVBoxLayout *m_entry = nullptr;
    platform::ui::TabStrip *m_sevRegister = nullptr;
    platform::ui::CommandBar *m_mainToolBar = nullptr;
    platform::ui::DataGrid *m_sevArtikel = nullptr;
    platform::ui::Button *m_cmdKelvane = nullptr;

private:
    QString m_formName;
    QHBoxLayout *m_top = nullptr;
};
