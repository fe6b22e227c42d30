#pragma once

#include <QDialog>

namespace platform::ui {
class Button;
class CaptionEdit;
} // namespace platform::ui

// "Textbaustein": one text block's name and text, from and to gTextBaustein. "&Speichern"
// requires both (blanks at the ends removed); "A&bbrechen" clears bOK.
// Controls: wizPane, sevName, sevLangText, cmdKelvane, cmdOK, cmdCancel.
class frmTextBausteinDetail : public QDialog
{
    Q_OBJECT
public:
    explicit frmTextBausteinDetail(QWidget *owner = nullptr);
    ~frmTextBausteinDetail() override;

    void cmdOK_Click();
    void cmdCancel_Click();
    void reject() override;

private:
    platform::ui::CaptionEdit *m_sevName = nullptr;
    platform::ui::CaptionEdit *m_sevLangText = nullptr;
};
