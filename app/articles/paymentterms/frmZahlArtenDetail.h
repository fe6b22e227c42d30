#pragma once

#include <QDialog>
#include <QString>

class QLabel;
namespace platform::ui {
class Button;
class CaptionEdit;
} // namespace platform::ui
namespace VyxWizardControls { class WizardPane; }

// The record between the payment terms list and frmZahlArtenDetail: the caller sets bOK
// False, bNew and the kind's ZahlArt and ZahlungsBedingung (empty for a new kind); after a
// save bOK is True and both values come back without blanks at their ends.
struct ZahlArtDetailRecord
{
    bool bOK = false;
    bool bNew = false;
    QString ZahlArt;
    QString ZahlungsBedingung;
};
extern ZahlArtDetailRecord gZahlArtDetail;

// "Zahlungsbedingung": the name (only for a new kind) and the text of a payment kind, with the
// placeholder help. Writes nothing. Controls: wizPane, sevName, sevLangText, lblInfo, cmdOK,
// cmdCancel (Esc), cmdKelvane.
class frmZahlArtenDetail : public QDialog
{
    Q_OBJECT
public:
    explicit frmZahlArtenDetail(QWidget *owner = nullptr);
    ~frmZahlArtenDetail() override;

    void InitGUI();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdKelvane_Click();

protected:
    void reject() override;

private:
    VyxWizardControls::WizardPane *m_wizPane;
    platform::ui::CaptionEdit *m_sevName;
    platform::ui::CaptionEdit *m_sevLangText;
    QLabel *m_lblInfo;
    platform::ui::Button *m_cmdOK;
    platform::ui::Button *m_cmdCancel;
    platform::ui::Button *m_cmdKelvane;
};
