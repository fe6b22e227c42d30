#pragma once

#include <QDialog>

namespace platform::ui {
class Button;
class CaptionEdit;
} // namespace platform::ui
namespace VyxWizardControls { class WizardPane; }

// The register's small number dialogs (price, discount, weight): a header pane, one field and
// a touch keypad below it: the digit keys "cmdNumber" (control array 0 to 9), "," (cmdDecimal)
// and "C" (cmdClear) in rows 7 8 9 / 4 5 6 / 1 2 3 / 0 , C, with two tall keys to the right,
// "Abbruch" (cmdCancel, also Esc) beside the upper rows and "Enter" (cmdOK, the default key)
// beside the lower ones. No close box. The keys work on the field; each step of a key is
// passed over when it fails. A dialog adds what its Enter and Abbruch do.
class KasseZifferDialog : public QDialog
{
    Q_OBJECT
public:
    struct Options
    {
        // A digit replaces a selected text (the preset price is selected when the dialog opens).
        bool replaceSelection = false;
        // A second comma, also one typed on the keyboard, is taken out again at once.
        bool undoSecondComma = false;
        // The pointer moves onto "Enter" when the dialog becomes active.
        bool pointerToOK = false;
    };

    ~KasseZifferDialog() override;

    // The colours of gColor on pane, field and keys.
    void InitGUI();
    void Form_Activate();
    // The digit appended, the focus into the field, the caret to the end.
    void cmdNumber_Click(int Index);
    // A comma appended while the text holds none.
    void cmdDecimal_Click();
    // The field emptied.
    void cmdClear_Click();
    virtual void cmdOK_Click() = 0;
    virtual void cmdCancel_Click() = 0;

protected:
    KasseZifferDialog(QWidget *owner, const QString &title, const QString &description, const QString &fieldName,
                      const QString &fieldCaption, Options options);

    platform::ui::CaptionEdit *field() const { return m_field; }
    bool event(QEvent *event) override;
    // Esc is "Abbruch".
    void reject() override;

private:
    void field_Change();
    void caretToEnd();

    Options m_options;
    VyxWizardControls::WizardPane *m_wizPane;
    platform::ui::CaptionEdit *m_field;
    platform::ui::Button *m_ok = nullptr;
    QList<platform::ui::Button *> m_keys;
};
