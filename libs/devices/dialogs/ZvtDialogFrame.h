#pragma once

#include "CApplication.h"

#include <QDialog>
#include <QTimer>

#include <memory>
#include <optional>

class QLabel;

namespace platform::ui { class Button; }
namespace VyxWizardControls { class WizardPane; }
namespace VyxZVTBase {
class cIngI3500;
class cStatusInfo;
} // namespace VyxZVTBase

namespace VyxOposDllExt {

class CTerminal;

// What the three card terminal dialogs share: a fixed dialog "ZVT Schnittstelle" without
// close box, centred, with a WizardPane header filling it; the three symbols (information,
// failure, success) of which at most one shows, and the running text lblInfo; the terminal's
// status texts while a command runs; the endings that show the outcome for a moment and
// close. Set-up (SetApplication) keeps the owner, colours the dialog from its colour object
// and attaches to the terminal object; each step stands alone.
class ZvtDialogFrame : public QDialog
{
    Q_OBJECT
public:
    ~ZvtDialogFrame() override;

    void SetApplication(CApplication *application);
    CApplication *Application() const;

protected:
    ZvtDialogFrame(const char *name, QSize formTwips, const QString &title, const QString &description);

    // The dialog's own set-up steps, after the shared ones.
    virtual void setUp() = 0;
    // Where the pointer goes when the dialog becomes active (screen twips).
    virtual QPoint pointerTarget() const = 0;

    platform::ui::Button *addButton(const char *name, const QString &caption, QRect twips);
    QLabel *addLabel(const char *name, const QString &text, QRect twips, double pointSize, Qt::Alignment alignment);
    // A rule across the dialog at height y (twips).
    void addSeparator(int y);
    // The running text: the parts with two line breaks between each two.
    void setInfo(const QStringList &parts);
    // Shows the information symbol for a status text of the terminal.
    void showStatus(const QString &text);

    // Success: the success symbol and text, pending events processed, 1500 ms, closed.
    void succeed(const QStringList &parts);
    // Failure: the failure symbol and text, pending events processed, 2000 ms, closed.
    void fail(const QStringList &parts);
    void showFailureSymbol();
    // Closes the dialog (also when its window was closed early).
    void finish();

    // The terminal's status information sent since startCommand, null before it sends one:
    // what the terminal reported of this payment or reversal, whatever became of the
    // completion after it. The library keeps the last record of any command, which may be a
    // former transaction's.
    // reversal: the command is a reversal (its reports say so).
    void startCommand(bool reversal = false);
    std::shared_ptr<VyxZVTBase::cStatusInfo> reported() const { return m_reported; }
    // True when the running command ended without the terminal's last word (no completion
    // within the library's limit: the line dropped, the terminal went off) after a status
    // information of it that approved it (approvedReport). A refusal or an abort, the terminal's or an
    // acknowledged one of the cashier's, is a last word and gives false.
    bool approvedWithoutCompletion() const;
    // The terminal approved the running command: its last status information carried the
    // result 00, and none of it a refusal. A status information without a result code, or
    // one that could not be read, approves nothing.
    bool approvedReport() const;

    CTerminal *terminal() const;
    VyxZVTBase::cIngI3500 *zvt() const { return m_zvt; }
    VyxWizardControls::WizardPane *pane() const { return m_pane; }
    QLabel *info() const { return m_info; }

    // The terminal's intermediate status text while a command runs (shown by default).
    virtual void terminalStatus(const QString &text) { showStatus(text); }
    // A status information of the running command arrived (reported() holds it).
    virtual void statusReported() {}

    void changeEvent(QEvent *event) override;
    // The dialogs have no close box: Esc does not end them either.
    void reject() override {}

    // The start timer of the payment and end-of-day dialogs (500 ms, one tick).
    QTimer mainTimer;

private:
    void onStatus(int status, const QString &text);
    void onStatusInfo();
    void colour();

    CApplication *m_application = nullptr;
    VyxZVTBase::cIngI3500 *m_zvt = nullptr;
    std::shared_ptr<VyxZVTBase::cStatusInfo> m_reported;
    // The result code of a refusal the running command's status informations reported.
    std::optional<quint8> m_refusal;
    bool m_reversal = false;
    VyxWizardControls::WizardPane *m_pane = nullptr;
    QLabel *m_imgInfo = nullptr;
    QLabel *m_imgCancel = nullptr;
    QLabel *m_imgOK = nullptr;
    QLabel *m_info = nullptr;
    QList<platform::ui::Button *> m_buttons;
    QList<QLabel *> m_labels;
};

} // namespace VyxOposDllExt
