#pragma once

#include "vyxoposdllext_export.h"

#include <ComObject.h>

#include <QPointer>
#include <QString>

#include <functional>

namespace VyxOposDllExt {

class frmObjects;
class TemplatePrintJob;

// The receipt printer of the library. Only CApplication creates it. This part holds what
// template prints need: the printer they go to and the engine of the library's hidden form;
// the device side and the documents' print routines build on it.
class VYXOPOSDLLEXT_EXPORT CPrinter : public platform::com::ComObject
{
public:
    CPrinter();
    ~CPrinter() override;

    // Library-internal: the printer queue of template prints ("Installierter Windows
    // Drucker"), as the configuration stored it; read back unchanged, possibly empty.
    QString WinPrinter() const;
    void setWinPrinter(const QString &printer);

    // Library-internal: the hidden form whose engine every template print and design uses.
    void setObjectsForm(frmObjects *form);
    frmObjects *objectsForm() const;

    // The engine part of a template print: printer, start, the document's own part, end
    // and preview (see TemplatePrintJob). False when no form is set or the job failed.
    bool PrintTemplate(int kind, const QString &templatePath,
                       const std::function<bool(TemplatePrintJob &)> &ownPart);
    // The designer on a template, over the hidden form.
    void DesignTemplate(int kind, const QString &templatePath);

private:
    QString m_winPrinter;
    QPointer<frmObjects> m_objects;
};

} // namespace VyxOposDllExt
