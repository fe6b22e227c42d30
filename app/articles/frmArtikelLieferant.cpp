/*
 * Edits one supplier's order data for the article that is current in the article window.
 * ShowArtikelLieferant builds the dialog, Form_Load fills it from gArtikelLieferant or the
 * window's RS_ArtikelLieferant, and cmdOK_Click checks the input and writes it through that same
 * recordset. gArtikelLieferant carries both directions: the mode and preset price come in, bLoaded
 * and bOK go out. The recordsets belong to the article window, so that window has to be found
 * whenever a row is read or saved. A supplier added from here goes through gLieferantDetail, after
 * which the supplier list is loaded again.
 */
#include "frmArtikelLieferant.h"

#include "ArtikelFenster.h"
#include "LieferantenListe.h"

#include "common/DialogLook.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"
#include "common/TouchInput.h"
#include "shell/ModuleDispatch.h"
#include "shell/frmMDIMain.h"

#include <Button.h>
#include <CColor.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>
#include <WizardPane.h>

#include <QHBoxLayout>

namespace {

using mdlDezuzorurodu50::Internal::PassOver;
using platform::ui::CaptionEdit;

const QString MessageTitle = QStringLiteral("Systemmeldung...");
const QString Source = QStringLiteral("frmArtikelLieferant");
const QString LieferantenDetail = QStringLiteral("frmLieferantenDetail");
constexpr int MaxLieferZeit = 365;

void information(const QString &text)
{
    platform::ui::MsgBox(text, platform::ui::vbOKOnly | platform::ui::vbInformation, MessageTitle);
}

// Looks the window up anew on each call instead of keeping a pointer. Both recordsets are checked
// here so that callers can use them without a test of their own; a missing window or recordset
// becomes error 91, which the callers' catch blocks report.
ArtikelFenster &artikelFenster()
{
    ArtikelFenster *found = ArtikelFenster::Find();
    if (!found || !found->RS_Artikel() || !found->RS_ArtikelLieferant())
        throw platform::Error(91, Source, QStringLiteral("Objektvariable nicht festgelegt"));
    return *found;
}

// An empty or Null field counts as 0, so a delivery time or price left blank is saved as 0.
double numberIn(const CaptionEdit *field)
{
    const ado::Variant value = field->value();
    return value.isNull() || value.isEmpty() ? 0.0 : value.toDouble();
}

} // namespace

bool ShowArtikelLieferant(QWidget *owner)
{
    // The dialog is parented to the top-level window of owner, not to the control that was passed
    // in, so it is modal over the whole window.
    frmArtikelLieferant dialog(owner ? owner->window() : nullptr);
    dialog.Form_Load();
    // bLoaded is set at the end of Form_Load's presets. If they fail, the error has already been
    // reported, exec is skipped and bOK keeps the value the caller gave it.
    if (gArtikelLieferant.bLoaded)
        dialog.exec();
    return gArtikelLieferant.bOK;
}

frmArtikelLieferant::frmArtikelLieferant(QWidget *owner)
    : QDialog(owner)
{
    using platform::ui::Button;
    setObjectName(QStringLiteral("frmArtikelLieferant"));
    setWindowTitle(QStringLiteral("Bestelldaten"));
    const DialogLook::Frame frame = DialogLook::BuildFrame(
        this, QStringLiteral("Bestelldaten bearbeiten..."),
        QStringLiteral("Wählen Sie den Lieferant aus und geben Sie die Bestelldaten für den Artikel ein. Bei Bedarf "
                       "können Sie ein neuen Lieferanten anlegen."));
    m_pane = frame.pane;
    m_lieferant = new CaptionEdit(m_pane);
    m_lieferant->setObjectName(QStringLiteral("sevLieferant"));
    m_lieferant->setCaption(QStringLiteral("Lieferant"));
    m_lieferantNew = new Button(QStringLiteral("Neuer Lieferant"), m_pane);
    m_lieferantNew->setObjectName(QStringLiteral("cmdLieferantNew"));
    m_lieferantNew->setAutoDefault(false);
    auto *row = new QHBoxLayout;
    row->addWidget(m_lieferant, 1);
    row->addWidget(m_lieferantNew);
    frame.fields->addLayout(row);
    m_bestellNr = DialogLook::AddField(frame, QStringLiteral("sevBestellNr"), QStringLiteral("Bestell-Nr"));
    m_bestellNr->setMaxLength(50);
    m_lieferZeit = DialogLook::AddField(frame, QStringLiteral("sevLieferZeit"), QStringLiteral("Lieferzeit Tage"));
    m_lieferZeit->setFormat(CaptionEdit::FormatInteger);
    m_lieferZeit->setAllowedChars(QStringLiteral("0123456789"));
    // Three digits still admit 366 to 999; the Change handler below brings those down to 365.
    m_lieferZeit->setMaxLength(3);
    m_lieferZeit->setAlignment(1);
    m_ekPreis = DialogLook::AddField(frame, QStringLiteral("sevEKPreis"), QStringLiteral("EK-Preis Netto je VE"));
    m_ekPreis->setFormat(CaptionEdit::FormatCurrency);
    m_ekPreis->setMaxLength(15);
    m_ekPreis->setAlignment(1);
    DialogLook::AlignCaptions({m_lieferant, m_bestellNr, m_lieferZeit, m_ekPreis});
    const DialogLook::Buttons buttons = DialogLook::AddButtons(frame, QStringLiteral("&Speichern"), true);
    m_ok = buttons.ok;
    m_cancel = buttons.cancel;
    // Enter in a field does not save: "&Speichern" is no default button here.
    m_ok->setDefault(false);
    m_ok->setAutoDefault(false);
    // The button is shared by the three input fields. Its tag holds the object name of the field
    // it serves, and cmdKelvane_Click chooses by that tag.
    m_kelvane = DialogLook::AddKelvaneButton(this);

    connect(m_ok, &Button::clicked, this, &frmArtikelLieferant::cmdOK_Click);
    connect(m_cancel, &Button::clicked, this, &frmArtikelLieferant::cmdCancel_Click);
    connect(m_lieferantNew, &Button::clicked, this, &frmArtikelLieferant::cmdLieferantNew_Click);
    connect(m_kelvane, &Button::clicked, this, &frmArtikelLieferant::cmdKelvane_Click);
    // At most 365 days: a larger number typed is taken as 365.
    connect(m_lieferZeit, &CaptionEdit::Change, this, [this] {
        // Typing 400 gives 365. Setting the text may raise Change again, but 365 is not above the
        // limit, so the handler ends there.
        if (numberIn(m_lieferZeit) > MaxLieferZeit)
            m_lieferZeit->setText(QString::number(MaxLieferZeit));
    });
    for (CaptionEdit *field : {m_bestellNr, m_lieferZeit, m_ekPreis}) {
        connect(field, &CaptionEdit::GotFocus, this,
                [this, field] { mdlDezuzorurodu50::ShowKelvaneButton(m_kelvane, field); });
        // The request can come without a click on the button, so the tag is set to this field
        // first; otherwise cmdKelvane_Click would act on whichever field was tagged last.
        connect(field, &CaptionEdit::InputRequest, this, [this, field] {
            m_kelvane->setTag(field->objectName());
            cmdKelvane_Click();
        });
    }
    // The supplier field and these buttons take no typed text through the input dialog, so the
    // button disappears when one of them gets the focus.
    const auto hide = [this] { mdlDezuzorurodu50::HideKelvaneButton(m_kelvane, this); };
    connect(m_lieferant, &CaptionEdit::GotFocus, this, hide);
    for (Button *button : {m_cancel, m_lieferantNew})
        connect(button, &Button::GotFocus, this, hide);

    DialogLook::FinishFrame(this, owner, QSize(6600, 3400), false);
}

frmArtikelLieferant::~frmArtikelLieferant() = default;

// Runs before exec. The order matters: bLoaded is cleared first, the supplier list is filled next,
// and only after the remaining fields have their values does bLoaded become true.
void frmArtikelLieferant::Form_Load()
{
    gArtikelLieferant.bLoaded = false;
    // Mode -1 means a new row; any other value takes the path that edits the current row.
    const bool isNew = gArtikelLieferant.Mode == -1;
    PassOver([&] {
        DialogLook::ApplyColors(m_pane, {m_lieferant, m_bestellNr, m_lieferZeit, m_ekPreis},
                                {m_ok, m_cancel, m_lieferantNew, m_kelvane});
        if (gColor) {
            for (CaptionEdit *field : {m_lieferant, m_bestellNr, m_lieferZeit, m_ekPreis})
                PassOver([field] { gColor->SetSevEingabeColor(field, 3, false); });
        }
        m_pane->setHeaderTitle(isNew ? QStringLiteral("Neuer Lieferant für diesen Artikel...")
                                     : QStringLiteral("Bestelldaten bearbeiten..."));
    });
    m_kelvane->hide();
    // The supplier record dialog comes with the supplier window; until then no new supplier.
    m_lieferantNew->setVisible(ModuleDispatch::IsRegistered(LieferantenDetail));
    // Fills the list and also selects the supplier for the mode, so the presets below leave that
    // field's value alone.
    LoadLieferanten();
    try {
        if (isNew) {
            m_bestellNr->setText(QString());
            m_lieferZeit->setText(QStringLiteral("2"));
            // The starting price comes from the caller by way of gArtikelLieferant; the delivery
            // time starts at 2 days and the order number empty.
            m_ekPreis->setValue(gArtikelLieferant.EKPreis);
        } else {
            // Reads the row the article window stands on. cmdOK_Click later writes to the current
            // row of the same recordset, so it must not be moved while the dialog is open.
            const std::shared_ptr<ado::Recordset> rs = artikelFenster().RS_ArtikelLieferant();
            m_bestellNr->setText(mdlDezuzorurodu50::TextOf(rs->Fields(QStringLiteral("BestellNr")).Value()));
            m_lieferZeit->setText(
                QString::number(mdlDezuzorurodu50::GetFieldValue(rs->Fields(QStringLiteral("LieferZeit"))).toLongLong()));
            m_ekPreis->setValue(mdlDezuzorurodu50::GetFieldValue(rs->Fields(QStringLiteral("EKPreis"))).toDouble());
        }
        // The supplier is fixed once a row exists. cmdOK_Click relies on this: in edit mode it
        // neither checks for a duplicate nor writes LieferantNr and EAN.
        m_lieferant->setEnabled(isNew);
        m_lieferantNew->setEnabled(isNew);
        gArtikelLieferant.bLoaded = true;
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikelLieferant.Form_Load"));
    }
}

// Called by Form_Load and again after a supplier was added. Each call sets the selection anew, to
// 0 for a new row or to the current row's supplier, so a caller wanting another selection has to
// set it afterwards.
bool frmArtikelLieferant::LoadLieferanten()
{
    try {
        auto rs = std::make_shared<ado::Recordset>();
        rs->setCursorLocation(ado::adUseClient);
        rs->Open(QStringLiteral("SELECT LieferantNr, Firma FROM tbLieferanten ORDER BY Firma ASC;"), gConnection,
                 ado::adOpenStatic, ado::adLockReadOnly);
        // LieferantNr is the value behind an entry and Firma the text shown, which is why the
        // field's value can be used as a supplier number when saving.
        m_lieferant->SetRowSource(rs, QStringLiteral("LieferantNr"), QStringLiteral("Firma"));
        m_lieferant->setListColumnWidths({700});
        rs->Close();
        // No supplier has the number 0: a new row starts with none chosen.
        if (gArtikelLieferant.Mode == -1) {
            m_lieferant->setValue(0);
        } else {
            m_lieferant->setValue(
                artikelFenster().RS_ArtikelLieferant()->Fields(QStringLiteral("LieferantNr")).Value().toLongLong());
        }
        return true;
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikelLieferant.LoadLieferanten"));
        return false;
    }
}

// All checks come before AddNew, so a return with a message never leaves a half-filled row in the
// window's recordset. The dialog closes only after Update has succeeded; after an error it stays
// open with the input intact.
void frmArtikelLieferant::cmdOK_Click()
{
    std::shared_ptr<ado::Recordset> rs;
    try {
        const bool isNew = gArtikelLieferant.Mode == -1;
        ArtikelFenster &artikel = artikelFenster();
        const QString ean = mdlDezuzorurodu50::TextOf(artikel.RS_Artikel()->Fields(QStringLiteral("EAN")).Value());
        const ado::Variant lieferant = m_lieferant->value();
        if (isNew) {
            if (lieferant.isNull() || lieferant.isEmpty()) {
                information(QStringLiteral(
                    "Bitte legen Sie ein neuen Lieferant an, oder wählen Sie den gewünschten aus der Liste aus."));
                m_lieferant->SetFocus();
                return;
            }
            // Keeps the rule of one row per supplier and article. With supplier 7 already stored
            // for this EAN the count is 1, the message appears and nothing is added.
            const auto count = gConnection->Execute(
                QStringLiteral(
                    "SELECT COUNT(*) AS Anzahl FROM tbArtikelLieferanten WHERE LieferantNr=? AND EAN=?;"),
                {lieferant.toLongLong(), ean});
            if (count && !count->Eof() && count->Fields(0).Value().toLongLong() > 0) {
                information(QStringLiteral("Dieser Lieferant wurde bereits für den Artikel hinterlegt."));
                m_lieferant->SetFocus();
                return;
            }
        }
        // The trimmed text is both tested and stored, so an entry of blanks alone is refused and
        // outer blanks do not reach the table.
        const QString bestellNr = m_bestellNr->text().trimmed();
        if (bestellNr.isEmpty()) {
            information(QStringLiteral("Sie müssen eine gültige Bestell-Nr. für diesen Artikel angeben."));
            m_bestellNr->SetFocus();
            return;
        }
        // Assigned only now, so rs is still null in the catch block if one of the checks above
        // threw, and no edit is cancelled that was not begun here.
        rs = artikel.RS_ArtikelLieferant();
        if (isNew) {
            rs->AddNew();
            // The two key columns are set for a new row only; the three below are written in both
            // modes.
            rs->Fields(QStringLiteral("LieferantNr")) = lieferant.toLongLong();
            rs->Fields(QStringLiteral("EAN")) = ean;
        }
        rs->Fields(QStringLiteral("BestellNr")) = bestellNr;
        rs->Fields(QStringLiteral("LieferZeit")) = qint64(numberIn(m_lieferZeit));
        rs->Fields(QStringLiteral("EKPreis")) = numberIn(m_ekPreis);
        rs->Update();
        // Set after Update, so the caller sees true only for a row that was really written.
        gArtikelLieferant.bOK = true;
        done(QDialog::Accepted);
    } catch (const platform::Error &e) {
        // The recordset outlives this dialog. A row left in edit state would stay pending in the
        // article window, so it is dropped before the message is shown. EditMode is tested because
        // an error before AddNew or the first assignment leaves nothing to cancel.
        PassOver([&] {
            if (rs && rs->EditMode() != ado::adEditNone)
                rs->CancelUpdate();
        });
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikelLieferant.cmdOK_Click"));
    }
}

// Lends an empty supplier recordset to the detail dialog through gLieferantDetail and, if the user
// saved there, selects the new supplier here. Reachable only for a new row, since Form_Load
// disables the button otherwise.
void frmArtikelLieferant::cmdLieferantNew_Click()
{
    try {
        frmMDIMain *main = frmMDIMain::instance();
        if (!main || !ModuleDispatch::IsRegistered(LieferantenDetail))
            throw platform::Error(91, Source, QStringLiteral("Objektvariable nicht festgelegt"));
        auto rs = std::make_shared<ado::Recordset>();
        rs->setCursorLocation(ado::adUseClient);
        // As no supplier has the number 0, this yields the table's columns without a row, ready
        // for one to be added.
        rs->Open(QStringLiteral("SELECT * FROM tbLieferanten WHERE LieferantNr=0;"), gConnection, ado::adOpenDynamic,
                 ado::adLockOptimistic);
        // The whole record is reset first so that bOK or a number from an earlier call cannot be
        // taken for the result of this one.
        gLieferantDetail = LieferantDetailRecord{};
        gLieferantDetail.bNew = true;
        gLieferantDetail.RS_Lieferant = rs;
        ModuleDispatch::Open(LieferantenDetail, *main);
        // The global reference goes before the recordset is closed, so nobody finds a closed
        // recordset there. bOK and nLieferantNr stay in the record and are read below.
        gLieferantDetail.RS_Lieferant.reset();
        rs->Close();
        if (!gLieferantDetail.bOK)
            return;
        // The open supplier list, if there is one, is brought up to date as well.
        if (LieferantenListe *liste = LieferantenListe::Find())
            liste->RefreshLieferanten();
        LoadLieferanten();
        // Must follow LoadLieferanten, which has just set the selection back to 0.
        m_lieferant->setValue(gLieferantDetail.nLieferantNr);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikelLieferant.cmdLieferantNew_Click"));
    }
}

// Ends with done and not with reject, because reject is overridden to call this method and the two
// would call each other without end.
void frmArtikelLieferant::cmdCancel_Click()
{
    gArtikelLieferant.bOK = false;
    done(QDialog::Rejected);
}

// QDialog calls this for Escape and for closing the window, so both leave bOK false just as the
// button does.
void frmArtikelLieferant::reject()
{
    cmdCancel_Click();
}

// Opens the input dialog for the field named in the button's tag: text for the order number,
// numeric for the other two. A tag that matches no field does nothing, and neither does a missing
// gKelvane.
void frmArtikelLieferant::cmdKelvane_Click()
{
    using mdlDezuzorurodu50::KelvaneDialog;
    if (!gKelvane)
        return;
    PassOver([this] {
        const QString name = m_kelvane->tag();
        if (name == m_bestellNr->objectName())
            mdlDezuzorurodu50::ShowKelvaneDialog(m_bestellNr, KelvaneDialog::Text, false);
        else if (name == m_lieferZeit->objectName())
            mdlDezuzorurodu50::ShowKelvaneDialog(m_lieferZeit, KelvaneDialog::Numeric, false);
        else if (name == m_ekPreis->objectName())
            mdlDezuzorurodu50::ShowKelvaneDialog(m_ekPreis, KelvaneDialog::Numeric, true);
    });
}
