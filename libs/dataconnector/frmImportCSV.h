#pragma once

#include "vyxdataconnector_export.h"

#include "ArticleImport.h"
#include "FieldMapping.h"
#include "ImportData.h"
#include "ImportRun.h"
#include "ImportWizardDialog.h"


#include <functional>

class QLabel;
class QPlainTextEdit;
class QVBoxLayout;
namespace platform::ui {
class CaptionEdit;
class DataGrid;
} // namespace platform::ui
namespace VyxWizardControls {
class WizardCtl;
class WizardPane;
} // namespace VyxWizardControls

namespace VyxDataConnector {

class CImport;

// The page flow the four import wizards share: page 0 file and separator, page 1 the file's
// contents (sevSource), page 2 the field assignment (sevFields), page 3 the preview
// (sevResult), page 4 the options and, after Finish, the outcome with the list of every file
// line not imported (txtFehler). A wizard adds its texts, its catalogue, its checks, its
// preparation and its writer.
class VYXDATACONNECTOR_EXPORT frmImportCSV : public ImportWizardDialog
{
    Q_OBJECT
public:
    explicit frmImportCSV(QWidget *parent = nullptr);
    ~frmImportCSV() override;

    CImport *ImportObject() const { return m_import; }
    // Keeps the entry object and runs the wizard's set-up.
    void setImportObject(CImport *object);

    void mainWizard_NextClick(qint16 nAktPane);
    void mainWizard_PreviousClick(qint16 nAktPane);
    void mainWizard_FinishClick();
    void sevFileName_ButtonClick(bool &handled);
    void sevFields_RowChange(int newRow);
    void sevFields_DropDown(int row, int col, int unused);
    void sevFields_ListClick(int row, const QString &text);

    // What the grids hold now (the user's edits included).
    SourceData sourceData() const;
    Mapping currentMapping() const;
    std::vector<PreviewRow> previewRows() const;

    // Tests: runs before each row of the Finish run.
    void setRunHook(std::function<void(int index)> hook) { m_runHook = std::move(hook); }

protected:
    // Built by the subclass's constructor after this one.
    void buildForm(const QString &caption, const QString &page0Description, const QString &page2Description);

    virtual MappingRequest mappingRequest() const = 0;
    // A message when Next on page 0 may not go on (after the file checks), else empty.
    virtual QString checkPage0() { return QString(); }
    // The first required assignment missing, as its message; else empty.
    virtual QString checkMapping() const = 0;
    virtual PrepareOutcome prepare(const SourceData &source, const Mapping &mapping,
                                   const std::function<void(int)> &progress) = 0;
    virtual std::function<void(const PreviewRow &)> writer(const Mapping &mapping) = 0;
    // Takes out the rows whose key an earlier row of the file used, listed with their reason.
    virtual std::vector<RowFailure> leaveOutRepeats(const Mapping &mapping, std::vector<PreviewRow> &rows) const = 0;
    // The search structure of the table the writer fills, kept in bulk by the Finish run.
    virtual const VyxRegeln::SuchStruktur::Struktur *bulkStructure() const { return nullptr; }
    virtual void setOptionsEnabled(bool enabled) = 0;
    virtual void hideOptions() = 0;
    // Colours and lists of the subclass's own controls.
    virtual void InitDialog();
    void applyCommonColors();

    CImport *m_import = nullptr;
    VyxWizardControls::WizardPane *m_wizPane[5] = {};
    platform::ui::CaptionEdit *m_sevFileName = nullptr;
    platform::ui::CaptionEdit *m_sevTrennZeichen = nullptr;
    QVBoxLayout *m_page0Layout = nullptr;
    platform::ui::DataGrid *m_sevSource = nullptr;
    QLabel *m_lblUebergangen = nullptr;
    platform::ui::DataGrid *m_sevFields = nullptr;
    platform::ui::DataGrid *m_sevResult = nullptr;
    QVBoxLayout *m_page4Layout = nullptr;
    QPlainTextEdit *m_txtFehler = nullptr;
    // What the run's writer shortened, emptied before each run; the writer notes into it.
    ShortenedTexts m_shortened;
    // The same for the new articles without a sale price and the rows whose empty cells left a
    // stored record's values as they were.
    LandedNotes m_unpriced;
    LandedNotes m_kept;
    LandedNotes m_priced;   // articles whose price the register no longer asks

private:
    bool ReadImportFile(const QString &fileName);
    bool LoadFieldAssignment();
    bool PrepareImportData();
    void fillMapping(const Mapping &mapping);
    void fillPreview(const PrepareOutcome &outcome);
    QStringList previewKeys() const;

    SourceData m_source;   // as read; the grid holds the user's edits
    std::vector<RowFailure> m_prepareSkipped;
    QHash<int, QHash<QString, QString>> m_defaults;   // preview row line -> fields no column feeds
    QHash<QString, int> m_align;
    std::function<void(int)> m_runHook;
};

} // namespace VyxDataConnector
