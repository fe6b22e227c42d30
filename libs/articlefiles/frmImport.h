#pragma once

#include "ImportArtikel.h"
#include "ReadFile.h"

#include <ImportWizardDialog.h>

#include <QByteArrayView>

#include <functional>
#include <vector>

class QPlainTextEdit;
class QVBoxLayout;
namespace platform::ui {
class CaptionEdit;
class CheckBox;
class DataGrid;
} // namespace platform::ui
namespace VyxDataConnector { class SupplierChoice; }
namespace VyxWizardControls {
class WizardCtl;
class WizardPane;
} // namespace VyxWizardControls

namespace articlefiles {

class ArticleFileImport;
class frmImport;

// Makes the record step of a reading, from the entry object and the form as they are then.
using StepMaker = std::function<RecordStep(const frmImport &form)>;

// The three-page import wizard of both formats: page 0 file (BNN also the agricultural rate)
// and supplier, page 1 the editable preview grid, page 2 Finish (Busch Data also chkBrutto).
// What differs by format are the texts, the grid's columns, the rate box, chkBrutto, the
// file filter and the record step.
class frmImport : public VyxDataConnector::ImportWizardDialog
{
    Q_OBJECT
public:
    frmImport(FileKind kind, StepMaker stepMaker, QWidget *parent = nullptr);
    ~frmImport() override;

    ArticleFileImport *ImportObject() const { return m_import; }
    // Keeps the entry object and prepares the wizard.
    void setImportObject(ArticleFileImport *object);

    FileKind kind() const { return m_kind; }
    // The agricultural rate in the rate box (BNN): one of the company's rates, 0 when the box
    // holds none of them.
    double steuerSatz() const;

    void mainWizard_NextClick(qint16 nAktPane);
    void mainWizard_PreviousClick(qint16 nAktPane);
    void mainWizard_FinishClick();
    void sevFileName_ButtonClick(bool &handled);

    // Reads the file into the emptied grid, each row keyed by its file line, and keeps the
    // records not taken for the closing list; False after a message.
    bool ReadFile(const QString &path);
    // The options the writer takes from the controls and the entry object now.
    WriterOptions writerOptions() const;

    // Tests: runs before each row of the Finish run.
    void setRunHook(std::function<void(int index)> hook) { m_runHook = std::move(hook); }

    VyxWizardControls::WizardCtl *mainWizard() const { return m_mainWizard; }
    VyxWizardControls::WizardPane *wizPane(int i) const { return m_wizPane[i]; }
    platform::ui::DataGrid *grid() const { return m_grid; }

private:
    void InitWizard();
    void setPage0Enabled(bool enabled);
    // The company's rates (the colour object's reduced and full rate, and the entry object's
    // further ones), for the rate box.
    std::vector<double> companyRates() const;
    QString formatName() const;

    FileKind m_kind;
    StepMaker m_stepMaker;
    ArticleFileImport *m_import = nullptr;
    VyxWizardControls::WizardPane *m_wizPane[3] = {};
    platform::ui::CaptionEdit *m_sevFileName = nullptr;
    platform::ui::CaptionEdit *m_sevSteuerSatz = nullptr;
    VyxDataConnector::SupplierChoice *m_supplier = nullptr;
    platform::ui::DataGrid *m_grid = nullptr;
    platform::ui::CheckBox *m_chkBrutto = nullptr;
    QPlainTextEdit *m_txtFehler = nullptr;   // the records not imported, on the closing page
    std::vector<VyxDataConnector::RowFailure> m_skipped;   // records of the file the reading did not take
    QString m_judgedEncoding;   // the encoding the reading judged the file to be in, if it judged;
                                // named on the closing page
    std::function<void(int)> m_runHook;
};

} // namespace articlefiles
