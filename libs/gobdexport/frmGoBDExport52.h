#pragma once

#include "vyxgobdexport_export.h"

#include "ExportTables.h"

#include <QDialog>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
namespace platform::ui {
class CaptionEdit;
}
namespace VyxWizardControls {
class WizardCtl;
class WizardPane;
} // namespace VyxWizardControls

namespace VyxGoBDExport {

class Export;
class ExportFile;
class PeriodFolder;

// "GoBD Datenträgerüberlassung": the export wizard. The input page takes the data supplier,
// the period, the output folder and whether article data go into the export; the run page
// shows the summary, then the run and its outcome. Finish writes the data set: the CSV files,
// index.xml and the DTD, read in one snapshot of the database, into a hidden folder that takes
// the place of the period folder "GDPdU_<von>_<bis>" once every file is complete.
// Controls: mainWizard with the pages wizPane(0) and wizPane(1); frmDataSupplier with sevFirma,
// sevOrt, sevLand, lblInfoRueckfragen, sevAnsprechPartner, sevTelefon; fraDatum with
// sevDateFrom, sevDateTo; fraOutputFolder with sevOutputFolder; chkArtikelExport,
// lblInfoArtikelDaten; on the run page lblProgressTitle, lblProgressMessage, cmdOpenOutputFolder.
class VYXGOBDEXPORT_EXPORT frmGoBDExport52 : public QDialog
{
    Q_OBJECT
public:
    explicit frmGoBDExport52(QWidget *parent = nullptr);
    ~frmGoBDExport52() override;

    // The calling export object; setting it fills the wizard from it (InitWizard).
    Export *ExportObject() const { return m_export; }
    void setExportObject(Export *object);
    // The period folder's name with "/" appended.
    QString ExportFolder() const { return m_exportFolder; }
    void setExportFolder(const QString &name);

    void InitWizard();
    void mainWizard_NextClick(qint16 nAktPane);
    void mainWizard_PreviousClick(qint16 nAktPane);
    void mainWizard_CloseClick();
    void mainWizard_FinishClick();
    void cmdOpenOutputFolder_Click();

    // Per file of the set: its writer (True when the file is complete, False after an error
    // it has shown when ShowErrorDialog is on), its header line or SELECT list, and its
    // <Table> element for index.xml.
#define VYX_GOBD_FILE_ROUTINES(Name)                                                                 \
    bool Write##Name() { return writeTable(TableId::Name); }                                         \
    QString GetFieldList##Name(bool bHeader) const { return fieldList(TableId::Name, bHeader); }     \
    QString GetIndexTable##Name() const { return indexTable(TableId::Name); }
    VYX_GOBD_FILE_ROUTINES(Artikel)
    VYX_GOBD_FILE_ROUTINES(ArtikelLagerProtokoll)
    VYX_GOBD_FILE_ROUTINES(ArtikelPreisProtokoll)
    VYX_GOBD_FILE_ROUTINES(Wareneingang)
    VYX_GOBD_FILE_ROUTINES(KassenAbschluss)
    VYX_GOBD_FILE_ROUTINES(KassenBuchung)
    VYX_GOBD_FILE_ROUTINES(KassenBuchungDetail)
    VYX_GOBD_FILE_ROUTINES(Rechnung)
    VYX_GOBD_FILE_ROUTINES(RechnungDetail)
    VYX_GOBD_FILE_ROUTINES(Gutschrift)
    VYX_GOBD_FILE_ROUTINES(GutschriftDetail)
    VYX_GOBD_FILE_ROUTINES(Kunden)
    VYX_GOBD_FILE_ROUTINES(SofortStornos)
#undef VYX_GOBD_FILE_ROUTINES
    bool WriteIndexXml();
    bool WriteDTD();

    // For tests: runs after each file of the run was written (with its file name), inside the
    // run's read snapshot. An error it throws is an unexpected error of the run.
    void setRunStepHook(std::function<void(const QString &fileName)> hook);

protected:
    void reject() override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool writeTable(TableId id);
    // Creates the period's temporary folder when needed, opens the file there, runs body and
    // finishes the file; an error is shown (with ShowErrorDialog) and gives False, and an error
    // of the file system leaves its reason in m_fileFailure for the run's message.
    bool writeFile(const QString &fileName, const std::function<void(ExportFile &)> &body);
    QString fieldList(TableId id, bool header) const;
    QString indexTable(TableId id) const;
    QString indexHead() const;
    PeriodFolder &periodFolder();
    void setStatus(const QString &text);
    void setProgressValue(long value);
    void showErrorBox(long number, const QString &description) const;
    bool run(QString &failure);
    void showOutcome(const QString &title, const QString &description);

    Export *m_export = nullptr;
    QString m_exportFolder;
    std::unique_ptr<PeriodFolder> m_folder;
    std::function<void(const QString &)> m_runStepHook;
    bool m_running = false;
    // The tables of this run written in UTF-8 (index.xml declares it for them).
    std::array<bool, TableCount> m_utf8 {};
    QString m_fileFailure;

    VyxWizardControls::WizardCtl *m_mainWizard;
    VyxWizardControls::WizardPane *m_wizPane[2];
    QGroupBox *m_frmDataSupplier;
    platform::ui::CaptionEdit *m_sevFirma;
    platform::ui::CaptionEdit *m_sevOrt;
    platform::ui::CaptionEdit *m_sevLand;
    QLabel *m_lblInfoRueckfragen;
    platform::ui::CaptionEdit *m_sevAnsprechPartner;
    platform::ui::CaptionEdit *m_sevTelefon;
    QGroupBox *m_fraDatum;
    platform::ui::CaptionEdit *m_sevDateFrom;
    platform::ui::CaptionEdit *m_sevDateTo;
    QGroupBox *m_fraOutputFolder;
    platform::ui::CaptionEdit *m_sevOutputFolder;
    QCheckBox *m_chkArtikelExport;
    QLabel *m_lblInfoArtikelDaten;
    QLabel *m_lblProgressTitle;
    QLabel *m_lblProgressMessage;
    QPushButton *m_cmdOpenOutputFolder;
};

} // namespace VyxGoBDExport
