/*
 * Builds a modal dialog that offers the rows of tbBerichte in a pick list next to a caption field,
 * and passes the choice back through the global record gKasseAddSWBericht. The constructor creates
 * the controls and connects the signals, then LoadBerichte reads the rows and InitGUI preselects
 * from the record. List rows and m_berichte share one index, which is how a picked row is turned
 * back into its id and description. The record is written only by the OK and Cancel handlers.
 */
#include "frmKasseAddSWBericht.h"

#include "common/DialogLook.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"
#include "common/TouchInput.h"

#include <Button.h>
#include <CColor.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <Controls.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>
#include <WizardPane.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace {

using mdlDezuzorurodu50::Internal::PassOver;

// Limits both typed captions and names copied from a report, so the two uses must stay equal: a
// 60-character report name arrives in the field as its first 50 characters.
constexpr int CaptionLength = 50;

} // namespace

frmKasseAddSWBericht::frmKasseAddSWBericht(QWidget *owner)
    : QDialog(owner)
{
    using platform::ui::Button;
    using platform::ui::CaptionEdit;
    setObjectName(QStringLiteral("frmKasseAddSWBericht"));
    setWindowTitle(QStringLiteral("Bericht hinterlegen"));
    const DialogLook::Frame frame = DialogLook::BuildFrame(
        this, QStringLiteral("Bericht hinterlegen..."),
        QStringLiteral("Wählen Sie den gewünschten Bericht aus und klicken Sie auf OK. Bei der Auswahl eines Berichtes "
                       "wird die entsprechende Beschreibung angezeigt."));
    m_wizPane = frame.pane;

    m_sevBerichte = DialogLook::AddField(frame, QStringLiteral("sevBerichte"), QStringLiteral("Verfügbare Berichte"));
    m_sevBerichte->setListStyle(CaptionEdit::ListPickOnly);

    auto *info = new QHBoxLayout;
    auto *picture = new QLabel(m_wizPane);
    picture->setObjectName(QStringLiteral("imgInfo"));
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    picture->setAlignment(Qt::AlignTop);
    m_lblInfo = new QLabel(m_wizPane);
    m_lblInfo->setObjectName(QStringLiteral("lblInfo"));
    m_lblInfo->setWordWrap(true);
    m_lblInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_lblInfo->setMinimumHeight(48);
    info->addWidget(picture);
    // The stretch factor gives the text the spare width, while the icon keeps its own size.
    info->addWidget(m_lblInfo, 1);

    frame.fields->addLayout(info);
    m_sevBezeichnung = DialogLook::AddField(frame, QStringLiteral("sevBezeichnung"), QStringLiteral("Bezeichnung SW Taste"));
    m_sevBezeichnung->setMaxLength(CaptionLength);
    DialogLook::AlignCaptions({m_sevBerichte, m_sevBezeichnung});

    const DialogLook::Buttons buttons = DialogLook::AddButtons(frame, QStringLiteral("&OK"), false);
    m_cmdOK = buttons.ok;
    m_cmdCancel = buttons.cancel;
    m_cmdKelvane = DialogLook::AddKelvaneButton(this);

    connect(m_cmdOK, &Button::clicked, this, &frmKasseAddSWBericht::cmdOK_Click);
    connect(m_cmdCancel, &Button::clicked, this, &frmKasseAddSWBericht::cmdCancel_Click);
    connect(m_cmdKelvane, &Button::clicked, this, &frmKasseAddSWBericht::cmdKelvane_Click);
    connect(m_sevBerichte, &CaptionEdit::Click, this, &frmKasseAddSWBericht::sevBerichte_Change);
    // The list offers no touch input: its focus hides the touch key.
    connect(m_sevBerichte, &CaptionEdit::GotFocus, this,
            [this] { mdlDezuzorurodu50::HideKelvaneButton(m_cmdKelvane, this); });
    connect(m_sevBezeichnung, &CaptionEdit::GotFocus, this,
            [this] { mdlDezuzorurodu50::ShowKelvaneButton(m_cmdKelvane, m_sevBezeichnung); });
    // Opens the text input straight from the field, without the tag check that cmdKelvane_Click
    // makes.
    connect(m_sevBezeichnung, &CaptionEdit::InputRequest, this, [this] {
        PassOver([this] { mdlDezuzorurodu50::ShowKelvaneDialog(m_sevBezeichnung, mdlDezuzorurodu50::KelvaneDialog::Text); });
    });
    for (Button *button : {m_cmdOK, m_cmdCancel})
        connect(button, &Button::GotFocus, this, [this] { mdlDezuzorurodu50::HideKelvaneButton(m_cmdKelvane, this); });

    // LoadBerichte has to come before InitGUI, which searches m_berichte for the row to preselect.
    // Both run after the connections above, so a Click raised while the list is filled or
    // preselected already reaches sevBerichte_Change.
    LoadBerichte();
    InitGUI();
    DialogLook::FinishFrame(this, owner, QSize(6090, 3855), true);
}

frmKasseAddSWBericht::~frmKasseAddSWBericht() = default;

// Both lists are emptied first, so a second call does not double the entries. A null result leaves
// them empty. An error is shown here and goes no further, so the dialog still opens with the rows
// read up to then.
void frmKasseAddSWBericht::LoadBerichte()
{
    try {
        m_berichte.clear();
        m_sevBerichte->ClearList();
        const auto rows = gConnection->Execute(
            QStringLiteral("SELECT BerichtID, Name, Beschreibung FROM tbBerichte ORDER BY Name ASC;"));
        for (; rows && !rows->Eof(); rows->MoveNext()) {
            // All three fields are read before either list grows; a failing read therefore cannot
            // leave m_berichte and the visible list with different lengths.
            const Bericht bericht{rows->Fields(QStringLiteral("BerichtID")).Value().toInt(),
                                  mdlDezuzorurodu50::TextOf(rows->Fields(QStringLiteral("Name")).Value()),
                                  mdlDezuzorurodu50::TextOf(rows->Fields(QStringLiteral("Beschreibung")).Value())};
            m_berichte << bericht;
            m_sevBerichte->AddItem(bericht.name);
        }
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKasseAddSWBericht.LoadBerichte"));
    }
}

void frmKasseAddSWBericht::InitGUI()
{
    DialogLook::ApplyColors(m_wizPane, {m_sevBezeichnung, m_sevBerichte}, {m_cmdOK, m_cmdCancel, m_cmdKelvane});
    PassOver([this] {
        if (gColor)
            platform::ui::SetForeColor(m_lblInfo, gColor->ButtonForeColor());
    });
    m_cmdKelvane->hide();
    PassOver([this] { m_sevBezeichnung->setText(gKasseAddSWBericht.Bezeichnung); });
    PassOver([this] {
        // Id 0 stands for a key without a report. An id that matches no loaded row selects nothing
        // here, and cmdOK_Click refuses to finish while nothing is selected.
        if (gKasseAddSWBericht.BerichtID != 0) {
            for (int i = 0; i < m_berichte.size(); ++i) {
                if (m_berichte[i].id == gKasseAddSWBericht.BerichtID)
                    m_sevBerichte->setListIndex(i);
            }
        } else if (!m_berichte.isEmpty()) {
            // A key without a report starts on the first report by name.
            m_sevBerichte->setListIndex(0);
        }
    });
}

void frmKasseAddSWBericht::Form_Activate()
{
    DialogLook::PointerToButton(m_cmdOK);
}

bool frmKasseAddSWBericht::event(QEvent *event)
{
    // The base class handles the event first and its result is returned unchanged. Activation can
    // recur, for example after a message box closes, so Form_Activate must tolerate repeated
    // calls.
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return handled;
}

void frmKasseAddSWBericht::sevBerichte_Change()
{
    const int index = m_sevBerichte->listIndex();
    // Covers a list without a selection and an index beyond the loaded rows; description and
    // caption then stay as they are.
    if (index < 0 || index >= m_berichte.size())
        return;
    const Bericht &bericht = m_berichte[index];
    PassOver([&] { m_lblInfo->setText(bericht.beschreibung); });
    PassOver([&] {
        // The shortened name is compared, not the full one: a name over 50 characters would never
        // equal the field's text. A differing caption, including one typed by hand, is replaced by
        // the picked report's name.
        const QString name = bericht.name.left(CaptionLength);
        if (m_sevBezeichnung->text() != name)
            m_sevBezeichnung->setText(name);
    });
}

// Both checks come before the first write to the record, so a refused OK leaves it untouched and
// the dialog open.
void frmKasseAddSWBericht::cmdOK_Click()
{
    try {
        // A caption of blanks only counts as empty, and the trimmed text is what gets stored.
        const QString bezeichnung = m_sevBezeichnung->text().trimmed();
        if (bezeichnung.isEmpty()) {
            platform::ui::MsgBox(
                QStringLiteral("Sie müssen eine Bezeichnung für die Schnellwahltaste des Berichtes eingeben."),
                platform::ui::vbOKOnly | platform::ui::vbInformation, QStringLiteral("Systemmeldung..."));
            m_sevBezeichnung->SetFocus();
            return;
        }
        const int index = m_sevBerichte->listIndex();
        // Thrown to the catch below, which shows the message; without this check the index would
        // reach m_berichte out of range.
        if (index < 0 || index >= m_berichte.size())
            throw platform::Error(13, QStringLiteral("frmKasseAddSWBericht"),
                                  QStringLiteral("Typen unverträglich: es ist kein Bericht ausgewählt."));
        gKasseAddSWBericht.Bezeichnung = bezeichnung;
        // The list position is translated to the table's id: with row 2 selected, the id of the
        // third report by name is stored.
        gKasseAddSWBericht.BerichtID = m_berichte[index].id;
        gKasseAddSWBericht.bOK = true;
        done(QDialog::Accepted);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKasseAddSWBericht.cmdOK_Click"));
    }
}

void frmKasseAddSWBericht::cmdCancel_Click()
{
    gKasseAddSWBericht.bOK = false;
    done(QDialog::Rejected);
}

void frmKasseAddSWBericht::cmdKelvane_Click()
{
    PassOver([this] {
        // The button serves the caption field only while its tag carries that field's object name;
        // with any other tag the click does nothing.
        if (m_cmdKelvane->tag() == m_sevBezeichnung->objectName())
            mdlDezuzorurodu50::ShowKelvaneDialog(m_sevBezeichnung, mdlDezuzorurodu50::KelvaneDialog::Text);
    });
}
