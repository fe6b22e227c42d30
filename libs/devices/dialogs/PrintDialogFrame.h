#pragma once

#include "CApplication.h"

#include <QDialog>
#include <QIcon>
#include <QPointer>

namespace platform::ui { class Button; }
namespace VyxWizardControls { class WizardPane; }

namespace VyxOposDllExt {

// What the three output-choice dialogs share: a fixed dialog without close button, minimise
// or maximise box, centred on the screen, with a WizardPane header filling it and the choice
// buttons placed on the pane; colours from the owner's colour object; the pointer put onto
// cmdBON when the dialog becomes active; the keys seen first by the form (key preview). A
// choice writes its answer into the owning CApplication and unloads the dialog.
class PrintDialogFrame : public QDialog
{
    Q_OBJECT
public:
    ~PrintDialogFrame() override;

    // Keeps the owner, then colours the dialog from its colour object. Each colour stands
    // alone: a missing colour object or a failing value leaves that part in design colours.
    void SetApplication(CApplication *application);
    CApplication *Application() const;

protected:
    enum class Role { None, Default, Cancel };
    struct Geometry
    {
        int left, top, width, height; // twips on the pane
    };

    PrintDialogFrame(const QString &caption, QSize formTwips, QSize paneTwips, const QString &title,
                     const QString &description);

    // A choice button on the pane; its click answers with answer.
    platform::ui::Button *addChoice(const char *name, const QString &caption, Geometry geometry, Role role,
                                    PrinterDialogResult answer, const QIcon &icon, bool tabStop = true,
                                    int pictureOffsetPixels = 0);
    // The button F4 clicks when the key is released; none: F4 does nothing.
    void setF4Button(platform::ui::Button *button);
    // Writes the answer into the owner (the dialog's own setter of CApplication).
    virtual void storeAnswer(PrinterDialogResult answer) = 0;

    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void fitChoices();
    void choose(PrinterDialogResult answer);
    void SetColor();
    void placePointer();
    void keyUp(int &keyCode, int &shift);

    CApplication *m_application = nullptr;
    VyxWizardControls::WizardPane *m_pane = nullptr;
    QList<platform::ui::Button *> m_buttons;
    QPointer<platform::ui::Button> m_f4Button;
};

namespace Internal {
// The pictures of the choices and of the header, drawn by the library.
QIcon ReceiptIcon();
QIcon FormIcon();
QIcon DigitalIcon();
QIcon NoPrintIcon();
QPixmap HeaderPicture();
} // namespace Internal

} // namespace VyxOposDllExt
