#include "frmSelectFirma.h"

#include "CompanyArchives.h"
#include "CompanyDatabases.h"
#include "CompanyFolders.h"
#include "ProfileAccess.h"
#include "RestoreChecks.h"
#include "ProtectionPassword.h"
#include "StartupDialogs_p.h"
#include "StartupSupport.h"
#include "common/DialogLook.h"
#include "common/ErrorReport.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"
#include "common/ShellRoutines.h"
#include "common/frmKennwort.h"

#include <Button.h>
#include <CColor.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <Controls.h>
#include <DatabaseFile.h>
#include <DialogSeam.h>
#include <Error.h>
#include <ProgressBar.h>
#include <SystemSeam.h>
#include <TabStrip.h>
#include <Windows.h>
#include <WizardPane.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

namespace ui = platform::ui;
using mdlDezuzorurodu50::AppendSlash;
using mdlDezuzorurodu50::DirExists;
using mdlDezuzorurodu50::Internal::PassOver;

using StartupDialogs::CrLf;
using StartupDialogs::MainDatabase;
using StartupDialogs::RightsHint;
using StartupDialogs::SystemTitle;

QString configIni(const QString &companyFolder)
{
    return companyFolder + QStringLiteral("Config.ini");
}

QString databaseFolderOf(const QString &companyFolder)
{
    return mdlDezuzorurodu50::ReadProfile(QStringLiteral("PATH"), QStringLiteral("Database"), configIni(companyFolder));
}

QString canonical(const QString &folder)
{
    const QString path = QFileInfo(folder).canonicalFilePath();
    return AppendSlash(path.isEmpty() ? QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) : path);
}

// a equals b or lies above it.
bool containsOrEquals(const QString &a, const QString &b)
{
    return b.startsWith(a);
}

// A database folder is removed with its company only when nothing else can lose data by
// it: it holds the company's database or lies inside the data root, it is neither the data
// root, nor the folder the dialogs propose, nor above them, and no other company of the
// list uses it, lies in it or holds it.
bool mayDeleteDatabaseFolder(const QString &databaseFolder, const QString &company)
{
    if (databaseFolder.trimmed().isEmpty() || !DirExists(databaseFolder))
        return false;
    const QString folder = canonical(databaseFolder);
    const QString root = canonical(gBasePath);
    if (folder == QLatin1String("/") || containsOrEquals(folder, root)
        || folder == canonical(gBasePath + QStringLiteral("Firmen")))
        return false;
    if (!folder.startsWith(root) && !QFileInfo(folder + MainDatabase).isFile())
        return false;
    const QStringList names = QDir(gBasePath).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        if (name == company)
            continue;
        const QString otherCompany = canonical(gBasePath + name);
        if (containsOrEquals(folder, otherCompany))
            return false;
        const QString otherDatabase = databaseFolderOf(AppendSlash(gBasePath + name));
        if (otherDatabase.isEmpty() || !DirExists(otherDatabase))
            continue;
        const QString other = canonical(otherDatabase);
        if (containsOrEquals(folder, other) || containsOrEquals(other, folder))
            return false;
    }
    return true;
}

void failedCreation()
{
    ui::MsgBox(QStringLiteral("Ihre Firma konnte nicht erstellt werden!") + CrLf + CrLf + RightsHint, ui::vbCritical,
               SystemTitle);
}

} // namespace

frmSelectFirma::frmSelectFirma(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelectFirma"));
    setWindowTitle(QStringLiteral("Firmen verwalten"));
    const DialogLook::Frame frame = DialogLook::BuildFrame(
        this, QStringLiteral("Ihre Firmen verwalten..."),
        QStringLiteral("Wählen Sie die gewünschte Firma aus. Sie können beliebig viele Firmen erstellen, oder sich im "
                       "Netzwerk mit einer Firma verbinden."));
    m_wizPane = frame.pane;

    m_sevRegister = new ui::TabStrip(m_wizPane);
    m_sevRegister->setObjectName(QStringLiteral("sevRegister"));
    frame.fields->addWidget(m_sevRegister, 1);

    const auto pageLayout = [this](const char *key, const char *caption) {
        QWidget *page = m_sevRegister->AddTab(QString::fromLatin1(key), QString::fromUtf8(caption))->page();
        auto *layout = new QVBoxLayout(page);
        layout->setContentsMargins(10, 10, 10, 10);
        return layout;
    };
    const auto captionEdit = [this](const char *name, const char *caption) {
        auto *edit = new ui::CaptionEdit(m_wizPane);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setCaption(QString::fromUtf8(caption));
        return edit;
    };
    const auto button = [this](const char *name, const char *caption) {
        auto *b = new ui::Button(QString::fromUtf8(caption), m_wizPane);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    const auto wrapLabel = [this](const QString &text) {
        auto *label = new QLabel(text, m_wizPane);
        label->setWordWrap(true);
        return label;
    };

    QVBoxLayout *tab1 = pageLayout("ID_1", "Verfügbare Firmen");
    m_sevFirma = captionEdit("sevFirma", "Ihre Firmen");
    m_sevFirma->setListStyle(ui::CaptionEdit::ListPickOnly);
    m_sevFirma->setShowButton(true);
    tab1->addWidget(m_sevFirma);
    m_chkShowDlg = new QCheckBox(QStringLiteral("Das Programm Immer mit diesem Auswahldialog starten"), m_wizPane);
    m_chkShowDlg->setObjectName(QStringLiteral("chkShowDlg"));
    tab1->addWidget(m_chkShowDlg);
    tab1->addStretch(1);

    QVBoxLayout *tab2 = pageLayout("ID_2", "Neue Firma erstellen");
    m_sevName = captionEdit("sevName", "Bezeichnung");
    m_sevName->setMaxLength(100);
    tab2->addWidget(m_sevName);
    m_sevDBPath = StartupDialogs::FolderField(m_wizPane, "sevDBPath", QStringLiteral("Datenbank Pfad"), false);
    tab2->addWidget(m_sevDBPath);
    auto *newButtons = new QHBoxLayout;
    newButtons->addStretch(1);
    m_cmdNew = button("cmdNew", "&Neue Firma");
    m_cmdConnect = button("cmdConnect", "Mit Firma verbinden");
    newButtons->addWidget(m_cmdNew);
    newButtons->addWidget(m_cmdConnect);
    tab2->addLayout(newButtons);
    tab2->addStretch(1);

    // The two tabs about the selected company: its name, a hint and two buttons.
    const auto companyTab = [&](const char *key, const char *caption, const char *labelName, const QString &hint,
                                ui::Button *first, ui::Button *second) {
        QVBoxLayout *tab = pageLayout(key, caption);
        auto *name = new QLabel(m_wizPane);
        name->setObjectName(QString::fromLatin1(labelName));
        name->setFont(ui::FormFont(9.75, true));
        tab->addWidget(name);
        tab->addWidget(wrapLabel(hint));
        auto *row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(first);
        row->addWidget(second);
        tab->addLayout(row);
        tab->addStretch(1);
        return name;
    };
    m_cmdDelete = button("cmdDelete", "Firma löschen");
    m_cmdRestore = button("cmdRestore", "Wiederherstellen");
    m_lblFirmaVerwalten = companyTab(
        "ID_3", "Firmen verwalten", "lblFirmaVerwalten",
        QStringLiteral("Klicken Sie auf 'Firma löschen', wenn Sie die ausgewählte Firma von Ihrem PC löschen möchten. "
                       "Falls Sie über ein Backup verfügen, können Sie eine defekte Firma wieder herstellen..."),
        m_cmdDelete, m_cmdRestore);
    m_cmdDBPath = button("cmdDBPath", "Datenbank Pfad");
    m_cmdConfigPath = button("cmdConfigPath", "Pfad der Konfigurationsdaten");
    m_lblFirmaInfo = companyTab(
        "ID_4", "Informationen", "lblFirmaInfo",
        QStringLiteral("Sie können bei Bedarf den jeweiligen Ordner im Windows Explorer öffnen, um die Daten direkt zu "
                       "bearbeiten. Wählen Sie dazu den gewünschten Ordner aus."),
        m_cmdDBPath, m_cmdConfigPath);

    m_mainProgressBar = new ui::ProgressBar(m_wizPane);
    m_mainProgressBar->setObjectName(QStringLiteral("mainProgressBar"));
    m_mainProgressBar->setMin(0);
    m_mainProgressBar->setMax(100);
    m_mainProgressBar->hide();
    frame.buttons->insertWidget(0, m_mainProgressBar, 2);
    m_txtStatus = new QLineEdit(m_wizPane);
    m_txtStatus->setObjectName(QStringLiteral("txtStatus"));
    m_txtStatus->hide();

    const DialogLook::Buttons buttons = DialogLook::AddButtons(frame, QStringLiteral("Firma öffnen"), true);
    m_cmdOK = buttons.ok;
    m_cmdCancel = buttons.cancel;
    m_cmdCancel->setCaption(QStringLiteral("Programm b&eenden"));

    connect(m_sevFirma, &ui::CaptionEdit::Click, this, &frmSelectFirma::sevFirma_Click);
    connect(m_txtStatus, &QLineEdit::textChanged, this, &frmSelectFirma::txtStatus_Change);
    connect(m_cmdOK, &ui::Button::clicked, this, &frmSelectFirma::cmdOK_Click);
    connect(m_cmdCancel, &ui::Button::clicked, this, &frmSelectFirma::cmdCancel_Click);
    connect(m_cmdNew, &ui::Button::clicked, this, &frmSelectFirma::cmdNew_Click);
    connect(m_cmdConnect, &ui::Button::clicked, this, &frmSelectFirma::cmdConnect_Click);
    connect(m_cmdDelete, &ui::Button::clicked, this, &frmSelectFirma::cmdDelete_Click);
    connect(m_cmdRestore, &ui::Button::clicked, this, &frmSelectFirma::cmdRestore_Click);
    connect(m_cmdDBPath, &ui::Button::clicked, this, &frmSelectFirma::cmdDBPath_Click);
    connect(m_cmdConfigPath, &ui::Button::clicked, this, &frmSelectFirma::cmdConfigPath_Click);

    DialogLook::FinishFrame(this, parent, QSize(7500, 5400), false);
    Form_Load();
}

frmSelectFirma::~frmSelectFirma() = default;

void frmSelectFirma::Form_Load()
{
    m_isLoading = true;
    InitGUI();
    LoadFirmen(gSelectFirma.Firma);
    m_sevDBPath->setText(gBasePath + QStringLiteral("Firmen"));
    m_chkShowDlg->setChecked(true);
    m_sevRegister->setSelectedItem(QStringLiteral("ID_1"));
}

void frmSelectFirma::InitGUI()
{
    DialogLook::ApplyColors(m_wizPane, {m_sevFirma, m_sevName, m_sevDBPath},
                            {m_cmdNew, m_cmdConnect, m_cmdDelete, m_cmdRestore, m_cmdDBPath, m_cmdConfigPath, m_cmdOK,
                             m_cmdCancel},
                            {m_chkShowDlg, m_lblFirmaVerwalten, m_lblFirmaInfo});
    if (const std::shared_ptr<VyxUtils::CColor> color = gColor) {
        PassOver([&] { m_sevRegister->setBackColor(color->PanelBackColor()); });
        PassOver([&] { m_sevRegister->setBackColor2(color->BackColor()); });
        PassOver([&] { m_sevRegister->setForeColor(color->ButtonForeColor()); });
    }
}

void frmSelectFirma::LoadFirmen(const QString &name)
{
    try {
        m_sevFirma->ClearList();
        m_sevFirma->setText(QString());
        m_sevName->setText(QString());
        m_sevDBPath->setLocked(false);
        m_sevDBPath->setText(QString());
        m_sevDBPath->setLocked(true);

        if (DirExists(gBasePath)) {
            const QStringList names = QDir(gBasePath).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
            for (const QString &folder : names) {
                if (mdlDezuzorurodu50::IsCompleteCompany(gBasePath + folder))
                    m_sevFirma->AddItem(folder);
            }
            m_isLoading = false;
        }
        const bool any = m_sevFirma->ListCount() > 0;
        for (QWidget *control : {static_cast<QWidget *>(m_cmdOK), static_cast<QWidget *>(m_cmdDelete),
                                 static_cast<QWidget *>(m_cmdRestore)})
            control->setEnabled(any);
        if (!any) {
            sevFirma_Click();
            return;
        }
        const int index = name.isEmpty() ? 0 : m_sevFirma->FindItem(name);
        if (index >= 0)
            m_sevFirma->setListIndex(index);
        else
            sevFirma_Click();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmSelectFirma.LoadFirmen"));
    }
}

QString frmSelectFirma::selectedFirma() const
{
    const int index = m_sevFirma->listIndex();
    return index >= 0 ? m_sevFirma->List(index) : QString();
}

void frmSelectFirma::sevFirma_Click()
{
    const QString name = selectedFirma();
    m_lblFirmaVerwalten->setText(name);
    m_lblFirmaInfo->setText(name);
    if (m_isLoading || name.isEmpty())
        return;
    const QString sqlServer = mdlDezuzorurodu50::ReadProfile(QStringLiteral("DATABASE"), QStringLiteral("SQLServerActive"),
                                                             configIni(gBasePath + name + QLatin1Char('/')));
    if (auto *bar = qobject_cast<QTabBar *>(m_sevRegister->tabBar()))
        bar->setTabVisible(m_sevRegister->Tabs(QStringLiteral("ID_3"))->index() - 1, sqlServer != QLatin1String("1"));
}

void frmSelectFirma::txtStatus_Change()
{
    if (const auto percent = StartupDialogs::StatusPercent(m_txtStatus->text()))
        m_mainProgressBar->setValue(*percent);
}

void frmSelectFirma::close(bool ok)
{
    m_closing = true;
    done(ok ? QDialog::Accepted : QDialog::Rejected);
}

void frmSelectFirma::choose(bool restore)
{
    gSelectFirma.Firma = selectedFirma();
    gSelectFirma.bRestore = restore;
    gSelectFirma.bOK = true;
    gShowFirmenDlg = m_chkShowDlg->isChecked();
    close(true);
}

void frmSelectFirma::cmdOK_Click()
{
    if (m_cmdOK->isEnabled())
        choose(false);
}

void frmSelectFirma::cmdCancel_Click()
{
    gSelectFirma = SelectFirmaRecord{false, false, QString()};
    gShowFirmenDlg = false;
    close(false);
}

void frmSelectFirma::setWorking(bool working)
{
    ui::SetMousePointer(working ? ui::Pointer::Hourglass : ui::Pointer::Default);
    for (QWidget *control : std::initializer_list<QWidget *>{m_sevName, m_sevDBPath, m_cmdNew, m_cmdRestore,
                                                             m_cmdConnect})
        control->setEnabled(!working);
    if (working)
        m_mainProgressBar->setValue(0);
    m_mainProgressBar->setVisible(working);
}

bool frmSelectFirma::nameGiven(const QString &name)
{
    if (StartupDialogs::IsValidCompanyName(name))
        return true;
    ui::MsgBox(name.isEmpty() ? QStringLiteral("Sie müssen eine Bezeichnung für diese Firma eingeben.")
                              : StartupDialogs::CompanyNameSigns,
               ui::vbInformation, SystemTitle);
    m_sevName->SetFocus();
    return false;
}

bool frmSelectFirma::companyIsNew(const QString &companyFolder)
{
    if (!QFileInfo::exists(companyFolder))
        return true;
    ui::MsgBox(QStringLiteral("Diese Firma ist bereits vorhanden. Bitte geben Sie eine andere Bezeichnung ein."),
               ui::vbInformation, SystemTitle);
    m_sevName->SetFocus();
    return false;
}

bool frmSelectFirma::databaseFolderChosen()
{
    if (DirExists(m_sevDBPath->text()))
        return true;
    ui::MsgBox(QStringLiteral("Sie müssen ein gültiges Datenbank Verzeichnis auswählen."), ui::vbInformation, SystemTitle);
    m_sevDBPath->SetFocus();
    return false;
}

void frmSelectFirma::cmdNew_Click()
{
    const QString name = m_sevName->text().trimmed();
    const QString companyFolder = gBasePath + name + QLatin1Char('/');
    if (!nameGiven(name) || !databaseFolderChosen() || !companyIsNew(companyFolder))
        return;
    const QString databaseFolder = AppendSlash(m_sevDBPath->text().trimmed()) + name + QLatin1Char('/');
    try {
        if (QFileInfo(databaseFolder + MainDatabase).isFile()) {
            if (ui::MsgBox(StartupDialogs::ExistingDatabaseQuestion(), ui::vbYesNo | ui::vbQuestion, SystemTitle)
                == ui::vbYes)
                connectTo(companyFolder, databaseFolder);
            return;
        }

        setWorking(true);
        const CompanyArchives::Progress progress = StartupDialogs::ProgressInto(m_txtStatus);
        // The databases and the company folder whole or not at all, as the company wizard makes them.
        const platform::zip::ZipStatus status =
            CompanyArchives::RestoreCompany(gAppPath + QStringLiteral("DefDB.zip"), databaseFolder, companyFolder, progress);
        if (!status)
            failedCreation();
        setWorking(false);
        LoadFirmen(name);
        m_sevRegister->setSelectedItem(QStringLiteral("ID_1"));
    } catch (const platform::Error &e) {
        setWorking(false);
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmSelectFirma.cmdNew_Click"));
    }
}

void frmSelectFirma::connectTo(const QString &companyFolder, const QString &databaseFolder)
{
    // A company another program has open is its: nothing is made for it here.
    const auto refuseHeld = [&databaseFolder] {
        const QString held = StartupDialogs::ConnectionHeldMessage(databaseFolder);
        if (!held.isEmpty())
            ui::MsgBox(held, ui::vbInformation, SystemTitle);
        return !held.isEmpty();
    };
    if (refuseHeld())
        return;
    if (const QString secondChain =
            RestoreChecks::SecondChainRefusal(companyFolder, databaseFolder, mdlDezuzorurodu50::ComputerName());
        !secondChain.isEmpty()) {
        ui::MsgBox(secondChain, ui::vbExclamation, SystemTitle);
        return;
    }
    try {
        setWorking(true);
        m_mainProgressBar->hide();
        {
            ado::Connection test(mdlDezuzorurodu50::JetConnectionString(databaseFolder, MainDatabase));
            test.Open();
            test.Close();
        }
        QCoreApplication::processEvents();
        m_mainProgressBar->show();
        const platform::zip::ZipStatus status = CompanyArchives::RestoreCompany(
            QString(), databaseFolder, companyFolder, StartupDialogs::ProgressInto(m_txtStatus),
            CompanyArchives::Restore::Connection);
        if (!status)
            failedCreation();
        setWorking(false);
        LoadFirmen(QFileInfo(companyFolder.chopped(1)).fileName());
        m_sevRegister->setSelectedItem(QStringLiteral("ID_1"));
    } catch (const platform::Error &e) {
        setWorking(false);
        if (e.number() == ado::ErrorNumber::AlreadyOpen && refuseHeld())
            return;
        ui::MsgBox(QStringLiteral("Die Verbindung zur Datenbank konnte nicht hergestellt werden.") + CrLf + CrLf
                       + QStringLiteral("Stellen Sie sicher, dass das Verzeichnis nicht schreibgeschützt ist und Sie "
                                        "über ausreichende Rechte verfügen."),
                   ui::vbCritical, SystemTitle);
    }
}

void frmSelectFirma::cmdConnect_Click()
{
    const QString name = m_sevName->text().trimmed();
    const QString companyFolder = gBasePath + name + QLatin1Char('/');
    if (!nameGiven(name) || !companyIsNew(companyFolder) || !databaseFolderChosen())
        return;
    const QString databaseFolder = AppendSlash(m_sevDBPath->text());
    if (!QFileInfo(databaseFolder + MainDatabase).isFile()) {
        ui::MsgBox(StartupDialogs::NoDatabaseFound, ui::vbInformation, SystemTitle);
        m_sevDBPath->SetFocus();
        return;
    }
    connectTo(companyFolder, databaseFolder);
}

bool frmSelectFirma::checkProtectionPassword()
{
    const QString companyFolder = gBasePath + selectedFirma() + QLatin1Char('/');
    const QString stored = ProtectionPassword::ReadStored(AppendSlash(databaseFolderOf(companyFolder)));
    if (!ProtectionPassword::IsSet(stored))
        return true;
    gKennwort = KennwortRecord{};
    {
        frmKennwort dialog(this);
        dialog.exec();
    }
    if (!gKennwort.bOK)
        return false;
    if (!ProtectionPassword::Matches(stored, gKennwort.Kennwort)) {
        ui::MsgBox(QStringLiteral("Das von Ihnen eingegebene Kennwort ist ungültig."), ui::vbCritical,
                   QStringLiteral("Sicherheit"));
        return false;
    }
    return true;
}

void frmSelectFirma::cmdDelete_Click()
{
    try {
        if (ui::MsgBox(QStringLiteral("Möchten Sie diese Firma wirklich löschen?") + CrLf + CrLf
                           + QStringLiteral("ACHTUNG: Diese Daten gehen unwiederbringlich verloren!") + CrLf
                           + QStringLiteral("Falls Sie eine vorhandene Sicherung erstellt haben, kann diese "
                                            "wiederhergestellt werden."),
                       ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, QStringLiteral("Firma löschen..."))
            != ui::vbYes)
            return;
        const QString company = selectedFirma();
        if (company.isEmpty())
            return;
        const QString companyFolder = gBasePath + company + QLatin1Char('/');
        if (!checkProtectionPassword())
            return;
        if (ado::isInUse(companyFolder + QStringLiteral("Order.mdb"))) {
            ui::MsgBox(QStringLiteral("Diese Firma konnte nicht gelöscht werden, da die lokale Buchungsdatenbank in "
                                      "Benutzung ist."),
                       ui::vbExclamation, SystemTitle);
            return;
        }
        if (ado::isInUse(companyFolder + QStringLiteral("Settings.mdb"))) {
            ui::MsgBox(QStringLiteral("Diese Firma konnte nicht gelöscht werden, da die Konfigurationsdatenbank in "
                                      "Benutzung ist."),
                       ui::vbExclamation, SystemTitle);
            return;
        }
        const QString databaseFolder = databaseFolderOf(companyFolder);
        if (!databaseFolder.isEmpty() && ado::isInUse(AppendSlash(databaseFolder) + MainDatabase)) {
            ui::MsgBox(QStringLiteral("Diese Firma konnte nicht gelöscht werden, da die Zentraldatenbank in Benutzung "
                                      "ist."),
                       ui::vbExclamation, SystemTitle);
            return;
        }

        ui::SetMousePointer(ui::Pointer::Hourglass);
        const bool deleteDatabase = mayDeleteDatabaseFolder(databaseFolder, company);
        if (deleteDatabase) {
            QString path = AppendSlash(databaseFolder);
            mdlAPIDeclare::ShellDelete(path, nullptr, false, false, false, false, true);
        }
        QString path = companyFolder;
        mdlAPIDeclare::ShellDelete(path, nullptr, false, false, false, false, true);
        QCoreApplication::processEvents();
        mdlDezuzorurodu50::Pause(300);
        LoadFirmen(QString());
        ui::SetMousePointer(ui::Pointer::Default);
        if (!deleteDatabase && DirExists(databaseFolder))
            ui::MsgBox(QStringLiteral("Der Datenbankordner '%1' wurde nicht gelöscht, da er von einer weiteren Firma "
                                      "verwendet wird oder keine Firmendatenbank enthält.")
                           .arg(QDir::toNativeSeparators(databaseFolder)),
                       ui::vbInformation, SystemTitle);
    } catch (const platform::Error &e) {
        ui::SetMousePointer(ui::Pointer::Default);
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmSelectFirma.cmdDelete_Click"));
    }
}

void frmSelectFirma::cmdRestore_Click()
{
    if (!m_cmdRestore->isEnabled())
        return;
    bool allowed = false;
    PassOver([&] { allowed = checkProtectionPassword(); });
    if (allowed)
        choose(true);
}

void frmSelectFirma::openFolder(const QString &folder)
{
    // Only an existing folder goes to the desktop.
    if (!DirExists(folder)) {
        ui::MsgBox(QStringLiteral("Der Ordner '%1' ist nicht vorhanden.").arg(QDir::toNativeSeparators(folder)),
                   ui::vbInformation, SystemTitle);
        return;
    }
    ui::ShellOpen(folder);
}

void frmSelectFirma::cmdDBPath_Click()
{
    try {
        openFolder(databaseFolderOf(gBasePath + selectedFirma() + QLatin1Char('/')));
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmSelectFirma.cmdDBPath_Click"));
    }
}

void frmSelectFirma::cmdConfigPath_Click()
{
    try {
        openFolder(gBasePath + selectedFirma() + QLatin1Char('/'));
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmSelectFirma.cmdConfigPath_Click"));
    }
}

void frmSelectFirma::reject()
{
    if (m_closing)
        QDialog::reject();
    else
        cmdCancel_Click();
}
