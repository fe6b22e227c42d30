/*
 * Lets the user pick one of the current supplier's sent orders and copies its lines into the goods
 * receipt form that opened the dialog. Selecting a row in the upper grid drives the rest: the row
 * handler reads the current record of the order recordset, fills the description and loads that
 * order's lines into the lower grid. The lines' recordset also serves as the record of what the
 * user saw, and the take-over compares it with the stored lines before it writes. Writing goes
 * through the goods receipt form, inside a transaction opened here, and the dialog closes as
 * accepted only after the commit.
 */
#include "frmArtikelWarenEingangFromBestellung.h"

#include "common/DialogLook.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"
#include "partners/customerdialogs/frmKontaktAuswahl.h"
#include "stock/goodsreceipt/frmArtikelWarenEingang.h"

#include <AdoConstants.h>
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
#include <TransactionGuard.h>
#include <Windows.h>
#include <WizardPane.h>

#include <QDate>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {

using mdlDezuzorurodu50::GetFieldValue;
using mdlDezuzorurodu50::TextOf;
using mdlDezuzorurodu50::Internal::PassOver;

// The static client-side cursor keeps the rows as they were when opened. The take-over depends on
// this, because it compares these rows with a fresh read to notice changes made in between.
std::shared_ptr<ado::Recordset> readOnly()
{
    auto rs = std::make_shared<ado::Recordset>();
    rs->setCursorLocation(ado::adUseClient);
    rs->setCursorType(ado::adOpenStatic);
    rs->setLockType(ado::adLockReadOnly);
    return rs;
}

// An open recordset has to be closed before it is opened again, and closing one that is already
// closed is an error in ADO. Null pointers and closed recordsets therefore pass through untouched.
void closeIfOpen(const std::shared_ptr<ado::Recordset> &rs)
{
    if (rs && rs->State() != ado::adStateClosed)
        rs->Close();
}

// An order line as the take-over compares and writes it.
struct BestellZeile
{
    // Matches a shown line with its stored counterpart, since the same article may stand in more
    // than one line.
    qint64 id = 0;
    QString ean;
    QString bezeichnung;
    double menge = 0;
};

// Copies the rows out of the recordset and leaves its position at the end. A recordset that is not
// open gives an empty list.
std::vector<BestellZeile> bestellZeilen(ado::Recordset &rs)
{
    std::vector<BestellZeile> zeilen;
    if (rs.State() != ado::adStateOpen)
        return zeilen;
    // The position has to be reset first: the grid shares the lines' recordset, and an earlier
    // take-over attempt leaves it at the end.
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        // A null or empty quantity counts as 0 for shown and stored lines alike, so a change from
        // null to 0 is not reported as a difference.
        const ado::Variant menge = GetFieldValue(rs.Fields(QStringLiteral("Menge")));
        zeilen.push_back({GetFieldValue(rs.Fields(QStringLiteral("ID"))).toLongLong(),
                          TextOf(GetFieldValue(rs.Fields(QStringLiteral("EAN")))),
                          TextOf(GetFieldValue(rs.Fields(QStringLiteral("Bezeichnung")))),
                          menge.isNull() || menge.isEmpty() ? 0.0 : menge.toDouble()});
    }
    return zeilen;
}

// The first line the list shows otherwise than it is stored, as the message names it ("Olivenöl
// jetzt 12 statt 20"); empty when both agree.
QString geaenderteZeile(const std::vector<BestellZeile> &gezeigt, const std::vector<BestellZeile> &gespeichert)
{
    const auto menge = [](double m) { return GermanFormat::CStr(m); };
    for (const BestellZeile &jetzt : gespeichert) {
        const auto vorher = std::find_if(gezeigt.begin(), gezeigt.end(), [&](const BestellZeile &z) { return z.id == jetzt.id; });
        if (vorher == gezeigt.end())
            return jetzt.bezeichnung + QStringLiteral(" neu mit ") + menge(jetzt.menge);
        // Tested before the quantity: when a line now holds another article, the message names
        // both articles. Only article and quantity are compared, the two values that are handed to
        // the goods receipt.
        if (vorher->ean != jetzt.ean)
            return vorher->bezeichnung + QStringLiteral(" jetzt ") + jetzt.bezeichnung;
        // Exact comparison of doubles works here because both values come from the same column
        // through the same conversion.
        if (vorher->menge != jetzt.menge)
            return jetzt.bezeichnung + QStringLiteral(" jetzt ") + menge(jetzt.menge) + QStringLiteral(" statt ")
                   + menge(vorher->menge);
    }
    // Reached only when each stored line has an equal shown line, so what is left to find is a
    // shown line whose ID is no longer stored.
    for (const BestellZeile &vorher : gezeigt) {
        if (std::none_of(gespeichert.begin(), gespeichert.end(), [&](const BestellZeile &z) { return z.id == vorher.id; }))
            return vorher.bezeichnung + QStringLiteral(" entfernt");
    }
    return QString();
}

} // namespace

frmArtikelWarenEingangFromBestellung::frmArtikelWarenEingangFromBestellung(frmArtikelWarenEingang &wareneingang,
                                                                           QWidget *owner)
    : QDialog(owner)
    , m_wareneingang(wareneingang)
{
    using platform::ui::DataGrid;
    setObjectName(QStringLiteral("frmArtikelWarenEingangFromBestellung"));
    setWindowTitle(QStringLiteral("Bestellungen"));
    const DialogLook::Frame frame = DialogLook::BuildFrame(
        this, QStringLiteral("Wareneingang aus Bestellung erfassen..."),
        QStringLiteral("Wählen Sie die gewünschte Bestellung aus. Kontrollieren Sie die Artikel in der Bestellung und "
                       "klicken Sie auf 'Übernehmen'. Es werden alle Artikel in den Wareneingang übernommen."));
    m_wizPane = frame.pane;
    // Reads m_wizPane as the parent for the new grid, so the pane must be assigned before the
    // first call.
    const auto grid = [this](const char *name, const char *caption) {
        auto *g = new DataGrid(m_wizPane);
        g->setObjectName(QString::fromLatin1(name));
        g->setCaption(QString::fromUtf8(caption));
        g->setShowCaption(true);
        g->setAllowEdit(false);
        g->setAllowDelete(false);
        return g;
    };
    m_sevBestellungen = grid("sevBestellungen", "Bestellungen der letzten 6 Monate");
    frame.fields->addWidget(m_sevBestellungen, 1);
    m_sevBeschreibung = DialogLook::AddField(frame, QStringLiteral("sevBeschreibung"),
                                             QStringLiteral("Beschreibung der Bestellung"));
    m_sevBeschreibung->setMaxLength(200);
    m_sevBeschreibung->setLocked(true);
    m_sevArtikel = grid("sevArtikel", "Erfasste Bestelldaten");
    frame.fields->addWidget(m_sevArtikel, 2);
    const DialogLook::Buttons buttons = DialogLook::AddButtons(frame, QStringLiteral("Über&nehmen"), true);
    m_cmdOK = buttons.ok;
    m_cmdCancel = buttons.cancel;

    connect(m_cmdOK, &platform::ui::Button::clicked, this, &frmArtikelWarenEingangFromBestellung::cmdOK_Click);
    connect(m_cmdCancel, &platform::ui::Button::clicked, this, &frmArtikelWarenEingangFromBestellung::cmdCancel_Click);
    connect(m_sevBestellungen, &DataGrid::RowChange, this,
            &frmArtikelWarenEingangFromBestellung::sevBestellungen_RowChange);

    // Both recordsets must exist before LoadBestellungen runs, because it and the row handler use
    // them without a null check.
    m_rsBestellungen = readOnly();
    m_rsDetail = readOnly();
    InitGUI();
    LoadBestellungen();
    DialogLook::FinishFrame(this, owner, QSize(9600, 8400), false);
}

// An exception leaving a destructor would end the program, so each close runs through its own
// PassOver call.
frmArtikelWarenEingangFromBestellung::~frmArtikelWarenEingangFromBestellung()
{
    for (const auto &rs : {m_rsBestellungen, m_rsDetail})
        PassOver([&] { closeIfOpen(rs); });
}

void frmArtikelWarenEingangFromBestellung::InitGUI()
{
    DialogLook::ApplyColors(m_wizPane, {m_sevBeschreibung}, {m_cmdOK, m_cmdCancel});
    if (gColor) {
        for (platform::ui::DataGrid *grid : {m_sevBestellungen, m_sevArtikel})
            PassOver([&] { gColor->SetSevDataGridColor(grid); });
    }
}

// Both bounds as days: a head sent on either bound day is listed whatever its time.
void frmArtikelWarenEingangFromBestellung::LoadBestellungen()
{
    try {
        closeIfOpen(m_rsBestellungen);
        const QDate heute = QDate::currentDate();
        m_rsBestellungen->setActiveConnection(gConnection);
        // The upper bound is exclusive and two days ahead, so all of tomorrow is included. On 31
        // August the range starts on the last day of February, as addMonths falls back to the
        // month's last valid day, and it ends before 2 September.
        m_rsBestellungen->Open(QStringLiteral("SELECT BestellID, Datum, Beschreibung FROM tbArtikelBestellung WHERE "
                                              "(LieferantNr=?) AND (IsOrdered<>0) AND (Datum>=? AND Datum<?) "
                                              "ORDER BY Datum DESC;"),
                               {qint64(gKontaktAuswahl.Nr), heute.addMonths(-6), heute.addDays(2)});
        m_sevBestellungen->setRedraw(false);
        m_sevBestellungen->Clear(true);
        m_sevBestellungen->setDataSource(m_rsBestellungen);
        m_sevBestellungen->Column(QStringLiteral("BestellID"))->setCaption(QStringLiteral("Bestell-Nr."));
        m_sevBestellungen->Column(QStringLiteral("Beschreibung"))->setVisible(false);
        m_sevBestellungen->setRedraw(true);
        // Without orders the lines are still loaded, for ID 0, so that the lower grid is replaced
        // and the OK button follows its row count.
        if (m_sevBestellungen->rowCount() == 0) {
            LoadBestellDetail(0);
            m_sevBeschreibung->setText(QString());
        } else {
            m_sevBestellungen->setRow(1);
            // Called directly so that description and lines are loaded whether or not setRow emits
            // RowChange.
            sevBestellungen_RowChange(1);
        }
    } catch (const platform::Error &e) {
        // The error may have struck while redrawing was off, which would leave the grid frozen.
        m_sevBestellungen->setRedraw(true);
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikelWarenEingangFromBestellung.LoadBestellungen"));
    }
}

// Ignores the row number and reads the recordset's current record, so it depends on the grid and
// the recordset standing on the same row.
void frmArtikelWarenEingangFromBestellung::sevBestellungen_RowChange(int)
{
    try {
        if (m_rsBestellungen->State() != ado::adStateOpen || m_rsBestellungen->Eof() || m_rsBestellungen->Bof())
            return;
        m_sevBeschreibung->setText(TextOf(GetFieldValue(m_rsBestellungen->Fields(QStringLiteral("Beschreibung")))));
        LoadBestellDetail(m_rsBestellungen->Fields(QStringLiteral("BestellID")).Value().toLongLong());
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikelWarenEingangFromBestellung.sevBestellungen_RowChange"));
    }
}

// Handles its own errors, so callers carry on after a failed load.
void frmArtikelWarenEingangFromBestellung::LoadBestellDetail(qint64 bestellID)
{
    try {
        closeIfOpen(m_rsDetail);
        m_rsDetail->setActiveConnection(gConnection);
        m_rsDetail->Open(QStringLiteral("SELECT * FROM tbArtikelBestellungDetail WHERE (BestellID=?) ORDER BY ID;"),
                         {bestellID});
        m_sevArtikel->setRedraw(false);
        m_sevArtikel->Clear(true);
        m_sevArtikel->setDataSource(m_rsDetail);
        for (const char *hidden : {"BestellID", "ID", "LieferantNr", "Maschine"}) {
            // The query selects every column of the table, so a column is hidden only if the grid
            // has it.
            if (m_sevArtikel->IndexOf(QString::fromLatin1(hidden)) > 0)
                m_sevArtikel->Column(QString::fromLatin1(hidden))->setVisible(false);
        }
        m_sevArtikel->Column(QStringLiteral("Menge"))->setCaption(QStringLiteral("Anz."));
        m_sevArtikel->Column(QStringLiteral("EKPreis"))->setCaption(QStringLiteral("EK-Preis"));
        m_sevArtikel->setRedraw(true);
        m_cmdOK->setEnabled(m_sevArtikel->rowCount() > 0);
    } catch (const platform::Error &e) {
        m_sevArtikel->setRedraw(true);
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikelWarenEingangFromBestellung.LoadBestellDetail"));
    }
}

// Enables the OK button without looking at the row count. Each way out of cmdOK_Click has to call
// this with false, or the dialog stays locked under the hourglass.
void frmArtikelWarenEingangFromBestellung::setBusy(bool busy)
{
    for (QWidget *control : std::initializer_list<QWidget *>{m_cmdOK, m_cmdCancel, m_sevBestellungen, m_sevArtikel})
        control->setEnabled(!busy);
    platform::ui::SetMousePointer(busy ? platform::ui::Pointer::Hourglass : platform::ui::Pointer::Default);
}

// Every line of the order in one transaction; the first line that fails rolls it back.
void frmArtikelWarenEingangFromBestellung::cmdOK_Click()
{
    setBusy(true);
    try {
        if (m_rsBestellungen->State() != ado::adStateOpen || m_rsBestellungen->Eof() || m_rsBestellungen->Bof()) {
            setBusy(false);
            return;
        }
        const qint64 bestellID = m_rsBestellungen->Fields(QStringLiteral("BestellID")).Value().toLongLong();
        // These three results outlive the transaction block, so the messages are shown after it
        // has ended and no transaction stays open while the user reads.
        bool complete = true;
        bool wartet = false;
        QString geaendert;
        {
            ado::TransactionGuard transaction(*gConnection);
            // Read where the lines are written: another take-over, here or at another station,
            // may have put the order's lines into the goods receipt meanwhile.
            wartet = gConnection
                         ->Execute(QStringLiteral("SELECT COUNT(*) FROM tbArtikelWarenEingang WHERE BestellID=? AND "
                                                  "IsVerbucht=0;"),
                                   {bestellID})
                         ->Fields(0)
                         .Value()
                         .toLongLong()
                     > 0;
            // The order's lines as stored now, inside the take-over: a line changed at another
            // station since the list was read is named, and nothing is taken over.
            const std::vector<BestellZeile> gespeichert = bestellZeilen(*gConnection->Execute(
                QStringLiteral("SELECT * FROM tbArtikelBestellungDetail WHERE (BestellID=?) ORDER BY ID;"), {bestellID}));
            if (!wartet)
                geaendert = geaenderteZeile(bestellZeilen(*m_rsDetail), gespeichert);
            // Writes nothing if the order is already waiting or has changed. If the second of
            // three lines is refused, the loop stops, the commit is skipped and the first line is
            // undone too.
            for (auto zeile = gespeichert.begin(); !wartet && geaendert.isEmpty() && zeile != gespeichert.end(); ++zeile) {
                if (!m_wareneingang.AddArtikelFromOrder(zeile->ean, zeile->menge, bestellID)) {
                    complete = false;
                    break;
                }
            }
            if (complete && !wartet && geaendert.isEmpty())
                transaction.commit();
        }
        setBusy(false);
        if (!geaendert.isEmpty()) {
            // The number is filled in first, so a percent marker inside an article's designation
            // is not taken for a placeholder.
            platform::ui::MsgBox(QStringLiteral("Die Bestellung Nr. %1 wurde inzwischen an einem anderen Arbeitsplatz "
                                                "geändert: %2\r\n\r\nKontrollieren Sie die Artikel und klicken Sie "
                                                "erneut auf 'Übernehmen'.")
                                     .arg(bestellID)
                                     .arg(geaendert),
                                 platform::ui::vbOKOnly | platform::ui::vbInformation, QStringLiteral("Systemmeldung..."));
            // Renews the rows used for the comparison, so the next click is measured against what
            // the user now sees. It follows setBusy(false) so that the row count has the last word
            // on the OK button.
            LoadBestellDetail(bestellID);
            return;
        }
        if (wartet) {
            platform::ui::MsgBox(QStringLiteral("Die Artikel der Bestellung Nr. %1 wurden bereits in den Wareneingang "
                                                "übernommen und warten dort auf die Verbuchung.\r\n\r\nDie Bestellung "
                                                "wird nicht ein zweites Mal übernommen.")
                                     .arg(bestellID),
                                 platform::ui::vbOKOnly | platform::ui::vbInformation, QStringLiteral("Systemmeldung..."));
            return;
        }
        if (complete)
            done(QDialog::Accepted);
    } catch (const platform::Error &e) {
        // The guard has already been destroyed by stack unwinding here, so the transaction is over
        // before the error message waits for the user.
        setBusy(false);
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikelWarenEingangFromBestellung.cmdOK_Click"));
    }
}

void frmArtikelWarenEingangFromBestellung::cmdCancel_Click()
{
    done(QDialog::Rejected);
}
