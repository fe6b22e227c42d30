#include "CPrinter.h"

#include "DeviceConfig_p.h"
#include "frmObjects.h"
#include "templates/TemplatePrintJob.h"

#include <PrinterBackend.h>

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcCPrinter, "vyx.devices.printer")

namespace VyxOposDllExt {

CPrinter::CPrinter() = default;
CPrinter::~CPrinter() = default;

QString CPrinter::PrinterType() const { return deviceType(); }
QString CPrinter::DecimalFormat() const { return m_decimalFormat; }
qint32 CPrinter::BONWidth() const { return m_bonWidth; }
QString CPrinter::SchlussText1() const { return m_schlussText1; }
QString CPrinter::SchlussText2() const { return m_schlussText2; }

bool CPrinter::PrintEinzelPreis() const { return m_printEinzelPreis; }
void CPrinter::setPrintEinzelPreis(bool on) { m_printEinzelPreis = on; }
bool CPrinter::PrintZusatz1() const { return m_printZusatz[0]; }
void CPrinter::setPrintZusatz1(bool on) { m_printZusatz[0] = on; }
bool CPrinter::PrintZusatz2() const { return m_printZusatz[1]; }
void CPrinter::setPrintZusatz2(bool on) { m_printZusatz[1] = on; }
bool CPrinter::PrintZusatz3() const { return m_printZusatz[2]; }
void CPrinter::setPrintZusatz3(bool on) { m_printZusatz[2] = on; }

QString CPrinter::TemplateFilename_Kassenbon() const { return m_templateKassenbon; }
void CPrinter::setTemplateFilename_Kassenbon(const QString &path) { m_templateKassenbon = path; }
QString CPrinter::TemplateFilename_Gutschein() const { return m_templateGutschein; }
void CPrinter::setTemplateFilename_Gutschein(const QString &path) { m_templateGutschein = path; }
QString CPrinter::TemplateFilename_KassenAbschluss() const { return m_templateKassenAbschluss; }
void CPrinter::setTemplateFilename_KassenAbschluss(const QString &path) { m_templateKassenAbschluss = path; }
QString CPrinter::TemplateFilename_StartBeleg() const { return m_templateStartBeleg; }
void CPrinter::setTemplateFilename_StartBeleg(const QString &path) { m_templateStartBeleg = path; }
QString CPrinter::TemplateFilename_MonatsBeleg() const { return m_templateMonatsBeleg; }
void CPrinter::setTemplateFilename_MonatsBeleg(const QString &path) { m_templateMonatsBeleg = path; }
QString CPrinter::TemplateFilename_JahresBeleg() const { return m_templateJahresBeleg; }
void CPrinter::setTemplateFilename_JahresBeleg(const QString &path) { m_templateJahresBeleg = path; }
QString CPrinter::TemplateFilename_EndBeleg() const { return m_templateEndBeleg; }
void CPrinter::setTemplateFilename_EndBeleg(const QString &path) { m_templateEndBeleg = path; }

void CPrinter::ReadConfig(const Internal::SectionReader &reader, bool disabledAll)
{
    m_decimalFormat = reader.text(QStringLiteral("DecimalFormat"), QStringLiteral("0.00"));
    readDevice(reader, disabledAll, QStringLiteral("Lpt1:"));
    m_winPrinter = reader.text(QStringLiteral("WinPrinter"));
    // Template prints need a queue; the current (default) printer stands in for none set.
    if (m_winPrinter.isEmpty())
        m_winPrinter = print::DefaultPrinterName();
    m_bonWidth = reader.number(QStringLiteral("BONWidth"), 72);
    readLine(reader);
    m_schlussText1 = reader.text(QStringLiteral("SchlussText1"));
    m_schlussText2 = reader.text(QStringLiteral("SchlussText2"));
}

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
