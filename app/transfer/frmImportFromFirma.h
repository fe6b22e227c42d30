#pragma once

#include "TransferDrivers.h"

#include <QDate>
#include <QDialog>
#include <QElapsedTimer>

#include <functional>
#include <memory>

class QLabel;
namespace ado { class Connection; }
namespace platform::ui {
class Button;
class CaptionEdit;
class CheckBox;
class Panel;
class ProgressBar;
} // namespace platform::ui
namespace VyxWizardControls { class WizardPane; }

// "Datenimport": takes over the master data, settings tables, print templates and pictures of
// another company of the installation, and on request its closings and documents of a period,
// into the current company. The run is one transaction on gConnection: it lands whole or not at
// all. The source is opened read-only and only read.
class frmImportFromFirma : public QDialog
{
    Q_OBJECT
public:
    explicit frmImportFromFirma(QWidget *owner = nullptr);
    ~frmImportFromFirma() override;

    // The period of steps 19 to 21.
    struct Period
    {
        QDate von;
        QDate bis;
    };

    void InitForm();
    void LoadFirmen();
    // Opens SourceConnection read-only from the source company's Config.ini; false on any
    // failure (the reason is logged without the connection's secrets).
    bool OpenSourceDatabase(const QString &ini);
    void cmdOK_Click();
    void cmdCancel_Click();
    void chkImportAll_Click();

    std::shared_ptr<ado::Connection> SourceConnection;
    QString SourceDatabasePath;
    Period DatumBetween;

    // Test seam: called before each row copy with the driver line's index and the row's
    // position; it may throw to make the run fail there.
    static void setRowSeam(std::function<void(int line, long position)> seam);

protected:
    void reject() override;

private:
    // The checks before the source is opened: the period, and no booking data in the
    // current company when they are to come; false after the refusal was shown.
    bool checkBeforeRun();
    bool sharesCurrentDatabase(const QString &ini) const;
    void runTransfer(int sourceVersion);
    void showStart();
    void showFinish();
    void closeSource();
    void progress(const QString &text, long position, long count);

    VyxWizardControls::WizardPane *m_wizPane = nullptr;
    platform::ui::Panel *m_sspStart = nullptr;
    platform::ui::Panel *m_sspProgress = nullptr;
    platform::ui::Panel *m_sspFinish = nullptr;
    platform::ui::CaptionEdit *m_sevFirma = nullptr;
    platform::ui::CheckBox *m_chkLagerBestand = nullptr;
    platform::ui::CheckBox *m_chkImportAll = nullptr;
    platform::ui::CaptionEdit *m_sevVon = nullptr;
    platform::ui::CaptionEdit *m_sevBis = nullptr;
    QLabel *m_lblStatus = nullptr;
    platform::ui::ProgressBar *m_mainProgressBar = nullptr;
    platform::ui::Button *m_cmdOK = nullptr;
    platform::ui::Button *m_cmdCancel = nullptr;
    bool m_running = false;
    QElapsedTimer m_lastPaint;
};
