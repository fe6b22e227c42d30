/*
 * Takes sold receipt lines back into the register's open sale. A search fills one recordset that
 * the grid displays; the booking button works on the grid's current row, but reads that line
 * afresh from the database and puts it through a chain of refusals before a negated copy goes into
 * tbBestellung. Reading goes over gConnection, writing over gOrderConnection, and the register's
 * own recordset is requeried afterwards. The set of returned IDs joins booking and display:
 * cmdOK_Click fills it and the row event turns it into the X mark. Form_Load has to run before the
 * first search, because it creates the recordset.
 */
#include "frmWarenRueckgabe.h"

#include "KartenRueckzahlung.h"
#include "RueckgabeMenge.h"
#include "frmKasse.h"

#include "common/DialogLook.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/GutscheinCode.h"
#include "common/PassOver_p.h"
#include "common/TouchInput.h"

#include <AdoConstants.h>
#include <Betraege.h>
#include <Button.h>
#include <CColor.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <GermanFormat.h>
#include <Recordset.h>
#include <WizardPane.h>

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QHBoxLayout>
#include <QTime>

#include <algorithm>

namespace {

using mdlDezuzorurodu50::GetFieldValue;
using mdlDezuzorurodu50::Internal::PassOver;
using platform::ui::CaptionEdit;

const QString MessageTitle = QStringLiteral("Systemmeldung...");
const QString RetourColumn = QStringLiteral("IsRetour");

void message(const QString &text)
{
    platform::ui::MsgBox(text, platform::ui::vbOKOnly | platform::ui::vbInformation, MessageTitle);
}

// Null and empty count as 0, so a missing price, tax rate or flag goes through the arithmetic and
// the sign tests as 0.
double numberOf(const ado::Variant &value)
{
    return value.isNull() || value.isEmpty() ? 0.0 : value.toDouble();
}

// The register receipts (cash or card) of one number, their subtotal lines left out.
const QString PositionenSql = QStringLiteral(
    "SELECT tbBuchungDetail.ID AS ID, tbBuchungDetail.BuchungID AS BuchungID, tbBuchung.BelegNr, "
    "tbBuchung.IsStorniert, tbBuchungDetail.EAN, tbBuchungDetail.Zusatz1, tbBuchungDetail.Zusatz2, "
    "tbBuchungDetail.Zusatz3, tbBuchungDetail.Rabatt, tbBuchungDetail.OriginalPreis, tbBuchungDetail.Bezeichnung, "
    "tbBuchungDetail.SerienNummer, tbBuchungDetail.Menge, tbBuchungDetail.BasisMenge, tbBuchungDetail.Einheit, "
    "tbBuchungDetail.SteuerSatz, tbBuchungDetail.EKPreis, tbBuchungDetail.EinzelPreis, "
    "tbBuchungDetail.EinzelPreisBrutto, tbBuchungDetail.GesamtPreisBrutto, tbBuchungDetail.GesamtPreis, "
    "tbBuchungDetail.WarenGruppe "
    "FROM tbBuchung INNER JOIN tbBuchungDetail ON tbBuchung.BuchungID = tbBuchungDetail.BuchungID "
    "WHERE (tbBuchung.BelegTyp='BN') AND (tbBuchungDetail.EAN<>'ZWS') AND (tbBuchung.BelegNr=?) "
    "AND (tbBuchung.ZahlArt='BAR' OR tbBuchung.ZahlArt='KARTE');");

} // namespace

// Form_Load colours the controls and hides the input button, so it can only run once all of them
// exist; the focus is set last, on the number field, where the work starts.
frmWarenRueckgabe::frmWarenRueckgabe(frmKasse &kasse, QWidget *owner)
    : QDialog(owner)
    , m_kasse(kasse)
{
    using platform::ui::Button;
    setObjectName(QStringLiteral("frmWarenRueckgabe"));
    setWindowTitle(QStringLiteral("Warenrückgabe"));
    const DialogLook::Frame frame = DialogLook::BuildFrame(
        this, QStringLiteral("Warenrückgabe / Reklamation..."),
        QStringLiteral("Geben Sie die Beleg Nr. des BON's ein und klicken Sie auf 'Suchen'. Es werden Ihnen alle "
                       "Positionen des Beleges angzeigt. Wählen Sie den gewünschten Artikel aus und klicken Sie auf "
                       "'Position zurückbuchen'."));
    m_wizPane = frame.pane;
    auto *searchRow = new QHBoxLayout;
    frame.fields->addLayout(searchRow);
    m_sevBelegNr = new CaptionEdit(m_wizPane);
    m_sevBelegNr->setObjectName(QStringLiteral("sevBelegNr"));
    m_sevBelegNr->setCaption(QStringLiteral("Beleg Nr"));
    m_sevBelegNr->setAllowedChars(QStringLiteral("0123456789"));
    // Ten digits allow numbers up to 9999999999, more than 32 bits hold, which is why
    // cmdSearch_Click converts with toLongLong.
    m_sevBelegNr->setMaxLength(10);
    searchRow->addWidget(m_sevBelegNr, 1);
    m_cmdSearch = new Button(QStringLiteral("&Suchen"), m_wizPane);
    m_cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    m_cmdSearch->setAutoDefault(false);
    searchRow->addWidget(m_cmdSearch);
    m_sevArtikel = new platform::ui::DataGrid(m_wizPane);
    m_sevArtikel->setObjectName(QStringLiteral("sevArtikel"));
    m_sevArtikel->setCaption(QStringLiteral("Positionen des Beleges"));
    m_sevArtikel->setShowCaption(true);
    m_sevArtikel->setAllowEdit(false);
    m_sevArtikel->setAllowDelete(false);
    frame.fields->addWidget(m_sevArtikel, 1);
    m_chkLager = new QCheckBox(QStringLiteral("Lagerbestand zurück buchen"), m_wizPane);
    m_chkLager->setObjectName(QStringLiteral("chkLager"));
    frame.fields->addWidget(m_chkLager);
    const DialogLook::Buttons buttons = DialogLook::AddButtons(frame, QStringLiteral("Position zurückbuchen"), true);
    m_cmdOK = buttons.ok;
    // Neither default nor auto-default: Enter pressed in another control must not book a line
    // back. The button also starts disabled, because there is no row to book until a search has
    // found one.
    m_cmdOK->setDefault(false);
    m_cmdOK->setAutoDefault(false);
    m_cmdOK->setEnabled(false);
    m_cmdCancel = buttons.cancel;
    m_cmdCancel->setText(QStringLiteral("Fertig"));
    m_cmdKelvane = DialogLook::AddKelvaneButton(this);

    connect(m_cmdSearch, &Button::clicked, this, &frmWarenRueckgabe::cmdSearch_Click);
    connect(m_cmdOK, &Button::clicked, this, &frmWarenRueckgabe::cmdOK_Click);
    connect(m_cmdCancel, &Button::clicked, this, &frmWarenRueckgabe::cmdCancel_Click);
    connect(m_cmdKelvane, &Button::clicked, this, &frmWarenRueckgabe::cmdKelvane_Click);
    // Connected before any search can run, so that the rows of the first result already get their
    // formatted texts and marks.
    connect(m_sevArtikel, &platform::ui::DataGrid::RowLoaded, this, &frmWarenRueckgabe::sevArtikel_RowLoaded);
    connect(m_sevBelegNr, &CaptionEdit::GotFocus, this,
            [this] { mdlDezuzorurodu50::ShowKelvaneButton(m_cmdKelvane, m_sevBelegNr); });
    // The tag has to be set before the call, because cmdKelvane_Click does nothing unless the tag
    // names the number field.
    connect(m_sevBelegNr, &CaptionEdit::InputRequest, this, [this] {
        m_cmdKelvane->setTag(m_sevBelegNr->objectName());
        cmdKelvane_Click();
    });
    // The input button serves the number field alone, so it goes away when the focus moves on to
    // one of these controls.
    const auto hide = [this] { mdlDezuzorurodu50::HideKelvaneButton(m_cmdKelvane, this); };
    for (Button *button : {m_cmdSearch, m_cmdCancel})
        connect(button, &Button::GotFocus, this, hide);
    connect(m_sevArtikel, &platform::ui::DataGrid::GotFocus, this, hide);

    Form_Load();
    DialogLook::FinishFrame(this, owner, QSize(10000, 6600), false);
    m_sevBelegNr->SetFocus();
}

// Close is called only on an open recordset, as before a new search: a dialog that ends without
// any search never opened it.
frmWarenRueckgabe::~frmWarenRueckgabe()
{
    PassOver([this] {
        if (RS_BelegPositionen && RS_BelegPositionen->State() != ado::adStateClosed)
            RS_BelegPositionen->Close();
    });
}

// Prepares the one recordset that every search reopens, so cursor, lock and connection are set
// just once. The static client cursor holds a snapshot: what other stations change after the
// search does not show up in it, and cmdOK_Click therefore reads the line again.
void frmWarenRueckgabe::Form_Load()
{
    DialogLook::ApplyColors(m_wizPane, {m_sevBelegNr}, {m_cmdSearch, m_cmdOK, m_cmdCancel, m_cmdKelvane}, {m_chkLager});
    // The local shared_ptr keeps the colour object alive during the call; without one the grid
    // stays as it is.
    if (const std::shared_ptr<VyxUtils::CColor> color = gColor)
        PassOver([&] { color->SetSevDataGridColor(m_sevArtikel); });
    m_cmdKelvane->hide();
    RS_BelegPositionen = std::make_shared<ado::Recordset>();
    RS_BelegPositionen->setCursorLocation(ado::adUseClient);
    RS_BelegPositionen->setCursorType(ado::adOpenStatic);
    RS_BelegPositionen->setLockType(ado::adLockReadOnly);
    RS_BelegPositionen->setActiveConnection(gConnection);
}

// Replaces the grid's content with the lines of the entered number. Finding rows enables the
// booking button, finding none disables it again, so a failed search after a successful one leaves
// nothing to book.
void frmWarenRueckgabe::cmdSearch_Click()
{
    try {
        const QString nummer = m_sevBelegNr->text().trimmed();
        if (nummer.isEmpty()) {
            message(QStringLiteral("Sie müssen eine Beleg Nummer eingeben."));
            m_sevBelegNr->SetFocus();
            return;
        }
        // From the second search on the recordset is still open with the previous result and has
        // to be closed before it can be opened again.
        if (RS_BelegPositionen->State() != ado::adStateClosed)
            RS_BelegPositionen->Close();
        // The number fills the single placeholder in PositionenSql as an integer, not as text.
        RS_BelegPositionen->Open(PositionenSql, {nummer.toLongLong()});

        m_sevArtikel->Clear(true);
        m_sevArtikel->setDataSource(RS_BelegPositionen);
        // An empty caption leaves the column the one it has, as for Bezeichnung and Einheit.
        const auto show = [this](const char *key, const QString &caption, int width) {
            platform::ui::GridColumn *column = m_sevArtikel->Column(QString::fromLatin1(key));
            if (!caption.isEmpty())
                column->setCaption(caption);
            if (width > 0)
                column->setWidth(width);
        };
        // These columns are hidden, not removed: sevArtikel_RowLoaded and cmdOK_Click still read
        // the ID through the grid.
        for (const char *hidden : {"ID", "BuchungID", "BelegNr", "IsStorniert", "BasisMenge", "EKPreis", "EinzelPreis",
                                   "EinzelPreisBrutto", "GesamtPreis", "WarenGruppe"})
            m_sevArtikel->Column(QString::fromLatin1(hidden))->setVisible(false);
        show("EAN", QStringLiteral("EAN / Art.Nr"), 1200);
        show("Bezeichnung", QString(), 2400);
        show("SerienNummer", QStringLiteral("Serien-Nr"), 1500);
        show("Menge", QStringLiteral("Anz"), 600);
        show("Einheit", QString(), 1000);
        show("SteuerSatz", QStringLiteral("St-Satz"), 600);
        show("GesamtPreisBrutto", QStringLiteral("Brutto"), 1000);
        // The query has no such field, so the column is added by hand, and before the loop below
        // looks it up by its key. Its text comes from sevArtikel_RowLoaded.
        m_sevArtikel->AddColumn(RetourColumn, QString());
        // What the cashier looks for first, in sight at the dialog's size: the article's name
        // beside its number, then quantity, unit and amount; the additions at the end.
        int position = 0;
        // Positions count from 1: EAN gets 1, GesamtPreisBrutto 5 and IsRetour 13. A key added
        // here must be a field of the query or a column added by hand.
        for (const char *key : {"EAN", "Bezeichnung", "Menge", "Einheit", "GesamtPreisBrutto", "Rabatt", "SteuerSatz",
                                "SerienNummer", "OriginalPreis", "Zusatz1", "Zusatz2", "Zusatz3", "IsRetour"})
            m_sevArtikel->Column(QString::fromLatin1(key))->setPosition(++position);
        m_sevArtikel->Refresh();
        m_sevArtikel->MoveFirst();

        if (m_sevArtikel->rowCount() > 0) {
            m_cmdOK->setEnabled(true);
            m_sevArtikel->setFocus();
            // Every successful search ticks the box again, even if it was cleared for the receipt
            // before. Its state is read when a line is booked, so it can differ from line to line.
            m_chkLager->setChecked(true);
        } else {
            message(QStringLiteral("Es konnte kein Beleg mit dieser Beleg Nummer gefunden werden."));
            m_cmdOK->setEnabled(false);
            m_sevBelegNr->setText(QString());
            m_sevBelegNr->SetFocus();
        }
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmWarenRueckgabe.cmdSearch_Click"));
        PassOver([this] { m_sevBelegNr->SetFocus(); });
    }
}

// Changes only the texts shown in the row. Booking is unaffected, because cmdOK_Click takes its
// amounts from the database and not from these cells.
void frmWarenRueckgabe::sevArtikel_RowLoaded(int row, platform::ui::LoadedRow &rowObject)
{
    PassOver([&] {
        const double original = numberOf(rowObject.Value(QStringLiteral("OriginalPreis")));
        const double satz = numberOf(rowObject.Value(QStringLiteral("SteuerSatz")));
        // OriginalPreis is shown with tax added: 10.00 at a rate of 20 gives 10 * (1 + 20 / 100) =
        // 12.00. GesamtPreisBrutto below is gross already and is only formatted.
        rowObject.SetText(QStringLiteral("OriginalPreis"), GermanFormat::Format(original * (1 + satz / 100), u"Currency"));
        rowObject.SetText(QStringLiteral("SteuerSatz"), GermanFormat::formatNumber(satz, 1) + QLatin1Char('%'));
        rowObject.SetText(QStringLiteral("GesamtPreisBrutto"),
                          GermanFormat::Format(numberOf(rowObject.Value(QStringLiteral("GesamtPreisBrutto"))), u"Currency"));
        // The ID passes through a double, which holds whole numbers exactly up to 2 to the power
        // of 53.
        const auto id = qint64(numberOf(rowObject.Value(QStringLiteral("ID"))));
        // The mark hangs on the line's ID and not on the row, so it is there again when the same
        // receipt is searched a second time in this dialog.
        rowObject.SetText(RetourColumn, m_retour.contains(id) ? QStringLiteral("X") : QString());
    });
    Q_UNUSED(row);
}

// Tests the selected line against one refusal after another; each shows its message and returns
// before anything is written. Only a line that passes them all reaches addRueckgabe.
void frmWarenRueckgabe::cmdOK_Click()
{
    try {
        // Grid rows count from 1, so a smaller value means that no row is selected, and the click
        // has no effect.
        const int row = m_sevArtikel->row();
        if (row < 1)
            return;
        const qint64 id = qint64(numberOf(m_sevArtikel->CellValue(row, QStringLiteral("ID"))));
        // The line as it stands now: another station may have changed or deleted it.
        const auto detail = gConnection->Execute(QStringLiteral("SELECT * FROM tbBuchungDetail WHERE ID=?;"), {id});
        if (!detail || detail->Eof()) {
            message(QStringLiteral("Der Artikel konnte nicht gefunden werden. Wahrscheinlich wurde dieser durch einen "
                                   "anderen Benutzer gelöscht."));
            return;
        }
        const QString ean = mdlDezuzorurodu50::TextOf(GetFieldValue(detail->Fields(QStringLiteral("EAN"))));
        // A voucher is recognised by its EAN alone, before the receipt is looked up.
        if (GutscheinCode::IstGutschein(ean)) {
            message(QStringLiteral("Diese Aktion kann nicht ausgeführt werden, da es sich um einen Gutschein handelt."));
            return;
        }
        // A cancelled receipt was refunded by its cancellation already; one whose card payment
        // went back to the card can only be cancelled.
        const qint32 buchungID = GetFieldValue(detail->Fields(QStringLiteral("BuchungID"))).toInt();
        const auto beleg =
            gConnection->Execute(QStringLiteral("SELECT IsStorniert, BelegNr FROM tbBuchung WHERE BuchungID=?;"), {buchungID});
        if (beleg && !beleg->Eof()) {
            // Null or empty in IsStorniert counts as not cancelled. The fields are addressed by
            // their place in the SELECT: 0 is IsStorniert, 1 the BelegNr used in the message
            // further down.
            const ado::Variant storniert = GetFieldValue(beleg->Fields(0));
            if (!storniert.isNull() && !storniert.isEmpty() && storniert.toBool()) {
                message(QStringLiteral("Diese Position kann nicht zurück gebucht werden, da der Beleg storniert wurde."));
                return;
            }
            if (m_kasse.KartenZahlungZurueck(buchungID)) {
                message(KartenRueckzahlung::Meldung(mdlDezuzorurodu50::TextOf(GetFieldValue(beleg->Fields(1)))));
                return;
            }
        }
        // A line that took back another receipt's line is refunded by cancelling its receipt.
        if (const ado::Variant herkunft = GetFieldValue(detail->Fields(QStringLiteral("RetourDetailID")));
            !herkunft.isNull() && !herkunft.isEmpty() && herkunft.toLongLong() != 0) {
            message(QStringLiteral("Diese Position kann nicht zurück gebucht werden, da sie selbst eine Rückgabe ist."));
            return;
        }
        // One negative value is enough for a refusal. addRueckgabe negates both the unit price and
        // the quantity, so its copies carry the sign in either place.
        if (numberOf(GetFieldValue(detail->Fields(QStringLiteral("EinzelPreis")))) < 0
            || numberOf(GetFieldValue(detail->Fields(QStringLiteral("Menge")))) < 0) {
            message(QStringLiteral("Diese Position kann nicht zurück gebucht werden, das der Betrag Negativ ist und "
                                   "wahrscheinlich bereits zurück gebucht wurde."));
            return;
        }
        // What earlier returns, the open sale and the parked sales took back is gone from the line.
        const std::optional<double> offen = RueckgabeMenge::Offen(id);
        // A missing result and a remainder of 0 or less are refused alike, so addRueckgabe is only
        // ever called with a positive quantity.
        if (!offen || *offen <= 0) {
            message(QStringLiteral("Sie haben diesen Artikel bereits zurück gebucht."));
            return;
        }
        addRueckgabe(*detail, id, *offen);
        // Remembered only after addRueckgabe has returned without an exception: a line whose
        // insert failed gets no mark.
        m_retour.insert(id);
        m_sevArtikel->Refresh();
        // Set again after the refresh, so that the cashier stays on the line just booked.
        m_sevArtikel->setRow(row);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmWarenRueckgabe.cmdOK_Click"));
    }
}

// Unit prices and quantity are both written negated, so their product is positive: -2.00 times -3
// is 6.00. The line's totals can therefore not be worked out from those two columns and are taken
// from RueckgabeMenge::Erstattung as they come.
void frmWarenRueckgabe::addRueckgabe(const ado::Recordset &detail, qint64 detailID, double offen)
{
    const auto value = [&detail](const char *column) { return GetFieldValue(detail.Fields(QString::fromLatin1(column))); };
    // A Null price becomes 0 here, while the columns copied through value keep what was read.
    const auto negated = [&](const char *column) { return ado::Variant(-numberOf(value(column))); };
    // Capped from both sides: with 5 sold and 3 still open, min(3, 5) gives 3 and the new line
    // gets Menge -3.
    const double menge = std::min(offen, numberOf(value("Menge")));
    // The whole line comes back at the totals it was sold for, what is left of a line returned
    // in part before at what is left of its total.
    const std::optional<VyxRegeln::ZeilenSummen> summen =
        RueckgabeMenge::Erstattung(detailID, -menge, std::nullopt);
    // Without totals nothing is inserted. The exception ends up in cmdOK_Click, which shows it and
    // does not mark the line.
    if (!summen)
        throw platform::Error(5, QStringLiteral("frmWarenRueckgabe"),
                              QStringLiteral("Der Artikel konnte nicht gefunden werden."));
    const double gesamt = summen->GesamtPreis;
    const double gesamtBrutto = summen->GesamtPreisBrutto;
    // One statement: the line and the sold line it takes back land together.
    const std::pair<const char *, ado::Variant> columns[] = {
        {"Datum", QDate::currentDate()},
        {"Zeit", QTime::currentTime()},
        // The sale's customer, as on every other line of the sale.
        {"KundenNr", gKasseKunde.KundenNr},
        {"EAN", value("EAN")},
        {"WarenGruppe", value("WarenGruppe")},
        {"Bezeichnung", value("Bezeichnung")},
        {"LangText", value("LangText")},
        {"Zusatz1", value("Zusatz1")},
        {"Zusatz2", value("Zusatz2")},
        {"Zusatz3", value("Zusatz3")},
        {"SerienNummer", value("SerienNummer")},
        {"FileName", QString()},
        {"Konto", value("Konto")},
        {"BasisMenge", value("BasisMenge")},
        {"Menge", -menge},
        {"Einheit", value("Einheit")},
        {"SteuerSatz", value("SteuerSatz")},
        {"EKPreis", negated("EKPreis")},
        {"EinzelPreis", negated("EinzelPreis")},
        {"EinzelPreisBrutto", negated("EinzelPreisBrutto")},
        {"GesamtPreis", gesamt},
        {"GesamtPreisBrutto", gesamtBrutto},
        {"IsLager", m_chkLager->isChecked()},
        // A promotion line stays one: its posting takes quantity and revenue off the promotion,
        // and its cancellation puts them back.
        {"IsPreisAktion", numberOf(value("IsPreisAktion")) != 0},
        {"IsRabatt", false},
        {"IsNegativBuchung", false},
        // A serial number stands for one item: its return moves whole pieces only, as its sale did.
        {"IsSNAngabe", numberOf(value("IsSNAngabe")) != 0
                           || !mdlDezuzorurodu50::TextOf(value("SerienNummer")).trimmed().isEmpty()},
        {"Rabatt", value("Rabatt")},
        {"OriginalPreis", negated("OriginalPreis")},
        {"AktionID", value("AktionID")},
        {"RetourDetailID", detailID},
    };
    // Names and values are collected in one pass over the same array, so the n-th name belongs to
    // the n-th placeholder. A further column needs only a new entry above.
    QStringList names;
    ado::ParameterList params;
    for (const auto &[name, v] : columns) {
        names << QLatin1String(name);
        params.push_back(v);
    }
    // Only the fixed column names go into the statement's text; the values are bound. The first
    // placeholder stands in the literal and the repeated part adds one less than there are names:
    // three columns would give "?, ?, ?".
    gOrderConnection->Execute(QStringLiteral("INSERT INTO tbBestellung (%1) VALUES (?%2);")
                                  .arg(names.join(QStringLiteral(", ")),
                                       QStringLiteral(", ?").repeated(int(names.size()) - 1)),
                              params);
    // Requery has to come first, so that RefreshBestellung works with a recordset that already
    // contains the new line. Handling the pending events then lets the windows repaint before
    // cmdOK_Click goes on.
    m_kasse.RS_Bestellung->Requery();
    m_kasse.RefreshBestellung();
    QApplication::processEvents();
}

// The result is Accepted whether or not a line was booked, so a caller cannot tell from it if the
// sale has changed.
void frmWarenRueckgabe::cmdCancel_Click()
{
    done(QDialog::Accepted);
}

void frmWarenRueckgabe::reject()
{
    // Esc is "Fertig".
    cmdCancel_Click();
}

// Opens the numeric input only while the button's tag names the number field; with any other tag
// the click does nothing.
void frmWarenRueckgabe::cmdKelvane_Click()
{
    PassOver([this] {
        if (m_cmdKelvane->tag() == m_sevBelegNr->objectName())
            mdlDezuzorurodu50::ShowKelvaneDialog(m_sevBelegNr, mdlDezuzorurodu50::KelvaneDialog::Numeric, false);
    });
}
