/*
 * Builds the error dialog in code, fills it from a CError and, when asked, stores the error as a
 * new row of tbError through ADO. setErrorObject keeps the pointer and runs InitGUI, which copies
 * colours, error fields and system text into the widgets, so a later change to the object shows
 * after another InitGUI call. A click on the send button runs setBusy and then sendReport, which
 * signals trouble by throwing; cmdOK_Click catches platform::Error, cleans up and tells the user.
 * Connection and recordset are members, not locals, so that this cleanup and the destructor can
 * still reach them after a failure.
 */
#include "frmError.h"

#include "CError.h"

#include <Button.h>
#include <CColor.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Recordset.h>
#include <SystemSeam.h>
#include <TabStrip.h>
#include <Twips.h>
#include <Windows.h>
#include <WizardPane.h>

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QVBoxLayout>

#include <algorithm>

Q_LOGGING_CATEGORY(lcErrObject, "vyx.core.errobject")

namespace VyxErrObject {

using platform::ui::MsgBox;

namespace {

constexpr const char *MessageTitle = "Systemmeldung...";

namespace Constants {
// The desktop's warning sound (the exclamation alert).
constexpr int WarningBeep = 0x30;
} // namespace Constants

// Makes one captioned box of the left column. It is locked because the dialog displays the error
// and does not edit it; the same caption width for the four boxes keeps their text aligned.
platform::ui::CaptionEdit *field(const QString &name, const QString &caption, QWidget *parent)
{
    auto *box = new platform::ui::CaptionEdit(parent);
    box->setObjectName(name);
    box->setCaption(caption);
    // 73 pixels held the captions in the old dialog font; wider fonts get room for them.
    box->setCaptionWidth(std::max(73, box->fontMetrics().horizontalAdvance(QStringLiteral("Beschreibung")) + 12));
    box->setLocked(true);
    return box;
}

// The system information block: lines joined by line breaks, each added together with the
// breaks that follow it; a line whose value cannot be read is left out with its breaks.
QString systemInformation(const CError &e)
{
    QString info;
    // Takes a callable instead of a finished string so that the getter runs inside the try:
    // MemTotal and MemFree may throw, and one unreadable figure must not cost the rest of the
    // block. Two breaks leave a blank line after a group. A value that is merely empty does not
    // throw and still adds its breaks.
    auto add = [&info](const auto &line, int breaks) {
        try {
            const QString text = line();
            info += text + QString(breaks, QLatin1Char('\n'));
        } catch (const platform::Error &) {
        }
    };
    add([&] { return e.AppName(); }, 1);
    add([&] { return QStringLiteral("Version: ") + e.AppVersion(); }, 2);
    add([&] { return e.OSSystem(); }, 1);
    add([&] { return e.ServicePatch() + QStringLiteral("  -  Version ") + e.OSVersion(); }, 2);
    add([&] { return e.Organisation(); }, 1);
    add([&] { return e.RegisteredUser(); }, 1);
    add([&] { return e.SerialNumber(); }, 2);
    add([&] { return e.MemTotal(); }, 1);
    add([&] { return e.MemFree(); }, 2);
    // Last line of the block, hence no break after it. If both memory lines drop out, it follows
    // directly on the blank line behind the serial number.
    add([&] { return e.CPUType() + QStringLiteral(",  ") + e.CPUSpeed() + QStringLiteral(" MHz"); }, 0);
    return info;
}

// "Driver={SQL Server};Server=...;Database=...;Uid=...;Pwd=...;" with each value escaped, so
// that a setting cannot add keys of its own.
QString connectionString(const ReportDatabase &report)
{
    // The values go in through one arg call with four arguments, which replaces the markers in a
    // single pass; chained calls would also replace a "%2" that happens to stand inside a server
    // name or password.
    const auto esc = [](const QString &value) { return ado::Connection::escapeValue(value); };
    return QStringLiteral("Driver={SQL Server};Server=%1;Database=%2;Uid=%3;Pwd=%4;")
        .arg(esc(report.server), esc(report.database), esc(report.user), esc(report.password));
}

} // namespace

// Creates the widgets, without data from an error object. Each gets a Qt parent that deletes it,
// so the raw member pointers need no cleanup in the destructor.
frmError::frmError(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmError"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    m_wizPane = new VyxWizardControls::WizardPane(this);
    m_wizPane->setObjectName(QStringLiteral("wizPane"));
    m_wizPane->setShowHeader(true);
    m_wizPane->setHeaderTitle(QStringLiteral("Problemmeldung..."));
    outer->addWidget(m_wizPane);

    auto *page = new QVBoxLayout(m_wizPane);
    page->setContentsMargins(10, 8, 10, 8);
    auto *grid = new QGridLayout;
    m_sevNumber = field(QStringLiteral("sevNumber"), QStringLiteral("Fehler Code"), m_wizPane);
    m_sevSource = field(QStringLiteral("sevSource"), QStringLiteral("Fehlerquelle"), m_wizPane);
    m_sevModul = field(QStringLiteral("sevModul"), QStringLiteral("Modul"), m_wizPane);
    m_sevBeschreibung = field(QStringLiteral("sevBeschreibung"), QStringLiteral("Beschreibung"), m_wizPane);
    m_sevBeschreibung->setMultiLine(true);
    grid->addWidget(m_sevNumber, 0, 0);
    grid->addWidget(m_sevSource, 1, 0);
    grid->addWidget(m_sevModul, 2, 0);
    // An empty row as a gap between the three short fields and the description: 360 twips are a
    // quarter of an inch, 24 pixels at 96 dpi.
    grid->setRowMinimumHeight(3, platform::ui::TwipsToPixelsY(360));
    grid->addWidget(m_sevBeschreibung, 4, 0);
    // Extra height goes to the description, the one multi-line field, while the rows above keep
    // their size.
    grid->setRowStretch(4, 1);

    m_sevTab = new platform::ui::TabStrip(m_wizPane);
    m_sevTab->setObjectName(QStringLiteral("sevTab"));
    QWidget *tabPage = m_sevTab->AddTab(QStringLiteral("Info"), QStringLiteral("Systeminformationen..."))->page();
    auto *tabLayout = new QVBoxLayout(tabPage);
    m_lblInfo = new QLabel(tabPage);
    m_lblInfo->setObjectName(QStringLiteral("lblInfo"));
    m_lblInfo->setWordWrap(true);
    m_lblInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_lblInfo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    tabLayout->addWidget(m_lblInfo);
    // Spans rows 0 to 4 so that the system information stands beside the whole left column, gap
    // row included.
    grid->addWidget(m_sevTab, 0, 1, 5, 1);
    // The stretch factors matter only as a ratio: 4905 to 3765 gives the fields about 57 % of the
    // spare width and the tab about 43 %.
    grid->setColumnStretch(0, 4905);
    grid->setColumnStretch(1, 3765);
    page->addLayout(grid, 1);

    auto *rule = new QFrame(m_wizPane);
    rule->setObjectName(QStringLiteral("fraLine(0)"));
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    page->addWidget(rule);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cmdOK = new platform::ui::Button(QStringLiteral("Fehlerbericht an &Vyx Group® senden"), m_wizPane);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdCancel = new platform::ui::Button(QStringLiteral("&Schließen"), m_wizPane);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addWidget(m_cmdOK);
    buttons->addWidget(m_cmdCancel);
    page->addLayout(buttons);

    connect(m_cmdOK, &platform::ui::Button::clicked, this, &frmError::cmdOK_Click);
    connect(m_cmdCancel, &platform::ui::Button::clicked, this, &frmError::cmdCancel_Click);

    // The design size held the old dialog font; a larger font scales it.
    const double scale = std::max(1.0, fontMetrics().height() / 13.0);
    // At 96 dpi 9105 x 5610 twips are 607 x 374 pixels. A font 26 pixels high gives a scale of 2
    // and doubles that; a font of 13 pixels or less leaves it unchanged, since the scale never
    // falls below 1.
    setMinimumSize(platform::ui::TwipsToPixels(QSize(9105, 5610)) * scale);
    platform::ui::PrepareModalDialog(this, parent);
    // No window menu and no close box: the close button is the way out.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
}

// Closes whatever a send left open. closeDataObjects swallows platform::Error itself, so none
// leaves the destructor.
frmError::~frmError()
{
    closeDataObjects();
}

// Must be called before the dialog can show or send anything. Null is accepted, but InitGUI then
// returns at once and the widgets keep their earlier content.
void frmError::setErrorObject(CError *error)
{
    m_error = error;
    InitGUI();
}

CError *frmError::ErrorObject() const
{
    return m_error;
}

// Can be called again to refresh the dialog; it overwrites the texts and colours, and it beeps
// each time. Memory figures are read anew on each call, while the other system values come from
// the object's snapshot.
void frmError::InitGUI()
{
    if (!m_error)
        return;
    const CError &e = *m_error;
    setWindowTitle(e.AppName());

    const std::shared_ptr<VyxUtils::CColor> color = e.Color();
    // The host may have set no colour object; the widgets then keep their own colours and the text
    // below is still filled in.
    if (color) {
        m_wizPane->setHeaderBackColor(color->TitleBackColor());
        m_wizPane->setForeColor(color->ForeColor());
        m_wizPane->setBackColor(color->PanelBackColor());
    }
    m_wizPane->setHeaderTitle(QStringLiteral("Problemmeldung..."));
    m_wizPane->setHeaderDescription(
        e.AppName()
        + QStringLiteral(" hat ein Problem entdeckt. Sollte dieses Problem weiterhin bestehen, "
                         "wenden Sie sich bitte an die technische Hotline der Vyx Group®."));
    if (color) {
        m_sevTab->setBackColor(color->PanelBackColor());
        m_sevTab->setBackColor2(color->BackColor());
        for (platform::ui::CaptionEdit *box : {m_sevNumber, m_sevSource, m_sevModul, m_sevBeschreibung})
            color->SetSevEingabeColor(box, 3, false);
        for (platform::ui::Button *button : {m_cmdOK, m_cmdCancel}) {
            button->setAppearance(2);
            button->setBackColor(color->PanelBackColor());
            button->setBorderColor(color->TitleBackColor());
        }
    }

    m_sevNumber->setText(e.ErrorNumber());
    m_sevSource->setText(e.ErrorSource());
    m_sevModul->setText(e.ErrorModul());
    m_sevBeschreibung->setText(e.ErrorDescription());
    m_lblInfo->setText(systemInformation(e));

    // Pending events are handled once the texts are in place and before the warning sounds, so the
    // sound does not precede the filled dialog.
    platform::ui::DoEvents();
    platform::ui::MessageBeep(Constants::WarningBeep);

    // Disabled as well as hidden, so that the button's Alt shortcut has nothing to trigger when
    // sending is not offered.
    m_cmdOK->setVisible(e.ShowSendButton());
    m_cmdOK->setEnabled(e.ShowSendButton());
}

// Handles one send attempt from click to message. After a failure the data objects are gone and
// the buttons are enabled again, so the user can simply retry with the dialog still open.
void frmError::cmdOK_Click()
{
    if (!m_error)
        return;
    // Comes before the send because Open and Update block this thread; without it the user would
    // see neither the hourglass nor the disabled buttons while waiting.
    setBusy(true);
    try {
        sendReport();
    } catch (const platform::Error &failure) {
        // The reason goes to the log for the support; the user gets the one plain message.
        qCWarning(lcErrObject) << "error report not sent:" << failure.number() << failure.description();
        // A failure between AddNew and Update leaves a pending new row, and ADO refuses to close a
        // recordset in that state, so the row is dropped first. This has its own try block so that
        // a failing CancelUpdate still leads on to closeDataObjects and the message.
        try {
            if (m_recordset && m_recordset->State() == ado::adStateOpen && m_recordset->EditMode() != ado::adEditNone)
                m_recordset->CancelUpdate();
        } catch (const platform::Error &) {
        }
        closeDataObjects();
        setBusy(false);
        MsgBox(QStringLiteral("Ihr Fehlerbericht konnte leider nicht gesendet werden."),
               platform::ui::vbInformation, QString::fromLatin1(MessageTitle));
        return;
    }
    MsgBox(QStringLiteral("Ihr Fehlerbericht wurde erfolgreich an Vyx Group® weitergeleitet.\n\n"
                          "Wir werden versuchen, dieses Problem so schnell als möglich zu beheben.\n"
                          "Ihr Vyx Group® Entwickler Team..."),
           platform::ui::vbInformation, QString::fromLatin1(MessageTitle));
    setBusy(false);
}

// Writes one row and throws platform::Error if a step fails, leaving the data objects as they are
// for the caller to clean up. m_error must not be null; cmdOK_Click checks that beforehand.
void frmError::sendReport()
{
    // Starts from empty members, so that nothing held from an earlier attempt is reused.
    closeDataObjects();
    const CError &e = *m_error;

    m_connection = std::make_shared<ado::Connection>();
    m_connection->Open(connectionString(e.reportDatabase()));

    m_recordset = std::make_shared<ado::Recordset>();
    m_recordset->setCursorLocation(ado::adUseClient);
    m_recordset->setCursorType(ado::adOpenDynamic);
    m_recordset->setLockType(ado::adLockOptimistic);
    // Only for an updatable set with the table's columns; no row is expected.
    m_recordset->Open(QStringLiteral("SELECT * FROM tbError WHERE AppID=0;"), m_connection);

    // The new row stays on the client until Update. Unlike in the information block, a memory
    // figure that cannot be read is not skipped here: MemTotal or MemFree throws, and the whole
    // report is given up before anything is written.
    m_recordset->AddNew();
    auto set = [this](const char *column, const ado::Variant &value) {
        m_recordset->Fields(QString::fromLatin1(column)).setValue(value);
    };
    set("AppID", ado::Variant(e.AppID()));
    set("AppVersion", ado::Variant(e.AppVersion()));
    set("ErrorNumber", ado::Variant(e.ErrorNumber()));
    set("ErrorSource", ado::Variant(e.ErrorSource()));
    set("ErrorModul", ado::Variant(e.ErrorModul()));
    set("ErrorDescription", ado::Variant(e.ErrorDescription()));
    set("OSVersion", ado::Variant(e.OSVersion()));
    set("OSServicePatch", ado::Variant(e.ServicePatch()));
    set("OSSystem", ado::Variant(e.OSSystem()));
    set("CPUType", ado::Variant(e.CPUType()));
    set("CPUSpeed", ado::Variant(e.CPUSpeed()));
    set("MemTotal", ado::Variant(e.MemTotal()));
    set("MemFree", ado::Variant(e.MemFree()));
    set("IsFinished", ado::Variant(false));
    // Sends the collected values as one insert; a column the server rejects makes this call fail,
    // and the report counts as not sent.
    m_recordset->Update();
    closeDataObjects();
}

// Closes the recordset before the connection it works on. Each has its own try block, so an error
// while closing the first cannot keep the second open. Both pointers end up null, which makes
// repeated calls harmless, also before any send.
void frmError::closeDataObjects()
{
    try {
        if (m_recordset && m_recordset->State() == ado::adStateOpen)
            m_recordset->Close();
    } catch (const platform::Error &) {
    }
    m_recordset.reset();
    try {
        if (m_connection && m_connection->State() == ado::adStateOpen)
            m_connection->Close();
    } catch (const platform::Error &) {
    }
    m_connection.reset();
}

// The buttons are disabled before DoEvents runs; the other way round, a second click waiting in
// the queue could start another send inside the first.
void frmError::setBusy(bool busy)
{
    platform::ui::SetMousePointer(busy ? platform::ui::Pointer::Hourglass : platform::ui::Pointer::Default);
    m_cmdOK->setEnabled(!busy);
    m_cmdCancel->setEnabled(!busy);
    if (busy)
        platform::ui::DoEvents();
}

// Calls done directly because reject is overridden to come back here; calling reject would recurse
// without end.
void frmError::cmdCancel_Click()
{
    done(QDialog::Rejected);
}

// Qt sends Escape and a window close request here. While a send is running the close button is
// disabled, and the request is ignored so that the dialog does not vanish under it.
void frmError::reject()
{
    if (m_cmdCancel->isEnabled())
        cmdCancel_Click();
}

} // namespace VyxErrObject
