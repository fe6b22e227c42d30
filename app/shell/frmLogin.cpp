#include "frmLogin.h"

#include "LoginSupport.h"
#include "MainNavigation.h"
#include "ModuleDispatch.h"
#include "frmMDIMain.h"

#include "common/Anmeldung.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"
#include "common/ShellRoutines.h"
#include "common/TseHandOff.h"
#include "partners/rights/Rechte.h"
#include "startup/DEPAT.h"
#include "startup/StartupSupport.h"
#include "startup/frmBackup.h"

#include <Button.h>
#include <CApplication.h>
#include <CColor.h>
#include <CError.h>
#include <CSystem.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <Controls.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <ImageList.h>
#include <CLineDisplay.h>
#include <CTerminal.h>
#include <KeyCodes.h>
#include <NavBar.h>
#include <Process.h>
#include <Recordset.h>
#include <Splitter.h>
#include <TabStrip.h>
#include <Twips.h>
#include <Variant.h>
#include <WizardPane.h>

#include <QDateTime>
#include <QScopeGuard>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

using mdlDezuzorurodu50::Internal::PassOver;

const QString LoginTitle = QStringLiteral("Anmeldung...");
const QString ParagraphBreak = QStringLiteral("\n\n");

// Where the support text sends the user for business hours and contacts.
const QString SupportAddress = QStringLiteral("https://support.vyx-group.example");

// Texts wrap within the space the window has; they never make the window taller than the
// main window's least size.
QLabel *label(QWidget *parent, const char *name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setWordWrap(true);
    l->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    return l;
}

platform::ui::Button *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new platform::ui::Button(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

bool userListOpen()
{
    return gUser && gUser->State() == ado::adStateOpen;
}

bool onUserRow()
{
    return userListOpen() && !gUser->Eof() && !gUser->Bof();
}

} // namespace

frmLogin::frmLogin(frmMDIMain &main, QWidget *parent)
    : QWidget(parent)
    , m_main(main)
{
    using platform::ui::Button;
    using platform::ui::CaptionEdit;
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Benutzeranmeldung"));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_splitter = new platform::ui::Splitter(Qt::Vertical, this);
    m_splitter->setObjectName(QStringLiteral("mainSplitter"));
    outer->addWidget(m_splitter);

    // Upper pane: the header panel with the login area centred in it.
    m_pane = new VyxWizardControls::WizardPane(m_splitter);
    m_pane->setObjectName(QStringLiteral("wizPane"));
    m_pane->setShowHeader(true);
    m_pane->setHeaderDescription(QStringLiteral(
        "Dieses Kassensystem ist durch umfangreiche Sicherheitsfunktionen geschützt. Daher muss sich jeder "
        "Benutzer mit einem Kennwort anmelden. Im unteren Bereich haben Sie die Möglichkeit, Ihre tägliche "
        "Datensicherung vorzunehmen..."));
    // No fixed height: the pane's least is its header band and the login area, and what is
    // left of the main window's area goes to the support texts below, also in a larger
    // desktop font.
    auto *centre = new QGridLayout(m_pane);
    centre->setRowStretch(0, 1);
    centre->setRowStretch(2, 1);
    centre->setColumnStretch(0, 1);
    centre->setColumnStretch(2, 1);
    m_loginTabs = new platform::ui::TabStrip(m_pane);
    m_loginTabs->setObjectName(QStringLiteral("sevRegisterLogin"));
    centre->addWidget(m_loginTabs, 1, 1);
    QWidget *page = m_loginTabs->AddTab(QStringLiteral("Login"), QStringLiteral("Benutzeranmeldung"))->page();

    auto *area = new QHBoxLayout(page);
    m_users = Anmeldung::NewUserList(page);
    m_users->setMinimumSize(200, 160);
    area->addWidget(m_users, 1);

    auto *person = new QVBoxLayout;
    m_userSymbol = new QLabel(page);
    m_userSymbol->setObjectName(QStringLiteral("imgUserSymbol"));
    m_userSymbol->setFixedSize(48, 48);
    person->addWidget(m_userSymbol);
    m_loginName = label(page, "lblLoginName");
    QFont bold = m_loginName->font();
    bold.setBold(true);
    m_loginName->setFont(bold);
    person->addWidget(m_loginName);
    m_userName = label(page, "lblUserName");
    m_userName->setMinimumWidth(240);
    person->addWidget(m_userName, 1);
    m_pin = Anmeldung::NewPinField(page);
    person->addWidget(m_pin);
    area->addLayout(person, 1);

    auto *pad = new QGridLayout;
    Anmeldung::AddNumberKeys(*pad, page, QSize(44, 40), [this](int digit) { cmdNumber_Click(digit); });
    m_clear = button(page, "cmdClear", QStringLiteral("C"));
    m_clear->setFocusPolicy(Qt::NoFocus);
    pad->addWidget(m_clear, 3, 1);
    m_login = button(page, "cmdLogin", QStringLiteral("ENTER"));
    m_login->setFocusPolicy(Qt::NoFocus);
    pad->addWidget(m_login, 3, 2);
    pad->setRowStretch(4, 1);
    area->addLayout(pad);

    m_imgLarge = new platform::ui::ImageList(this);
    m_imgLarge->setObjectName(QStringLiteral("imgLarge"));
    m_imgLarge->Add(QStringLiteral("User"), platform::ui::ThemeIcon(QStringLiteral("user-info"), QStyle::SP_DirHomeIcon));
    m_imgLarge->Add(QStringLiteral("Greeting"),
                    platform::ui::ThemeIcon(QStringLiteral("face-smile-big"), QStyle::SP_DialogYesButton));

    // Lower pane: support and backup.
    m_supportTabs = new platform::ui::TabStrip(m_splitter);
    m_supportTabs->setObjectName(QStringLiteral("sevRegisterSupport"));
    QWidget *supportPage = m_supportTabs->AddTab(QStringLiteral("Support"),
                                                 QStringLiteral("Support && Systeminformationen..."))->page();
    auto *support = new QHBoxLayout(supportPage);
    m_supportInfo = label(supportPage, "lblSupportInfo");
    m_supportInfo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    support->addWidget(m_supportInfo, 2);
    m_systemInfo = label(supportPage, "lblSystemInfo");
    support->addWidget(m_systemInfo, 1);
    m_support = button(supportPage, "cmdSupport", QStringLiteral("Support anfordern"));
    support->addWidget(m_support, 0, Qt::AlignTop);

    // The backup tab's controls; the tab itself is added at load unless the main database is
    // on a server.
    m_lastBackup = label(this, "lblLastBackup");
    m_backupFolder = new CaptionEdit(this);
    m_backupFolder->setObjectName(QStringLiteral("sevBackupFolder"));
    m_backupFolder->setCaption(QStringLiteral("Backup Verzeichnis"));
    m_backupFolder->setFormat(CaptionEdit::FormatFolder);
    m_backupFolder->setShowButton(true);
    m_backup = button(this, "cmdBackup", QStringLiteral("Datensicherung starten"));
    m_backupInfo = label(this, "lblBackupInfo");
    for (QWidget *control : std::initializer_list<QWidget *>{m_lastBackup, m_backupFolder, m_backup, m_backupInfo})
        control->hide();

    m_splitter->AddPane(QStringLiteral("Login"), QString(), m_pane);
    m_splitter->AddPane(QStringLiteral("Support"), QStringLiteral("Login"), m_supportTabs, 3000);

    for (QLabel *text : {m_supportInfo, m_systemInfo, m_backupInfo})
        text->installEventFilter(this);

    connect(m_clear, &Button::clicked, this, &frmLogin::cmdClear_Click);
    connect(m_login, &Button::clicked, this, &frmLogin::cmdLogin_Click);
    connect(m_pin, &CaptionEdit::KeyPress, this, &frmLogin::sevPIN_KeyPress);
    connect(m_pin, &CaptionEdit::KeyDown, this, &frmLogin::sevPIN_KeyDown);
    connect(m_users, &platform::ui::DataGrid::RowChange, this, &frmLogin::sevUsers_RowChange);
    connect(m_users, &platform::ui::DataGrid::GotFocus, this, &frmLogin::sevUsers_GotFocus);
    connect(m_supportTabs, &platform::ui::TabStrip::SelectChanged, this, &frmLogin::sevRegisterSupport_SelectChanged);
    connect(m_support, &Button::clicked, this, &frmLogin::cmdSupport_Click);
    connect(m_backup, &Button::clicked, this, &frmLogin::cmdBackup_Click);
    // A folder is taken when its entry is finished: typing passes through names that do not
    // exist yet.
    connect(m_backupFolder, &CaptionEdit::LostFocus, this, [this] {
        if (m_backupFolder->text() != gBackupPath)
            sevBackupFolder_Change();
    });
    connect(m_backupFolder, &CaptionEdit::KeyPress, this, [this](int &keyAscii) {
        if (keyAscii != platform::ui::Vk::Return)
            return;
        keyAscii = 0;
        sevBackupFolder_Change();
    });
    connect(m_backupFolder, &CaptionEdit::ButtonClick, this, [this](bool &handled) {
        handled = true;
        if (const auto folder = platform::ui::BrowseForFolder(QStringLiteral("Backup Verzeichnis"), gBackupPath)) {
            m_settingFolder = true;
            m_backupFolder->setText(*folder);
            m_settingFolder = false;
            sevBackupFolder_Change();
        }
    });
}

bool frmLogin::eventFilter(QObject *watched, QEvent *event)
{
    // The new minimum lays the pane out again at once, which resizes the texts: that resize
    // is part of this fitting, not one of its own.
    if ((event->type() == QEvent::Resize || event->type() == QEvent::Show) && !m_fittingSupportPane) {
        m_fittingSupportPane = true;
        fitSupportPane();
        m_fittingSupportPane = false;
    }
    return QWidget::eventFilter(watched, event);
}

void frmLogin::fitSupportPane()
{
    // The labels take the page's whole height; the tabs need theirs less the labels' and what
    // the tallest text needs at its width.
    int needed = 0;
    for (const QLabel *text : m_supportTabs->findChildren<QLabel *>()) {
        if (text->wordWrap() && text->isVisibleTo(m_supportTabs) && text->width() > 0)
            needed = std::max(needed, m_supportTabs->height() - text->height() + text->heightForWidth(text->width()));
    }
    if (needed > 0 && needed != m_supportTabs->minimumHeight())
        m_supportTabs->setMinimumHeight(needed);
}

frmLogin::~frmLogin()
{
    // gUser outlives the window: it is the signed-in user's row for the whole session.
    m_users->setDataSource(nullptr);
}

void frmLogin::Form_Load()
{
    m_isLoading = true;
    // The customer greeting, and the card terminal logged off while nobody is signed in.
    PassOver([] {
        const std::shared_ptr<VyxOposDllExt::CLineDisplay> display = gOpos ? gOpos->Display() : nullptr;
        if (display && display->IsActive() && display->DisplayOpen()) {
            display->DisplayCommand_Clear();
            display->Textout(QStringLiteral("Herzlich Willkommen"), 2, QString(), 2);
            display->DisplayClose();
        }
    });
    PassOver([] {
        const std::shared_ptr<VyxOposDllExt::CTerminal> terminal = gOpos ? gOpos->Terminal() : nullptr;
        if (terminal && terminal->IsActive() && terminal->IsTerminalOpen())
            terminal->TerminalClose();
    });
    m_pin->hide();
    PassOver([this] { InitGUI(); });

    PassOver([this] {
        if (!gSQLServerActive && m_supportTabs->tabCount() < 2) {
            QWidget *page = m_supportTabs->AddTab(QStringLiteral("Backup"), QStringLiteral("Ihre Datensicherung..."))->page();
            auto *layout = new QGridLayout(page);
            layout->addWidget(m_lastBackup, 0, 0);
            layout->addWidget(m_backupFolder, 1, 0);
            layout->addWidget(m_backup, 1, 1);
            layout->addWidget(m_backupInfo, 0, 2, 3, 1);
            layout->setColumnStretch(0, 1);
            layout->setColumnStretch(2, 1);
            layout->setRowStretch(2, 1);
        }
        m_backupFolder->setText(gBackupPath);
        updateLastBackup();
    });
    PassOver([this] { LoadSystemInfo(); });
    PassOver([this] { m_supportTabs->setSelectedItem(QStringLiteral("Support")); });
    LoadPersonal();
    m_isLoading = false;
}

void frmLogin::InitGUI()
{
    PassOver([this] {
        m_pane->setHeaderTitle(QStringLiteral("Willkommen beim ") + gAppName + QStringLiteral("..."));
        m_supportInfo->setText(
            QStringLiteral("Wenn Sie mal Hilfe benötigen...") + ParagraphBreak
            + QStringLiteral("Unser Support Team steht Ihnen telefonisch gern zur Verfügung. Inforamtionen zum "
                             "Support, sowie die Geschäftszeiten finden Sie auf unsere deutschen Internetseite unter ")
            + SupportAddress + ParagraphBreak
            + QStringLiteral("Falls Sie über eine Internetverbindung verfügen, kann sich ein Supportmitarbeiter auf "
                             "Ihren System über eine gesicherte Leitung einwählen und Ihr Problem beheben.")
            + ParagraphBreak + QStringLiteral("Klicken Sie dazu auf die Schaltfläche 'Support anfordern'"));
        m_backupInfo->setText(
            QStringLiteral("Wichtige Informationen!") + ParagraphBreak
            + QStringLiteral("Vyx Group® empfiehlt Ihnen nach jeden Kassenabschluss, bzw. täglich eine "
                             "Datensicherung durchzuführen. Vor allem dann, wenn Änderungen am System vorgenommen, "
                             "oder aber Daten von einem Fremdanbieter verarbeitet werden.")
            + ParagraphBreak
            + QStringLiteral("Dadurch gewährleisten Sie auch im Falle eines Datenverlustes den reibunglosen "
                             "Kassierbetrieb."));
    });
    if (!gColor)
        return;
    PassOver([this] {
        platform::ui::SetBackColor(this, gColor->BackColor());
        m_pane->setHeaderBackColor(gColor->TitleBackColor());
        m_pane->setForeColor(gColor->ForeColor());
        m_pane->setBackColor(gColor->BackColor());
        m_splitter->setBackColor(gColor->BackColor());
        for (platform::ui::TabStrip *tabs : {m_loginTabs, m_supportTabs}) {
            tabs->setBackColor(gColor->PanelBackColor());
            tabs->setBackColor2(gColor->BackColor());
        }
        for (platform::ui::Button *b : {m_clear, m_login, m_support, m_backup})
            b->setBackColor(gColor->PanelBackColor());
        for (QWidget *key : platform::ui::ControlArray(this, QStringLiteral("cmdNumber"))) {
            if (auto *b = qobject_cast<platform::ui::Button *>(key))
                b->setBackColor(gColor->PanelBackColor());
        }
        for (QLabel *l : {m_loginName, m_userName, m_supportInfo, m_systemInfo, m_lastBackup, m_backupInfo})
            platform::ui::SetForeColor(l, gColor->ButtonForeColor());
        gColor->SetSevEingabeColor(m_pin, 3, true);
        gColor->SetSevEingabeColor(m_backupFolder, 3, true);
        gColor->SetSevDataGridColor(m_users);
    });
}

void frmLogin::LoadPersonal()
{
    platform::ui::SetMousePointer(platform::ui::Pointer::Hourglass);
    try {
        m_users->setDataSource(nullptr);
        if (gUser)
            gUser->Close();
        gUser = std::make_shared<ado::Recordset>();
        gUser->setCursorLocation(ado::adUseClient);
        gUser->Open(QStringLiteral("SELECT * FROM tbPersonal WHERE (IsGesperrt=0) ORDER BY LoginName ASC;"),
                    gConnection, ado::adOpenStatic, ado::adLockReadOnly);
        Anmeldung::BindUserList(*m_users, gUser);
        const long last = Anmeldung::RowOfPersonalNr(*gUser, gLastPersonalNr);
        if (last >= 0)
            m_users->setRow(int(last) + 1);
    } catch (const platform::Error &e) {
        m_users->setCaption(QStringLiteral(" Registrierte Benutzer..."));
        platform::ui::SetMousePointer(platform::ui::Pointer::Default);
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmLogin_LoadPersonal"));
    }
    m_pin->show();
    platform::ui::SetMousePointer(platform::ui::Pointer::Default);
}

void frmLogin::LoadSystemInfo()
{
    // A piece whose values cannot be read is left out whole.
    const auto piece = [](std::initializer_list<QString> values, const QString &text) {
        for (const QString &value : values) {
            if (!value.trimmed().isEmpty())
                return text;
        }
        return QString();
    };
    QString info = piece({gAppName}, gAppName + QLatin1Char('\n'));
    if (gError) {
        info += piece({gError->AppVersion()}, QStringLiteral("Version ") + gError->AppVersion() + ParagraphBreak);
        info += piece({gError->OSSystem()}, gError->OSSystem() + QLatin1Char('\n'));
        info += piece({gError->ServicePatch(), gError->OSVersion()},
                      gError->ServicePatch() + QStringLiteral("  -  Version ") + gError->OSVersion() + ParagraphBreak);
        info += piece({gError->CPUType(), gError->CPUSpeed()},
                      gError->CPUType() + QStringLiteral(",  ") + gError->CPUSpeed() + QStringLiteral(" MHz"));
    }
    m_systemInfo->setText(info);
}

void frmLogin::FocusPin()
{
    if (!m_pin->isVisible() && !m_pin->isVisibleTo(this))
        return;
    m_pin->SetFocus();
    m_pin->setSelStart(int(m_pin->text().size()));
}

void frmLogin::refuse(const QString &text)
{
    platform::ui::MsgBox(text, platform::ui::vbOKOnly | platform::ui::vbCritical, LoginTitle);
    m_pin->setText(QString());
    FocusPin();
}

void frmLogin::LoginUser(const QString &entry)
{
    try {
        if (!userListOpen()) {
            platform::ui::MsgBox(QStringLiteral("Nicht möglich"), platform::ui::vbOKOnly);
            return;
        }
        const Anmeldung::Outcome outcome
            = Anmeldung::Check(*gUser, entry, [this](long row) { m_users->setRow(int(row) + 1); });
        if (outcome.refusal != Anmeldung::Refusal::None) {
            refuse(Anmeldung::RefusalText(outcome, QStringLiteral("Anmeldung am ") + gAppName
                                                       + QStringLiteral(" nicht möglich.")));
            return;
        }
        ado::Recordset &rsRechte = *outcome.rechte;
        // The rights take effect together: a group row that cannot be read whole leaves the
        // rights as they were.
        std::array<bool, 37> rechte = gRechte;
        for (int index = 0; index < Rechte::Count; ++index) {
            if (index == Rechte::AuftragSimply)
                continue;
            if (index == Rechte::JornalDelete) {
                rechte[std::size_t(index)] = false;
                continue;
            }
            const ado::Variant value = rsRechte.Fields(Rechte::ColumnName(index)).Value();
            if (value.isNull() || value.isEmpty())
                throw platform::Error(94, QStringLiteral("frmLogin"),
                                      QStringLiteral("Unzulässige Verwendung von Null: ") + Rechte::ColumnName(index));
            rechte[std::size_t(index)] = value.toBool();
        }
        LoadAuftragSimply(rsRechte, rechte);
        gRechte = rechte;
        rsRechte.Close();
        gLastPersonalNr = gUser->Fields(QStringLiteral("PersonalNr")).Value().toInt();
        m_pin->setText(QString());

        platform::ui::NavBar *navBar = m_main.mainNavBar();
        if (gKasseActive) {
            // The card terminal logs on; a terminal that does not answer leaves card
            // payments to the manual dialog.
            PassOver([] {
                const std::shared_ptr<VyxOposDllExt::CTerminal> terminal = gOpos ? gOpos->Terminal() : nullptr;
                if (terminal && terminal->IsActive())
                    terminal->TerminalOpen();
            });
            navBar->SelectGroup(QString::fromLatin1(MainNavigation::Groups::Kasse));
            const QString kasse = QString::fromLatin1(ModuleDispatch::Keys::Kasse);
            if (ModuleDispatch::IsRegistered(kasse)) {
                gKasseLoaded = false;
                ModuleDispatch::Open(kasse, m_main);
                if (!gKasseLoaded) {
                    // The register did not open (its opening float was cancelled): the user
                    // stays at the login and may sign in again.
                    for (QWidget *form : m_main.LoadedForms()) {
                        if (form->objectName() == kasse)
                            frmMDIMain::UnloadForm(form);
                    }
                    return;
                }
            }
        } else {
            navBar->SelectGroup(QString::fromLatin1(MainNavigation::Groups::Stammdaten));
            // The German TSE notice and its exemption mean nothing to an Austrian company: it
            // is told what its register needs (with the RKSV switched on, below).
            if (!gRKSVActive && mdlDezuzorurodu50::IsAustrianCompany())
                mdlDezuzorurodu50::ShowRKSVNichtAktiviert();
            else if (!gRKSVActive)
                ModuleDispatch::Open(QString::fromLatin1(ModuleDispatch::Keys::DisabledKasse), m_main);
        }
        if (gRKSVActive) {
            // Without a signature unit the register is as blocked as with an inactive one.
            if (!gDEPAT)
                mdlDezuzorurodu50::ShowRKSVMeldung(false);
            else if (!gDEPAT->Active())
                mdlDezuzorurodu50::ShowRKSVMeldung(gDEPAT->AusserBetrieb());
        }
        m_main.ShowPanel(true);
        frmMDIMain::UnloadForm(this);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmLogin.LoginUser"));
    }
}

void frmLogin::LoadAuftragSimply(const ado::Recordset &gruppe, std::array<bool, 37> &rechte)
{
    try {
        const ado::Variant value = gruppe.Fields(QStringLiteral("AuftragSimply")).Value();
        if (!value.isNull() && !value.isEmpty())
            rechte[Rechte::AuftragSimply] = value.toBool();
    } catch (const platform::Error &) {
        // Older group rows have no such column; the right keeps its value.
    }
}

void frmLogin::cmdNumber_Click(int index)
{
    PassOver([this, index] {
        m_pin->setText(m_pin->text() + QString::number(index));
        FocusPin();
    });
}

void frmLogin::cmdClear_Click()
{
    PassOver([this] { m_pin->setText(QString()); });
}

void frmLogin::cmdLogin_Click()
{
    PassOver([this] {
        const QSize screen = platform::ui::ScreenSizeTwips();
        mdlDezuzorurodu50::SetMousePos(0, screen.width() / 2, screen.height() / 2);
    });
    LoginUser(m_pin->text());
}

void frmLogin::sevPIN_KeyPress(int &keyAscii)
{
    // LoginUser reports its own errors.
    if (Anmeldung::TakeEnter(keyAscii))
        LoginUser(m_pin->text());
}

void frmLogin::sevPIN_KeyDown(int &keyCode, int &shift)
{
    Anmeldung::StepUserList(*m_users, keyCode, shift);
}

void frmLogin::sevUsers_RowChange(int)
{
    PassOver([this] {
        m_loginName->setText(onUserRow() ? mdlDezuzorurodu50::GetFieldValue(gUser->Fields(QStringLiteral("LoginName"))).toString() : QString());
    });
    PassOver([this] { m_pin->setText(QString()); });
    QString name;
    PassOver([&name] {
        if (onUserRow())
            name = mdlDezuzorurodu50::GetFieldValue(gUser->Fields(QStringLiteral("Anrede"))).toString()
                   + QLatin1Char(' ') + mdlDezuzorurodu50::GetFieldValue(gUser->Fields(QStringLiteral("Name"))).toString();
    });
    const QDateTime now = QDateTime::currentDateTime();
    const QString greeting = LoginSupport::Greeting(now.time());
    bool birthday = false;
    PassOver([&birthday, &now] {
        birthday = onUserRow() && LoginSupport::IsBirthday(gUser->Fields(QStringLiteral("Geburtstag")).Value(), now.date());
    });
    QString prompt;
    if (birthday) {
        m_userSymbol->setProperty("pictureKey", QStringLiteral("Greeting"));
        m_userSymbol->setPixmap(m_imgLarge->Item(QStringLiteral("Greeting")).pixmap(48, 48));
        m_userName->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        m_userName->setFont(QFont(QStringLiteral("Verdana")));
        prompt = QStringLiteral("Nach einem Glückwunsch ist uns heut zumute, dem Geburtstagskind alles Gute!\n\n"
                                "Ihre Vyx Group®");
    } else {
        m_userSymbol->setProperty("pictureKey", QStringLiteral("User"));
        m_userSymbol->setPixmap(m_imgLarge->Item(QStringLiteral("User")).pixmap(48, 48));
        m_userName->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_userName->setFont(platform::ui::FormFont());
        prompt = QStringLiteral("Geben Sie Ihr Kennwort ein und drücken Sie die ENTER Taste um sich anzumelden!");
    }
    m_userName->setText(greeting + name + ParagraphBreak + prompt);
    FocusPin();
}

void frmLogin::sevUsers_GotFocus()
{
    FocusPin();
}

void frmLogin::showTabControls(const QString &key)
{
    const std::initializer_list<QWidget *> supportControls{m_supportInfo, m_systemInfo, m_support};
    const std::initializer_list<QWidget *> backupControls{m_lastBackup, m_backupFolder, m_backup, m_backupInfo};
    for (QWidget *control : supportControls)
        control->hide();
    for (QWidget *control : backupControls)
        control->hide();
    if (key == QLatin1String("Support")) {
        for (QWidget *control : supportControls)
            control->show();
    } else if (key == QLatin1String("Backup")) {
        for (QWidget *control : backupControls)
            control->show();
        // The backup button needs the backup window.
        m_backup->setVisible(ModuleDispatch::IsRegistered(QString::fromLatin1(ModuleDispatch::Keys::Backup)));
    }
}

void frmLogin::sevRegisterSupport_SelectChanged(platform::ui::TabStripTab *tab)
{
    try {
        showTabControls(tab ? tab->key() : QString());
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmLogin.sevRegisterSupport_SelectChanged"));
    }
}

void frmLogin::cmdSupport_Click()
{
    try {
        // Whether the remote-support program started is not reported: without it, nothing happens.
        const QString program = gAppPath + QStringLiteral("Support.exe");
        if (QFileInfo(program).isFile())
            platform::win::StartProgram(program, {});
        if (m_pin->isVisible())
            FocusPin();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmLogin_cmdSupport_Click"));
    }
}

void frmLogin::updateLastBackup()
{
    m_lastBackup->setText(QStringLiteral("Ihre letzte Datensicherung - ")
                          + mdlDezuzorurodu50::GetLastFileDate(gBackupPath, QStringLiteral("zip")));
}

void frmLogin::sevBackupFolder_Change()
{
    if (m_isLoading || m_settingFolder)
        return;
    // Once at a time: the message of a refused folder takes the focus from the field, whose
    // leaving would ask again.
    m_settingFolder = true;
    const auto done = qScopeGuard([this] { m_settingFolder = false; });
    try {
        // As the backup window takes it: a missing folder is made, one that cannot be is
        // refused with the reason and the field shows the folder set.
        const BackupFolderChange change = TakeBackupFolder(m_backupFolder->text());
        if (change == BackupFolderChange::Taken)
            updateLastBackup();
        else
            m_backupFolder->setText(gBackupPath);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmLogin.sevBackupFolder_Change"));
    }
}

void frmLogin::cmdBackup_Click()
{
    const QString backup = QString::fromLatin1(ModuleDispatch::Keys::Backup);
    if (!ModuleDispatch::IsRegistered(backup))
        return;
    try {
        // The main window closes for good; the backup window then ends the program. It must
        // not end before that window shows, so closing the last window ends nothing meanwhile.
        struct QuitHeld
        {
            const bool quitOnClose = QGuiApplication::quitOnLastWindowClosed();
            QuitHeld() { QGuiApplication::setQuitOnLastWindowClosed(false); }
            ~QuitHeld() { QGuiApplication::setQuitOnLastWindowClosed(quitOnClose); }
        } held;
        m_main.setResetStart(true);
        m_main.close();
        ModuleDispatch::Open(backup, m_main);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmLogin.cmdBackup_Click"));
    }
}
