#pragma once

#include <QDialog>
#include <QList>

#include <memory>

class QLabel;
namespace ado { class Recordset; }
namespace platform::ui {
class Button;
class CaptionEdit;
class DataGrid;
} // namespace platform::ui
namespace VyxWizardControls { class WizardPane; }

// "Sammelrechnung": a customer's open delivery notes (sevLieferscheine, each with its mark)
// billed in one invoice ("Sammelrechnung &erstellen"), or cancelled ("Stornieren"). The
// customers with open notes stand in sevKunde; without any, only lblInfo shows.
// Controls: wizPane, sevKunde, sevLieferscheine, lblInfo, mainImg, cmdDelete, cmdOK, cmdCancel.
class frmAuftragSammelRechnung : public QDialog
{
    Q_OBJECT
public:
    explicit frmAuftragSammelRechnung(QWidget *owner = nullptr);
    ~frmAuftragSammelRechnung() override;

    void InitGUI();
    void LoadKunden();
    void LoadLieferscheine(qint32 KundenNr);
    void cmdOK_Click();
    void cmdDelete_Click();
    // Makes the invoice for the marked notes; its BuchungID once the editor was finished, else 0.
    qint32 AddAuftrag(const QString &text);

    // The marked notes' BuchungIDs in the order the list shows them.
    QList<qint32> MarkierteLieferscheine() const;
    qint32 KundenNr() const;

    platform::ui::CaptionEdit *sevKunde() const { return m_sevKunde; }
    platform::ui::DataGrid *sevLieferscheine() const { return m_sevLieferscheine; }
    QLabel *lblInfo() const { return m_lblInfo; }
    platform::ui::Button *cmdOK() const { return m_cmdOK; }
    platform::ui::Button *cmdDelete() const { return m_cmdDelete; }

protected:
    // The document print of the main window on the invoice's head.
    virtual void PrintAuftrag(qint32 nPrintType, const std::shared_ptr<ado::Recordset> &rs);
    // The reason dialog over the main window; gBelegStorno.bOK.
    virtual bool ShowBelegStorno();

private:
    void setLook(bool empty);
    void UpdateButtons();
    // Why the listed note buchungID can be billed no more: named, with what became of it.
    QString NichtMehrOffen(qint32 buchungID) const;

    VyxWizardControls::WizardPane *m_wizPane = nullptr;
    platform::ui::CaptionEdit *m_sevKunde = nullptr;
    platform::ui::DataGrid *m_sevLieferscheine = nullptr;
    QLabel *m_lblInfo = nullptr;
    QLabel *m_mainImg = nullptr;
    platform::ui::Button *m_cmdOK = nullptr;
    platform::ui::Button *m_cmdCancel = nullptr;
    platform::ui::Button *m_cmdDelete = nullptr;
};
