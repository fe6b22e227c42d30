#pragma once

#include <QDate>
#include <QDialog>
#include <QString>

namespace platform::ui {
class Button;
class CaptionEdit;
} // namespace platform::ui
namespace VyxWizardControls { class WizardPane; }

// The record between the promotions window and frmPreisAktionDetail: the caller sets bOK
// False, bNew, AktionID (0 for a new promotion) and, to edit, Name, Beginn and Ende; after a
// save bOK is True, AktionID the promotion's number and Name, Beginn, Ende what was saved.
struct PreisAktionDetailRecord
{
    bool bOK = false;
    bool bNew = false;
    qint32 AktionID = 0;
    QString Name;
    QDate Beginn;
    QDate Ende;
};
extern PreisAktionDetailRecord gPreisAktionDetail;

// "Preisaktion": name and period of a new or an existing promotion. "&Speichern" checks name,
// first and last day (neither before today, the last at least one day after the first) and
// writes the row of tbPreisAktion itself: a new promotion draws its number with the row.
// Editing a promotion another station deleted shows so and closes with bOK False. Controls:
// wizPane, sevName, sevBeginn, sevEnde, cmdOK, cmdCancel, cmdKelvane.
class frmPreisAktionDetail : public QDialog
{
    Q_OBJECT
public:
    explicit frmPreisAktionDetail(QWidget *owner = nullptr);
    ~frmPreisAktionDetail() override;

    void Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdKelvane_Click();

protected:
    void reject() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The first failing check's message and focus; false when one failed.
    bool checked();

    VyxWizardControls::WizardPane *m_wizPane;
    platform::ui::CaptionEdit *m_sevName;
    platform::ui::CaptionEdit *m_sevBeginn;
    platform::ui::CaptionEdit *m_sevEnde;
    platform::ui::Button *m_cmdOK;
    platform::ui::Button *m_cmdCancel;
    platform::ui::Button *m_cmdKelvane;
};
