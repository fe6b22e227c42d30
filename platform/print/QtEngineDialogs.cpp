/*
 * Opens the engine's dialogs as Qt windows, unless SetEngineDialogs installed another
 * implementation. Output choice, preview and designer run modally and return when closed, while
 * the progress and wait boxes are handed to the caller and stay until it destroys them.
 */
#include "QtEngineDialogs.h"

#include "PrintOutputDialog.h"
#include "PrintPreviewDialog.h"
#include "PrintProgressBox.h"
#include "TemplateDesigner.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>

namespace print {

namespace {

// The parent a dialog may use: a visible owner; a hidden one gives no parent.
QWidget *visibleParent(QWidget *owner)
{
    // The owner may be a control inside a form; window() gives the top-level window around it.
    return owner && owner->isVisible() ? owner->window() : nullptr;
}

} // namespace

EngineDialogs::~EngineDialogs() = default;
ProgressBox::~ProgressBox() = default;

namespace {
// Not owned; it must stay alive while it is installed.
EngineDialogs *g_dialogs = nullptr;
}

void SetEngineDialogs(EngineDialogs *dialogs)
{
    g_dialogs = dialogs;
}

EngineDialogs &CurrentEngineDialogs()
{
    static QtEngineDialogs qt;
    return g_dialogs ? *g_dialogs : qt;
}

bool QtEngineDialogs::chooseOutput(QWidget *owner, const QString &prompt, OutputChoice &choice)
{
    PrintOutputDialog dialog(visibleParent(owner), prompt, choice);
    // On cancel the caller's choice is left untouched.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    choice = dialog.choice();
    return true;
}

std::unique_ptr<ProgressBox> QtEngineDialogs::openProgressBox(QWidget *owner, const QString &title)
{
    return std::make_unique<PrintProgressBox>(visibleParent(owner), title);
}

void QtEngineDialogs::showPreview(QWidget *owner, const QString &title, const PageSource &pages,
                                  const PreviewActions &actions)
{
    PrintPreviewDialog dialog(visibleParent(owner), title, pages, actions);
    // exec returns only when the dialog is closed, so the references passed in are needed no
    // longer than this call.
    dialog.exec();
}

void QtEngineDialogs::openDesigner(QWidget *owner, DesignerRequest &request)
{
    TemplateDesigner designer(visibleParent(owner), request);
    designer.exec();
}

std::unique_ptr<QObject> QtEngineDialogs::showWaitBox(QWidget *owner, const QString &text)
{
    // The hints leave a title bar without a close button.
    auto box = std::make_unique<QDialog>(visibleParent(owner), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    box->setObjectName(QStringLiteral("dlgBitteWarten"));
    box->setWindowTitle(QStringLiteral("Bitte warten..."));
    box->setWindowModality(Qt::ApplicationModal);
    auto *layout = new QVBoxLayout(box.get());
    auto *label = new QLabel(text, box.get());
    label->setObjectName(QStringLiteral("lblText"));
    layout->addWidget(label);
    box->show();
    // Lets the box paint before the caller goes on with work that may not return to the event
    // loop.
    QCoreApplication::processEvents();
    return box;
}

} // namespace print
