#pragma once

#include "PlaceHolder.h"
#include "vyxserienmail_export.h"

#include <QDialog>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class QLabel;
namespace ado {
class Recordset;
}
namespace platform::ui {
class Button;
class CaptionEdit;
class CheckBox;
class DataGrid;
class ProgressBar;
class TabStrip;
} // namespace platform::ui
namespace VyxUtils {
class CSystem;
}
namespace VyxWizardControls {
class WizardCtl;
class WizardPane;
} // namespace VyxWizardControls

namespace VyxSerienMail {

class CMail;
class VyxRtfCtl32;

// "Assistent zur Erstellung von Serienmails...": page 0 chooses customers with an e-mail
// address, page 1 takes subject, text, attachments, priority and read receipt, page 2 sends
// one mail per chosen customer (Finish) and shows the customer, the counters and the
// server's messages.
class VYXSERIENMAIL_EXPORT frmDialogMail : public QDialog
{
    Q_OBJECT
public:
    explicit frmDialogMail(QWidget *parent = nullptr);
    ~frmDialogMail() override;

    void Init(CMail *mail);
    CMail *Mail() const { return m_mail; }

    void SetupForm();
    void LoadKunden();

    void mainWizard_NextClick(qint16 nAktPane);
    void mainWizard_PreviousClick(qint16 nAktPane);
    void mainWizard_CloseClick();
    void mainWizard_OtherClick();
    void mainWizard_FinishClick();
    void cmdAddKunde_Click();
    void cmdAddAllKunde_Click();
    void cmdRemoveKunde_Click();
    void cmdRemoveAllKunde_Click();
    void cmdAnlageAdd_Click();
    void cmdAnlageRemove_Click();

    // A chosen row's values by column key (row from 1).
    KundenWerte RowValues(int row) const;
    // Builds and sends the mail of a chosen row on the open session.
    void SendKundenMail(int row);

    // Customers not reached in the runs of this window: "<KundenNr> <Adresse>: <Grund>".
    const QStringList &Failures() const { return m_failures; }

signals:
    // A chosen row was handled in a send run (sent, refused or not reached).
    void RowHandled(int row, int rows);

protected:
    void reject() override;
    void closeEvent(QCloseEvent *event) override;

private:
    struct Run;
    void buildPage0();
    void buildPage1();
    void buildPage2();
    void addSelectedKunden();
    void removeSelectedKunden();
    void countSent(bool sent, const QString &status);
    void fail(int row, const QString &reason);
    void showFailures(int fromIndex);
    void endRun(bool finished);

    CMail *m_mail = nullptr;
    std::shared_ptr<ado::Recordset> m_rsKunden;
    std::unique_ptr<VyxUtils::CSystem> m_oSystem;
    QSet<QString> m_chosen;
    QStringList m_failures;
    std::unique_ptr<Run> m_run;
    bool m_running = false;

    VyxWizardControls::WizardCtl *m_mainWizard = nullptr;
    VyxWizardControls::WizardPane *m_wizPane[3] = {};
    platform::ui::DataGrid *m_sevKunden = nullptr;
    platform::ui::DataGrid *m_sevResult = nullptr;
    platform::ui::Button *m_cmdAddKunde = nullptr;
    platform::ui::Button *m_cmdAddAllKunde = nullptr;
    platform::ui::Button *m_cmdRemoveKunde = nullptr;
    platform::ui::Button *m_cmdRemoveAllKunde = nullptr;
    platform::ui::CaptionEdit *m_sevBetreff = nullptr;
    VyxRtfCtl32 *m_mainRtfControl = nullptr;
    platform::ui::DataGrid *m_sevAnlagen = nullptr;
    platform::ui::Button *m_cmdAnlageAdd = nullptr;
    platform::ui::Button *m_cmdAnlageRemove = nullptr;
    platform::ui::CaptionEdit *m_sevDringlichkeit = nullptr;
    platform::ui::CheckBox *m_chkLeseBestaetigung = nullptr;
    platform::ui::TabStrip *m_sevRegisterVorgang = nullptr;
    platform::ui::TabStrip *m_sevRegisterStatus = nullptr;
    QList<QLabel *> m_lblBezeichnung;
    QLabel *m_lblKundenNr = nullptr;
    QLabel *m_lblAnrede = nullptr;
    QLabel *m_lblName = nullptr;
    QLabel *m_lblFirma = nullptr;
    QLabel *m_lblZusatz = nullptr;
    QLabel *m_lblStrasse = nullptr;
    QLabel *m_lblPLZ = nullptr;
    QLabel *m_lblLand = nullptr;
    QLabel *m_lblEMail = nullptr;
    QLabel *m_lblOK = nullptr;
    QLabel *m_lblError = nullptr;
    QLabel *m_lblStatus = nullptr;
    platform::ui::ProgressBar *m_mainProgressBar = nullptr;
};

} // namespace VyxSerienMail
