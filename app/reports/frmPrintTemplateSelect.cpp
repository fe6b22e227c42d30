/*
 * Asks for the name and type of a new print template and leaves the answer in a global record. The
 * constructor builds the controls from a three-row table; the Create button takes the row of the
 * checked option, appends its extension to the typed name and tests the result against the folder
 * gPrint names, so gPrint.Folder has to be set beforehand. A refused name puts the focus back on
 * the name field and the dialog stays open. Create and Cancel set m_closing before they end the
 * dialog, because closeEvent ignores a close without it.
 */
#include "frmPrintTemplateSelect.h"
#include "frmPrint.h"

#include "common/DialogLook.h"
#include "common/ErrorReport.h"
#include "common/Globals.h"
#include "common/ShellRoutines.h"
#include "common/TouchInput.h"
#include "reports/frmPrint.h"

#include <Button.h>
#include <CColor.h>
#include <CaptionEdit.h>
#include <DialogSeam.h>
#include <Error.h>
#include <WizardPane.h>

#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ui = platform::ui;

PrintTemplateSelectRecord gPrintTemplateSelect;

namespace {

// A row's position is the index of its radio button, so rows and m_optWahl must keep the same
// order and length. The position is not the type: row 1 is CARD with typ 3, row 2 is REPORT with
// typ 2.
struct Choice
{
    const char *caption;
    qint32 typ;
    const char *extension;
};
// By option index.
const Choice Choices[3] = {
    {"LABEL: Etiketten, Paketaufkleber, Adressaufkleber, Visitenkarten, Kundenkarten oder ähnliches...", 1, ".lbl"},
    {"CARD: Karteikarten, Glückwunschkarten, Kundenbezogene Anschreiben, Registrierkarten oder ähnliches...", 3,
     ".crd"},
    {"REPORT: Listen, Berichte, Rechnungen, Speisekarten oder ähnliches...", 2, ".lst"},
};

} // namespace

frmPrintTemplateSelect::frmPrintTemplateSelect(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmPrintTemplateSelect"));
    setWindowTitle(QStringLiteral("Vorlagentyp"));
    const DialogLook::Frame frame = DialogLook::BuildFrame(
        this, QStringLiteral("Vorlage erstellen..."),
        QStringLiteral("Geben Sie ein Namen ein und wählen Sie ein für Ihren Druck geeignetes Format aus und klicken Sie "
                       "auf Erstellen."));
    m_wizPane = frame.pane;
    m_sevFileName = DialogLook::AddField(frame, QStringLiteral("sevFileName"), QStringLiteral("Name der Vorlage"));
    for (int i = 0; i < 3; ++i) {
        m_optWahl[i] = new QRadioButton(QString::fromUtf8(Choices[i].caption), this);
        m_optWahl[i]->setObjectName(QStringLiteral("optWahl%1").arg(i));
        frame.fields->addWidget(m_optWahl[i]);
    }
    // One option is checked from the start, and radio buttons under one parent exclude each other.
    // cmdOK_Click relies on this when it takes the third row without testing its button.
    m_optWahl[0]->setChecked(true);
    const DialogLook::Buttons buttons = DialogLook::AddButtons(frame, QStringLiteral("&Erstellen"), false);
    m_cmdOK = buttons.ok;
    m_cmdCancel = buttons.cancel;
    m_cmdKelvane = DialogLook::AddKelvaneButton(this);

    connect(m_cmdOK, &ui::Button::clicked, this, &frmPrintTemplateSelect::cmdOK_Click);
    connect(m_cmdCancel, &ui::Button::clicked, this, &frmPrintTemplateSelect::cmdCancel_Click);
    connect(m_cmdKelvane, &ui::Button::clicked, this, &frmPrintTemplateSelect::cmdKelvane_Click);
    connect(m_sevFileName, &ui::CaptionEdit::GotFocus, this,
            [this] { mdlDezuzorurodu50::ShowKelvaneButton(m_cmdKelvane, m_sevFileName); });
    // The touch button itself is left out here: hidden on its own focus, it would vanish while
    // being clicked.
    for (ui::Button *b : {m_cmdOK, m_cmdCancel})
        connect(b, &ui::Button::GotFocus, this, [this] { mdlDezuzorurodu50::HideKelvaneButton(m_cmdKelvane, this); });
    DialogLook::FinishFrame(this, owner, QSize(7200, 3900), false);
    InitGUI();
}

frmPrintTemplateSelect::~frmPrintTemplateSelect() = default;

void frmPrintTemplateSelect::InitGUI()
{
    DialogLook::ApplyColors(m_wizPane, {m_sevFileName}, {m_cmdCancel, m_cmdKelvane, m_cmdOK},
                            {m_optWahl[0], m_optWahl[1], m_optWahl[2]});
    m_cmdKelvane->hide();
}

// Typ and FileName are written before the checks, so after a refusal they hold the rejected values
// and only bOK tells whether they count. Example: "Preis" with the third option gives "Preis.lst"
// and Typ 2.
void frmPrintTemplateSelect::cmdOK_Click()
{
    try {
        const Choice &choice = m_optWahl[0]->isChecked() ? Choices[0] : m_optWahl[1]->isChecked() ? Choices[1] : Choices[2];
        gPrintTemplateSelect.Typ = choice.typ;
        gPrintTemplateSelect.FileName = m_sevFileName->text() + QLatin1String(choice.extension);
        // The name is joined to the template folder: it must stay a name inside it.
        if (!mdlAPIDeclare::IsBareFileName(gPrintTemplateSelect.FileName)) {
            ui::MsgBox(QStringLiteral("Bitte geben Sie ein gültigen Namen für Ihre Vorlage ein."),
                       ui::vbOKOnly | ui::vbInformation, QStringLiteral("Systemmeldung..."));
            gPrintTemplateSelect.bOK = false;
            m_sevFileName->SetFocus();
            return;
        }
        // The parts are joined without a separator, so Folder must bring its closing "/". The
        // extension is part of the comparison: an existing "Preis.lbl" does not stop a new
        // "Preis.crd".
        if (QFileInfo(gFormularPath + gPrint.Folder + gPrintTemplateSelect.FileName).isFile()) {
            ui::MsgBox(QStringLiteral("Es existiert bereits eine Datei mit diesem Namen. Bitte geben Sie ein gültigen "
                                      "Namen für Ihre Vorlage ein."),
                       ui::vbOKOnly | ui::vbInformation, QStringLiteral("Systemmeldung.."));
            gPrintTemplateSelect.bOK = false;
            m_sevFileName->SetFocus();
            return;
        }
        gPrintTemplateSelect.bOK = true;
        m_closing = true;
        accept();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmPrintTemplateSelect.cmdOK_Click"));
    }
}

// Leaves bOK alone; the caller's False is what marks the cancel.
void frmPrintTemplateSelect::cmdCancel_Click()
{
    m_closing = true;
    reject();
}

void frmPrintTemplateSelect::cmdKelvane_Click()
{
    try {
        if (!gKelvane || m_cmdKelvane->tag() != m_sevFileName->objectName())
            return;
        mdlDezuzorurodu50::ShowKelvaneDialog(m_sevFileName, mdlDezuzorurodu50::KelvaneDialog::Text, false);
    } catch (...) {
        // Touch input fails quietly: the field keeps its text.
    }
}

void frmPrintTemplateSelect::keyPressEvent(QKeyEvent *event)
{
    // Esc does not cancel: only the two buttons end the dialog.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Ignores a close from the window system until a button has ended the dialog. m_closing is not set
// back, so an instance serves one showing.
void frmPrintTemplateSelect::closeEvent(QCloseEvent *event)
{
    if (m_closing) {
        QDialog::closeEvent(event);
        return;
    }
    event->ignore();
}
