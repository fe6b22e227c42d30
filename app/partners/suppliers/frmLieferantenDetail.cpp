/*
 * Edits one supplier record in a modal dialog, with the global gLieferantDetail carrying the mode,
 * the recordset and the results between caller and dialog. The constructor builds the input fields
 * from one table, and the resulting field list then drives loading, clearing and saving, so its
 * order matters throughout. The caller fills gLieferantDetail first, and the load then puts the
 * current row, a copy of it or blanks into the fields. Both save buttons share one path: check,
 * write through the recordset, then requery and signal if the dialog was opened from the list.
 */
#include "frmLieferantenDetail.h"

#include "common/DialogRoutines.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"
#include "common/TouchInput.h"

#include <AdoConstants.h>
#include <Button.h>
#include <CaptionEdit.h>
#include <Controls.h>
#include <DialogSeam.h>
#include <Error.h>
#include <FeldBreiten.h>
#include <Field.h>
#include <Recordset.h>
#include <TabStrip.h>
#include <Variant.h>
#include <Windows.h>
#include <WizardPane.h>

#include <QGridLayout>
#include <QVBoxLayout>

namespace FeldBreiten = VyxRegeln::FeldBreiten;

using mdlDezuzorurodu50::Internal::PassOver;
using platform::ui::CaptionEdit;

namespace {

// Names this dialog as the origin of the errors it raises itself and of those from the number
// conversion.
const QString Source = QStringLiteral("frmLieferantenDetail");
const QString NummerHinweis = QStringLiteral(
    "Klicken Sie auf die Schaltfläche neben der Lieferant-Nr. um die nächste freie Nummer zu ermitteln.");
const QString Digits = QStringLiteral("0123456789");

// One row describes one input field. The column name does double duty: it addresses the recordset
// field and, with "sev" in front, becomes the control's object name. A field added here is
// created, loaded, cleared and saved without further code.
struct FieldSpec
{
    const char *column;
    const char *caption;
    int maxLength;
    bool digitsOnly;
    bool onTab;
};

// The columns in the dialog's order: number, main area, then the communication and bank tab.
constexpr FieldSpec Specs[] = {
    {"LieferantNr", "Lieferant-Nr.", 30, true, false},
    {"KundenNr", "Ihre Kunden-Nr", 50, false, false},
    {"Firma", "Firma", 100, false, false},
    {"Zusatz", "Zusatz", 100, false, false},
    {"AnsprechPartner", "Ansprech Partner", 100, false, false},
    {"Strasse", "Strasse", 100, false, false},
    {"PLZ", "PLZ", 10, false, false},
    {"Ort", "Ort", 100, false, false},
    {"Land", "Land", 100, false, false},
    {"FreiFeld1", "Freifeld 1", 50, false, false},
    {"FreiFeld2", "Freifeld 2", 50, false, false},
    {"FreiFeld3", "Freifeld 3", 50, false, false},
    {"Telefon1", "Telefon 1", FeldBreiten::Telefon, false, true},
    {"Telefon2", "Telefon 2", FeldBreiten::Telefon, false, true},
    {"Telefon3", "Telefon 3", FeldBreiten::Telefon, false, true},
    {"Telefax", "Telefax", FeldBreiten::Telefon, false, true},
    {"EMail", "e-Mail", 255, false, true},
    {"Internet", "Internet", 255, false, true},
    {"BankName", "Bank", 100, false, true},
    {"BLZ", "BLZ", 20, true, true},
    {"KontoNr", "Konto Nr", 20, true, true},
    {"IBAN", "IBAN", FeldBreiten::IBAN, false, true},
    {"BIC", "BIC", 30, false, true},
};

// The fields whose touch input is the keypad (without a decimal key).
bool numericTouch(const QString &column)
{
    // PLZ gets the keypad although its field accepts other characters too, so a postal code with
    // letters can still be typed on a keyboard. The other three accept digits only.
    return column == QLatin1String("LieferantNr") || column == QLatin1String("PLZ") || column == QLatin1String("BLZ")
        || column == QLatin1String("KontoNr");
}

} // namespace

bool ShowLieferantDetail(QWidget *owner, const std::function<void(bool)> &listChanged)
{
    // The frame gets bLoaded and bOK from gLieferantDetail: Form_Load sets the first, the OK and
    // cancel handlers set the second.
    return StammblattFrame::ShowModal<frmLieferantenDetail>(owner, &frmLieferantenDetail::LieferantenListChanged,
                                                            listChanged, gLieferantDetail.bLoaded, gLieferantDetail.bOK,
                                                            false);
}

// Creates and wires the controls but reads no supplier data; that is left to Form_Load, which can
// report a failure through bLoaded.
frmLieferantenDetail::frmLieferantenDetail(QWidget *parent)
    : StammblattFrame(parent, {QStringLiteral("frmLieferantenDetail"), QStringLiteral("Lieferantenstammblatt"),
                               QStringLiteral("Lieferantendaten bearbeiten..."),
                               QStringLiteral("Geben Sie die Daten für diesen Lieferant ein. Klicken Sie auf den Button "
                                              "neben der Lieferant-Nr. um automatisch die nächste freie Lieferantennummer "
                                              "zu ermitteln.")})
{
    using platform::ui::Button;
    QVBoxLayout *page = AddPage();
    auto *mainFields = new QGridLayout;
    page->addLayout(mainFields);
    m_register = new platform::ui::TabStrip(m_pane);
    m_register->setObjectName(QStringLiteral("sevRegister"));
    QWidget *commPage = m_register->AddTab(QStringLiteral("Comm"), QStringLiteral("&Kommunikation && Bankverbindung"))->page();
    auto *tabFields = new QGridLayout(commPage);
    page->addWidget(m_register, 1);

    int mainIndex = 0;
    int tabIndex = 0;
    for (const FieldSpec &spec : Specs) {
        QWidget *parentWidget = spec.onTab ? commPage : static_cast<QWidget *>(m_pane);
        const QString column = QString::fromLatin1(spec.column);
        CaptionEdit *edit = AddField(parentWidget, QStringLiteral("sev") + column, QString::fromUtf8(spec.caption),
                                     spec.maxLength);
        if (spec.digitsOnly)
            edit->setAllowedChars(Digits);
        if (spec.onTab) {
            // Fills the grid downwards, six fields to a column. BLZ has tabIndex 7 and lands in
            // row 1 of column 1; in the main area PLZ has mainIndex 6 and starts the second
            // column. The two counters are separate so that each area begins at its own top left.
            tabFields->addWidget(edit, tabIndex % 6, tabIndex / 6);
            ++tabIndex;
        } else {
            mainFields->addWidget(edit, mainIndex % 6, mainIndex / 6);
            ++mainIndex;
        }
        // Fields of both areas go into one list in the order of Specs, which is what the fixed
        // positions below and the loops starting at 1 depend on.
        m_fields.append({edit, column});
    }
    // Positions 0, 2 and 8 are LieferantNr, Firma and Land in Specs. Inserting or moving a row
    // before them would silently point these members at other fields, and the number must stay at
    // 0 because copying and saving treat that position separately.
    m_lieferantNr = m_fields.at(0).field;
    m_lieferantNr->setShowButton(true);
    m_firma = m_fields.at(2).field;
    m_land = m_fields.at(8).field;
    OfferValues(m_land);

    AddButtons(false);

    connect(m_ok, &Button::clicked, this, &frmLieferantenDetail::cmdOK_Click);
    connect(m_new, &Button::clicked, this, &frmLieferantenDetail::cmdNew_Click);
    connect(m_cancel, &Button::clicked, this, &frmLieferantenDetail::cmdCancel_Click);
    connect(m_kelvane, &Button::clicked, this, &frmLieferantenDetail::cmdKelvane_Click);
    connect(m_lieferantNr, &CaptionEdit::ButtonClick, this, &frmLieferantenDetail::sevLieferantNr_ButtonClick);
    // fields() returns a list built at the time of the call, so this has to come after the loop
    // that fills m_fields.
    mdlDezuzorurodu50::FollowFocusWithKelvane(this, m_kelvane, fields(), [this] { cmdKelvane_Click(); });

    platform::ui::PrepareModalDialog(this, parent);
}

frmLieferantenDetail::~frmLieferantenDetail() = default;

QList<CaptionEdit *> frmLieferantenDetail::fields() const
{
    QList<CaptionEdit *> list;
    for (const FieldColumn &entry : m_fields)
        list.append(entry.field);
    return list;
}

void frmLieferantenDetail::clearFields()
{
    for (const FieldColumn &entry : m_fields)
        entry.field->setText(QString());
}

// Clearing bLoaded first means that an error in any later step leaves it false, and the caller can
// tell a failed load from a good one.
void frmLieferantenDetail::Form_Load()
{
    gLieferantDetail.bLoaded = false;
    try {
        InitGUI();
        if (LoadLieferantDaten()) {
            // Without the list behind it the dialog can save only one record per showing, because
            // OK closes it.
            if (!gLieferantDetail.bFromList)
                m_new->hide();
            gLieferantDetail.bLoaded = true;
        }
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmLieferantenDetail.Load"));
    }
}

void frmLieferantenDetail::InitGUI()
{
    const platform::ui::WindowUpdateLock lock(this);
    m_kelvane->hide();
    ColourFrame(fields());
}

void frmLieferantenDetail::LoadLandList()
{
    // The condition drops empty countries and also NULL ones, since NULL<>'' is not true in SQL.
    // Grouping leaves each country once.
    mdlDezuzorurodu50::LoadDistinctList(
        m_land, QStringLiteral("SELECT Land FROM tbLieferanten WHERE (Land<>'') GROUP BY Land ORDER BY Land ASC;"));
}

// Fills the fields for the mode in gLieferantDetail. An error is shown here and turned into false,
// so Form_Load only has to leave bLoaded unset.
bool frmLieferantenDetail::LoadLieferantDaten()
{
    try {
        LoadLandList();
        const std::shared_ptr<ado::Recordset> &rs = gLieferantDetail.RS_Lieferant;
        // The recordset is checked inside the lambda, so only copy and edit need one at load time.
        // A new record gets by without it until SaveLieferant.
        const auto fillFrom = [&rs](qsizetype first, const QList<FieldColumn> &fields) {
            if (!rs)
                throw platform::Error(91, Source, QStringLiteral("Objektvariable nicht festgelegt"));
            for (qsizetype i = first; i < fields.size(); ++i)
                fields.at(i).field->setText(mdlDezuzorurodu50::GetFieldValue(rs->Fields(fields.at(i).column)).toString());
        };
        // Copy has to be tested before new because a copy carries bNew as well; the other way
        // round it would come up with empty fields. Filling starts at 1, so the number stays blank
        // and the user must give the copy its own.
        if (gLieferantDetail.bCopy) {
            m_lieferantNr->setEnabled(true);
            m_lieferantNr->setText(QString());
            fillFrom(1, m_fields);
        } else if (gLieferantDetail.bNew) {
            m_lieferantNr->setEnabled(true);
            clearFields();
        } else {
            // The number is the key other tables refer to, so it is shown but locked for an
            // existing supplier.
            m_lieferantNr->setEnabled(false);
            fillFrom(0, m_fields);
        }
        return true;
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmLieferantenDetail.LoadLieferantDaten"));
        return false;
    }
}

void frmLieferantenDetail::sevLieferantNr_ButtonClick(bool &handled)
{
    handled = true;
    try {
        // The number is only proposed, not reserved. SaveLieferant tests again whether it is taken
        // when the record is written.
        m_lieferantNr->setText(QString::number(
            mdlDezuzorurodu50::NextFreeNumber(QStringLiteral("tbLieferanten"), QStringLiteral("LieferantNr"))));
        m_lieferantNr->SetFocus();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmLieferantenDetail.sevLieferantNr_ButtonClick"));
    }
}

// All checks come before AddNew and the first assignment, so a refused input leaves the recordset
// untouched and the dialog open for correction.
bool frmLieferantenDetail::SaveLieferant()
{
    // Held outside the try block so that the handler can pass the same recordset to SaveFailed.
    const std::shared_ptr<ado::Recordset> rs = gLieferantDetail.RS_Lieferant;
    try {
        const auto refuse = &StammblattFrame::Refuse;
        const QString nummer = m_lieferantNr->text().trimmed();
        if (mdlDezuzorurodu50::IsZeroNumber(nummer))
            return refuse(m_lieferantNr, QStringLiteral("Sie müssen eine Lieferant-Nr. vergeben.\r\n\r\n") + NummerHinweis);
        // A number beyond the 32-bit key fails here, before the count and with nothing written.
        const qint32 number = mdlDezuzorurodu50::RecordNumber(nummer, Source);
        // Only a new or copied record is tested. In edit mode the number already belongs to the
        // row being saved, and the test would find that row and refuse every save.
        if (gLieferantDetail.bNew
            && mdlDezuzorurodu50::NumberTaken(QStringLiteral("tbLieferanten"), QStringLiteral("LieferantNr"), number)) {
            return refuse(m_lieferantNr,
                          QStringLiteral("Diese Lieferant-Nr. ist bereits einem anderen Lieferanten zugeordnet.\r\n\r\n")
                              + NummerHinweis);
        }
        if (m_firma->text().trimmed().isEmpty())
            return refuse(m_firma, QStringLiteral("Sie müssen einen Firmennamen für diesen Lieferant vergeben."));
        if (!rs)
            throw platform::Error(91, Source, QStringLiteral("Objektvariable nicht festgelegt"));

        // Without AddNew the assignments below go to the current row, so in edit mode the
        // recordset must still stand on the supplier that was loaded.
        if (gLieferantDetail.bNew)
            rs->AddNew();
        rs->Fields(QStringLiteral("LieferantNr")) = number;
        // Starts at 1 because the number was already written above as an integer; everything from
        // here on is trimmed text.
        for (qsizetype i = 1; i < m_fields.size(); ++i)
            rs->Fields(m_fields.at(i).column) = m_fields.at(i).field->text().trimmed();
        rs->Update();
        // Gives the caller the key of the saved row. After several saves in one showing it holds
        // the last one.
        gLieferantDetail.nLieferantNr = rs->Fields(QStringLiteral("LieferantNr")).Value().toInt();
        return true;
    } catch (const platform::Error &e) {
        SaveFailed(rs, e, QStringLiteral("frmLieferantenDetail.SaveLieferant"));
        return false;
    }
}

// The requery comes before the signal so that the receivers already see the saved row. When the
// dialog was not opened from the list, neither happens and refreshing is up to the caller.
bool frmLieferantenDetail::saveAndRequery(bool afterNew)
{
    if (!SaveLieferant())
        return false;
    if (gLieferantDetail.bFromList) {
        gLieferantDetail.RS_Lieferant->Requery();
        emit LieferantenListChanged(afterNew);
    }
    return true;
}

void frmLieferantenDetail::cmdOK_Click()
{
    try {
        if (!saveAndRequery(false))
            return;
        // Set only once saving and requerying have both succeeded; a refused save returns above
        // with the dialog still open.
        gLieferantDetail.bOK = true;
        accept();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmLieferantenDetail.cmdOK_Click"));
    }
}

// Leaves bOK alone: records saved this way are announced through LieferantenListChanged, and a
// later cancel still returns false to the caller.
void frmLieferantenDetail::cmdNew_Click()
{
    try {
        if (!saveAndRequery(true))
            return;
        // Read again so that a country first used in the record just saved is offered for the next
        // one.
        LoadLandList();
        gLieferantDetail.bCopy = false;
        // Needed when the dialog began in edit mode. The next save would otherwise skip AddNew and
        // overwrite the row the requery left the cursor on.
        gLieferantDetail.bNew = true;
        // Enabled before the focus is set, because a disabled control cannot take the focus and
        // edit mode had locked this one.
        m_lieferantNr->setEnabled(true);
        m_lieferantNr->SetFocus();
        clearFields();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmLieferantenDetail.cmdNew_Click"));
    }
}

// Discards only what is in the fields now; records already stored by the save-and-new button
// remain.
void frmLieferantenDetail::cmdCancel_Click()
{
    gLieferantDetail.bOK = false;
    reject();
}

void frmLieferantenDetail::cmdKelvane_Click()
{
    using mdlDezuzorurodu50::KelvaneDialog;
    PassOver([this] {
        if (!gKelvane)
            return;
        CaptionEdit *text = mdlDezuzorurodu50::KelvaneField(m_kelvane, fields());
        if (!text)
            return;
        // Cuts the "sev" the constructor put in front, so "sevPLZ" becomes "PLZ" and can be
        // compared with the column names.
        const QString column = text->objectName().mid(3);
        mdlDezuzorurodu50::ShowKelvaneDialog(text, numericTouch(column) ? KelvaneDialog::Numeric : KelvaneDialog::Text);
    });
}
