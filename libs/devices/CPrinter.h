#pragma once

#include "CDevice.h"

#include <QImage>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

namespace VyxOposDllExt {

class CGutschein;
class CKassenabschluss;
class CVerlagKassenAbschluss;
class EndBeleg;
class JahresBeleg;
class Kassenbon;
class MonatsBeleg;
class StartBeleg;
class TemplatePrintJob;
class frmObjects;

// The receipt printer of the library. Only CApplication creates it. It holds its settings
// from section [BonDrucker] of the device configuration file, the print options and template
// names the host sets, the content objects the host fills before a print (receipt, closing,
// voucher, the four RKSV special receipts, the publisher-mode closing) and the template side:
// each document's variable list and its print through its template on the printer queue
// WinPrinter, on the engine of the library's hidden form.
//
// The template prints follow one frame: the template must exist (else "Das System konnte die
// Druckvorlage '<Pfad>' nicht finden."), the variable list must be made (else "Das System
// konnte die benötigten Variablen für den <Beleg> nicht erstellen."), then printer, start,
// the document's own part, end and preview. They return true only when the job went out; a
// failure before the end is shown ("Das System konnte den <Beleg> nicht drucken." with the
// engine's reason), a failed end the engine shows itself. Messages: critical icon, OK, the
// library's product name as title. No template routine looks at IsActive or the printer type.
class VYXOPOSDLLEXT_EXPORT CPrinter : public CDevice
{
public:
    CPrinter();
    ~CPrinter() override;

    // Content objects. A read gives the held object, making an empty one first when none is
    // held, so that values set member by member accumulate; an assignment holds the given
    // object instead (none acts as a clear); a clear drops the held object. A caller that
    // still holds a dropped object keeps it with its values. Prints never change them.
    std::shared_ptr<VyxOposDllExt::Kassenbon> Kassenbon();
    void setKassenbon(std::shared_ptr<VyxOposDllExt::Kassenbon> bon);
    void ClearBon();
    std::shared_ptr<CKassenabschluss> KassenAbschluss();
    void setKassenAbschluss(std::shared_ptr<CKassenabschluss> abschluss);
    void ClearKassenabschluss();
    std::shared_ptr<CGutschein> Gutschein();
    void setGutschein(std::shared_ptr<CGutschein> gutschein);
    void ClearGutschein();
    // The four RKSV special receipts have no clear.
    std::shared_ptr<VyxOposDllExt::StartBeleg> StartBeleg();
    void setStartBeleg(std::shared_ptr<VyxOposDllExt::StartBeleg> beleg);
    std::shared_ptr<VyxOposDllExt::MonatsBeleg> MonatsBeleg();
    void setMonatsBeleg(std::shared_ptr<VyxOposDllExt::MonatsBeleg> beleg);
    std::shared_ptr<VyxOposDllExt::JahresBeleg> JahresBeleg();
    void setJahresBeleg(std::shared_ptr<VyxOposDllExt::JahresBeleg> beleg);
    std::shared_ptr<VyxOposDllExt::EndBeleg> EndBeleg();
    void setEndBeleg(std::shared_ptr<VyxOposDllExt::EndBeleg> beleg);
    std::shared_ptr<CVerlagKassenAbschluss> VerlagKassenAbschluss();
    void setVerlagKassenAbschluss(std::shared_ptr<CVerlagKassenAbschluss> abschluss);
    void ClearVerlagKassenAbschluss();

    // The company logo; stored for the host, no print reads it (a null image: none).
    QImage Logo() const;
    void setLogo(const QImage &logo);
    // The publisher-mode switch; nothing in the system sets it.
    bool UseVerlagModus() const;
    void setUseVerlagModus(bool on);

    // The dispatchers: the type "Installierter Windows Drucker" (any letter case) prints the
    // document through its template; the direct print of other types is not yet built, so
    // they show that and give false. True only when the document went out.
    bool PrintKassenBon();
    bool PrintKassenAbschluss();
    bool PrintGutschein();
    // The RKSV special receipts always print through their templates on WinPrinter.
    bool PrintStartBeleg();
    bool PrintMonatsBeleg();
    bool PrintJahresBeleg();
    bool PrintEndBeleg();

    // Library-internal: the template prints of the dispatchers.
    bool PrintKassenBonWinPrinter();
    bool PrintKassenAbschlussWinPrinter();
    bool PrintGutscheinWinPrinter();
    // Library-internal: each document's template vocabulary on the engine, from its content
    // object, after clearing every earlier declaration; for the print and for the designer.
    // False when anything failed on the way (no message; the declarations made so far stay).
    bool DefineVarList_Kassenbon();
    bool DefineVarList_KassenAbschluss();
    bool DefineVarList_Gutschein();
    bool DefineVarList_StartBeleg();
    bool DefineVarList_MonatsBeleg();
    bool DefineVarList_JahresBeleg();
    bool DefineVarList_EndBeleg();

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
    // The route of a dispatcher: the template print for the Windows printer type.
    bool dispatch(const std::function<bool()> &templatePrint);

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
    std::shared_ptr<VyxOposDllExt::Kassenbon> m_kassenbon;
    std::shared_ptr<CKassenabschluss> m_kassenAbschluss;
    std::shared_ptr<CGutschein> m_gutschein;
    std::shared_ptr<VyxOposDllExt::StartBeleg> m_startBeleg;
    std::shared_ptr<VyxOposDllExt::MonatsBeleg> m_monatsBeleg;
    std::shared_ptr<VyxOposDllExt::JahresBeleg> m_jahresBeleg;
    std::shared_ptr<VyxOposDllExt::EndBeleg> m_endBeleg;
    std::shared_ptr<CVerlagKassenAbschluss> m_verlagKassenAbschluss;
    QImage m_logo;
    bool m_useVerlagModus = false;
};

} // namespace VyxOposDllExt
