#pragma once

#include "Declarations.h"
#include "Template.h"
#include "platform_print_export.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;

namespace print {

class PageSource;

// What the output dialog shows and what the user chose there.
struct OutputChoice
{
    int destination = 1;       // Constants::Destination*
    QStringList printers;      // in: the installed printers
    QString printer;           // in: preselected; out: chosen
    int copies = 1;
    QString pdfPath;           // in: proposed; out: chosen (file destination)
    bool printerAllowed = true;
    bool previewAllowed = true;
    bool fileAllowed = true;
};

// A progress box: shows the caller's text and percentage until it is closed; remembers
// whether the user pressed "Abbrechen".
class PLATFORM_PRINT_EXPORT ProgressBox
{
public:
    virtual ~ProgressBox();
    virtual void setProgress(const QString &text, int percent) = 0;
    virtual bool cancelled() const = 0;
};

// What the preview offers besides paging: print the pages again, save them as a PDF.
struct PreviewActions
{
    std::function<void(QWidget *parent)> print;
    std::function<void(QWidget *parent)> saveAsPdf;
};

// What the designer works on.
struct DesignerRequest
{
    QString title;                 // "Design - <file>"
    QString path;                  // where the template is saved
    Template tpl;                  // the template to edit (a new one when the file is missing)
    bool isNew = false;
    const Declarations *declarations = nullptr; // read only: names, types and sample values
    QStringList printers;
    QString printer;               // the template's printer at this station
    int copies = 1;
    // Saves the template (atomically, with a backup of the previous version); false with
    // error when it could not be written.
    std::function<bool(const Template &, QString *error)> save;
    // Remembers the template's printer at this station.
    std::function<void(const QString &printer, int copies)> rememberPrinter;
};

// Every window of the report engine goes through this seam: the program shows Qt windows,
// tests install a double that answers by script.
class PLATFORM_PRINT_EXPORT EngineDialogs
{
public:
    virtual ~EngineDialogs();
    // Modal. True when the user confirmed; choice then holds the answer.
    virtual bool chooseOutput(QWidget *owner, const QString &prompt, OutputChoice &choice) = 0;
    // Shown modal to the owner until the returned box is destroyed.
    virtual std::unique_ptr<ProgressBox> openProgressBox(QWidget *owner, const QString &title) = 0;
    // Modal; returns when the user closes it.
    virtual void showPreview(QWidget *owner, const QString &title, const PageSource &pages,
                             const PreviewActions &actions) = 0;
    // Modal; returns when the user closes it.
    virtual void openDesigner(QWidget *owner, DesignerRequest &request) = 0;
    // A small window without buttons while something slow runs (sending a mail); gone when
    // the returned object is destroyed.
    virtual std::unique_ptr<QObject> showWaitBox(QWidget *owner, const QString &text) = 0;
};

// Installs dialogs (not owned); nullptr restores the Qt windows.
PLATFORM_PRINT_EXPORT void SetEngineDialogs(EngineDialogs *dialogs);
PLATFORM_PRINT_EXPORT EngineDialogs &CurrentEngineDialogs();

} // namespace print
