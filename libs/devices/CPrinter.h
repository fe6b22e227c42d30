#pragma once

#include "CDevice.h"

#include <QPointer>
#include <QString>

#include <functional>

namespace VyxOposDllExt {

class frmObjects;
class TemplatePrintJob;

// The receipt printer of the library. Only CApplication creates it. This part holds its
// settings from section [BonDrucker] of the device configuration file, the print options and
// template names the host sets, and what template prints need: the printer they go to and
// the engine of the library's hidden form; the device side and the documents' print
// routines build on it.
class VYXOPOSDLLEXT_EXPORT CPrinter : public CDevice
{
public:
    CPrinter();
    ~CPrinter() override;

    // Settings of the configuration file, as LoadConfig read them.
    // "Deaktiviert", "Installierter Windows Drucker" or a model of Printers.ini.
    QString PrinterType() const;
    // Number pattern of amounts on text receipts ("0.00").
    QString DecimalFormat() const;
    qint32 BONWidth() const;
    // The two closing lines of a receipt.
    QString SchlussText1() const;
    QString SchlussText2() const;

    // Print options the host sets: unit prices and the three additional article texts.
    bool PrintEinzelPreis() const;
    void setPrintEinzelPreis(bool on);
    bool PrintZusatz1() const;
    void setPrintZusatz1(bool on);
    bool PrintZusatz2() const;
    void setPrintZusatz2(bool on);
    bool PrintZusatz3() const;
    void setPrintZusatz3(bool on);

    // Full paths of the templates of template prints, stored as the host sets them.
    QString TemplateFilename_Kassenbon() const;
    void setTemplateFilename_Kassenbon(const QString &path);
    QString TemplateFilename_Gutschein() const;
    void setTemplateFilename_Gutschein(const QString &path);
    QString TemplateFilename_KassenAbschluss() const;
    void setTemplateFilename_KassenAbschluss(const QString &path);
    QString TemplateFilename_StartBeleg() const;
    void setTemplateFilename_StartBeleg(const QString &path);
    QString TemplateFilename_MonatsBeleg() const;
    void setTemplateFilename_MonatsBeleg(const QString &path);
    QString TemplateFilename_JahresBeleg() const;
    void setTemplateFilename_JahresBeleg(const QString &path);
    QString TemplateFilename_EndBeleg() const;
    void setTemplateFilename_EndBeleg(const QString &path);

    // Library-internal: the section reader of CApplication::LoadConfig.
    void ReadConfig(const Internal::SectionReader &reader, bool disabledAll);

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
    QString m_decimalFormat;
    qint32 m_bonWidth = 0;
    QString m_schlussText1;
    QString m_schlussText2;
    bool m_printEinzelPreis = false;
    bool m_printZusatz[3] = {false, false, false};
    QString m_templateKassenbon;
    QString m_templateGutschein;
    QString m_templateKassenAbschluss;
    QString m_templateStartBeleg;
    QString m_templateMonatsBeleg;
    QString m_templateJahresBeleg;
    QString m_templateEndBeleg;
};

} // namespace VyxOposDllExt
