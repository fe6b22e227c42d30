#pragma once

#include "CDevice.h"

#include <QByteArray>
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
namespace Internal {
class DirectJob;
struct TemplateDocument;
} // namespace Internal

// The receipt printer of the library. Only CApplication creates it. It holds its settings
// from section [BonDrucker] of the device configuration file, the print options and template
// names the host sets, the content objects the host fills before a print (receipt, closing,
// voucher, the four RKSV special receipts, the publisher-mode closing) and two ways of
// printing them: the template side, each document's variable list and its print through its
// template on the printer queue WinPrinter, on the engine of the library's hidden form; and
// the direct side, for every other printer type, which names a model of Printers.ini: the
// document as plain text lines framed by the model's control codes, written to Port
// (direct/DirectJob and the layouts beside it).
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
    // document through its template, every other type directly to Port. Neither looks at
    // IsActive. True only when the document went out; a failed direct receipt or closing
    // shows the error ("<number><tab><description>"), a failed direct voucher shows nothing.
    bool PrintKassenBon();
    bool PrintKassenAbschluss();
    bool PrintGutschein();
    // The publisher mode's receipt and closing, always direct, whatever the type; a failure
    // shows the error as above and gives false.
    bool PrintVerlagKassenBon();
    bool PrintVerlagKassenAbschluss();

    // Library-internal: the direct prints of the dispatchers.
    bool PrintKassenBonDirekt();
    bool PrintKassenAbschlussDirekt();
    bool PrintGutscheinDirekt();

    // Library-internal: the drawer pulse through the receipt printer. A model gets its
    // OpenDrawer code written to Port; the Windows printer type gets a raw job on the queue
    // named exactly WinPrinter, else on the library's current printer (the default queue at
    // first), holding FontControl_OpenCode: "ESC p" stands for the bytes 27 112 0 25 250,
    // any other text is read as a code list. Never throws and reports nothing.
    void OpenDrawer();
    // [BonDrucker] FontControlName and FontControl_OpenCode, written back with "control" and
    // "ESC p" when empty.
    QString FontControlName();
    QString FontControl_OpenCode();
    // A caption of the direct texts: key of section in the device configuration file, trimmed,
    // or fallback when empty; nothing is written.
    QString GetLabelText(const QString &section, const QString &key, const QString &fallback) const;

    // Library-internal: the codes of the printer model, read from Printers.ini (section
    // PrinterType) at every call. Throw platform::Error 5 for a value outside 0 to 255.
    QByteArray Cmd_InitPrinter() const;
    QByteArray Cmd_DoubleHeight() const;
    QByteArray Cmd_SelectBold() const;
    QByteArray Cmd_PaperCut() const;
    QByteArray Cmd_DeselectBold() const;
    QByteArray Cmd_OpenDrawer() const;
    QByteArray Cmd_PrintImage() const;
    QByteArray Cmd_DeselectUnderline() const;
    QByteArray Cmd_SelectUnderline() const;
    QByteArray Cmd_NormalHeight() const;
    QByteArray Cmd_BarCodeHeight() const;
    QByteArray Cmd_PrintBarCode() const;
    // The model's QR code of data (key PrintQRCode, read as CodeList::ParseWithData reads
    // it); empty when the model has none, which then prints the code as its text.
    QByteArray Cmd_PrintQRCode(const QByteArray &data) const;
    // Characters per line of the direct texts: RecLineChar of the model, 40 when missing or
    // not a number; loaded by every direct print.
    void LoadRecLineChar();
    qint32 RecLineChar() const;
    // The RKSV special receipts print through their templates on WinPrinter; on a printer
    // model, when the machine has no printer for the template, directly to Port (see
    // direct/RksvText), its failure shown as a direct receipt's.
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

    // Settings of the configuration file, as LoadConfig read them (the setters are
    // library-internal: the configuration dialog's tests set them too).
    // "Deaktiviert", "Installierter Windows Drucker" or a model of Printers.ini.
    QString PrinterType() const;
    void setPrinterType(const QString &type);
    // Number pattern of amounts on text receipts ("0.00").
    QString DecimalFormat() const;
    void setDecimalFormat(const QString &pattern);
    qint32 BONWidth() const;
    void setBONWidth(qint32 width);
    // The two closing lines of a receipt.
    QString SchlussText1() const;
    void setSchlussText1(const QString &text);
    QString SchlussText2() const;
    void setSchlussText2(const QString &text);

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
    // The route of a dispatcher: the template print for the Windows printer type, else the
    // direct print; any error gives false.
    bool dispatch(const std::function<bool()> &templatePrint, const std::function<bool()> &directPrint);
    QByteArray code(const char *key) const;
    // A special receipt: directly with layout to the receipt printer when it is a model and
    // the machine has no printer to print the template on, else through its template.
    bool printSpecialReceipt(const Internal::TemplateDocument &document,
                             const std::function<void(Internal::DirectJob &)> &layout);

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
    qint32 m_recLineChar = 40;
    // The queue the Windows drawer pulse last went to; the default queue at first.
    QString m_currentPrinter;
};

} // namespace VyxOposDllExt
