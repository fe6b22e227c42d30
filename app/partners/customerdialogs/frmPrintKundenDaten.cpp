/*
 * Asks for an address in seven fields that are filled from the global gPrintKundenDaten and
 * written back to it on OK. ShowPrintKundenDaten builds the dialog, runs it modally and returns
 * the bOK flag that either button has set. The constructor creates and wires the controls before
 * InitForm fills them. A single touch-input button serves all the fields: focus moves it from
 * field to field, and its tag tells cmdKelvane_Click which one is meant.
 */
#include "frmPrintKundenDaten.h"

#include "common/DialogLook.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"
#include "common/TouchInput.h"

#include <Button.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Recordset.h>
#include <WizardPane.h>

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

using mdlDezuzorurodu50::Internal::PassOver;
using platform::ui::Button;
using platform::ui::CaptionEdit;

const QString MessageTitle = QStringLiteral("Systemmeldung...");

// Takes any box layout, so the same helper serves the vertical field list and the horizontal
// postcode and town row. Name and caption are read as Latin-1, so they should stay plain ASCII: an
// umlaut from a UTF-8 source would show as two characters. The object name must be unique among
// the fields, because cmdKelvane_Click finds its field by it.
CaptionEdit *addField(QWidget *parent, QBoxLayout *layout, const char *name, const char *caption, int maxLength)
{
    auto *field = new CaptionEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setCaption(QString::fromLatin1(caption));
    field->setMaxLength(maxLength);
    layout->addWidget(field);
    return field;
}

} // namespace

frmPrintKundenDaten::frmPrintKundenDaten(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("frmPrintKundenDaten"));
    setWindowTitle(QStringLiteral("Kundendaten"));
    const DialogLook::Frame frame = DialogLook::BuildFrame(
        this, QStringLiteral("Kundendaten eingeben..."),
        QStringLiteral("Bitte geben Sie die nötigen Kundendaten ein. Diese werden für den Druck von Quittungen "
                       "benötigt."));
    m_wizPane = frame.pane;
    m_sevAnrede = addField(frame.pane, frame.fields, "sevAnrede", "Anrede", 30);
    // The salutation can be picked from the list that LoadAnreden fills or typed freely.
    m_sevAnrede->setListStyle(CaptionEdit::ListEditable);
    m_sevAnrede->setSorted(true);
    m_sevVorname = addField(frame.pane, frame.fields, "sevVorname", "Vorname", 50);
    m_sevName = addField(frame.pane, frame.fields, "sevName", "Name", 50);
    m_sevFirma = addField(frame.pane, frame.fields, "sevFirma", "Firma", 100);
    m_sevStrasse = addField(frame.pane, frame.fields, "sevStrasse", "Strasse", 100);
    auto *town = new QHBoxLayout;
    frame.fields->addLayout(town);
    m_sevPLZ = addField(frame.pane, town, "sevPLZ", "PLZ", 10);
    m_sevOrt = addField(frame.pane, town, "sevOrt", "Ort", 100);
    // Spare width is shared one to two, so of 300 pixels the postcode gets about 100 and the town
    // about 200.
    town->setStretch(0, 1);
    town->setStretch(1, 2);
    // The town is left out because it stands beside the postcode, not in the left column whose
    // captions are lined up.
    DialogLook::AlignCaptions({m_sevAnrede, m_sevVorname, m_sevName, m_sevFirma, m_sevStrasse, m_sevPLZ});

    const DialogLook::Buttons buttons = DialogLook::AddButtons(frame, QStringLiteral("&Speichern"), false);
    m_cmdOK = buttons.ok;
    m_cmdCancel = buttons.cancel;
    // Neither button is the default: Enter in a field saves nothing.
    for (Button *button : {m_cmdOK, m_cmdCancel}) {
        button->setDefault(false);
        button->setAutoDefault(false);
    }
    m_cmdKelvane = DialogLook::AddKelvaneButton(this);

    connect(m_cmdOK, &Button::clicked, this, &frmPrintKundenDaten::cmdOK_Click);
    connect(m_cmdCancel, &Button::clicked, this, &frmPrintKundenDaten::cmdCancel_Click);
    connect(m_cmdKelvane, &Button::clicked, this, &frmPrintKundenDaten::cmdKelvane_Click);
    // Focus brings the touch button to the field, and a field's own input request runs the same
    // handler as a click on that button. The lambda copies the pointer, so each connection keeps
    // its own field.
    for (CaptionEdit *field : {m_sevAnrede, m_sevVorname, m_sevName, m_sevFirma, m_sevStrasse, m_sevPLZ, m_sevOrt}) {
        connect(field, &CaptionEdit::GotFocus, this,
                [this, field] { mdlDezuzorurodu50::ShowKelvaneButton(m_cmdKelvane, field); });
        connect(field, &CaptionEdit::InputRequest, this, &frmPrintKundenDaten::cmdKelvane_Click);
    }
    // On the two dialog buttons there is no field to enter text into, so the touch button is
    // hidden.
    for (Button *button : {m_cmdOK, m_cmdCancel})
        connect(button, &Button::GotFocus, this, [this] { mdlDezuzorurodu50::HideKelvaneButton(m_cmdKelvane, this); });

    // Must follow the creation of all fields and buttons, since it colours them, hides the touch
    // button and sets the texts.
    InitForm();
    DialogLook::FinishFrame(this, owner, QSize(6480, 4560), false);
}

frmPrintKundenDaten::~frmPrintKundenDaten() = default;

void frmPrintKundenDaten::InitForm()
{
    DialogLook::ApplyColors(m_wizPane, {m_sevAnrede, m_sevName, m_sevVorname, m_sevFirma, m_sevStrasse, m_sevPLZ, m_sevOrt},
                            {m_cmdOK, m_cmdCancel, m_cmdKelvane});
    m_cmdKelvane->hide();
    // The list is built before the texts are set, so the salutation handed in by the caller is
    // written to the field last.
    PassOver([this] { LoadAnreden(); });
    const std::pair<CaptionEdit *, const QString *> texts[] = {
        {m_sevAnrede, &gPrintKundenDaten.Anrede}, {m_sevVorname, &gPrintKundenDaten.Vorname},
        {m_sevName, &gPrintKundenDaten.Name},     {m_sevFirma, &gPrintKundenDaten.Firma},
        {m_sevStrasse, &gPrintKundenDaten.Strasse}, {m_sevPLZ, &gPrintKundenDaten.PLZ},
        {m_sevOrt, &gPrintKundenDaten.Ort}};
    // Each text is set in a step of its own, so one failing field does not keep the others from
    // being filled.
    for (const auto &[field, text] : texts)
        PassOver([field, text] { field->setText(*text); });
}

void frmPrintKundenDaten::LoadAnreden()
{
    m_sevAnrede->ClearList();
    try {
        // Without a connection the list stays empty and the dialog remains usable.
        if (!gConnection)
            return;
        ado::Recordset rs;
        rs.setCursorLocation(ado::adUseClient);
        // GROUP BY yields each salutation once: Herr, Frau, Herr become Frau, Herr. The condition
        // drops empty strings and also Null, because a comparison with Null is not true in SQL.
        rs.Open(QStringLiteral("SELECT Anrede FROM tbKunden WHERE (Anrede<>'') GROUP BY Anrede ORDER BY Anrede ASC;"),
                gConnection, ado::adOpenStatic, ado::adLockReadOnly);
        for (; !rs.Eof(); rs.MoveNext())
            m_sevAnrede->AddItem(mdlDezuzorurodu50::TextOf(mdlDezuzorurodu50::GetFieldValue(rs.Fields(0))));
    } catch (const platform::Error &) {
        // The entries added so far stay; the salutation can still be typed.
    }
}

void frmPrintKundenDaten::cmdOK_Click()
{
    try {
        // Shows the message first and then sets the focus, so the user returns to the field that
        // has to be filled.
        const auto refuse = [](CaptionEdit *field, const char *text) {
            platform::ui::MsgBox(QString::fromUtf8(text), platform::ui::vbOKOnly | platform::ui::vbInformation,
                                 MessageTitle);
            field->SetFocus();
        };
        const auto blank = [](const CaptionEdit *field) { return field->text().trimmed().isEmpty(); };
        // One of the two is enough: a company without a name passes. Blanks count as missing.
        // Salutation and first name are not checked at all.
        if (blank(m_sevName) && blank(m_sevFirma))
            return refuse(m_sevName, "Sie müssen ein Namen oder Firma für diesen Kunden eingeben.");
        if (blank(m_sevStrasse))
            return refuse(m_sevStrasse, "Sie müssen eine Strasse für diesen Kunden eingeben.");
        if (blank(m_sevPLZ))
            return refuse(m_sevPLZ, "Sie müssen eine PLZ für diesen Kunden eingeben.");
        if (blank(m_sevOrt))
            return refuse(m_sevOrt, "Sie müssen ein Ort für diesen Kunden eingeben.");
        // Writing starts after all checks have passed, so a refused OK leaves the record as the
        // caller filled it.
        gPrintKundenDaten.Anrede = m_sevAnrede->text().trimmed();
        gPrintKundenDaten.Name = m_sevName->text().trimmed();
        gPrintKundenDaten.Vorname = m_sevVorname->text().trimmed();
        gPrintKundenDaten.Firma = m_sevFirma->text().trimmed();
        gPrintKundenDaten.Strasse = m_sevStrasse->text().trimmed();
        gPrintKundenDaten.PLZ = m_sevPLZ->text().trimmed();
        gPrintKundenDaten.Ort = m_sevOrt->text().trimmed();
        // Set last, after all seven entries are stored. If an error is raised before this, it is
        // shown and the dialog stays open.
        gPrintKundenDaten.bOK = true;
        done(QDialog::Accepted);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmPrintKundenDaten.cmdOK_Click"));
    }
}

void frmPrintKundenDaten::cmdCancel_Click()
{
    // Typed entries are dropped; the record's texts stay as they were and just the flag changes.
    gPrintKundenDaten.bOK = false;
    done(QDialog::Rejected);
}

void frmPrintKundenDaten::cmdKelvane_Click()
{
    PassOver([this] {
        for (CaptionEdit *field : {m_sevAnrede, m_sevVorname, m_sevName, m_sevFirma, m_sevStrasse, m_sevPLZ, m_sevOrt}) {
            // The tag is compared with the object names given in addField. These differ, so at
            // most one field matches, and a tag that fits none of them does nothing.
            if (m_cmdKelvane->tag() == field->objectName())
                mdlDezuzorurodu50::ShowKelvaneDialog(field, field == m_sevPLZ ? mdlDezuzorurodu50::KelvaneDialog::Numeric
                                                                            : mdlDezuzorurodu50::KelvaneDialog::Text);
        }
    });
}

void frmPrintKundenDaten::reject()
{
    // Without a close box the dialog ends through its two buttons only; Esc does nothing.
}

void frmPrintKundenDaten::closeEvent(QCloseEvent *event)
{
    // Other requests to close, such as Alt+F4, end here. The two buttons finish the dialog through
    // done() and do not depend on this event being accepted.
    event->ignore();
}

bool ShowPrintKundenDaten(QWidget *owner)
{
    frmPrintKundenDaten dialog(owner);
    dialog.exec();
    // Both ways out of the dialog write bOK, so the flag is current and the result of exec() is
    // not needed. The dialog object ends with this function; the entries live on in
    // gPrintKundenDaten.
    return gPrintKundenDaten.bOK;
}
