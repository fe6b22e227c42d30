#pragma once

#include <QDialog>

namespace platform::ui { class Button; class CaptionEdit; }
namespace VyxWizardControls { class WizardPane; }

// "Verschieben": asks for the product group into which the article window moves its selected
// articles, one of the groups in use or a new one typed; hands it back in
// gArtikelMoveToWarenGruppe. The move itself is the caller's.
// Controls: wizPane, sevWarenGruppe, cmdOK, cmdCancel.
class frmArtikelMoveToWarenGruppe : public QDialog
{
    Q_OBJECT
public:
    explicit frmArtikelMoveToWarenGruppe(QWidget *owner = nullptr);
    ~frmArtikelMoveToWarenGruppe() override;

    // Colours and the list of the groups in use, the first preselected.
    void Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();
    void reject() override;

private:
    VyxWizardControls::WizardPane *m_pane = nullptr;
    platform::ui::CaptionEdit *m_warenGruppe = nullptr;
    platform::ui::Button *m_ok = nullptr;
    platform::ui::Button *m_cancel = nullptr;
};
