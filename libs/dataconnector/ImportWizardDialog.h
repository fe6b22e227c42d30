#pragma once

#include "vyxdataconnector_export.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>

#include <exception>

class QLabel;
class QPlainTextEdit;
class QVBoxLayout;
namespace VyxWizardControls {
class WizardCtl;
class WizardPane;
} // namespace VyxWizardControls

namespace VyxDataConnector {

// Runs one step of a wizard's set-up or event; a failing step is passed over.
template<class F>
void passOver(F &&step)
{
    try {
        step();
    } catch (const std::exception &) {
    }
}

// The window of the import wizards: modal, without close box, centred over the window that is
// active when it opens. Escape and the window's close go the way of the wizard's Cancel
// button, and only while that button is enabled and no step runs.
class VYXDATACONNECTOR_EXPORT ImportWizardDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ImportWizardDialog(QWidget *parent = nullptr);
    ~ImportWizardDialog() override;

    int exec() override;
    // The wizard's Cancel or close button: closes the window.
    void mainWizard_CloseClick();

protected:
    void reject() override;
    void closeEvent(QCloseEvent *event) override;

    // The window's size (9015 x 5910 twips) and its wizard frame (mainWizard) with the pages
    // wizPane0 ... filling it; pages receives them.
    void buildWizard(int count, VyxWizardControls::WizardPane **pages);
    bool cancelEnabled() const;
    // The list of the records not imported ("txtFehler") at the end of the closing page's
    // layout: read-only, hidden until an import has records to list.
    QPlainTextEdit *addFailureList(QWidget *page, QVBoxLayout *layout);
    // The line under it that names the encoding a file was read in ("lblKodierung"), hidden until
    // showEncoding names one.
    void addEncodingLine(QWidget *page, QVBoxLayout *layout);
    // Says on that line which encoding the file was read in, where it was judged from the text
    // (the file could be read another way); nothing for an empty encoding.
    void showEncoding(const QString &encoding);
    // The progress bar's value, repainted at most every 50 ms unless forced; no other window
    // event runs meanwhile.
    void showProgress(int value, bool force = false);

    // The hourglass for the life of the object.
    class WaitCursor
    {
    public:
        WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
        ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    };

    VyxWizardControls::WizardCtl *m_mainWizard = nullptr;
    bool m_busy = false;   // a step runs: no way out
    QElapsedTimer m_repaint;
    QLabel *m_lblKodierung = nullptr;
};

} // namespace VyxDataConnector
