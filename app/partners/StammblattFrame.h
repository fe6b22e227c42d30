#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include <memory>

class QHBoxLayout;
class QVBoxLayout;
namespace ado { class Recordset; }
namespace platform { class Error; }
namespace platform::ui {
class Button;
class CaptionEdit;
class TabStrip;
} // namespace platform::ui
namespace VyxWizardControls { class WizardPane; }

// The frame of the contact record dialogs (staff, supplier, customer), shown modally: the
// wizard pane wizPane with its header over the dialog's fields and register sevRegister, and
// under it the button row with "&Speichern" (cmdOK), "Speichern && &Neu" (cmdNew),
// "A&bbrechen" (cmdCancel) and the hidden touch-input button cmdKelvane. A dialog builds its
// fields into the pane; the fields' set-up, the colours, the refusal of a check and the
// failure of a save are the frame's.
class StammblattFrame : public QDialog
{
    Q_OBJECT
public:
    ~StammblattFrame() override;

    // A text field of the record: name, caption and how many characters it takes.
    static platform::ui::CaptionEdit *AddField(QWidget *parent, const QString &name, const QString &caption,
                                               int maxLength);
    // A field that offers the values the table holds already (Anrede, Land): typed or picked,
    // sorted.
    static void OfferValues(platform::ui::CaptionEdit *field);

    // The calling protocol of a record dialog: the dialog over owner's window, listChanged joined
    // to its signal that the opener's rows were requeried, loaded, and shown modally only when
    // its load reported loaded; then ok after it closed, else answerWithoutLoad.
    template <class Dialog, class Signal, class Slot>
    static bool ShowModal(QWidget *owner, Signal signal, const Slot &listChanged, const bool &loaded, const bool &ok,
                          bool answerWithoutLoad)
    {
        Dialog dialog(owner ? owner->window() : nullptr);
        if (listChanged)
            QObject::connect(&dialog, signal, &dialog, listChanged);
        dialog.Form_Load();
        if (!loaded)
            return answerWithoutLoad;
        dialog.exec();
        return ok;
    }

protected:
    struct Kopf
    {
        QString formName;          // "frmPersonalDetail": the object name
        QString caption;           // "Mitarbeiterstammblatt"
        QString headerTitle;       // "Mitarbeiterdaten bearbeiten..."
        QString headerDescription;
    };
    StammblattFrame(QWidget *parent, const Kopf &kopf);

    // The page inside the pane (margins 8) that takes the fields and the register.
    QVBoxLayout *AddPage();
    // The button row under the pane; newFirst puts "Speichern && Neu" before "Speichern".
    void AddButtons(bool newFirst);

    // Pane, register, fields and buttons in the colours of gColor; a failing step is skipped.
    void ColourFrame(const QList<platform::ui::CaptionEdit *> &fields);

    // A check that failed: the message ("Systemmeldung...") and the focus on the field at
    // fault; always false, for the save to return.
    static bool Refuse(platform::ui::CaptionEdit *field, const QString &message);
    static void Inform(const QString &message);
    // A save that failed leaves no edit pending on rows; the failure is reported as procedure.
    static void SaveFailed(const std::shared_ptr<ado::Recordset> &rows, const platform::Error &error,
                           const QString &procedure);

    VyxWizardControls::WizardPane *m_pane = nullptr;
    platform::ui::TabStrip *m_register = nullptr;
    platform::ui::Button *m_ok = nullptr;
    platform::ui::Button *m_new = nullptr;
    platform::ui::Button *m_cancel = nullptr;
    platform::ui::Button *m_kelvane = nullptr;

private:
    QVBoxLayout *m_outer = nullptr;
};
