#include "CPrinter.h"

#include "frmObjects.h"
#include "templates/TemplatePrintJob.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcCPrinter, "vyx.devices.printer")

namespace VyxOposDllExt {

CPrinter::CPrinter() = default;
CPrinter::~CPrinter() = default;

QString CPrinter::WinPrinter() const
{
    return m_winPrinter;
}

void CPrinter::setWinPrinter(const QString &printer)
{
    m_winPrinter = printer;
}

void CPrinter::setObjectsForm(frmObjects *form)
{
    m_objects = form;
}

frmObjects *CPrinter::objectsForm() const
{
    return m_objects.data();
}

bool CPrinter::PrintTemplate(int kind, const QString &templatePath,
                             const std::function<bool(TemplatePrintJob &)> &ownPart)
{
    if (!m_objects) {
        qCWarning(lcCPrinter) << "template print without the library's form";
        return false;
    }
    TemplatePrintJob job(m_objects->mainLabel(), m_objects);
    return job.run(kind, templatePath, m_winPrinter, ownPart);
}

void CPrinter::DesignTemplate(int kind, const QString &templatePath)
{
    if (!m_objects) {
        qCWarning(lcCPrinter) << "template design without the library's form";
        return;
    }
    TemplatePrintJob(m_objects->mainLabel(), m_objects).openDesigner(kind, templatePath);
}

} // namespace VyxOposDllExt
