#pragma once

#include <QDialog>

#include <array>

namespace platform::ui {
class Button;
class CaptionEdit;
class TabStrip;
} // namespace platform::ui
namespace VyxWizardControls { class WizardPane; }

// "Mahntexte": the title, main text and closing text of the three dunning levels, one page
// each, kept in tbMahnTexte under ID = level. "&Speichern" writes all three levels (a level
// without a row gets one) and closes; "A&bbrechen", Esc and the close box save nothing.
// Controls: wizPane, sevRegister (pages "ID_1" to "ID_3"), sevTitle0..2, sevMahnText0..2,
// sevMahnSchlussText0..2, cmdOK, cmdCancel.
class frmMahnTexte : public QDialog
{
    Q_OBJECT
public:
    explicit frmMahnTexte(QWidget *owner = nullptr);
    ~frmMahnTexte() override;

    void InitGUI();
    void LoadMahnTexte();
    void cmdOK_Click();

    platform::ui::TabStrip *sevRegister() const { return m_sevRegister; }
    platform::ui::CaptionEdit *sevTitle(int index) const { return m_sevTitle[index]; }
    platform::ui::CaptionEdit *sevMahnText(int index) const { return m_sevMahnText[index]; }
    platform::ui::CaptionEdit *sevMahnSchlussText(int index) const { return m_sevMahnSchlussText[index]; }

private:
    platform::ui::TabStrip *m_sevRegister = nullptr;
    std::array<platform::ui::CaptionEdit *, 3> m_sevTitle{};
    std::array<platform::ui::CaptionEdit *, 3> m_sevMahnText{};
    std::array<platform::ui::CaptionEdit *, 3> m_sevMahnSchlussText{};
    platform::ui::Button *m_cmdOK = nullptr;
    platform::ui::Button *m_cmdCancel = nullptr;
    VyxWizardControls::WizardPane *m_wizPane = nullptr;
};
