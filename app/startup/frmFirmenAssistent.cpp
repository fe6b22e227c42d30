#include "frmFirmenAssistent.h"

#include "RestoreChecks.h"

#include "CompanyArchives.h"
#include "CompanyFolders.h"
#include "ProfileAccess.h"
#include "StartupDialogs_p.h"
#include "StartupSupport.h"
#include "common/ErrorReport.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"

#include <CColor.h>
#include <CaptionEdit.h>
#include <CheckBox.h>
#include <Controls.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Twips.h>
#include <Windows.h>
#include <WizardCtl.h>
#include <WizardPane.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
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

void information(const QString &text)
{
    ui::MsgBox(text, ui::vbInformation, SystemTitle);
}

void failure(const QString &text)
{
    ui::MsgBox(text, ui::vbCritical, SystemTitle);
}

} // namespace

frmFirmenAssistent::frmFirmenAssistent(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFirmenAssistent"));
    setWindowTitle(QStringLiteral("Konfiguration"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_mainWizard = new VyxWizardControls::WizardCtl(this);
    m_mainWizard->setObjectName(QStringLiteral("mainWizard"));
    outer->addWidget(m_mainWizard);

    const struct
    {
        const char *title;
        const char *description;
    } pages[3] = {
        {"Assitent zur Firmenverwaltung...",
         "Es wurden keine Firmen im Datenverzeichnis des Produktes gefunden. Was möchten Sie als nächstes erledigen?"},
        {"Backup auswählen...",
         "Wählen Sie das Verzeichnis aus in dem Ihre Datensicherungen gespeichert sind. Wählen Sie anschließend das "
         "gewünschte Backup aus und klicken Sie auf Weiter."},
        {"Bezeichnung und Datenbankordner auswählen...",
         "Geben Sie eine Bezeichnung der Firma ein und wählen Sie den Speicherort für Ihre Daten. Klicken Sie "
         "anschließend auf Fertigstellen"},
    };
    QVBoxLayout *layouts[3];
    for (int i = 0; i < 3; ++i) {
        m_pages[i] = new VyxWizardControls::WizardPane;
        m_pages[i]->setShowHeader(true);
        m_pages[i]->setHeaderTitle(QString::fromUtf8(pages[i].title));
        m_pages[i]->setHeaderDescription(QString::fromUtf8(pages[i].description));
        m_mainWizard->addPane(m_pages[i], i);
        layouts[i] = new QVBoxLayout(m_pages[i]);
        layouts[i]->setContentsMargins(16, 10, 16, 10);
    }
    m_mainWizard->setPanes(3);

    const char *options[3] = {"Eine neue Firma erstellen", "Mit einer bestehenden Firma verbinden",
                              "Eine Datensicherung wiederherstellen"};
    for (int i = 0; i < 3; ++i) {
        m_optAuswahl[i] = new QRadioButton(QString::fromUtf8(options[i]), m_pages[0]);
        m_optAuswahl[i]->setObjectName(QStringLiteral("optAuswahl"));
        ui::SetControlIndex(m_optAuswahl[i], i);
        layouts[0]->addWidget(m_optAuswahl[i]);
        if (i == 0) {
            m_chkAddDemoDaten = new ui::CheckBox(m_pages[0]);
            m_chkAddDemoDaten->setObjectName(QStringLiteral("chkAddDemoDaten"));
            m_chkAddDemoDaten->setStyleSheet(QStringLiteral("QCheckBox { margin-left: 20px; }"));
            layouts[0]->addWidget(m_chkAddDemoDaten);
        }
        m_lblAuswahl[i] = new QLabel(m_pages[0]);
        m_lblAuswahl[i]->setObjectName(QStringLiteral("lblAuswahl"));
        ui::SetControlIndex(m_lblAuswahl[i], i);
        m_lblAuswahl[i]->setWordWrap(true);
        m_lblAuswahl[i]->setContentsMargins(20, 0, 0, 6);
        layouts[0]->addWidget(m_lblAuswahl[i]);
    }
    layouts[0]->addStretch(1);

    m_sevBackupFolder = StartupDialogs::FolderField(m_pages[1], "sevBackupFolder", QStringLiteral("Backup Verzeichnis"), true);
    layouts[1]->addWidget(m_sevBackupFolder);
    m_sevBackupFiles = new ui::DataGrid(m_pages[1]);
    m_sevBackupFiles->setObjectName(QStringLiteral("sevBackupFiles"));
    layouts[1]->addWidget(m_sevBackupFiles, 1);

    m_sevFirmenName = new ui::CaptionEdit(m_pages[2]);
    m_sevFirmenName->setObjectName(QStringLiteral("sevFirmenName"));
    m_sevFirmenName->setCaption(QStringLiteral("Bezeichnung der Firma"));
    m_sevFirmenName->setMaxLength(100);
    layouts[2]->addWidget(m_sevFirmenName);
    m_sevDBFolder = StartupDialogs::FolderField(m_pages[2], "sevDBFolder", QStringLiteral("Datenbankordner auswählen"), false);
    layouts[2]->addWidget(m_sevDBFolder);
    m_lblDBFolderInfo = new QLabel(m_pages[2]);
    m_lblDBFolderInfo->setObjectName(QStringLiteral("lblDBFolderInfo"));
    m_lblDBFolderInfo->setWordWrap(true);
    layouts[2]->addWidget(m_lblDBFolderInfo);
    layouts[2]->addStretch(1);

    m_txtStatus = new QLineEdit(this);
    m_txtStatus->setObjectName(QStringLiteral("txtStatus"));
    m_txtStatus->hide();

    connect(m_mainWizard, &VyxWizardControls::WizardCtl::NextClick, this, &frmFirmenAssistent::mainWizard_NextClick);
    connect(m_mainWizard, &VyxWizardControls::WizardCtl::PreviousClick, this,
            &frmFirmenAssistent::mainWizard_PreviousClick);
    connect(m_mainWizard, &VyxWizardControls::WizardCtl::FinishClick, this, &frmFirmenAssistent::mainWizard_FinishClick);
    connect(m_mainWizard, &VyxWizardControls::WizardCtl::CloseClick, this, &frmFirmenAssistent::mainWizard_CloseClick);
    connect(m_sevDBFolder, &ui::CaptionEdit::Change, this, &frmFirmenAssistent::sevDBFolder_Change);
    connect(m_sevBackupFolder, &ui::CaptionEdit::Change, this, &frmFirmenAssistent::sevBackupFolder_Change);
    connect(m_txtStatus, &QLineEdit::textChanged, this, &frmFirmenAssistent::txtStatus_Change);

    setMinimumSize(ui::TwipsToPixels(QSize(8400, 6000)));
    ui::PrepareModalDialog(this, parent);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    Form_Load();
    mdlDezuzorurodu50::CentreOnScreen(this);
}

frmFirmenAssistent::~frmFirmenAssistent() = default;

void frmFirmenAssistent::Form_Load()
{
    m_isLoading = true;
    InitGUI();
    StartupDialogs::SetUpArchiveList(m_sevBackupFiles, true);
    m_isLoading = false;
}

void frmFirmenAssistent::InitGUI()
{
    if (const std::shared_ptr<VyxUtils::CColor> color = gColor) {
        PassOver([&] { m_mainWizard->setBackColor(color->PanelBackColor()); });
        PassOver([&] { m_mainWizard->setBorderColor(color->BackColor()); });
        for (VyxWizardControls::WizardPane *page : m_pages) {
            PassOver([&] { page->setHeaderBackColor(color->TitleBackColor()); });
            PassOver([&] { page->setForeColor(color->ForeColor()); });
            PassOver([&] { page->setBackColor(color->PanelBackColor()); });
        }
        QList<QWidget *> plain = {m_chkAddDemoDaten, m_lblDBFolderInfo};
        for (int i = 0; i < 3; ++i)
            plain << m_optAuswahl[i] << m_lblAuswahl[i];
        for (QWidget *control : std::as_const(plain)) {
            PassOver([&] { ui::SetBackColor(control, color->PanelBackColor()); });
            PassOver([&] { ui::SetForeColor(control, color->ButtonForeColor()); });
        }
        for (ui::CaptionEdit *field : {m_sevBackupFolder, m_sevFirmenName, m_sevDBFolder})
            PassOver([&] { color->SetSevEingabeColor(field, 1, false); });
        PassOver([&] { color->SetSevDataGridColor(m_sevBackupFiles); });
    }
    m_chkAddDemoDaten->setText(QStringLiteral("Demo Daten hinzufügen - Es werden Artikeldaten inclusive Bilder sowie "
                                              "Kunden- und Lieferanten hinzugefügt. So können Sie in aller Ruhe die "
                                              "Software testen."));
    m_lblAuswahl[0]->hide();
    m_lblAuswahl[1]->setText(QStringLiteral("Wählen Sie diese Option, wenn sich bereits eine Firma auf diesem Computer "
                                            "oder im lokalen Netzwerk befindet. Es werden nur Verbindungseigenschaften "
                                            "festgelegt."));
    m_lblAuswahl[2]->setText(QStringLiteral("Erstellen Sie eine neue Firma auf Grundlage einer existierenden "
                                            "Datensicherung. Im nächsten Schritt können Sie die gewünchte "
                                            "Datensicherung auswählen."));
    m_lblDBFolderInfo->setText(QStringLiteral("HINWEIS:") + CrLf + CrLf
                               + QStringLiteral("In diesem Ordner wird ein neuer Ordner mit den Namen der Firma "
                                                "angelegt. Alle Daten z.B. Formulare, Bilder, Datenbanken etc sind in "
                                                "dem Firmenordner gespeichert.")
                               + CrLf + CrLf
                               + QStringLiteral("Stellen Sie sicher, dass alle Benutzer, die mit der Firma arbeiten, "
                                                "diesen Ordner lesen und beschreiben dürfen."));
    m_optAuswahl[0]->setChecked(true);
    m_chkAddDemoDaten->setChecked(true);
    m_sevFirmenName->setText(QString());
    m_sevDBFolder->setLocked(false);
    m_sevDBFolder->setText(gBasePath + QStringLiteral("Firmen/"));
    m_sevDBFolder->setLocked(true);
    m_sevBackupFolder->setText(mdlDezuzorurodu50::SpecialFolder(5));
    m_mainWizard->Reset();
}

int frmFirmenAssistent::option() const
{
    for (int i = 0; i < 3; ++i) {
        if (m_optAuswahl[i]->isChecked())
            return i;
    }
    return 0;
}

void frmFirmenAssistent::mainWizard_NextClick(qint16 page)
{
    if (page == 0 && option() != 2) {
        m_mainWizard->setPaneNumber(1);
        m_mainWizard->NextPane();
    } else if (page == 0) {
        ui::SetMousePointer(ui::Pointer::Hourglass);
        LoadBackupFiles();
        ui::SetMousePointer(ui::Pointer::Default);
        m_mainWizard->NextPane();
    } else if (page == 1) {
        if (m_sevBackupFiles->rowCount() == 0) {
            information(QStringLiteral("Es wurde kein Backup zur Wiederherstellung gefunden oder ausgewählt."));
            return;
        }
        m_mainWizard->NextPane();
    }
}

void frmFirmenAssistent::mainWizard_PreviousClick(qint16 page)
{
    if (page == 2 && option() != 2)
        m_mainWizard->Reset();
    else
        m_mainWizard->PreviousPane();
}

void frmFirmenAssistent::sevDBFolder_Change()
{
    const QString text = m_sevDBFolder->text();
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('/'))) {
        const bool locked = m_sevDBFolder->locked();
        m_sevDBFolder->setLocked(false);
        m_sevDBFolder->setText(text + QLatin1Char('/'));
        m_sevDBFolder->setLocked(locked);
    }
}

void frmFirmenAssistent::sevBackupFolder_Change()
{
    if (m_isLoading)
        return;
    ui::SetMousePointer(ui::Pointer::Hourglass);
    LoadBackupFiles();
    ui::SetMousePointer(ui::Pointer::Default);
}

void frmFirmenAssistent::txtStatus_Change()
{
    if (const auto percent = StartupDialogs::StatusPercent(m_txtStatus->text()))
        m_mainWizard->setProgressValue(*percent);
}

void frmFirmenAssistent::LoadBackupFiles()
{
    // Asked for again while the list is filled (a folder typed): filled once more afterwards.
    StartupDialogs::ListWithoutOverlap(m_listing, m_listAgain, [this] { listBackupFiles(); });
}

void frmFirmenAssistent::listBackupFiles()
{
    try {
        m_sevBackupFiles->Clear(false);
        QCoreApplication::processEvents();
        const QString folder = AppendSlash(m_sevBackupFolder->text());
        QList<std::pair<QFileInfo, QString>> refused;
        const QList<QFileInfo> found = CompanyArchives::FindArchives(
            folder, QLatin1String(CompanyArchives::Constants::BackupPrefix),
            QLatin1String(CompanyArchives::Constants::MainDatabaseEntry), [this](int done, int total) {
                if (done == 1) {
                    m_mainWizard->setProgressMin(0);
                    m_mainWizard->setProgressMax(total);
                    m_mainWizard->setProgressVisible(true);
                }
                m_mainWizard->setProgressValue(done);
            },
            &refused);
        StartupDialogs::FillArchiveList(m_sevBackupFiles, found, folder, refused);
    } catch (const platform::Error &) {
        // An archive that cannot be read is simply not offered.
    }
    m_mainWizard->setProgressVisible(false);
}

bool frmFirmenAssistent::IsBackupFile(const QString &folder, const QString &fileName) const
{
    return CompanyArchives::IsCompanyArchive(folder, fileName, QLatin1String(CompanyArchives::Constants::BackupPrefix),
                                             QLatin1String(CompanyArchives::Constants::MainDatabaseEntry));
}

int frmFirmenAssistent::ConnectFirma(const QString &databaseFolder, const QString &companyFolder)
{
    try {
        if (!QFileInfo(databaseFolder + MainDatabase).isFile())
            return ResultNoDatabase;
        // A company another program has open is its: nothing is made for it here.
        if (const QString held = StartupDialogs::ConnectionHeldMessage(databaseFolder); !held.isEmpty()) {
            m_unpackMessage = held;
            return ResultUnpackFailed;
        }
        showProgress();
        // The company folder appears whole or not at all.
        const platform::zip::ZipStatus status =
            CompanyArchives::RestoreCompany(QString(), databaseFolder, companyFolder,
                                            StartupDialogs::ProgressInto(m_txtStatus), CompanyArchives::Restore::Connection);
        m_mainWizard->setProgressVisible(false);
        if (!status) {
            m_unpackMessage = status.message;
            return ResultUnpackFailed;
        }
        return ResultDone;
    } catch (const platform::Error &) {
        m_mainWizard->setProgressVisible(false);
        return ResultError;
    }
}

int frmFirmenAssistent::offerConnection(const QString &question, const QString &databaseFolder,
                                        const QString &companyFolder)
{
    if (ui::MsgBox(question, ui::vbYesNo | ui::vbQuestion, SystemTitle) != ui::vbYes)
        return ResultDeclined;
    m_connectedInstead = true;
    return ConnectFirma(databaseFolder, companyFolder);
}

void frmFirmenAssistent::showProgress()
{
    m_mainWizard->setProgressMin(0);
    m_mainWizard->setProgressMax(100);
    m_mainWizard->setProgressValue(0);
    m_mainWizard->setProgressVisible(true);
}

int frmFirmenAssistent::unpackThenConnect(const QString &archive, const QString &databaseFolder,
                                          const QString &companyFolder)
{
    // The databases and the company folder in place whole or not at all: the company is
    // listed only once it can open.
    showProgress();
    const platform::zip::ZipStatus status =
        CompanyArchives::RestoreCompany(archive, databaseFolder, companyFolder, StartupDialogs::ProgressInto(m_txtStatus));
    m_mainWizard->setProgressVisible(false);
    if (!status) {
        m_unpackMessage = status.message;
        return ResultUnpackFailed;
    }
    return ResultDone;
}

int frmFirmenAssistent::CreateFirma(const QString &databaseFolder, const QString &companyFolder)
{
    m_connectedInstead = false;
    try {
        const QString folder = AppendSlash(databaseFolder);
        if (QFileInfo(folder + MainDatabase).isFile())
            return offerConnection(StartupDialogs::ExistingDatabaseQuestion(), folder, companyFolder);
        const QString archive = gAppPath + (m_chkAddDemoDaten->isChecked() ? QStringLiteral("DefDBDemoData.zip")
                                                                           : QStringLiteral("DefDB.zip"));
        return unpackThenConnect(archive, folder, companyFolder);
    } catch (const platform::Error &) {
        return ResultError;
    }
}

int frmFirmenAssistent::RestoreFirma(const QString &backupPath, const QString &databaseFolder,
                                     const QString &companyFolder)
{
    m_connectedInstead = false;
    m_missingKey.clear();
    try {
        const QString folder = AppendSlash(databaseFolder);
        if (QFileInfo(folder + MainDatabase).isFile())
            return offerConnection(StartupDialogs::Paragraphs({QStringLiteral("Datenrücksicherung nicht möglich!"),
                                                               StartupDialogs::ExistingDatabaseQuestion()}),
                                   folder, companyFolder);
        const int result = unpackThenConnect(backupPath, folder, companyFolder);
        if (result == ResultDone)
            m_missingKey = CompanyArchives::MissingKeyFor(companyFolder);
        return result;
    } catch (const platform::Error &) {
        return ResultError;
    }
}

void frmFirmenAssistent::reportConnection(int result)
{
    const QString reason = m_unpackMessage.isEmpty() ? QString() : CrLf + CrLf + m_unpackMessage;
    switch (result) {
    case ResultDone:
        information(QStringLiteral("Die Verbindung zu der gewünschten Firma wurde ordnungsgemäß hergestellt."));
        break;
    case ResultNoDatabase:
        information(StartupDialogs::NoDatabaseFound);
        break;
    default:
        failure(QStringLiteral("Es konnte keine Verbindung mit dieser Firma hergestellt werden!")
                + (reason.isEmpty() ? CrLf + CrLf + RightsHint : reason));
        break;
    }
}

void frmFirmenAssistent::mainWizard_FinishClick()
{
    try {
        const QString name = m_sevFirmenName->text().trimmed();
        if (!StartupDialogs::IsValidCompanyName(name)) {
            information(name.isEmpty() ? QStringLiteral("Sie müssen eine Bezeichnung für die Firma eingeben.")
                                       : StartupDialogs::CompanyNameSigns);
            m_sevFirmenName->SetFocus();
            return;
        }
        if (!DirExists(m_sevDBFolder->text())) {
            information(QStringLiteral("Bitte wählen Sie ein gültiges Datenbank Verzeichnis für die Firma aus."));
            return;
        }
        if (AppendSlash(m_sevDBFolder->text()).toUpper() == AppendSlash(gBasePath).toUpper()) {
            information(QStringLiteral("In diesem Verzeichnis kann keine Firma erstellt werden."));
            return;
        }
        const int chosen = option();
        QString backupPath;
        if (chosen == 2) {
            const int row = m_sevBackupFiles->row();
            if (const QString fault = StartupDialogs::ArchiveRowFault(m_sevBackupFiles, row); !fault.isEmpty()) {
                failure(QStringLiteral("Diese Datensicherung kann nicht wiederhergestellt werden.") + CrLf + CrLf + fault);
                return;
            }
            if (row > 0)
                backupPath = m_sevBackupFiles->CellText(row, QStringLiteral("Folder"))
                             + m_sevBackupFiles->CellText(row, QStringLiteral("FileName"));
            if (!QFileInfo(backupPath).isFile()) {
                failure(QStringLiteral("Das von Ihnen ausgewählte Backup '") + backupPath
                        + QStringLiteral("' konnte nicht gefunden werden, oder der Zugriff wurde verweigert."));
                return;
            }
            // A company made from the backup of an Austrian register signs on that register's chain:
            // beside the original still booking, two receipts would carry one number.
            if (const QStringList registers = RestoreChecks::ContinuedRegisters(backupPath); !registers.isEmpty()
                && ui::MsgBox(QStringLiteral("Diese Datensicherung enthält die RKSV Kasse %1. Die Firma, die aus ihr "
                                             "entsteht, setzt diese Kasse fort: Sie darf nur verwendet werden, wo die "
                                             "ursprüngliche Firma mit dieser Kasse nicht mehr bucht, sonst tragen zwei "
                                             "signierte Belege dieselbe Nummer.")
                                      .arg(registers.join(QStringLiteral(", ")))
                                  + CrLf + CrLf
                                  + QStringLiteral("Möchten Sie die Firma dennoch aus dieser Datensicherung anlegen?"),
                              ui::vbYesNo | ui::vbDefaultButton2 | ui::vbExclamation, SystemTitle)
                       != ui::vbYes)
                return;
        }

        const QString folder = AppendSlash(m_sevDBFolder->text());
        const QString companyFolder = gBasePath + name + QLatin1Char('/');
        m_mainWizard->FinishClickOK();
        m_mainWizard->InProgress(true);
        m_unpackMessage.clear();

        int result = ResultError;
        bool success = false;
        if (chosen == 1) {
            m_connectedInstead = true;
            result = ConnectFirma(folder, companyFolder);
        } else if (chosen == 0) {
            result = CreateFirma(folder + name, companyFolder);
        } else {
            result = RestoreFirma(backupPath, folder + name, companyFolder);
        }

        if (m_connectedInstead) {
            if (result != ResultDeclined)
                reportConnection(result);
            success = result == ResultDone;
        } else if (result == ResultDone) {
            information(chosen == 0 ? QStringLiteral("Ihre gewünschte Firma wurde erfolgreich erstellt.")
                                    : QStringLiteral("Ihre Datensicherung wurde erfolgreich wieder hergestellt."));
            if (chosen == 2 && !m_missingKey.isEmpty())
                ui::MsgBox(CompanyArchives::MissingKeyText(m_missingKey), ui::vbExclamation, SystemTitle);
            success = true;
        } else if (result == ResultNoDatabase) {
            // The unpacked archive held no main database: nothing to go on with.
            m_mainWizard->InProgress(false);
            m_mainWizard->Finished();
            return;
        } else if (result != ResultDeclined) {
            failure((chosen == 0 ? QStringLiteral("Die gewünschte Firma konnte nicht erstellt werden!")
                                 : QStringLiteral("Die Datensicherung konnte nicht wieder hergestellt werden!"))
                    + CrLf + CrLf + (m_unpackMessage.isEmpty() ? RightsHint : m_unpackMessage));
        }

        if (success) {
            gFirmenDatenDlg.bOK = true;
            close(true);
            return;
        }
        m_mainWizard->InProgress(false);
        m_mainWizard->Reset();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmFirmenAssistent.mainWizard.FinishClick"));
    }
}

void frmFirmenAssistent::mainWizard_CloseClick()
{
    gFirmenDatenDlg.bOK = false;
    close(false);
}

void frmFirmenAssistent::close(bool ok)
{
    m_closing = true;
    done(ok ? QDialog::Accepted : QDialog::Rejected);
}

void frmFirmenAssistent::closeEvent(QCloseEvent *event)
{
    if (!m_closing)
        event->ignore();
}

void frmFirmenAssistent::reject()
{
    mainWizard_CloseClick();
}
