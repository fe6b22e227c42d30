/*
 * Turns the documents the host fills in into prints, and gives out the printer's command codes and
 * label texts. ReadConfig supplies type, port and queue first. Receipt, closing and voucher then
 * go either to a template job, run by the report engine of the hidden form, or to a direct job,
 * depending on the type alone; the special receipts also look at the queue, and the publisher
 * prints are always direct. Content objects come into being on first access and stay until cleared
 * or replaced. Command codes and labels are looked up through the owning application on each call.
 */
#include "CPrinter.h"

#include "CApplication.h"
#include "CodeList.h"
#include "DeviceConfig_p.h"
#include "DeviceOutput.h"
#include "VyxOposDllExtConstants.h"
#include "content/CGutschein.h"
#include "content/CKassenabschluss.h"
#include "content/CVerlagKassenAbschluss.h"
#include "content/EndBeleg.h"
#include "content/JahresBeleg.h"
#include "content/Kassenbon.h"
#include "content/MonatsBeleg.h"
#include "content/StartBeleg.h"
#include "direct/DirectJob.h"
#include "direct/GutscheinText.h"
#include "direct/KassenAbschlussText.h"
#include "direct/KassenbonText.h"
#include "direct/RksvText.h"
#include "direct/VerlagText.h"
#include "frmObjects.h"
#include "templates/GutscheinTemplate.h"
#include "templates/KassenAbschlussTemplate.h"
#include "templates/KassenbonTemplate.h"
#include "templates/RksvBelegTemplate.h"
#include "templates/TemplateFrame.h"
#include "templates/TemplatePrintJob.h"

#include <CSystem.h>
#include <DialogSeam.h>
#include <Error.h>
#include <GermanFormat.h>
#include <PrintConstants.h>
#include <PrinterBackend.h>
#include <ReportEngine.h>

#include <QLoggingCategory>

#include <exception>

Q_LOGGING_CATEGORY(lcCPrinter, "vyx.devices.printer")

namespace VyxOposDllExt {

CPrinter::CPrinter() = default;
CPrinter::~CPrinter() = default;

QString CPrinter::PrinterType() const { return deviceType(); }
// Changes the type alone. The base class's active flag keeps the value of the last ReadConfig, so
// going from "Deaktiviert" to a model here does not set it.
void CPrinter::setPrinterType(const QString &type) { setDeviceType(type); }
QString CPrinter::DecimalFormat() const { return m_decimalFormat; }
void CPrinter::setDecimalFormat(const QString &pattern) { m_decimalFormat = pattern; }
qint32 CPrinter::BONWidth() const { return m_bonWidth; }
void CPrinter::setBONWidth(qint32 width) { m_bonWidth = width; }
QString CPrinter::SchlussText1() const { return m_schlussText1; }
void CPrinter::setSchlussText1(const QString &text) { m_schlussText1 = text; }
QString CPrinter::SchlussText2() const { return m_schlussText2; }
void CPrinter::setSchlussText2(const QString &text) { m_schlussText2 = text; }

bool CPrinter::PrintEinzelPreis() const { return m_printEinzelPreis; }
void CPrinter::setPrintEinzelPreis(bool on) { m_printEinzelPreis = on; }
// The three switches share one array that counts from zero: PrintZusatz1 is element 0,
// PrintZusatz3 is element 2.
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

// Overwrites what the host set before for these values: a width of 80 given to setBONWidth falls
// back to the file's BONWidth, or to 72 without one. The template names and the print switches are
// not read here and keep the host's values.
void CPrinter::ReadConfig(const Internal::SectionReader &reader, bool disabledAll)
{
    m_decimalFormat = reader.text(QStringLiteral("DecimalFormat"), QStringLiteral("0.00"));
    readDevice(reader, disabledAll, QStringLiteral("Lpt1:"));
    // An unset queue is resolved once, at this point. If the default printer changes later,
    // m_winPrinter keeps the old name until the configuration is read again.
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

// Stores the name as given. An empty name is not replaced by the default printer here; that
// happens only in ReadConfig.
void CPrinter::setWinPrinter(const QString &printer)
{
    m_winPrinter = printer;
}

void CPrinter::setObjectsForm(frmObjects *form)
{
    m_objects = form;
}

// Can be null, so defineVarList tests the result before it touches the engine.
frmObjects *CPrinter::objectsForm() const
{
    return m_objects.data();
}

bool CPrinter::PrintTemplate(int kind, const QString &templatePath,
                             const std::function<bool(TemplatePrintJob &)> &ownPart)
{
    // The report engine belongs to the form, so without the form there is nothing to print with.
    // The caller gets false and a log entry, no exception.
    if (!m_objects) {
        qCWarning(lcCPrinter) << "template print without the library's form";
        return false;
    }
    // The job lives for this one print. It works on the same engine the DefineVarList methods
    // fill, and ownPart receives it to print the document's own content.
    TemplatePrintJob job(m_objects->mainLabel(), m_objects);
    return job.run(kind, templatePath, m_winPrinter, ownPart);
}

namespace {

// The held object, made when none is held.
template<class T>
std::shared_ptr<T> held(std::shared_ptr<T> &slot)
{
    // An empty slot is filled at the next access, so the accessors never return null. After
    // ClearBon, or a null given to setKassenbon, Kassenbon() starts with a fresh object, while a
    // pointer fetched earlier still refers to the old one.
    if (!slot)
        slot = std::make_shared<T>();
    return slot;
}

// A variable list: the engine's earlier declarations cleared, then the document's own. Every
// failure on the way (a content member, a missing picture, no engine) gives false, silently.
bool defineVarList(CPrinter &printer, const char *document, const std::function<void(print::ReportEngine &)> &declare)
{
    // The exception for a missing form is thrown only to be caught below. It so ends like any
    // other failure, with a log entry that names the document and with false.
    try {
        frmObjects *form = printer.objectsForm();
        if (!form)
            throw platform::Error(91, QStringLiteral("VyxOposDllExt"),
                                  QStringLiteral("Die Druckkomponente der Gerätesteuerung ist nicht geladen."));
        print::ReportEngine &engine = form->mainLabel();
        // Has to come before the declarations, since all documents share this one engine;
        // otherwise names of the document declared last would remain beside the new ones. If
        // declare fails halfway, the earlier declarations are gone and only part of the new ones
        // exist.
        engine.clearVariables();
        engine.clearFields();
        declare(engine);
        return true;
    } catch (const std::exception &e) {
        qCWarning(lcCPrinter) << "variables of" << document << "not declared:" << e.what();
        return false;
    }
}

// A card's own part: its variables once more, then its one page.
std::function<bool(TemplatePrintJob &)> cardPart(const std::function<void(print::ReportEngine &)> &declare)
{
    // Captures a copy of declare, so the returned function does not depend on how long the
    // caller's argument lives.
    return [declare](TemplatePrintJob &job) {
        declare(job.engine());
        return job.printPage();
    };
}

bool isWindowsPrinter(const QString &type)
{
    // Compares the whole name without regard to letter case. Any other type, whatever its model,
    // counts as a directly driven printer.
    return type.compare(QString::fromUtf8(Constants::WindowsPrinterType), Qt::CaseInsensitive) == 0;
}

} // namespace

std::shared_ptr<Kassenbon> CPrinter::Kassenbon() { return held(m_kassenbon); }
// The namespace is spelled out because, inside the class's scope, the plain name Kassenbon finds
// the accessor method and not the type. The other setters whose type shares its name with an
// accessor need the same.
void CPrinter::setKassenbon(std::shared_ptr<VyxOposDllExt::Kassenbon> bon) { m_kassenbon = std::move(bon); }
void CPrinter::ClearBon() { m_kassenbon.reset(); }
std::shared_ptr<CKassenabschluss> CPrinter::KassenAbschluss() { return held(m_kassenAbschluss); }
void CPrinter::setKassenAbschluss(std::shared_ptr<CKassenabschluss> abschluss) { m_kassenAbschluss = std::move(abschluss); }
void CPrinter::ClearKassenabschluss() { m_kassenAbschluss.reset(); }
std::shared_ptr<CGutschein> CPrinter::Gutschein() { return held(m_gutschein); }
void CPrinter::setGutschein(std::shared_ptr<CGutschein> gutschein) { m_gutschein = std::move(gutschein); }
void CPrinter::ClearGutschein() { m_gutschein.reset(); }
std::shared_ptr<StartBeleg> CPrinter::StartBeleg() { return held(m_startBeleg); }
// The four special receipts have no Clear method. Their values stay for the next print until
// another object is set; a null makes the next access create a new one.
void CPrinter::setStartBeleg(std::shared_ptr<VyxOposDllExt::StartBeleg> beleg) { m_startBeleg = std::move(beleg); }
std::shared_ptr<MonatsBeleg> CPrinter::MonatsBeleg() { return held(m_monatsBeleg); }
void CPrinter::setMonatsBeleg(std::shared_ptr<VyxOposDllExt::MonatsBeleg> beleg) { m_monatsBeleg = std::move(beleg); }
std::shared_ptr<JahresBeleg> CPrinter::JahresBeleg() { return held(m_jahresBeleg); }
void CPrinter::setJahresBeleg(std::shared_ptr<VyxOposDllExt::JahresBeleg> beleg) { m_jahresBeleg = std::move(beleg); }
std::shared_ptr<EndBeleg> CPrinter::EndBeleg() { return held(m_endBeleg); }
void CPrinter::setEndBeleg(std::shared_ptr<VyxOposDllExt::EndBeleg> beleg) { m_endBeleg = std::move(beleg); }
std::shared_ptr<CVerlagKassenAbschluss> CPrinter::VerlagKassenAbschluss() { return held(m_verlagKassenAbschluss); }
void CPrinter::setVerlagKassenAbschluss(std::shared_ptr<CVerlagKassenAbschluss> abschluss)
{
    m_verlagKassenAbschluss = std::move(abschluss);
}
void CPrinter::ClearVerlagKassenAbschluss() { m_verlagKassenAbschluss.reset(); }

QImage CPrinter::Logo() const { return m_logo; }
void CPrinter::setLogo(const QImage &logo) { m_logo = logo; }
bool CPrinter::UseVerlagModus() const { return m_useVerlagModus; }
void CPrinter::setUseVerlagModus(bool on) { m_useVerlagModus = on; }

bool CPrinter::DefineVarList_Kassenbon()
{
    // The receipt prints as a list project, so it declares fields beside the variables. The
    // voucher and the special receipts are cards and declare variables only.
    return defineVarList(*this, "Kassenbon", [this](print::ReportEngine &e) {
        Internal::DeclareKassenbonVariables(e, *this);
        Internal::DeclareKassenbonFieldSamples(e, *this);
    });
}

bool CPrinter::DefineVarList_KassenAbschluss()
{
    return defineVarList(*this, "KassenAbschluss",
                         [this](print::ReportEngine &e) { Internal::DeclareKassenAbschlussVocabulary(e, *this); });
}

bool CPrinter::DefineVarList_Gutschein()
{
    return defineVarList(*this, "Gutschein",
                         [this](print::ReportEngine &e) { Internal::DeclareGutscheinVariables(e, *this); });
}

bool CPrinter::DefineVarList_StartBeleg()
{
    // Goes through the accessor and not the member, so declaring works before the host has filled
    // anything in: the variables then come from a newly made object.
    return defineVarList(*this, "StartBeleg",
                         [this](print::ReportEngine &e) { Internal::DeclareStartBelegVariables(e, *StartBeleg()); });
}

bool CPrinter::DefineVarList_MonatsBeleg()
{
    // Monthly and yearly receipts share one set of variables; only the object that supplies the
    // values differs.
    return defineVarList(*this, "MonatsBeleg",
                         [this](print::ReportEngine &e) { Internal::DeclareZaehlerBelegVariables(e, *MonatsBeleg()); });
}

bool CPrinter::DefineVarList_JahresBeleg()
{
    return defineVarList(*this, "JahresBeleg",
                         [this](print::ReportEngine &e) { Internal::DeclareZaehlerBelegVariables(e, *JahresBeleg()); });
}

bool CPrinter::DefineVarList_EndBeleg()
{
    return defineVarList(*this, "EndBeleg",
                         [this](print::ReportEngine &e) { Internal::DeclareEndBelegVariables(e, *EndBeleg()); });
}

bool CPrinter::PrintKassenBonWinPrinter()
{
    // The parts of the document are, in order, its name, the project kind, the template path, the
    // declaration of its variables and the part that prints its content. There is no catch here;
    // PrintKassenBon adds one through dispatch.
    return Internal::PrintTemplateDocument(
        *this, {QStringLiteral("Kassenbeleg"), print::Constants::ProjectList, m_templateKassenbon,
                [this] { return DefineVarList_Kassenbon(); },
                [this](TemplatePrintJob &job) { return Internal::PrintKassenbonPart(job, *this); }});
}

bool CPrinter::PrintKassenAbschlussWinPrinter()
{
    return Internal::PrintTemplateDocument(
        *this, {QStringLiteral("Kassenabschluss"), print::Constants::ProjectList, m_templateKassenAbschluss,
                [this] { return DefineVarList_KassenAbschluss(); },
                [this](TemplatePrintJob &job) { return Internal::PrintKassenAbschlussPart(job, *this); }});
}

bool CPrinter::PrintGutscheinWinPrinter()
{
    // A card has one page and no list to walk through, so cardPart with the voucher's variables
    // takes the place of a print part of its own.
    return Internal::PrintTemplateDocument(
        *this, {QStringLiteral("Gutschein"), print::Constants::ProjectCard, m_templateGutschein,
                [this] { return DefineVarList_Gutschein(); },
                cardPart([this](print::ReportEngine &e) { Internal::DeclareGutscheinVariables(e, *this); })});
}

bool CPrinter::PrintStartBeleg()
{
    // Hands over both forms of the receipt, the template document and the direct layout, and
    // printSpecialReceipt uses exactly one of them. Unlike PrintKassenBon this does not pass
    // through dispatch, so its choice of output follows a different rule and no exception is
    // caught here.
    return printSpecialReceipt(
        {QStringLiteral("Startbeleg"), print::Constants::ProjectCard, m_templateStartBeleg,
         [this] { return DefineVarList_StartBeleg(); },
         cardPart([this](print::ReportEngine &e) { Internal::DeclareStartBelegVariables(e, *StartBeleg()); })},
        [this](Internal::DirectJob &job) { Internal::RksvText::WriteStartBeleg(job, *this); });
}

bool CPrinter::PrintMonatsBeleg()
{
    return printSpecialReceipt(
        {QStringLiteral("Monatsbeleg"), print::Constants::ProjectCard, m_templateMonatsBeleg,
         [this] { return DefineVarList_MonatsBeleg(); },
         cardPart([this](print::ReportEngine &e) { Internal::DeclareZaehlerBelegVariables(e, *MonatsBeleg()); })},
        [this](Internal::DirectJob &job) { Internal::RksvText::WriteMonatsBeleg(job, *this); });
}

bool CPrinter::PrintJahresBeleg()
{
    // Differs from the monthly receipt in name, template, content object and direct layout. The
    // content object appears in the declaration and again in the card's part, and both must use
    // the same one.
    return printSpecialReceipt(
        {QStringLiteral("Jahresbeleg"), print::Constants::ProjectCard, m_templateJahresBeleg,
         [this] { return DefineVarList_JahresBeleg(); },
         cardPart([this](print::ReportEngine &e) { Internal::DeclareZaehlerBelegVariables(e, *JahresBeleg()); })},
        [this](Internal::DirectJob &job) { Internal::RksvText::WriteJahresBeleg(job, *this); });
}

bool CPrinter::PrintEndBeleg()
{
    return printSpecialReceipt(
        {QStringLiteral("Endbeleg"), print::Constants::ProjectCard, m_templateEndBeleg,
         [this] { return DefineVarList_EndBeleg(); },
         cardPart([this](print::ReportEngine &e) { Internal::DeclareEndBelegVariables(e, *EndBeleg()); })},
        [this](Internal::DirectJob &job) { Internal::RksvText::WriteEndBeleg(job, *this); });
}

// Chooses the way by printer type alone and passes the chosen print's answer on. A std::exception
// from either way is logged and becomes false, so the host sees the same result as for a print
// that reported failure itself. The way not chosen is never tried as a substitute.
bool CPrinter::dispatch(const std::function<bool()> &templatePrint, const std::function<bool()> &directPrint)
{
    try {
        if (isWindowsPrinter(PrinterType()))
            return templatePrint();
        return directPrint();
    } catch (const std::exception &e) {
        qCWarning(lcCPrinter) << "print failed:" << e.what();
    }
    return false;
}

bool CPrinter::PrintKassenBon()
{
    // With the Windows printer type this runs the template print, with a model of a receipt
    // printer the direct one.
    return dispatch([this] { return PrintKassenBonWinPrinter(); }, [this] { return PrintKassenBonDirekt(); });
}

bool CPrinter::PrintKassenAbschluss()
{
    return dispatch([this] { return PrintKassenAbschlussWinPrinter(); },
                    [this] { return PrintKassenAbschlussDirekt(); });
}

bool CPrinter::PrintGutschein()
{
    return dispatch([this] { return PrintGutscheinWinPrinter(); }, [this] { return PrintGutscheinDirekt(); });
}

namespace {

// A direct print that shows its failure.
bool printShown(CPrinter &printer, const std::function<void(Internal::DirectJob &)> &layout)
{
    // Run returns the error as a value, and an empty optional means success. That is why the
    // result is negated at the end.
    const std::optional<platform::Error> failure = Internal::DirectJob::Run(printer, layout);
    if (failure)
        Internal::DirectJob::ShowFailure(*failure);
    return !failure;
}

} // namespace

// Prints directly only if both conditions hold: the type is not the Windows printer and no
// installed queue matches m_winPrinter. Since ReadConfig puts the default printer in for an empty
// WinPrinter, a receipt printer model on a machine with a matching default queue still gets the
// template form. With the Windows type the template is used even when no queue matches.
bool CPrinter::printSpecialReceipt(const Internal::TemplateDocument &document,
                                   const std::function<void(Internal::DirectJob &)> &layout)
{
    // A shop whose only printer is its receipt printer prints and checks the special
    // receipts there; with a printer for the template they keep their template's form.
    if (!isWindowsPrinter(PrinterType()) && print::MatchPrinterName(m_winPrinter).isEmpty())
        return printShown(*this, layout);
    return Internal::PrintTemplateDocument(*this, document);
}

bool CPrinter::PrintKassenBonDirekt()
{
    // Shows the failure to the user before returning false, so a caller need not report it a
    // second time.
    return printShown(*this, [this](Internal::DirectJob &job) { Internal::KassenbonText::Write(job, *this); });
}

bool CPrinter::PrintKassenAbschlussDirekt()
{
    return printShown(*this, [this](Internal::DirectJob &job) { Internal::KassenAbschlussText::Write(job, *this); });
}

bool CPrinter::PrintGutscheinDirekt()
{
    // Runs the job without printShown: a failed voucher print opens no message and is known only
    // by the false returned here.
    return !Internal::DirectJob::Run(*this,
                                     [this](Internal::DirectJob &job) { Internal::GutscheinText::Write(job, *this); });
}

bool CPrinter::PrintVerlagKassenBon()
{
    // Publisher prints have no template form. Neither the printer type nor UseVerlagModus is asked
    // here; the choice to call this method lies with the caller.
    return printShown(*this, [this](Internal::DirectJob &job) { Internal::VerlagText::WriteKassenBon(job, *this); });
}

bool CPrinter::PrintVerlagKassenAbschluss()
{
    return printShown(*this,
                      [this](Internal::DirectJob &job) { Internal::VerlagText::WriteKassenAbschluss(job, *this); });
}

QByteArray CPrinter::code(const char *key) const
{
    // Nothing is cached in this class: each call looks the code up for the type set at that
    // moment, so a new type takes effect with the next command. Without an application the lookup
    // gets a null pointer and an empty path.
    CApplication *app = application();
    return Internal::CodeList::Read(app, app ? app->PrintersIniPath() : QString(), PrinterType(),
                                    QString::fromLatin1(key));
}

// In this group the key is the method name without its Cmd_ prefix. The text must match the key in
// the printer definition file exactly as to its spelling.
QByteArray CPrinter::Cmd_InitPrinter() const { return code("InitPrinter"); }
QByteArray CPrinter::Cmd_DoubleHeight() const { return code("DoubleHeight"); }
QByteArray CPrinter::Cmd_SelectBold() const { return code("SelectBold"); }
QByteArray CPrinter::Cmd_PaperCut() const { return code("PaperCut"); }
QByteArray CPrinter::Cmd_DeselectBold() const { return code("DeselectBold"); }
QByteArray CPrinter::Cmd_OpenDrawer() const { return code("OpenDrawer"); }
QByteArray CPrinter::Cmd_PrintImage() const { return code("PrintImage"); }
QByteArray CPrinter::Cmd_DeselectUnderline() const { return code("DeselectUnderline"); }
QByteArray CPrinter::Cmd_SelectUnderline() const { return code("SelectUnderline"); }
QByteArray CPrinter::Cmd_NormalHeight() const { return code("NormalHeight"); }
QByteArray CPrinter::Cmd_BarCodeHeight() const { return code("BarCodeHeight"); }
QByteArray CPrinter::Cmd_PrintBarCode() const { return code("PrintBarCode"); }

QByteArray CPrinter::Cmd_PrintQRCode(const QByteArray &data) const
{
    CApplication *app = application();
    // The QR command is the one code that carries content, so the data goes into the lookup
    // together with the key.
    return Internal::CodeList::ReadWithData(app, app ? app->PrintersIniPath() : QString(), PrinterType(),
                                            QStringLiteral("PrintQRCode"), data);
}

void CPrinter::LoadRecLineChar()
{
    CApplication *app = application();
    // Tests the application before asking it for the system object. In contrast to fontKey, a
    // missing one is an error for the caller here and the stored line length stays as it was.
    if (!app || !app->CSys())
        throw platform::Error(91, QStringLiteral("VyxOposDllExt"),
                              QStringLiteral("Das Systemobjekt der Gerätesteuerung ist nicht angelegt."));
    const QString value =
        app->CSys()->ReadProfileString(PrinterType(), QStringLiteral("RecLineChar"), app->PrintersIniPath()).trimmed();
    // A section with 48 gives 48 characters per line; a value that CLng cannot convert gives 40.
    m_recLineChar = GermanFormat::CLng(value).value_or(40);
}

qint32 CPrinter::RecLineChar() const
{
    // Returns what LoadRecLineChar stored last and reads nothing itself, so that method has to run
    // first, and again after a change of printer type.
    return m_recLineChar;
}

QString CPrinter::GetLabelText(const QString &section, const QString &key, const QString &fallback) const
{
    CApplication *app = application();
    if (!app || !app->CSys())
        throw platform::Error(91, QStringLiteral("VyxOposDllExt"),
                              QStringLiteral("Das Systemobjekt der Gerätesteuerung ist nicht angelegt."));
    // Labels come from the company's configuration file, not from the printer definitions. The
    // text is trimmed, so a value of blanks alone counts as missing and gives the fallback, which
    // is returned untrimmed.
    const QString value = app->CSys()->ReadProfileString(section, key, app->ConfigFileName()).trimmed();
    return value.isEmpty() ? fallback : value;
}

namespace {

// A key of [BonDrucker] that is written back with its built-in value when empty; errors of
// the read or the write give the built-in value.
QString fontKey(CApplication *app, const QString &key, const QString &builtIn)
{
    try {
        // Without a system object the built-in value is returned at once, with no error and
        // nothing written.
        if (!app || !app->CSys())
            return builtIn;
        const QString section = QStringLiteral("BonDrucker");
        const QString value = app->CSys()->ReadProfileString(section, key, app->ConfigFileName()).trimmed();
        if (!value.isEmpty())
            return value;
        // Leaves the key in the file, where it can then be edited: an empty FontControlName is
        // stored as "control", and the next call reads it from there.
        app->CSys()->WriteProfileString(section, key, builtIn, app->ConfigFileName());
    } catch (const std::exception &e) {
        qCWarning(lcCPrinter) << "font key" << key << "not kept:" << e.what();
    }
    return builtIn;
}

} // namespace

QString CPrinter::FontControlName()
{
    return fontKey(application(), QStringLiteral("FontControlName"), QStringLiteral("control"));
}

QString CPrinter::FontControl_OpenCode()
{
    // OpenDrawer compares with this same literal to recognise the built-in pulse. Changing the
    // text in one place only would send it through CodeList::Parse instead.
    return fontKey(application(), QStringLiteral("FontControl_OpenCode"), QStringLiteral("ESC p"));
}

void CPrinter::OpenDrawer()
{
    // The method has no result, so the log is the only sign of a failure, on either way.
    try {
        if (!isWindowsPrinter(PrinterType())) {
            // A directly driven printer gets the pulse on its own port, with the code of its
            // model. The port is opened for this one command and closed again.
            DeviceOutput port;
            port.Open(Port());
            port.WriteLine(Cmd_OpenDrawer());
            port.Close();
            return;
        }
        // The queue named exactly WinPrinter becomes the library's current printer and stays
        // so; without one the current printer stays what it was (at first the default queue).
        if (print::PrinterNames().contains(m_winPrinter))
            m_currentPrinter = m_winPrinter;
        else if (m_currentPrinter.isEmpty())
            m_currentPrinter = print::DefaultPrinterName();
        // Called for its side effect alone: it puts the built-in font name into the configuration
        // file if the key is empty. The name itself is not used for the pulse.
        FontControlName();
        // The built-in pulse is given with its length of 5 because its third byte is zero; without
        // the length the array would end after the first two bytes. Any other text is parsed as a
        // code list.
        const QString openCode = FontControl_OpenCode();
        // The drawer kick of the receipt printers' control fonts: ESC p 0 25 250.
        const QByteArray bytes = openCode == QLatin1String("ESC p") ? QByteArray("\x1B\x70\x00\x19\xFA", 5)
                                                                     : Internal::CodeList::Parse(openCode);
        QString error;
        // PrintRaw reports a failure through its return value and the error text, so it needs a
        // log entry of its own beside the catch.
        if (!print::PrintRaw(m_currentPrinter, bytes, &error))
            qCWarning(lcCPrinter) << "drawer pulse on" << m_currentPrinter << "failed:" << error;
    } catch (const std::exception &e) {
        qCWarning(lcCPrinter) << "drawer pulse failed:" << e.what();
    }
}

void CPrinter::DesignTemplate(int kind, const QString &templatePath)
{
    if (!m_objects) {
        qCWarning(lcCPrinter) << "template design without the library's form";
        return;
    }
    // The designer works on the engine the DefineVarList methods fill; this method declares no
    // variables itself. The temporary job lasts until openDesigner returns.
    TemplatePrintJob(m_objects->mainLabel(), m_objects).openDesigner(kind, templatePath);
}

} // namespace VyxOposDllExt
