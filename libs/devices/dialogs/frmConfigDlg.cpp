/*
 * Lets the user choose, test and save the settings of receipt printer, cash drawer, customer
 * display and card terminal, one tab for each. The constructor builds the pages and fills the port
 * lists without an owner; InitDialog() then brings the owner, fills the type lists and selects the
 * stored values, which works only for entries already in the lists. Picking a type or a port runs
 * the layout rules that show or hide fields. A test copies the shown values into the owner's live
 * device objects and runs the device. Saving writes the fields to the configuration file and has
 * the owner read it again.
 */
#include "frmConfigDlg.h"

#include "CCashDraw.h"
#include "CLineDisplay.h"
#include "CPrinter.h"
#include "CTerminal.h"
#include "DeviceConfig_p.h"
#include "DeviceOutput.h"
#include "VyxOposDllExtConstants.h"
#include "templates/TemplateFrame.h"

#include <Button.h>
#include <CColor.h>
#include <CaptionEdit.h>
#include <DialogSeam.h>
#include <Error.h>
#include <GermanFormat.h>
#include <InstallationSecret.h>
#include <OleColor.h>
#include <PrintConstants.h>
#include <PrinterBackend.h>
#include <ProfileString.h>
#include <SpecialFolders.h>
#include <TabStrip.h>
#include <Windows.h>
#include <Windows1252.h>
#include <WizardPane.h>

#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QVBoxLayout>

#include <functional>

Q_LOGGING_CATEGORY(lcConfigDlg, "vyx.devices.configdlg")

namespace VyxOposDllExt {

namespace {

// Stands first in every type list, so its index is 0. The text is also what the layout rules and
// tests compare with, and it is written to the configuration as it stands.
const QString Deaktiviert = QStringLiteral("Deaktiviert");
// Only shown, not stored: PrinterTypeShown() and PrinterTypeStored() translate between this text
// and the configuration's name for the Windows printer.
const QString WindowsPrinterShown = QStringLiteral("Installierter Drucker");
const QString SystemTitle = QStringLiteral("Systemmeldung...");
// The last entry of the printer's and the drawer's port list: a file as the port, chosen in a
// file dialog; the file chosen then stands in the list before it.
const QString PortFileEntry = QStringLiteral("Datei...");

// Keeps the steps of loading independent: a std::exception is logged with the step's name and the
// next step still runs. The action runs at once, so lambdas may capture locals by reference.
void passOver(const char *step, const std::function<void()> &action)
{
    try {
        action();
    } catch (const std::exception &e) {
        qCWarning(lcConfigDlg) << step << "skipped:" << e.what();
    }
}

void information(const QString &text, const QString &title = SystemTitle)
{
    platform::ui::MsgBox(text, platform::ui::vbOKOnly | platform::ui::vbInformation, title);
}

// The lines of a definition file, line ends removed, nothing trimmed; UTF-8 or, when the
// bytes are no UTF-8, Windows-1252. A missing or unreadable file has no lines.
QStringList fileLines(const QString &path)
{
    QFile file(platform::ini::ResolveFileName(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    // Stateless makes a character cut off at the end of the bytes count as an error too, instead
    // of being kept for a next block that never comes.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    // decode() converts only when its result becomes a QString, so the text has to be assigned
    // before hasError() says anything. A single byte FC, the Windows-1252 "ü", is no valid UTF-8
    // and makes the whole file be read as Windows-1252.
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = Windows1252::Decode(bytes);
    // The pair has to go first. If the single carriage returns were replaced before it, "A\r\nB"
    // would give A, an empty line and B.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // Text that ends with a line break splits into one empty piece too many: "A\nB\n" gives A, B
    // and an empty one. An empty file splits into a single empty piece and so ends up with no
    // lines. Empty lines further up stay.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The section names of a definition file in the file's order: every line that begins with
// "[" and ends with "]", all brackets removed.
QStringList sectionNames(const QString &path)
{
    QStringList names;
    // The loop works on a copy of each line because remove() changes it. "[Model A]" gives "Model
    // A"; with a space before the bracket the line is no section, since nothing is trimmed.
    for (QString line : fileLines(path)) {
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']')))
            names << line.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    }
    return names;
}

void fill(platform::ui::CaptionEdit *list, const QStringList &entries)
{
    list->ClearList();
    for (const QString &entry : entries)
        list->AddItem(entry);
}

// Selects the entry that shows value (no selection when none does); the list's rules run.
void select(platform::ui::CaptionEdit *list, const QString &value)
{
    list->setListIndex(list->FindItem(value));
}

// Both ends are included and a colon follows the number: "Com", 1, 10 gives "Com1:" to "Com10:".
// Code that passes a port to SetUpComLine() takes the colon off again.
QStringList numbered(const char *prefix, int from, int to)
{
    QStringList entries;
    for (int i = from; i <= to; ++i)
        entries << QStringLiteral("%1%2:").arg(QLatin1String(prefix)).arg(i);
    return entries;
}

const QStringList &rates()
{
    static const QStringList list = {QStringLiteral("300"),   QStringLiteral("600"),   QStringLiteral("1200"),
                                     QStringLiteral("2400"),  QStringLiteral("4800"),  QStringLiteral("9600"),
                                     QStringLiteral("14400"), QStringLiteral("19200"), QStringLiteral("38400")};
    return list;
}

void fillLine(platform::ui::CaptionEdit *baud, platform::ui::CaptionEdit *bits, platform::ui::CaptionEdit *parity,
              platform::ui::CaptionEdit *stop, bool fastest)
{
    // A copy, because the list from rates() is shared by all callers and must not gain the extra
    // rate. Only the printer's list is filled with fastest set.
    QStringList baudRates = rates();
    if (fastest)
        baudRates << QStringLiteral("115200");
    fill(baud, baudRates);
    fill(bits, {QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8")});
    fill(parity, {QStringLiteral("0"), QStringLiteral("1")});
    fill(stop, {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});
}

// A number of a line-setting list; a list without a selection gives 0.
qint32 number(const platform::ui::CaptionEdit *field)
{
    return GermanFormat::CLng(field->text()).value_or(0);
}

// True when a selected entry is the three letters of kind followed by digits and perhaps a colon,
// in any case of letters. "Com10:" leaves "10:" and matches, whereas a file called "Common.txt"
// leaves "mon.txt" and does not. The cut at 3 means that kind must have exactly three letters.
bool isPort(const platform::ui::CaptionEdit *port, const char *kind)
{
    static const QRegularExpression number(QStringLiteral("^\\d+:?$"));
    const QString text = port->text();
    return port->listIndex() >= 0 && text.startsWith(QLatin1String(kind), Qt::CaseInsensitive)
           && number.match(text.mid(3)).hasMatch();
}

bool isLpt(const platform::ui::CaptionEdit *port)
{
    return isPort(port, "Lpt");
}

bool isCom(const platform::ui::CaptionEdit *port)
{
    return isPort(port, "Com");
}

// A file as the port (neither LPT nor COM): no line settings.
bool isFile(const platform::ui::CaptionEdit *port)
{
    // With nothing selected this is false, as are isLpt() and isCom(), so a list without a
    // selection is none of the three.
    return port->listIndex() >= 0 && !isLpt(port) && !isCom(port);
}

// The ports of a printer or a drawer: LPT, COM, the file chosen (if any), the file entry.
void fillDevicePorts(platform::ui::CaptionEdit *port, const QString &file = QString())
{
    // The list is built anew each time, so it holds one file at most: a newly chosen file takes
    // the place of the former one.
    QStringList entries = numbered("Lpt", 1, 4) + numbered("Com", 1, 10);
    if (!file.isEmpty())
        entries << file;
    entries << PortFileEntry;
    fill(port, entries);
}

// Selects a stored port; one that is no LPT or COM port is a file and joins the list.
void selectPort(platform::ui::CaptionEdit *port, const QString &value)
{
    // The list is rebuilt only when the value is missing, is not blank and the list offers files
    // at all. "C:\bon.txt" therefore joins as an entry. A stored "Com12:" joins in the same way,
    // although the list ends at Com10:, and isCom() still takes it for a serial port.
    if (port->FindItem(value) < 0 && !value.trimmed().isEmpty() && port->FindItem(PortFileEntry) >= 0)
        fillDevicePorts(port, value);
    select(port, value);
}

void showAll(std::initializer_list<QWidget *> widgets, bool show)
{
    for (QWidget *w : widgets)
        w->setVisible(show);
}

// The library's name and version, as the dialog's bottom line shows them.
QString versionText()
{
    return QStringLiteral("%1 Ver %2.%3.%4")
        .arg(QString::fromUtf8(Constants::ProductName))
        .arg(Constants::VersionMajor)
        .arg(Constants::VersionMinor)
        .arg(Constants::VersionRevision);
}

} // namespace

// Works on the configuration's spelling in any case of letters, so a differently written name
// still selects the Windows printer entry. Model names pass through unchanged.
QString frmConfigDlg::PrinterTypeShown(const QString &stored)
{
    if (stored.compare(QString::fromUtf8(Constants::WindowsPrinterType), Qt::CaseInsensitive) == 0)
        return WindowsPrinterShown;
    return stored;
}

// The way back from PrinterTypeShown(). Whatever leaves the dialog as a printer type, to the file
// or to the printer object, has to pass through here, or the shown text would be taken for a model
// name.
QString frmConfigDlg::PrinterTypeStored(const QString &shown)
{
    if (shown == WindowsPrinterShown)
        return QString::fromUtf8(Constants::WindowsPrinterType);
    return shown;
}

// Makes a caption field on a page, which owns it as its Qt parent. An empty caption is hidden, as
// for the second lines of the two-line texts. With list set, text can only be picked and not
// typed.
platform::ui::CaptionEdit *frmConfigDlg::field(QWidget *page, const char *name, const QString &caption, bool list)
{
    auto *edit = new platform::ui::CaptionEdit(page);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setCaption(caption);
    edit->setCaptionVisible(!caption.isEmpty());
    edit->setCaptionWidth(110);
    if (list)
        edit->setListStyle(platform::ui::CaptionEdit::ListPickOnly);
    // colour() walks this list, so a field made in another way would keep its design colours.
    m_fields << edit;
    return edit;
}

frmConfigDlg::frmConfigDlg()
{
    setObjectName(QStringLiteral("frmConfigDlg"));
    setWindowTitle(QStringLiteral("Konfiguration"));

    m_pane = new VyxWizardControls::WizardPane(this);
    m_pane->setObjectName(QStringLiteral("wizPane"));
    m_pane->setShowHeader(true);
    m_pane->setHeaderTitle(QStringLiteral("Konfiguration Ihrer Geräte..."));
    m_pane->setHeaderDescription(QStringLiteral("Wählen Sie das gewünschte Register aus und legen Sie die Einstellungen "
                                                "für das jeweilige Gerät fest. Testen Sie Ihre Einstellungen in "
                                                "Echtzeit."));
    m_pane->setHeaderPicture(VyxWizardControls::WizardPane::SymbolPicture(VyxWizardControls::pInfo));

    m_register = new platform::ui::TabStrip(m_pane);
    m_register->setObjectName(QStringLiteral("sevRegister"));
    // The order of these calls gives the tabs their index, starting at 1, and cmdTest_Click()
    // picks the test by that index. A tab put in between would shift the tests.
    QWidget *printerPage = m_register->AddTab(QStringLiteral("BonDrucker"), QStringLiteral("&BON Drucker"))->page();
    QWidget *cashPage = m_register->AddTab(QStringLiteral("Kassenlade"), QStringLiteral("&Kassenlade"))->page();
    QWidget *displayPage = m_register->AddTab(QStringLiteral("Display"), QStringLiteral("Kunden&display"))->page();
    QWidget *terminalPage = m_register->AddTab(QStringLiteral("Terminal"), QStringLiteral("EC-&Terminal"))->page();

    // Receipt printer page.
    m_printerName = field(printerPage, "sevPrinterName", QStringLiteral("Hersteller / Typ"), true);
    m_printerPort = field(printerPage, "sevPrinterPort", QStringLiteral("Anschluss / Port"), true);
    m_printerWindows = field(printerPage, "sevPrinterWindowsPrinter", QStringLiteral("Drucker"), true);
    m_printerBaud = field(printerPage, "sevPrinterBaud", QStringLiteral("Bits pro Sekunde"), true);
    m_printerWidth = field(printerPage, "sevPrinterBONBreite", QStringLiteral("BON Breite"), false);
    m_printerWidth->setFormat(platform::ui::CaptionEdit::FormatInteger);
    m_printerWidth->setUnitText(QStringLiteral("mm"));
    m_printerWidth->setMaxLength(3);
    m_printerByte = field(printerPage, "sevPrinterByte", QStringLiteral("Datenbits"), true);
    m_printerParity = field(printerPage, "sevPrinterParity", QStringLiteral("Parität"), true);
    m_printerStop = field(printerPage, "sevPrinterStop", QStringLiteral("Stoppbits"), true);
    m_printerLine1 = field(printerPage, "sevPrinterLine1", QStringLiteral("Schlusstext"), false);
    m_printerLine2 = field(printerPage, "sevPrinterLine2", QString(), false);
    for (platform::ui::CaptionEdit *line : {m_printerLine1, m_printerLine2}) {
        line->setMaxLength(50);
        line->setAlignment(2);
    }
    m_belegName = field(printerPage, "sevBelegName", QStringLiteral("Beleg"), true);
    m_bonSetup = new platform::ui::Button(QStringLiteral("Beleg einrichten"), printerPage);
    m_bonSetup->setObjectName(QStringLiteral("cmdPrinterBonSetup"));
    {
        // Several fields share a cell: port and printer queue in row 1, and baud rate, width and
        // receipt name at 2, 0 as well as data bits and set-up button at 2, 1. That works because
        // printerTypeChanged() and printerPortChanged() let at most one widget of a cell be
        // visible.
        auto *grid = new QGridLayout(printerPage);
        grid->addWidget(m_printerName, 0, 0, 1, 2);
        grid->addWidget(m_printerPort, 1, 0);
        grid->addWidget(m_printerWindows, 1, 0, 1, 2);
        grid->addWidget(m_printerBaud, 2, 0);
        grid->addWidget(m_printerWidth, 2, 0);
        grid->addWidget(m_belegName, 2, 0);
        grid->addWidget(m_printerByte, 2, 1);
        grid->addWidget(m_bonSetup, 2, 1, Qt::AlignLeft);
        grid->addWidget(m_printerParity, 3, 0);
        grid->addWidget(m_printerStop, 3, 1);
        grid->addWidget(m_printerLine1, 4, 0, 1, 2);
        grid->addWidget(m_printerLine2, 5, 0, 1, 2);
        // The empty last row takes the spare height, so the visible fields stay together at the
        // top when others are hidden.
        grid->setRowStretch(6, 1);
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(1, 1);
    }

    // Cash drawer page.
    m_cashName = field(cashPage, "sevCashName", QStringLiteral("Hersteller / Typ"), true);
    m_cashPort = field(cashPage, "sevCashPort", QStringLiteral("Anschluss / Port"), true);
    m_cashBaud = field(cashPage, "sevCashBaud", QStringLiteral("Bits pro Sekunde"), true);
    m_cashByte = field(cashPage, "sevCashByte", QStringLiteral("Datenbits"), true);
    m_cashParity = field(cashPage, "sevCashParity", QStringLiteral("Parität"), true);
    m_cashStop = field(cashPage, "sevCashStop", QStringLiteral("Stoppbits"), true);
    {
        // No cell is shared on this page; the rules only hide whole fields, and the stretching row
        // below keeps the rest at the top.
        auto *grid = new QGridLayout(cashPage);
        grid->addWidget(m_cashName, 0, 0, 1, 2);
        grid->addWidget(m_cashPort, 1, 0);
        grid->addWidget(m_cashBaud, 2, 0);
        grid->addWidget(m_cashByte, 2, 1);
        grid->addWidget(m_cashParity, 3, 0);
        grid->addWidget(m_cashStop, 3, 1);
        grid->setRowStretch(4, 1);
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(1, 1);
    }

    // Customer display page.
    m_displayName = field(displayPage, "sevDisplayName", QStringLiteral("Hersteller / Typ"), true);
    m_displayPort = field(displayPage, "sevDisplayPort", QStringLiteral("Anschluss / Port"), true);
    m_displayBaud = field(displayPage, "sevDisplayBaud", QStringLiteral("Bits pro Sekunde"), true);
    m_displayByte = field(displayPage, "sevDisplayByte", QStringLiteral("Datenbits"), true);
    m_displayParity = field(displayPage, "sevDisplayParity", QStringLiteral("Parität"), true);
    m_displayStop = field(displayPage, "sevDisplayStop", QStringLiteral("Stoppbits"), true);
    m_displayLine1 = field(displayPage, "sevDisplayLine1", QStringLiteral("Text im Leerlauf"), false);
    m_displayLine2 = field(displayPage, "sevDisplayLine2", QString(), false);
    for (platform::ui::CaptionEdit *line : {m_displayLine1, m_displayLine2}) {
        line->setMaxLength(20);
        line->setAlignment(2);
    }
    {
        auto *grid = new QGridLayout(displayPage);
        grid->addWidget(m_displayName, 0, 0, 1, 2);
        grid->addWidget(m_displayPort, 1, 0);
        grid->addWidget(m_displayBaud, 2, 0);
        grid->addWidget(m_displayByte, 2, 1);
        grid->addWidget(m_displayParity, 3, 0);
        grid->addWidget(m_displayStop, 3, 1);
        grid->addWidget(m_displayLine1, 4, 0, 1, 2);
        grid->addWidget(m_displayLine2, 5, 0, 1, 2);
        grid->setRowStretch(6, 1);
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(1, 1);
    }

    // Card terminal page.
    m_terminalName = field(terminalPage, "sevTerminalName", QStringLiteral("Hersteller / Typ"), true);
    m_terminalPort = field(terminalPage, "sevTerminalPort", QStringLiteral("Anschluss / Port"), true);
    m_terminalProtokoll = new QCheckBox(terminalPage);
    m_terminalProtokoll->setObjectName(QStringLiteral("chkTerminalProtokoll"));
    m_terminalProtokollLabel = new QLabel(QStringLiteral("Protokoll aktivieren"), terminalPage);
    m_terminalProtokollLabel->setObjectName(QStringLiteral("lblTerminalProtokoll"));
    m_terminalPassword = field(terminalPage, "sevTerminalPassword", QStringLiteral("Händler Passwort"), false);
    // Only digits can be typed, six at most, and they are masked on the screen. The field's text
    // itself stays readable for TestTerminal() and save().
    m_terminalPassword->setAllowedChars(QStringLiteral("0123456789"));
    m_terminalPassword->setMaxLength(6);
    m_terminalPassword->setAlignment(2);
    m_terminalPassword->setPasswordChar(QStringLiteral("*"));
    m_terminalWKZ = field(terminalPage, "sevTerminalWKZ", QStringLiteral("WKZ"), false);
    m_terminalWKZ->setAllowedChars(QStringLiteral("0123456789"));
    m_terminalWKZ->setMaxLength(4);
    m_terminalWKZ->setAlignment(2);
    // Symbol and text below the fields belong together: terminalTypeChanged() shows or hides both,
    // and the text also takes the result of TestTerminal().
    m_terminalInfoImage = new QLabel(terminalPage);
    m_terminalInfoImage->setObjectName(QStringLiteral("imgInfoTerminal"));
    m_terminalInfoImage->setPixmap(VyxWizardControls::WizardPane::SymbolPicture(VyxWizardControls::pInfo));
    m_terminalInfo = new QLabel(terminalPage);
    m_terminalInfo->setObjectName(QStringLiteral("lblTerminalInfo"));
    m_terminalInfo->setWordWrap(true);
    {
        auto *grid = new QGridLayout(terminalPage);
        grid->addWidget(m_terminalName, 0, 0, 1, 2);
        grid->addWidget(m_terminalPort, 1, 0);
        auto *protokoll = new QHBoxLayout;
        protokoll->addWidget(m_terminalProtokoll);
        protokoll->addWidget(m_terminalProtokollLabel, 1);
        grid->addLayout(protokoll, 1, 1);
        grid->addWidget(m_terminalPassword, 2, 0);
        grid->addWidget(m_terminalWKZ, 3, 0);
        auto *info = new QHBoxLayout;
        info->addWidget(m_terminalInfoImage, 0, Qt::AlignTop);
        info->addWidget(m_terminalInfo, 1);
        grid->addLayout(info, 4, 0, 1, 2);
        grid->setRowStretch(5, 1);
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(1, 1);
    }

    // Bottom: version label, then the three buttons.
    m_version = new QLabel(m_pane);
    m_version->setObjectName(QStringLiteral("lblVersion"));
    QPalette grey = m_version->palette();
    grey.setColor(QPalette::WindowText, Qt::gray);
    m_version->setPalette(grey);
    // Set before the dialog takes its fixed size, so that the size holds it.
    m_version->setText(versionText());
    m_test = new platform::ui::Button(QStringLiteral("&Testen"), m_pane);
    m_test->setObjectName(QStringLiteral("cmdTest"));
    m_ok = new platform::ui::Button(QStringLiteral("&Speichern"), m_pane);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_cancel = new platform::ui::Button(QStringLiteral("A&bbrechen"), m_pane);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    auto *rule = new QFrame(m_pane);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_version);
    bottom->addStretch(1);
    bottom->addWidget(m_test);
    bottom->addWidget(m_ok);
    bottom->addWidget(m_cancel);
    auto *paneLayout = new QVBoxLayout(m_pane);
    paneLayout->addWidget(m_register, 1);
    paneLayout->addWidget(rule);
    paneLayout->addLayout(bottom);
    // Without margins the pane, and with it the header, reaches the dialog's edges.
    auto *formLayout = new QVBoxLayout(this);
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->addWidget(m_pane);
    resize(620, 480);
    platform::ui::PrepareModalDialog(this, nullptr);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setWindowFlag(Qt::WindowSystemMenuHint, false);

    // Picking an entry runs the layout rules. The port lists of display and terminal have no
    // handler: they offer COM ports only, so no field depends on which one is picked.
    connect(m_printerName, &platform::ui::CaptionEdit::Click, this, &frmConfigDlg::printerTypeChanged);
    connect(m_printerPort, &platform::ui::CaptionEdit::Click, this, &frmConfigDlg::printerPortChanged);
    connect(m_cashName, &platform::ui::CaptionEdit::Click, this, &frmConfigDlg::cashTypeChanged);
    connect(m_cashPort, &platform::ui::CaptionEdit::Click, this, &frmConfigDlg::cashPortChanged);
    connect(m_displayName, &platform::ui::CaptionEdit::Click, this, &frmConfigDlg::displayTypeChanged);
    connect(m_terminalName, &platform::ui::CaptionEdit::Click, this, &frmConfigDlg::terminalTypeChanged);
    connect(m_test, &QPushButton::clicked, this, &frmConfigDlg::cmdTest_Click);
    connect(m_ok, &QPushButton::clicked, this, &frmConfigDlg::cmdOK_Click);
    connect(m_cancel, &QPushButton::clicked, this, &frmConfigDlg::cmdCancel_Click);
    connect(m_bonSetup, &QPushButton::clicked, this, &frmConfigDlg::cmdPrinterBonSetup_Click);

    // Loading the form: the port and printer lists exist before the owner is known.
    passOver("printer ports", [this] { FillPrinterPortLists(); });
    passOver("printer queues", [this] { FillWindowsPrinterList(); });
    passOver("drawer ports", [this] { FillCashDrawerPortLists(); });
    passOver("display ports", [this] { FillDisplayPortLists(); });
    passOver("terminal ports", [this] { FillTerminalPortList(); });
    // Every page starts as a switched-off device shows it.
    m_printerWidth->hide();
    // The rules are called directly to set the first layout. The type lists are still empty and
    // m_application is null at this point, so the handlers have to cope with a list without a
    // selection and with a missing owner.
    printerTypeChanged();
    cashTypeChanged();
    displayTypeChanged();
    terminalTypeChanged();
}

frmConfigDlg::~frmConfigDlg() = default;

// The printer may use LPT, COM or a file. It is the only device whose baud list goes up to 115200.
void frmConfigDlg::FillPrinterPortLists()
{
    fillDevicePorts(m_printerPort);
    fillLine(m_printerBaud, m_printerByte, m_printerParity, m_printerStop, true);
}

// The installed printers are read when the dialog is built; one installed while it is open does
// not appear in the list.
void frmConfigDlg::FillWindowsPrinterList()
{
    fill(m_printerWindows, print::PrinterNames());
}

// The same choice of ports as for the printer, file included, but with the baud list ending at
// 38400.
void frmConfigDlg::FillCashDrawerPortLists()
{
    fillDevicePorts(m_cashPort);
    fillLine(m_cashBaud, m_cashByte, m_cashParity, m_cashStop, false);
}

// COM ports only, without the file entry. For that reason LoadSettings() uses select() here and
// not selectPort(), which would add nothing to such a list.
void frmConfigDlg::FillDisplayPortLists()
{
    fill(m_displayPort, numbered("Com", 1, 10));
    fillLine(m_displayBaud, m_displayByte, m_displayParity, m_displayStop, false);
}

void frmConfigDlg::FillTerminalPortList()
{
    fill(m_terminalPort, numbered("Com", 1, 10));
}

// Has to be called before the dialog is used, with an application that outlives it: the pointer is
// kept without ownership, and the loading, testing and saving code uses it without a null check.
// The type lists come before LoadSettings(), because a stored type can only be selected once its
// entry exists. A type list that fails to load leaves the other three unaffected.
void frmConfigDlg::InitDialog(CApplication *application)
{
    m_application = application;
    passOver("printer types", [this] { LoadPrinterTypes(); });
    passOver("drawer types", [this] { LoadCashDrawerTypes(); });
    passOver("display types", [this] { LoadDisplayTypes(); });
    passOver("terminal types", [this] { LoadTerminalTypes(); });
    LoadSettings();
}

CApplication *frmConfigDlg::Application() const
{
    return m_application;
}

// The Windows printer entry is left out in just one case: RSVK_Active() is false and
// UseVerlagModus() is true. The models follow in the order of the definition file, one for each
// section.
void frmConfigDlg::LoadPrinterTypes()
{
    m_printerName->ClearList();
    m_printerName->AddItem(Deaktiviert);
    // In RKSV mode too every model is offered: its direct receipts carry the RKSV data (the
    // register ID, the RKSV receipt number, the record's code) as the template's do.
    if (m_application->RSVK_Active() || !m_application->Printer()->UseVerlagModus())
        m_printerName->AddItem(WindowsPrinterShown);
    for (const QString &model : sectionNames(m_application->PrintersIniPath()))
        m_printerName->AddItem(model);
}

// The order is relied upon: "Deaktiviert" has index 0, the drawer on the printer index 1, and the
// models start at 2. cashPortChanged() recognises a model by an index above 1, so another fixed
// entry would need a change there.
void frmConfigDlg::LoadCashDrawerTypes()
{
    m_cashName->ClearList();
    m_cashName->AddItem(Deaktiviert);
    m_cashName->AddItem(QString::fromUtf8(Constants::DrawerOnPrinter));
    for (const QString &model : sectionNames(m_application->CashDrawerIniPath()))
        m_cashName->AddItem(model);
}

// The generic display is a fixed entry and not read from the definition file, so it can be chosen
// even when that file is missing. The layout rules treat it like a model.
void frmConfigDlg::LoadDisplayTypes()
{
    m_displayName->ClearList();
    m_displayName->AddItem(Deaktiviert);
    m_displayName->AddItem(QString::fromUtf8(Constants::GenericDisplay));
    for (const QString &model : sectionNames(m_application->LineDisplayIniPath()))
        m_displayName->AddItem(model);
}

// This definition file is a plain list: each line is an entry as it stands, whereas the other
// three device files give their section names.
void frmConfigDlg::LoadTerminalTypes()
{
    m_terminalName->ClearList();
    m_terminalName->AddItem(Deaktiviert);
    for (const QString &line : fileLines(m_application->TerminalIniPath()))
        m_terminalName->AddItem(line);
}

// Without a colour object everything keeps its design colours. Each group is a step of its own, so
// a colour that cannot be read spoils only its own group, from that point on.
void frmConfigDlg::colour()
{
    const std::shared_ptr<VyxUtils::CColor> color = m_application->Color();
    if (!color)
        return;
    passOver("header", [&] {
        m_pane->setHeaderBackColor(color->TitleBackColor());
        m_pane->setForeColor(color->ForeColor());
        m_pane->setBackColor(color->PanelBackColor());
    });
    passOver("tabs", [&] {
        m_register->setBackColor(color->PanelBackColor());
        m_register->setBackColor2(color->BackColor());
        m_register->setForeColor(color->ButtonForeColor());
    });
    passOver("buttons", [&] {
        for (platform::ui::Button *button : {m_ok, m_test, m_bonSetup, m_cancel}) {
            button->setBackColor(color->PanelBackColor());
            button->setBorderColor(color->TitleBackColor());
            button->setForeColor(color->ButtonForeColor());
        }
    });
    passOver("fields", [&] {
        // The last argument is false for just the two fields that were made without a caption, the
        // second lines of printer and display.
        for (platform::ui::CaptionEdit *edit : std::as_const(m_fields))
            color->SetSevEingabeColor(edit, 3, edit != m_printerLine2 && edit != m_displayLine2);
    });
    passOver("labels", [&] {
        for (QLabel *label : {m_terminalInfo, m_terminalProtokollLabel}) {
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, platform::ui::ColorFromOle(color->ButtonForeColor()));
            label->setPalette(palette);
        }
    });
}

// Shows the values the device objects hold now; the configuration file is not read here. Each
// value is its own step, so one that cannot be read leaves only its own field unset.
void frmConfigDlg::LoadSettings()
{
    passOver("colours", [this] { colour(); });
    passOver("version", [this] { m_version->setText(versionText()); });
    const std::shared_ptr<CPrinter> printer = m_application->Printer();
    // Selecting the type runs printerTypeChanged(), which finds no port yet on the first load and
    // hides the line settings. Selecting the port further down runs printerPortChanged(), which
    // shows them if a model is chosen on a COM port.
    passOver("printer type", [&] { select(m_printerName, PrinterTypeShown(printer->PrinterType())); });
    passOver("printer queue", [&] { select(m_printerWindows, printer->WinPrinter()); });
    // The width field stays hidden in every layout, but it has to be filled: copyPrinterValues()
    // and save() take the width from it.
    passOver("printer width", [&] { m_printerWidth->setText(QString::number(printer->BONWidth())); });
    passOver("printer port", [&] { selectPort(m_printerPort, printer->Port()); });
    // Numbers are turned into text to be found in the list: 9600 selects "9600". A rate the list
    // does not offer, such as 57600, leaves it without a selection.
    passOver("printer baud", [&] { select(m_printerBaud, QString::number(printer->Baud())); });
    passOver("printer bits", [&] { select(m_printerByte, QString::number(printer->DataByte())); });
    passOver("printer parity", [&] { select(m_printerParity, QString::number(printer->Parity())); });
    passOver("printer stop", [&] { select(m_printerStop, QString::number(printer->StopBit())); });
    passOver("closing texts", [&] {
        m_printerLine1->setText(printer->SchlussText1());
        m_printerLine2->setText(printer->SchlussText2());
    });

    const std::shared_ptr<CCashDraw> drawer = m_application->CashDrawer();
    // Type before port. cashTypeChanged() shows the port and the line settings together, and
    // cashPortChanged() then hides the line settings for an LPT port or a file. In the other order
    // they would be visible again at the end.
    passOver("drawer type", [&] { select(m_cashName, drawer->DrawerType()); });
    passOver("drawer port", [&] { selectPort(m_cashPort, drawer->Port()); });
    passOver("drawer baud", [&] { select(m_cashBaud, QString::number(drawer->Baud())); });
    passOver("drawer bits", [&] { select(m_cashByte, QString::number(drawer->DataByte())); });
    passOver("drawer parity", [&] { select(m_cashParity, QString::number(drawer->Parity())); });
    passOver("drawer stop", [&] { select(m_cashStop, QString::number(drawer->StopBit())); });

    const std::shared_ptr<CLineDisplay> display = m_application->Display();
    passOver("display type", [&] { select(m_displayName, display->DisplayType()); });
    // A port outside Com1: to Com10: is not added to the list and leaves it without a selection,
    // unlike with printer and drawer.
    passOver("display port", [&] { select(m_displayPort, display->Port()); });
    passOver("display baud", [&] { select(m_displayBaud, QString::number(display->Baud())); });
    passOver("display bits", [&] { select(m_displayByte, QString::number(display->DataByte())); });
    passOver("display parity", [&] { select(m_displayParity, QString::number(display->Parity())); });
    passOver("display stop", [&] { select(m_displayStop, QString::number(display->StopBit())); });
    passOver("idle texts", [&] {
        m_displayLine1->setText(display->DisplayText1());
        m_displayLine2->setText(display->DisplayText2());
    });

    const std::shared_ptr<CTerminal> terminal = m_application->Terminal();
    passOver("terminal type", [&] { select(m_terminalName, terminal->TerminalType()); });
    passOver("terminal port", [&] { select(m_terminalPort, terminal->Port()); });
    // The field holds the password as the terminal object gives it. save() protects it on the way
    // to the file, and TestTerminal() hands the field's text over as it is.
    passOver("terminal password", [&] { m_terminalPassword->setText(terminal->Password()); });
    passOver("terminal currency", [&] { m_terminalWKZ->setText(terminal->WKZ()); });
    passOver("terminal protocol", [&] { m_terminalProtokoll->setChecked(terminal->ProtokollActive()); });
}

// --- Layout rules ----------------------------------------------------------------------------

void frmConfigDlg::printerTypeChanged()
{
    const QString type = m_printerName->text();
    QList<QWidget *> serial = {m_printerBaud, m_printerByte, m_printerParity, m_printerStop};
    // Hidden in all three cases, before they part; the field still carries its value.
    m_printerWidth->hide();
    if (m_printerName->listIndex() >= 0 && type == Deaktiviert) {
        showAll({m_printerWindows, m_printerPort, m_printerLine1, m_printerLine2, m_belegName, m_bonSetup}, false);
        for (QWidget *w : serial)
            w->hide();
        return;
    }
    if (m_printerName->listIndex() >= 0 && type == WindowsPrinterShown) {
        showAll({m_printerWindows, m_printerLine1, m_printerLine2}, true);
        m_printerPort->hide();
        for (QWidget *w : serial)
            w->hide();
        // These texts are also the keys of the designer: cmdPrinterBonSetup_Click() turns the
        // chosen one into capitals and looks it up, so "EndBeleg" finds "ENDBELEG". A text changed
        // here without its key would make the set-up button do nothing.
        QStringList templates = {QStringLiteral("Kassenbon"), QStringLiteral("Kassenabschluss")};
        if (m_application && m_application->ShowTemplateGutschein())
            templates << QStringLiteral("Gutschein");
        if (m_application && m_application->RSVK_Active())
            templates << QStringLiteral("Startbeleg") << QStringLiteral("Monatsbeleg") << QStringLiteral("Jahresbeleg")
                      << QStringLiteral("EndBeleg");
        fill(m_belegName, templates);
        // The list was just rebuilt, so the first entry, "Kassenbon", is selected again each time
        // the Windows printer is picked.
        m_belegName->setListIndex(0);
        // Without an owner this is false, which keeps the set-up button hidden. Its click handler
        // depends on that, since it uses m_application unchecked.
        const bool setup = m_application && m_application->ShowTemplateSetup();
        m_belegName->setVisible(setup);
        m_bonSetup->setVisible(setup);
        return;
    }
    // A model, or no selection.
    showAll({m_printerWindows, m_belegName, m_bonSetup}, false);
    m_printerPort->show();
    // Line settings make sense for a serial port only, so they stay hidden for LPT, for a file and
    // while no port is selected.
    for (QWidget *w : serial)
        w->setVisible(isCom(m_printerPort));
    showAll({m_printerLine1, m_printerLine2}, true);
}

void frmConfigDlg::printerPortChanged()
{
    // On the file entry portPicked() has already selected another port, and this handler has run
    // for that one in the meantime. Going on here would only repeat the work.
    if (!portPicked(m_printerPort))
        return;
    const QString type = m_printerName->text();
    // A model is a selected entry that is neither of the two fixed ones.
    const bool model = m_printerName->listIndex() >= 0 && type != Deaktiviert && type != WindowsPrinterShown;
    // With a model chosen, "Com1:" shows the line settings, while "Lpt1:" and a file hide them.
    // With the printer switched off or a Windows printer they stay hidden whatever the port.
    const bool show = !isLpt(m_printerPort) && !isFile(m_printerPort) && model;
    showAll({m_printerBaud, m_printerByte, m_printerParity, m_printerStop}, show);
}

// Returns true when a real port is selected and the caller's layout rules should go on. For the
// file entry it asks for a file, selects the outcome and returns false. That selection enters the
// caller's handler a second time, now with a real port.
bool frmConfigDlg::portPicked(platform::ui::CaptionEdit *port)
{
    if (port->text() != PortFileEntry) {
        // Remembered for each list on its own, as the port to go back to if the file dialog is
        // cancelled.
        m_portShown[port] = port->text();
        return true;
    }
    // The rules run again when the file, or the port shown before, is selected.
    platform::ui::FileDialogOptions options;
    options.title = QStringLiteral("Datei als Anschluss");
    options.filter = QStringLiteral("Alle Dateien (*.*)|*.*");
    options.initialDir = platform::win::DocumentsFolder();
    // Each print writes the file anew; choosing one that exists is no question.
    options.overwritePrompt = false;
    const std::optional<QString> file = platform::ui::GetSaveFileName(options);
    if (file && !file->trimmed().isEmpty()) {
        // The file has to be in the list before it can be selected. A file chosen earlier drops
        // out at this point.
        fillDevicePorts(port, *file);
        select(port, *file);
    } else {
        // Cancelled, or a blank name: the file entry must not stay selected, since it is no port.
        // With "Com2:" shown before, "Com2:" is selected again. The list itself is unchanged, so a
        // file chosen earlier is still in it.
        select(port, m_portShown.value(port));
    }
    return false;
}

void frmConfigDlg::cashTypeChanged()
{
    const QString type = m_cashName->text();
    // A drawer on the printer needs no port of its own, so it hides the same fields as a
    // switched-off one. No selection counts as not off.
    const bool off = m_cashName->listIndex() >= 0
                     && (type == Deaktiviert || type == QString::fromUtf8(Constants::DrawerOnPrinter));
    showAll({m_cashPort, m_cashBaud, m_cashByte, m_cashParity, m_cashStop}, !off);
}

void frmConfigDlg::cashPortChanged()
{
    if (!portPicked(m_cashPort))
        return;
    // Index 0 is "Deaktiviert" and 1 the drawer on the printer, as LoadCashDrawerTypes() adds
    // them; models begin at 2. A list without a selection has a lower index and is no model
    // either.
    const bool model = m_cashName->listIndex() > 1;
    showAll({m_cashBaud, m_cashByte, m_cashParity, m_cashStop}, !isLpt(m_cashPort) && !isFile(m_cashPort) && model);
}

void frmConfigDlg::displayTypeChanged()
{
    // Only a selected "Deaktiviert" hides the fields. The line settings follow the type alone,
    // because the port list holds nothing but COM ports.
    const bool off = m_displayName->listIndex() >= 0 && m_displayName->text() == Deaktiviert;
    showAll({m_displayPort, m_displayBaud, m_displayByte, m_displayParity, m_displayStop, m_displayLine1,
             m_displayLine2},
            !off);
}

void frmConfigDlg::terminalTypeChanged()
{
    const bool off = m_terminalName->listIndex() >= 0 && m_terminalName->text() == Deaktiviert;
    showAll({m_terminalPort, m_terminalPassword, m_terminalWKZ, m_terminalInfoImage, m_terminalInfo,
             m_terminalProtokoll, m_terminalProtokollLabel},
            !off);
    // Set on every change of the type, so the result of a test made with the former type does not
    // stay on the page.
    m_terminalInfo->setText(off ? QString()
                                : QStringLiteral("Klicken Sie auf Testen um die Funktionsfähigkeit Ihres EC-Terminals zu "
                                                 "prüfen."));
}

// --- Tests -----------------------------------------------------------------------------------

void frmConfigDlg::cmdTest_Click()
{
    // The display and terminal tests process pending events while they run. With the buttons
    // enabled, a click in that time could start a second test, or save or close the dialog in the
    // middle of the first.
    for (platform::ui::Button *button : {m_test, m_ok, m_cancel})
        button->setEnabled(false);
    {
        const platform::ui::Hourglass hourglass;
        try {
            // The index follows the order of the AddTab() calls in the constructor. Without a
            // selected tab it is 0, which tests nothing.
            switch (m_register->selectedItem() ? m_register->selectedItem()->index() : 0) {
            case 1:
                TestPrinter();
                break;
            case 2:
                TestCashDrawer();
                break;
            case 3:
                TestDisplay();
                break;
            case 4:
                TestTerminal();
                break;
            default:
                break;
            }
        } catch (const std::exception &e) {
            qCWarning(lcConfigDlg) << "device test ended:" << e.what();
        }
    }
    for (platform::ui::Button *button : {m_test, m_ok, m_cancel})
        button->setEnabled(true);
}

// Tries the port by opening it and closing it again at once, so that it is free for the device's
// own use in the test that follows. An exception from either call counts as not available; the
// reason goes to the log, and the user's message is left to the caller.
bool frmConfigDlg::PortAvailable(const QString &port)
{
    try {
        DeviceOutput output;
        output.Open(port);
        output.Close();
        return true;
    } catch (const std::exception &e) {
        qCInfo(lcConfigDlg) << "port" << port << "not available:" << e.what();
        DeviceOutput::CloseAll();
        return false;
    }
}

void frmConfigDlg::showPortMessage()
{
    information(QStringLiteral("Dieser Anschluss konnte nicht geöffnet werden.\n\n"
                               "Stellen Sie sicher, dass dieser Anschluss existiert und nicht durch ein anderes "
                               "Programm exclusiv geöffnet ist."),
                QStringLiteral("Anschluss nicht verfügbar..."));
}

// Puts the printer page into the owner's live printer object, without touching the configuration
// file. The drawer test uses it as well as the printer test. Hidden fields are copied too, and a
// list without a selection gives 0 through number().
void frmConfigDlg::copyPrinterValues()
{
    const std::shared_ptr<CPrinter> printer = m_application->Printer();
    printer->setPrinterType(PrinterTypeStored(m_printerName->text()));
    printer->setPort(m_printerPort->text());
    printer->setWinPrinter(m_printerWindows->text());
    printer->setBaud(number(m_printerBaud));
    printer->setDataByte(number(m_printerByte));
    printer->setParity(number(m_printerParity));
    printer->setStopBit(number(m_printerStop));
    printer->setBONWidth(number(m_printerWidth));
    printer->setSchlussText1(m_printerLine1->text());
    printer->setSchlussText2(m_printerLine2->text());
}

// Prints a receipt with the values shown, saved or not. The port is tried before anything is
// copied, so an unavailable port leaves the printer object as it was.
void frmConfigDlg::TestPrinter()
{
    const QString type = PrinterTypeStored(m_printerName->text());
    if (type == Deaktiviert) {
        information(QStringLiteral("Sie haben keinen Drucker ausgewählt."));
        return;
    }
    // A Windows printer is reached by its queue name and not through a port, so the port check and
    // the line set-up apply to models only.
    const bool model = type != QString::fromUtf8(Constants::WindowsPrinterType);
    if (model && !PortAvailable(m_printerPort->text())) {
        showPortMessage();
        return;
    }
    copyPrinterValues();
    // The line has to be set up before the first byte is printed. The colon is removed from a copy
    // of the text: "Com3:" is passed as "Com3", while the field and the printer object keep
    // "Com3:".
    if (model && isCom(m_printerPort))
        Internal::SetUpComLine(m_printerPort->text().remove(QLatin1Char(':')), number(m_printerBaud),
                               number(m_printerByte), number(m_printerParity), number(m_printerStop));
    // UseVerlagModus() decides which of the two receipts is printed; both take the values copied
    // above.
    const std::shared_ptr<CPrinter> printer = m_application->Printer();
    if (printer->UseVerlagModus())
        printer->PrintVerlagKassenBon();
    else
        printer->PrintKassenBon();
}

// Opens the drawer with the values shown. Port check and line set-up are skipped for a drawer on
// the printer, whose port fields are hidden.
void frmConfigDlg::TestCashDrawer()
{
    const QString type = m_cashName->text();
    if (type == Deaktiviert) {
        information(QStringLiteral("Sie haben keine Kassenlade ausgewählt."));
        return;
    }
    const bool model = type != QString::fromUtf8(Constants::DrawerOnPrinter);
    if (model && !PortAvailable(m_cashPort->text())) {
        showPortMessage();
        return;
    }
    if (model && isCom(m_cashPort))
        Internal::SetUpComLine(m_cashPort->text().remove(QLatin1Char(':')), number(m_cashBaud), number(m_cashByte),
                               number(m_cashParity), number(m_cashStop));
    // Takes over the printer page when its type differs from the live printer's, whatever the case
    // of the letters. This is done for every drawer type and before the drawer opens.
    if (PrinterTypeStored(m_printerName->text()).toUpper() != m_application->Printer()->PrinterType().toUpper())
        copyPrinterValues();
    const std::shared_ptr<CCashDraw> drawer = m_application->CashDrawer();
    // Type and port have to be set before OpenCashDrawer(). The line settings are not copied into
    // the drawer object; for a model on a COM port they went to SetUpComLine() above.
    drawer->setDrawerType(type);
    drawer->setPort(m_cashPort->text());
    drawer->OpenCashDrawer();
}

// Works in two halves: first the display as configured so far is cleared and closed, then the
// shown values are put into the same object and it is opened anew. The order matters, because
// after the setters the old port is no longer known to the object.
void frmConfigDlg::TestDisplay()
{
    if (m_displayName->text() == Deaktiviert) {
        information(QStringLiteral("Sie haben kein Display ausgewählt."));
        return;
    }
    if (!PortAvailable(m_displayPort->text())) {
        showPortMessage();
        return;
    }
    const std::shared_ptr<CLineDisplay> display = m_application->Display();
    if (display->IsOpen())
        display->DisplayClose();
    // The display configured so far is cleared only when it is switched on: a switched-off
    // display's port may belong to another device.
    if (display->IsActive() && display->DisplayOpen()) {
        display->DisplayCommand_Clear();
        display->DisplayClose();
    }
    platform::ui::DoEvents();
    // The line is set up from here only when the display does not use its comm control.
    if (!display->UseCommControl())
        Internal::SetUpComLine(m_displayPort->text().remove(QLatin1Char(':')), number(m_displayBaud),
                               number(m_displayByte), number(m_displayParity), number(m_displayStop));
    display->setDisplayType(m_displayName->text());
    display->setPort(m_displayPort->text());
    // The display object gets the idle texts without outer spaces, while Textout() below gets them
    // as typed.
    display->setDisplayText1(m_displayLine1->text().trimmed());
    display->setDisplayText2(m_displayLine2->text().trimmed());
    // Unlike with the old display above, a failure is reported here, since this open is what the
    // test is about.
    if (!display->DisplayOpen()) {
        information(QStringLiteral("Display konnte nicht geöffnet werden."));
        return;
    }
    display->DisplayCommand_Clear();
    // Display before the text, printer after it: the text is sent between the two switching
    // commands, and the port is closed only when both have gone out.
    display->DisplayCommand_EnabledDisplay();
    display->Textout(m_displayLine1->text(), 2, m_displayLine2->text(), 2);
    display->DisplayCommand_EnabledPrinter();
    display->DisplayClose();
}

// There is no port check beforehand: opening the terminal is the test, and its result appears in
// the page's information text and not in a message box.
void frmConfigDlg::TestTerminal()
{
    if (m_terminalName->text() == Deaktiviert) {
        information(QStringLiteral("Sie haben kein EC-Terminal ausgewählt."));
        return;
    }
    // The former result is removed and the page repainted before the terminal is opened, so an old
    // message is not taken for the new one.
    m_terminalInfo->clear();
    platform::ui::DoEvents();
    const std::shared_ptr<CTerminal> terminal = m_application->Terminal();
    // A terminal still open from before is closed first, so that TerminalOpen() below starts with
    // the new port and type.
    if (terminal->IsTerminalOpen()) {
        terminal->TerminalClose();
        platform::ui::DoEvents();
    }
    // All five values have to be in the object before TerminalOpen(), which takes no arguments.
    terminal->setProtokollActive(m_terminalProtokoll->isChecked());
    terminal->setPort(m_terminalPort->text());
    terminal->setTerminalType(m_terminalName->text());
    terminal->setPassword(m_terminalPassword->text());
    terminal->setWKZ(m_terminalWKZ->text());
    terminal->TerminalOpen();
    if (terminal->IsTerminalOpen())
        m_terminalInfo->setText(QStringLiteral("Es wurde ein betriebsbereites EC-Terminal an diesen Anschluss gefunden.\n"
                                               "Klicken Sie auf Speichern um das EC-Terminal jetzt zu verwenden."));
    else
        m_terminalInfo->setText(QStringLiteral("Es konnte kein EC-Terminal an diesen Anschluss gefunden werden."));
    // Closed after a failed attempt as well as after a good one, so a test leaves no open
    // connection behind. save() opens the terminal again if it is active.
    terminal->TerminalClose();
}

// --- Designer --------------------------------------------------------------------------------

void frmConfigDlg::cmdPrinterBonSetup_Click()
{
    try {
        const std::shared_ptr<CPrinter> printer = m_application->Printer();
        struct Template
        {
            const char *key;
            QString path;
            int kind;
            // Kept as a function so that only the chosen template's variables get declared;
            // building the table calls none of them. The lambdas refer to the local printer and
            // must not outlive this call.
            std::function<bool()> declare;
            const char *word;
        };
        // Receipt and closing report are list projects, the other five are cards.
        const int list = print::Constants::ProjectList;
        const int card = print::Constants::ProjectCard;
        const Template templates[] = {
            {"KASSENBON", printer->TemplateFilename_Kassenbon(), list, [&] { return printer->DefineVarList_Kassenbon(); },
             "Kassenbeleg"},
            {"KASSENABSCHLUSS", printer->TemplateFilename_KassenAbschluss(), list,
             [&] { return printer->DefineVarList_KassenAbschluss(); }, "Kassenabschluss"},
            {"GUTSCHEIN", printer->TemplateFilename_Gutschein(), card, [&] { return printer->DefineVarList_Gutschein(); },
             "Gutschein"},
            {"STARTBELEG", printer->TemplateFilename_StartBeleg(), card,
             [&] { return printer->DefineVarList_StartBeleg(); }, "Startbeleg"},
            {"MONATSBELEG", printer->TemplateFilename_MonatsBeleg(), card,
             [&] { return printer->DefineVarList_MonatsBeleg(); }, "Monatsbeleg"},
            {"JAHRESBELEG", printer->TemplateFilename_JahresBeleg(), card,
             [&] { return printer->DefineVarList_JahresBeleg(); }, "Jahresbeleg"},
            {"ENDBELEG", printer->TemplateFilename_EndBeleg(), card, [&] { return printer->DefineVarList_EndBeleg(); },
             "Endbeleg"},
        };
        // Capitals on both sides make the comparison independent of the list's spelling:
        // "Kassenbon" becomes "KASSENBON". A text without a key runs through the loop and nothing
        // happens.
        const QString chosen = m_belegName->text().toUpper();
        for (const Template &t : templates) {
            if (chosen != QLatin1String(t.key))
                continue;
            // The file is checked before the variables are declared. If it is not found, the click
            // ends here.
            if (!Internal::TemplateFound(t.path))
                return;
            // The variables have to be declared before the designer opens for them to be on offer
            // there.
            if (!t.declare()) {
                Internal::ShowVariablesFailure(QString::fromLatin1(t.word));
                return;
            }
            printer->DesignTemplate(t.kind, t.path);
            return;
        }
    } catch (const std::exception &e) {
        qCWarning(lcConfigDlg) << "template designer:" << e.what();
    }
}

// --- Saving ----------------------------------------------------------------------------------

bool frmConfigDlg::save()
{
    const std::shared_ptr<CLineDisplay> display = m_application->Display();
    try {
        // Has to happen before LoadConfig(), while the display object still has the old port. A
        // display that cannot be cleared does not stop the saving.
        if (display->IsActive() && display->DisplayOpen()) {
            display->DisplayCommand_Clear();
            display->DisplayClose();
        }
    } catch (const std::exception &e) {
        qCInfo(lcConfigDlg) << "display not cleared:" << e.what();
    }
    platform::ui::DoEvents();

    QString reason;
    bool written = false;
    try {
        const QString password = m_terminalPassword->text();
        // An empty password is stored as empty and not protected. Protect() runs before the write,
        // so if it fails the configuration file has not been touched.
        const QString pwd = password.isEmpty() ? QString() : InstallationSecret::Protect(password);
        const auto entry = [](const char *section, const char *key, const QString &value) {
            return platform::ini::ProfileEntry{QString::fromLatin1(section), QString::fromLatin1(key), value};
        };
        // Every field is written, visible or not, so a device that is switched off keeps its port
        // and line settings for later. Fields go out as text, ports with their colon. Section and
        // key names are the file's format, "CostumerDisplay" included: under a changed spelling,
        // values already stored would no longer be found.
        const QList<platform::ini::ProfileEntry> entries = {
            entry("BonDrucker", "Type", PrinterTypeStored(m_printerName->text())),
            entry("BonDrucker", "WinPrinter", m_printerWindows->text()),
            entry("BonDrucker", "BONWidth", m_printerWidth->text()),
            entry("BonDrucker", "Port", m_printerPort->text()),
            entry("BonDrucker", "Baud", m_printerBaud->text()),
            entry("BonDrucker", "Byte", m_printerByte->text()),
            entry("BonDrucker", "Parity", m_printerParity->text()),
            entry("BonDrucker", "StopBit", m_printerStop->text()),
            entry("BonDrucker", "SchlussText1", m_printerLine1->text()),
            entry("BonDrucker", "SchlussText2", m_printerLine2->text()),
            entry("CashDrawer", "Type", m_cashName->text()),
            entry("CashDrawer", "Port", m_cashPort->text()),
            entry("CashDrawer", "Baud", m_cashBaud->text()),
            entry("CashDrawer", "Byte", m_cashByte->text()),
            entry("CashDrawer", "Parity", m_cashParity->text()),
            entry("CashDrawer", "StopBit", m_cashStop->text()),
            entry("CostumerDisplay", "Type", m_displayName->text()),
            entry("CostumerDisplay", "Port", m_displayPort->text()),
            entry("CostumerDisplay", "Baud", m_displayBaud->text()),
            entry("CostumerDisplay", "Byte", m_displayByte->text()),
            entry("CostumerDisplay", "Parity", m_displayParity->text()),
            entry("CostumerDisplay", "StopBit", m_displayStop->text()),
            entry("CostumerDisplay", "TextLine1", m_displayLine1->text()),
            entry("CostumerDisplay", "TextLine2", m_displayLine2->text()),
            entry("EC-Terminal", "Type", m_terminalName->text()),
            entry("EC-Terminal", "Port", m_terminalPort->text()),
            entry("EC-Terminal", "PWD", pwd),
            entry("EC-Terminal", "WKZ", m_terminalWKZ->text()),
            entry("EC-Terminal", "ProtokollActive",
                  m_terminalProtokoll->isChecked() ? QStringLiteral("1") : QStringLiteral("0")),
        };
        // All entries go out in one call, so there is one result to check and one reason to show.
        written = platform::ini::WriteProfileStrings(entries, m_application->ConfigFileName(), &reason);
    } catch (const platform::Error &e) {
        reason = e.description();
    }
    if (!written) {
        // With false returned, cmdOK_Click() leaves the dialog open and the entries can be saved
        // again.
        information(QStringLiteral("Die Gerätekonfiguration konnte nicht gespeichert werden.\n\n%1").arg(reason));
        return false;
    }
    platform::ui::DoEvents();
    try {
        // The owner reads the file just written, so the device objects get the saved values. The
        // terminal is asked for only afterwards, because whether it is active depends on the new
        // settings.
        m_application->LoadConfig();
        const std::shared_ptr<CTerminal> terminal = m_application->Terminal();
        if (terminal->IsActive())
            terminal->TerminalOpen();
    } catch (const std::exception &e) {
        // The file is written by now, so a failed reload is logged and the saving still counts as
        // done.
        qCWarning(lcConfigDlg) << "configuration not reloaded:" << e.what();
    }
    return true;
}

// The dialog closes only after a successful save.
void frmConfigDlg::cmdOK_Click()
{
    if (save())
        done(QDialog::Accepted);
}

// Closes without writing the configuration file; the caller sees Rejected.
void frmConfigDlg::cmdCancel_Click()
{
    done(QDialog::Rejected);
}

} // namespace VyxOposDllExt
