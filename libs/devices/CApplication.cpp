/*
 * Owns the printer, line display, cash drawer and terminal objects together with the settings and
 * helper objects they share. The constructor gives each device a pointer back to this object, and
 * the destructor takes it away again because callers may hold the devices longer. LoadConfig
 * passes each device its section of the configuration file, so file name and disabled switch must
 * be set before it. The print dialogs leave their answer in this object, from where the method
 * that opened them returns it.
 */
#include "CApplication.h"

#include "CCashDraw.h"
#include "CLineDisplay.h"
#include "CPrinter.h"
#include "CTerminal.h"
#include "DeviceConfig_p.h"
#include "VyxOposDllExtConstants.h"
#include "dialogs/frmPrintDialog.h"
#include "dialogs/frmPrintDialogTSE.h"
#include "dialogs/frmPrintDialogVerlag.h"
#include "frmObjects.h"

#include <CColor.h>
#include <CSystem.h>
#include <ComRegistry.h>
#include <DialogSeam.h>
#include <Error.h>

#include <QFileInfo>
#include <QLoggingCategory>

#include <dlfcn.h>

Q_LOGGING_CATEGORY(lcApplication, "vyx.devices.application")

namespace VyxOposDllExt {

namespace {

// The folder of this library's file, ending with "/": the device definition files lie there.
QString libraryFolder()
{
    // dladdr finds the loaded file that contains a given address, so the address of this very
    // function leads to this library and not to the program that loaded it. It returns 0 on
    // failure, and the folder is then empty.
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void *>(&libraryFolder), &info) == 0 || !info.dli_fname)
        return QString();
    const QString folder = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    // Only the root folder already ends with a slash, so it stays "/" instead of becoming "//".
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace

class CApplication::Private
{
public:
    // The devices are shared with callers and may outlive this object.
    std::shared_ptr<CPrinter> printer;
    std::shared_ptr<CLineDisplay> display;
    std::shared_ptr<CCashDraw> cashDrawer;
    std::shared_ptr<CTerminal> terminal;
    std::shared_ptr<VyxUtils::CSystem> sys;
    std::shared_ptr<VyxUtils::CColor> color;
    // Owned here alone; the printer gets just a raw pointer, which the destructor clears before
    // the form goes.
    std::unique_ptr<frmObjects> objects;
    bool disabledAll = false;
    PrinterDialogResult dialogResult = pdrNone;
    // Kept apart from dialogResult, so the two kinds of dialog do not overwrite each other's
    // answer.
    PrinterDialogResult verlagResult = pdrNone;
    QString folder;
    QString configFileName;
    bool showTemplateSetup = false;
    bool showTemplateGutschein = true;
    bool tseActive = false;
    bool rsvkActive = false;
    QImage defaultQRCode;
};

CApplication::CApplication()
    : d(std::make_unique<Private>())
{
    // Each step on its own: what cannot be made stays missing, as the host expects.
    d->folder = libraryFolder();
    // If the form cannot be made, objects stays null and the printer is given a null pointer
    // below.
    try {
        d->objects = std::make_unique<frmObjects>();
    } catch (const std::exception &e) {
        qCWarning(lcApplication) << "hidden form not made:" << e.what();
    }
    d->printer = std::make_shared<CPrinter>();
    d->printer->SetApplication(this);
    d->printer->setObjectsForm(d->objects.get());
    d->display = std::make_shared<CLineDisplay>();
    d->display->SetApplication(this);
    d->cashDrawer = std::make_shared<CCashDraw>();
    d->cashDrawer->SetApplication(this);
    d->terminal = std::make_shared<CTerminal>();
    d->terminal->SetApplication(this);
    d->color = platform::com::CreateObject<VyxUtils::CColor>(QStringLiteral("VyxUtils.CColor"));
    d->sys = platform::com::CreateObject<VyxUtils::CSystem>(QStringLiteral("VyxUtils.CSystem"));
}

CApplication::~CApplication()
{
    // Devices the host still holds must not reach back into an ended entry object.
    if (d->printer) {
        d->printer->SetApplication(nullptr);
        d->printer->setObjectsForm(nullptr);
    }
    if (d->display)
        d->display->SetApplication(nullptr);
    if (d->cashDrawer)
        d->cashDrawer->SetApplication(nullptr);
    if (d->terminal)
        d->terminal->SetApplication(nullptr);
}

std::shared_ptr<CPrinter> CApplication::Printer() const { return d->printer; }
std::shared_ptr<CLineDisplay> CApplication::Display() const { return d->display; }
std::shared_ptr<CCashDraw> CApplication::CashDrawer() const { return d->cashDrawer; }
std::shared_ptr<CTerminal> CApplication::Terminal() const { return d->terminal; }

// The old drawer is detached before the new one is attached. In this order, passing the current
// drawer again also ends with it attached. A null drawer is accepted and leaves none.
void CApplication::setCashDrawer(std::shared_ptr<CCashDraw> drawer)
{
    if (d->cashDrawer)
        d->cashDrawer->SetApplication(nullptr);
    d->cashDrawer = std::move(drawer);
    if (d->cashDrawer)
        d->cashDrawer->SetApplication(this);
}

std::shared_ptr<VyxUtils::CSystem> CApplication::CSys() const { return d->sys; }
std::shared_ptr<VyxUtils::CColor> CApplication::Color() const { return d->color; }
void CApplication::setColor(std::shared_ptr<VyxUtils::CColor> color) { d->color = std::move(color); }

QString CApplication::ConfigFileName() const { return d->configFileName; }
void CApplication::setConfigFileName(const QString &path) { d->configFileName = path; }
bool CApplication::DisabledAll() const { return d->disabledAll; }
void CApplication::setDisabledAll(bool disabled) { d->disabledAll = disabled; }

// Each device reads its own section, and changes to the file name or the disabled switch take
// effect only with the next call. Without the system object error 91 is thrown before any device
// has been touched.
void CApplication::LoadConfig()
{
    if (!d->sys)
        throw platform::Error(91, QStringLiteral("VyxOposDllExt"),
                              QStringLiteral("Das Systemobjekt der Gerätesteuerung ist nicht angelegt."));
    using Internal::SectionReader;
    const VyxUtils::CSystem &sys = *d->sys;
    // The section names are keys into the configuration file, so their spelling, CostumerDisplay
    // included, cannot be changed here alone.
    d->printer->ReadConfig(SectionReader(sys, QStringLiteral("BonDrucker"), d->configFileName), d->disabledAll);
    d->cashDrawer->ReadConfig(SectionReader(sys, QStringLiteral("CashDrawer"), d->configFileName), d->disabledAll);
    d->display->ReadConfig(SectionReader(sys, QStringLiteral("CostumerDisplay"), d->configFileName), d->disabledAll);
    d->terminal->ReadConfig(SectionReader(sys, QStringLiteral("EC-Terminal"), d->configFileName), d->disabledAll);
}

PrinterDialogResult CApplication::PrinterDialog()
{
    // No answer of an earlier dialog may stand for this one.
    SetPrinterDialogResult(pdrNone);
    frmPrintDialog dialog;
    dialog.SetApplication(this);
    // The return value of exec() is not used. The answer is what was stored through
    // SetPrinterDialogResult, and if nothing was stored the caller gets pdrNone.
    dialog.exec();
    return printerDialogResult();
}

PrinterDialogResult CApplication::PrinterDialogTSE()
{
    SetPrinterDialogResult(pdrNone);
    frmPrintDialogTSE dialog;
    dialog.SetApplication(this);
    dialog.exec();
    return printerDialogResult();
}

PrinterDialogResult CApplication::PrinterDialogVerlag()
{
    // Reset before the printer is checked, so that printerDialogVerlagResult() also gives pdrNone
    // when the dialog is not shown for want of an active printer.
    SetPrinterDialogVerlagResult(pdrNone);
    if (!d->printer || !d->printer->IsActive())
        return pdrNone;
    frmPrintDialogVerlag dialog;
    dialog.SetApplication(this);
    dialog.exec();
    return printerDialogVerlagResult();
}

void CApplication::ShowConfigDialog()
{
    platform::ui::MsgBox(QStringLiteral("Die Einrichtung der Geräte steht noch nicht zur Verfügung."),
                         platform::ui::vbOKOnly | platform::ui::vbInformation,
                         QString::fromUtf8(Constants::ProductName));
}

bool CApplication::TSE_Active() const { return d->tseActive; }
void CApplication::setTSE_Active(bool active) { d->tseActive = active; }
bool CApplication::RSVK_Active() const { return d->rsvkActive; }
void CApplication::setRSVK_Active(bool active) { d->rsvkActive = active; }
QImage CApplication::RSVK_DefaultQRCodePicture() const { return d->defaultQRCode; }
void CApplication::setRSVK_DefaultQRCodePicture(const QImage &picture) { d->defaultQRCode = picture; }
bool CApplication::ShowTemplateSetup() const { return d->showTemplateSetup; }
void CApplication::setShowTemplateSetup(bool show) { d->showTemplateSetup = show; }
bool CApplication::ShowTemplateGutschein() const { return d->showTemplateGutschein; }
void CApplication::setShowTemplateGutschein(bool show) { d->showTemplateGutschein = show; }

// With an empty folder this and the next three are bare file names, which resolve against the
// current working directory.
QString CApplication::PrintersIniPath() const { return d->folder + QStringLiteral("Printers.ini"); }
QString CApplication::CashDrawerIniPath() const { return d->folder + QStringLiteral("CashDrawer.ini"); }
QString CApplication::LineDisplayIniPath() const { return d->folder + QStringLiteral("LineDisplay.ini"); }
QString CApplication::TerminalIniPath() const { return d->folder + QStringLiteral("Terminal.ini"); }

void CApplication::SetPrinterDialogResult(PrinterDialogResult result) { d->dialogResult = result; }
PrinterDialogResult CApplication::printerDialogResult() const { return d->dialogResult; }
void CApplication::SetPrinterDialogVerlagResult(PrinterDialogResult result) { d->verlagResult = result; }
PrinterDialogResult CApplication::printerDialogVerlagResult() const { return d->verlagResult; }

// The form stays owned by this object. The pointer is null if the form could not be made, and must
// not be kept beyond this object's life.
frmObjects *CApplication::objectsForm() const { return d->objects.get(); }

} // namespace VyxOposDllExt

VYX_REGISTER_COM_CLASS("VyxOposDllExt.CApplication", VyxOposDllExt::CApplication)
