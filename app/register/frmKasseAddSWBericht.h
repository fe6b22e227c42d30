#pragma once

#include <QDialog>

#include <QList>

class QLabel;
namespace platform::ui {
class Button;
class CaptionEdit;
} // namespace platform::ui
namespace VyxWizardControls { class WizardPane; }

// "Bericht hinterlegen": picks a stored report (tbBerichte, by name) and the caption of a
// report key. The caller fills gKasseAddSWBericht (bOK False, the key's caption, its report
// number or 0), shows the dialog modally and stores the key only when bOK came back True.
// Picking a report shows its description and puts its name (at most 50 characters) into the
// caption field. The close box leaves the record as the caller set it. Controls: wizPane,
// sevBerichte, lblInfo, sevBezeichnung, cmdOK, cmdCancel, cmdKelvane.
class frmKasseAddSWBericht : public QDialog
{
    Q_OBJECT
public:
    explicit frmKasseAddSWBericht(QWidget *owner = nullptr);
    ~frmKasseAddSWBericht() override;

    void LoadBerichte();
    // Preselects the key's report, or the first by name when the key holds none.
    void InitGUI();
    void Form_Activate();
    void sevBerichte_Change();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdKelvane_Click();

protected:
    bool event(QEvent *event) override;

private:
    struct Bericht
    {
        qint32 id;
        QString name;
        QString beschreibung;
    };

    VyxWizardControls::WizardPane *m_wizPane;
    platform::ui::CaptionEdit *m_sevBerichte;
    QLabel *m_lblInfo;
    platform::ui::CaptionEdit *m_sevBezeichnung;
    platform::ui::Button *m_cmdOK;
    platform::ui::Button *m_cmdCancel;
    platform::ui::Button *m_cmdKelvane;
    QList<Bericht> m_berichte;
};
