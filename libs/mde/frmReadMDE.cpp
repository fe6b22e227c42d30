/*
 * Fills the device object m_mde with records, from the serial port or from a text file, and edits
 * its port and model settings. Serial characters go from mainCom_OnComm through takeCharacter to
 * m_receiver, which tells when a record is complete, an answer is due or the transfer is over;
 * m_mainTimer ends the wait on a silent line. The file path decodes all lines first, learns how
 * counts are written and then books. Both paths meet in AddRecord. setBusy brackets a read, and
 * every way out of one has to call setBusy(false), or the buttons stay locked and the wait cursor
 * stays on.
 */
#include "frmReadMDE.h"

#include "CMDE.h"
#include "MDEWindow.h"

#include <Button.h>
#include <CColor.h>
#include <CaptionEdit.h>
#include <DialogSeam.h>
#include <SerialPort.h>
#include <CsvReader.h>
#include <TabStrip.h>
#include <Timer.h>
#include <WizardPane.h>

#include <QApplication>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>

namespace VyxMDEDaten {

namespace {

const QString CrLf = QStringLiteral("\r\n");

struct Model
{
    int id;
    const char *name;
};
// Both CipherLab entries carry id 2: the stored id does not tell them apart.
constexpr Model Models[] = {
    {1, "Metrologic ScanPal II"},
    {2, "CipherLab 8200 Serie VUSB"},
    {2, "CipherLab 8200 Serie RS232"},
};
// Upper end of the valid range 1 to 12, used both to fill the port list and to judge the stored
// port in Init.
constexpr int PortCount = 12;

platform::ui::Button *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new platform::ui::Button(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QLabel *label(QWidget *parent, const char *name, const QString &text = {})
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setWordWrap(true);
    return l;
}

} // namespace

frmReadMDE::frmReadMDE(CMDE &mde, QWidget *parent)
    : QDialog(parent)
    , m_mde(mde)
{
    m_wizPane = MDEWindow::SetUp(
        *this, QStringLiteral("frmReadMDE"), QStringLiteral("Vyx Group® MDE AddIn"), QStringLiteral("Daten einlesen..."),
        QStringLiteral("Klicken Sie auf 'Übertragung starten' um die Daten von Ihrem MDE Gerät einzulesen."));
    // The layout SetUp put on the pane must be a QVBoxLayout, as nothing checks the cast.
    auto *paneLayout = static_cast<QVBoxLayout *>(m_wizPane->layout());

    m_sevRegister = new platform::ui::TabStrip(m_wizPane);
    m_sevRegister->setObjectName(QStringLiteral("sevRegister"));
    paneLayout->addWidget(m_sevRegister);

    QWidget *transfer = m_sevRegister->AddTab(QStringLiteral("Transfer"), QStringLiteral("MDE Daten übertragen..."))->page();
    auto *transferLayout = new QVBoxLayout(transfer);
    m_lblInfo0 = label(transfer, "lblInfo0");
    transferLayout->addWidget(m_lblInfo0, 1);
    auto *transferButtons = new QHBoxLayout;
    m_cmdLoadFromFile = button(transfer, "cmdLoadFromFile", QStringLiteral("Aus Datei laden"));
    m_cmdDatenTransfer = button(transfer, "cmdDatenTransfer", QStringLiteral("Übertragung starten"));
    transferButtons->addStretch();
    transferButtons->addWidget(m_cmdLoadFromFile);
    transferButtons->addWidget(m_cmdDatenTransfer);
    transferLayout->addLayout(transferButtons);

    QWidget *config = m_sevRegister->AddTab(QStringLiteral("Konfiguration"), QStringLiteral("Konfiguration..."))->page();
    auto *configLayout = new QGridLayout(config);
    m_sevModel = new platform::ui::CaptionEdit(config);
    m_sevModel->setObjectName(QStringLiteral("sevModel"));
    m_sevModel->setCaption(QStringLiteral("Modell"));
    m_sevModel->setListStyle(platform::ui::CaptionEdit::ListPickOnly);
    m_sevPort = new platform::ui::CaptionEdit(config);
    m_sevPort->setObjectName(QStringLiteral("sevPort"));
    m_sevPort->setCaption(QStringLiteral("Com Port"));
    m_sevPort->setListStyle(platform::ui::CaptionEdit::ListPickOnly);
    // Ports are added in ascending order without gaps, so list index + 1 is the port number. Init
    // and cmdKonfigSave_Click convert by that rule and have to change with this loop.
    for (int port = 1; port <= PortCount; ++port)
        m_sevPort->AddItem(QStringLiteral("Com: %1").arg(port));
    m_lblInfo1 = label(config, "lblInfo1",
                       QStringLiteral("Wählen Sie das Modell und den Com Port aus und klicken Sie auf "
                                      "'Einstellung Speichern'"));
    m_cmdKonfigSave = button(config, "cmdKonfigSave", QStringLiteral("Einstellung &Speichern"));
    configLayout->addWidget(m_sevModel, 0, 0, 1, 2);
    configLayout->addWidget(m_sevPort, 1, 0);
    configLayout->addWidget(m_lblInfo1, 2, 0, 1, 2);
    configLayout->addWidget(m_cmdKonfigSave, 3, 1);

    auto *bottom = new QHBoxLayout;
    m_cmdCancel = button(m_wizPane, "cmdCancel", QStringLiteral("&Schließen"));
    bottom->addStretch();
    bottom->addWidget(m_cmdCancel);
    paneLayout->addLayout(bottom);

    m_mainCom = new platform::serial::SerialPort(this);
    m_mainCom->setObjectName(QStringLiteral("mainCom"));
    m_mainTimer = new platform::ui::Timer(this);
    m_mainTimer->setObjectName(QStringLiteral("mainTimer"));
    m_mainTimer->setEnabled(false);
    m_mainTimer->setInterval(WatchdogMs);
    resize(480, 380);

    connect(m_cmdDatenTransfer, &QAbstractButton::clicked, this, &frmReadMDE::cmdDatenTransfer_Click);
    connect(m_cmdLoadFromFile, &QAbstractButton::clicked, this, &frmReadMDE::cmdLoadFromFile_Click);
    connect(m_cmdKonfigSave, &QAbstractButton::clicked, this, &frmReadMDE::cmdKonfigSave_Click);
    connect(m_cmdCancel, &QAbstractButton::clicked, this, &frmReadMDE::cmdCancel_Click);
    connect(m_mainCom, &platform::serial::SerialPort::DataReceived, this, &frmReadMDE::mainCom_OnComm);
    connect(m_mainTimer, &platform::ui::Timer::Tick, this, &frmReadMDE::mainTimer_Timer);
    // Comes last because Init uses the widgets created above without checking them for null.
    Init();
}

// The override cursor belongs to the application, not to this dialog, so a dialog destroyed during
// a read has to take its own one back or the wait cursor would outlive it.
frmReadMDE::~frmReadMDE()
{
    m_mainTimer->setEnabled(false);
    if (m_mainCom->IsOpen())
        m_mainCom->Close();
    if (m_busyCursor)
        QApplication::restoreOverrideCursor();
}

void frmReadMDE::Init()
{
    // Without a colour object the widgets keep their default look; the lists and texts below are
    // filled either way.
    if (const std::shared_ptr<VyxUtils::CColor> color = m_mde.Color()) {
        MDEWindow::Paint(*m_wizPane, *m_lblInfo0, *color);
        m_sevRegister->setBackColor(color->PanelBackColor());
        m_sevRegister->setBackColor2(color->BackColor());
        m_sevRegister->setForeColor(color->ButtonForeColor());
        for (platform::ui::Button *b : {m_cmdLoadFromFile, m_cmdDatenTransfer, m_cmdKonfigSave, m_cmdCancel}) {
            b->setBackColor(color->PanelBackColor());
            b->setBorderColor(color->TitleBackColor());
            b->setForeColor(color->ButtonForeColor());
        }
        color->SetSevEingabeColor(m_sevModel, 3, true);
        color->SetSevEingabeColor(m_sevPort, 3, true);
    }

    // The model's name shows; its id rides in the second column.
    m_sevModel->ClearList();
    // The first entry with the stored id wins: device type 2 selects index 1, the first of the two
    // CipherLab entries. An id that is not in the table leaves preselect at -1 and no model is
    // selected here.
    int preselect = -1;
    for (int i = 0; i < int(std::size(Models)); ++i) {
        m_sevModel->AddItem(QString::fromUtf8(Models[i].name), {QString::number(Models[i].id)});
        if (preselect < 0 && Models[i].id == m_mde.DeviceType())
            preselect = i;
    }
    if (preselect >= 0)
        m_sevModel->setListIndex(preselect);

    m_lblInfo0->setText(QStringLiteral("Starten Sie in Ihrem MDE Gerät die Datenübertragung!") + CrLf + CrLf
                        + QStringLiteral("Klicken Sie auf 'Übertragen' um die Inventurdaten aus dem MDE Gerät "
                                         "abzurufen."));
    // A port outside 1 to 12, such as 0 or 13, shows the first list entry and opens the
    // configuration tab, so that the user chooses one. Port 3 selects index 2 and opens the
    // transfer tab. Only the display is set here; m_mde keeps its port until cmdKonfigSave_Click.
    if (m_mde.Port() < 1 || m_mde.Port() > PortCount) {
        m_sevPort->setListIndex(0);
        m_sevRegister->setSelectedItem(2);
    } else {
        m_sevPort->setListIndex(m_mde.Port() - 1);
        m_sevRegister->setSelectedItem(1);
    }
}

void frmReadMDE::setWatchdogInterval(int milliseconds)
{
    m_mainTimer->setInterval(milliseconds);
}

// ReadRecord has three outcomes: a record, no record but a reason, or neither. The first two
// return true because the line has found its place, booked or filed; false means the line is
// stored nowhere and the caller decides what becomes of it.
bool frmReadMDE::AddRecord(const QString &line, const AnzahlReader &counts)
{
    QString why;
    const std::optional<Item> read = ReadRecord(line, &why, counts);
    if (read) {
        m_mde.items().Add(read->Key) = *read;
        return true;
    }
    // A record whose quantity or date cannot be read is never booked: it is filed with its
    // reason beside it and counted with the records not booked.
    if (!why.isEmpty()) {
        // The reason becomes one more field at the end: a line "a;b;c;d" is filed as "a;b;c;d;"
        // followed by the reason.
        m_mde.unreadable() << line + QLatin1Char(';') + why;
        return true;
    }
    return false;
}

// May be called twice with the same value. Qt stacks override cursors, so m_busyCursor makes sure
// that one is pushed and the same one popped, however often a path calls setBusy(false). Disabling
// m_cmdCancel also blocks Escape, since reject() looks at that button.
void frmReadMDE::setBusy(bool busy)
{
    // The tabs are locked, not the strip: the transfer page's buttons live on it.
    for (QWidget *w : std::initializer_list<QWidget *>{m_cmdDatenTransfer, m_cmdLoadFromFile, m_cmdCancel,
                                                       m_sevRegister->tabBar()})
        w->setEnabled(!busy);
    if (busy && !m_busyCursor)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else if (!busy && m_busyCursor)
        QApplication::restoreOverrideCursor();
    m_busyCursor = busy;
}

void frmReadMDE::setInfo(const QString &text)
{
    m_lblInfo0->setText(text);
    // Drawn at once, because reading a file keeps the event loop from painting until it is done.
    m_lblInfo0->repaint();
}

void frmReadMDE::send(const QByteArray &text)
{
    m_mainCom->Write(text);
}

// Starts a read from a clean state, also after one that ran out of time: watchdog off, port
// closed, receiver reset, so that half a line of the last attempt cannot run into the new one. The
// port opened is the one held by m_mde; a choice in the list counts only once it has been saved.
void frmReadMDE::cmdDatenTransfer_Click()
{
    setBusy(true);
    m_mainTimer->setEnabled(false);
    if (m_mainCom->IsOpen())
        m_mainCom->Close();
    m_receiver.Reset();
    platform::serial::LineSettings line;
    line.baudRate = 115200;
    line.dataBits = 8;
    line.parity = platform::serial::Parity::None;
    line.stopBits = platform::serial::StopBits::One;
    m_mainCom->SetLine(line);
    // On failure the watchdog has not been started yet, so unlocking the buttons is all that is
    // left to do before the user can try again.
    if (!m_mainCom->Open(m_mde.Port())) {
        setInfo(QStringLiteral("Der Kommunikationsanschluss ") + m_sevPort->text()
                + QStringLiteral(" konnte nicht geöffnet werden."));
        setBusy(false);
        return;
    }
    setInfo(QStringLiteral("Es werden jetzt die Daten aus dem MDE Gerät abgerufen. Bitte haben Sie einen Moment "
                           "Geduld..."));
    // Started before the request goes out, so a device that never answers ends in mainTimer_Timer
    // after the interval, 6000 ms by default.
    m_mainTimer->setEnabled(true);
    send(QByteArrayLiteral("READ\r"));
}

void frmReadMDE::mainCom_OnComm()
{
    // One character at a time, in order; "OVER" closes the port and ends the reading.
    const QByteArray received = m_mainCom->ReadAll();
    for (const char c : received) {
        // Checked for each character because takeCharacter may have closed the port for the one
        // before; what follows the end mark in the same block is dropped.
        if (!m_mainCom->IsOpen())
            return;
        takeCharacter(c);
    }
}

void frmReadMDE::takeCharacter(char c)
{
    // Every character shows the device is still sending: the watchdog starts afresh.
    m_mainTimer->setEnabled(false);
    const MDEReceiver::Step step = m_receiver.Take(c);
    // Returns without starting the watchdog again; otherwise it would tick after a completed
    // transfer and replace the success message with the failure text.
    if (step.over) {
        m_mainCom->Close();
        setInfo(QStringLiteral("Ihre Daten wurden erfolgreich vom MDE Gerät abgerufen."));
        setBusy(false);
        // Has to follow setBusy(false), which has just enabled the tab bar again. With the
        // transfer button hidden as well, this dialog offers no second transfer.
        m_sevRegister->tabBar()->setEnabled(false);
        m_cmdDatenTransfer->setVisible(false);
        return;
    }
    // The result is not used: whether the device gets its answer depends on step.acknowledge
    // alone, not on the record being readable. The record is stored before the answer is sent.
    if (step.record)
        AddRecord(*step.record);
    if (step.acknowledge)
        send(MDEReceiver::Ack);
    // Runs again only after the character is dealt with, so the interval measures silence on the
    // line and not the time spent on a record.
    m_mainTimer->setEnabled(true);
}

// The line has been silent for a whole interval. The receiver drops its unfinished line, and
// unlocking the buttons allows a new start.
void frmReadMDE::mainTimer_Timer()
{
    m_mainTimer->setEnabled(false);
    if (m_mainCom->IsOpen())
        m_mainCom->Close();
    m_receiver.Reset();
    setInfo(QStringLiteral("Es konnten keine Daten vom MDE Gerät abgerufen werden. Stellen Sie sicher, dass Ihr "
                           "MDE Gerät auf 'Senden' steht und wiederholen Sie den Vorgang."));
    setBusy(false);
}

void frmReadMDE::cmdLoadFromFile_Click()
{
    platform::ui::FileDialogOptions options;
    options.title = QStringLiteral("Datei importieren");
    options.filter = QStringLiteral("Textdatei (Trennzeichen-getrennt) (*.txt)|*.txt");
    options.fileMustExist = true;
    options.pathMustExist = true;
    const std::optional<QString> path = platform::ui::GetOpenFileName(options);
    // Shared way out for a cancelled choice, a file that does not open and a read error. When
    // cancelled, setBusy(true) has not run yet; setBusy(false) then leaves the cursor alone
    // because m_busyCursor is still false.
    auto failed = [this] {
        setInfo(QString());
        setBusy(false);
    };
    if (!path || path->isEmpty()) {
        failed();
        return;
    }
    setInfo(QStringLiteral("Es werden jetzt die Daten aus der Datei eingelesen. Bitte haben Sie einen Moment "
                           "Geduld..."));
    setBusy(true);
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly)) {
        failed();
        return;
    }
    const QByteArray bytes = file.readAll();
    // readAll() returns what it got before an error, so the bytes alone do not show that the file
    // is complete. Nothing has been added to m_mde yet, so a failed read leaves no part of the
    // file behind.
    if (file.error() != QFileDevice::NoError) {
        failed();
        return;
    }
    file.close();
    // Decoded as the import files are (a byte-order mark, UTF-8, code page 850 or Windows-1252);
    // CR LF, LF or CR, a line end at the end of the file starts no further line.
    platform::csv::Lines read = platform::csv::readLines(bytes);
    std::vector<platform::csv::Line> &lines = read.lines;
    // A first line of field names is the file's header, not a record.
    if (!lines.empty() && IsHeaderLine(lines.front().text))
        lines.erase(lines.begin());
    // The counts are read as the whole file writes them.
    AnzahlReader counts;
    // A pass of its own before any record is booked: learning and booking in one loop would read
    // the first lines without what the later ones show. Lines that could not be decoded teach
    // nothing.
    for (const platform::csv::Line &line : lines) {
        if (const std::optional<QString> count = CountField(line.text); count && line.valid)
            counts.Learn(*count);
    }
    // A line of a file that is no record (more or fewer than four fields) is kept to be filed
    // with the unknown articles; a line of blanks alone is none. A line that is no text in the
    // file's encoding is filed with that reason, never booked with a letter it does not hold.
    for (const platform::csv::Line &line : lines) {
        // The order matters: a line that could not be decoded must not reach AddRecord, which
        // might book it. A line such as "4711;2" has two fields, gets false from AddRecord and is
        // filed as it stands, with no reason added.
        if (!line.valid)
            m_mde.unreadable() << line.text + QLatin1Char(';') + platform::csv::EncodingRefused(read.encoding);
        else if (!AddRecord(line.text, counts) && !line.text.trimmed().isEmpty())
            m_mde.unreadable() << line.text;
    }
    setBusy(false);
    // A file read closes the dialog by itself, while a serial transfer leaves it open until the
    // user closes it.
    accept();
}

void frmReadMDE::cmdKonfigSave_Click()
{
    // Index 2, shown as "Com: 3", is stored as port 3.
    m_mde.setPort(m_sevPort->listIndex() + 1);
    const int model = m_sevModel->listIndex();
    // With no model selected the stored device type stays as it is. Column 1 is the id Init added
    // beside the name, so either CipherLab entry stores 2.
    if (model >= 0)
        m_mde.setDeviceType(m_sevModel->List(model, 1).toInt());
    m_mde.SaveConfig();
}

void frmReadMDE::cmdCancel_Click()
{
    m_mainTimer->setEnabled(false);
    if (m_mainCom->IsOpen())
        m_mainCom->Close();
    // Must be accept() and not reject(): the override below calls this method, and the two would
    // call each other without end.
    accept();
}

void frmReadMDE::reject()
{
    // No close box; Escape closes as "Schließen" does, unless a read is running.
    if (m_cmdCancel->isEnabled())
        cmdCancel_Click();
}

} // namespace VyxMDEDaten
