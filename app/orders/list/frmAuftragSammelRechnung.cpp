/*
 * Bills a customer's open delivery notes in one collective invoice, or cancels them. The
 * constructor builds the controls and ends in LoadKunden; a Click on the customer list has
 * LoadLieferscheine fill the grid with that customer's notes, and the marks in the grid are the
 * selection both buttons work on. An invoice runs from cmdOK_Click through AddAuftrag to the
 * editor and the print dialog; a result below 1 makes the dialog read the notes again and stay
 * open. Those dialogs and the reason dialog answer through the globals gAuftragDetail, gPrint and
 * gBelegStorno, which are reset before each is opened.
 */
#include "frmAuftragSammelRechnung.h"

#include "common/DialogLook.h"
#include "common/AuftragStatus.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"
#include "orders/AuftragRoutinen.h"
#include "orders/editor/frmAuftragDetail.h"
#include "orders/frmAuftragPrintDialog.h"
#include "orders/list/AuftragStornoRoutinen.h"
#include "orders/list/SammelRechnungRoutinen.h"
#include "output/AuftragPrint.h"
#include "partners/rights/Rechte.h"
#include "partners/rights/frmRechteTemp.h"
#include "register/frmSetBelegStorno.h"
#include "reports/frmPrint.h"
#include "shell/frmMDIMain.h"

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
#include <Windows.h>
#include <WizardPane.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using mdlDezuzorurodu50::Internal::PassOver;
namespace Grid = platform::ui::Grid;

namespace {

const QString Systemmeldung = QStringLiteral("Systemmeldung...");

// An open delivery note: not billed (a Null mark counts as none) and not cancelled.
const QString OffenerLieferschein =
    QStringLiteral("BelegTyp='LS' AND (IsInBeleg='' OR IsInBeleg IS NULL) AND IsStorniert=0");

// Null and empty give a blank cell, so a note without a delivery date shows nothing there.
// Otherwise the time of day is dropped and day and month get two digits: the fifth of March starts
// with 05.03.
QString dateText(const ado::Variant &value)
{
    return value.isNull() || value.isEmpty() ? QString() : value.toDateTime().date().toString(QStringLiteral("dd.MM.yyyy"));
}

// Unlike dateText, a missing amount is not left blank but shown as zero in the currency format.
QString currencyText(const ado::Variant &value)
{
    return GermanFormat::Format(value.isNull() || value.isEmpty() ? 0.0 : value.toDouble(), QStringLiteral("Currency"));
}

} // namespace

frmAuftragSammelRechnung::frmAuftragSammelRechnung(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("frmAuftragSammelRechnung"));
    setWindowTitle(QStringLiteral("Sammelrechnung"));
    const DialogLook::Frame frame = DialogLook::BuildFrame(
        this, QStringLiteral("Sammelrechnung aus Lieferschein..."),
        QStringLiteral("Wählen Sie den gewünschten Kunden aus. Markieren Sie die gewünschten Lieferscheine und klicken Sie auf "
                       "'Sammelrechnung erstellen'."));
    m_wizPane = frame.pane;
    m_sevKunde = DialogLook::AddField(frame, QStringLiteral("sevKunde"), QStringLiteral("Kunde"));
    // KundenNr() takes the number from the chosen list entry, so free text without an entry behind
    // it would be of no use here.
    m_sevKunde->setListStyle(platform::ui::CaptionEdit::ListPickOnly);
    m_sevKunde->setSorted(true);
    m_sevKunde->setListColumnWidths({900, 3000});
    m_sevLieferscheine = new platform::ui::DataGrid(frame.pane);
    m_sevLieferscheine->setObjectName(QStringLiteral("sevLieferscheine"));
    m_sevLieferscheine->setCaption(QStringLiteral("verfügbare Lieferscheine..."));
    m_sevLieferscheine->setShowCaption(true);
    m_sevLieferscheine->setAllowEdit(false);
    m_sevLieferscheine->setAllowDelete(false);
    m_sevLieferscheine->setAllowColumnSort(true);
    m_sevLieferscheine->setMinimumHeight(160);
    frame.fields->addWidget(m_sevLieferscheine, 1);
    auto *info = new QHBoxLayout;
    m_mainImg = new QLabel(frame.pane);
    m_mainImg->setObjectName(QStringLiteral("mainImg"));
    m_lblInfo = new QLabel(QStringLiteral("Im Moment stehen keine Lieferscheine für Ihre Sammelrechnung zur Verfügung."), frame.pane);
    m_lblInfo->setObjectName(QStringLiteral("lblInfo"));
    m_lblInfo->setWordWrap(true);
    info->addWidget(m_mainImg);
    info->addWidget(m_lblInfo, 1);
    frame.fields->addLayout(info);

    m_cmdDelete = new platform::ui::Button(QStringLiteral("Stornieren"), frame.pane);
    m_cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    // With autoDefault off, Qt does not turn this button into the default one when it gets the
    // focus, so Enter does not start a cancellation.
    m_cmdDelete->setAutoDefault(false);
    frame.buttons->insertWidget(0, m_cmdDelete);
    const DialogLook::Buttons buttons = DialogLook::AddButtons(frame, QStringLiteral("Sammelrechnung &erstellen"), true);
    m_cmdOK = buttons.ok;
    m_cmdCancel = buttons.cancel;
    m_cmdCancel->setText(QStringLiteral("&Schließen"));
    connect(m_cmdOK, &QPushButton::clicked, this, &frmAuftragSammelRechnung::cmdOK_Click);
    connect(m_cmdDelete, &QPushButton::clicked, this, &frmAuftragSammelRechnung::cmdDelete_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_sevKunde, &platform::ui::CaptionEdit::Click, this, [this] { LoadLieferscheine(KundenNr()); });

    // Needs the three buttons, the grid and the customer field to exist already. It also leaves
    // both action buttons disabled, and they stay so until UpdateButtons finds rows in the grid.
    InitGUI();
    m_sevLieferscheine->setCheckBoxes(true);
    struct Spalte
    {
        const char *key;
        const char *caption;
        int width;
        int align;
        int sortKind;
    };
    // The order here is the order of the cells LoadLieferscheine puts into a row; a column added
    // or moved in one place has to follow in the other. The cells hold formatted text, hence the
    // sort kinds: compared as plain text, 02.02. of a later year would come before 15.01. of an
    // earlier one.
    const Spalte spalten[] = {
        {"BuchungID", "BuchungID", 0, Grid::AlignRight, Grid::SortAsNumber},
        {"BelegNr", "Beleg Nr", 0, Grid::AlignRight, Grid::SortAsNumber},
        {"Datum", "Datum", 1000, Grid::AlignCenter, Grid::SortAsDate},
        {"LieferDatum", "Lieferdatum", 1000, Grid::AlignCenter, Grid::SortAsDate},
        {"Netto", "Netto", 1100, Grid::AlignRight, Grid::SortAsAmount},
        {"Ust", "Ust", 1100, Grid::AlignRight, Grid::SortAsAmount},
        {"Brutto", "Brutto", 1100, Grid::AlignRight, Grid::SortAsAmount},
    };
    for (const Spalte &s : spalten) {
        platform::ui::GridColumn *column =
            m_sevLieferscheine->AddColumn(QString::fromLatin1(s.key), QString::fromUtf8(s.caption), s.width);
        column->setAlignment(s.align);
        column->setSortKind(s.sortKind);
    }
    // Hidden but still filled: MarkierteLieferscheine and NichtMehrOffen find a note by the
    // BuchungID in this column, as the visible cells do not carry the key.
    m_sevLieferscheine->Column(QStringLiteral("BuchungID"))->setVisible(false);
    m_sevLieferscheine->Column(QStringLiteral("BelegNr"))->FillWidth();
    DialogLook::FinishFrame(this, owner, QSize(7620, 5355), false);
    // Has to come last. LoadKunden picks a customer but reads no notes itself; they reach the grid
    // through the Click connection above, which needs the columns and check boxes in place.
    LoadKunden();
}

frmAuftragSammelRechnung::~frmAuftragSammelRechnung() = default;

void frmAuftragSammelRechnung::InitGUI()
{
    DialogLook::ApplyColors(m_wizPane, {m_sevKunde}, {m_cmdCancel, m_cmdOK, m_cmdDelete}, {m_lblInfo});
    if (gColor)
        PassOver([this] { gColor->SetSevDataGridColor(m_sevLieferscheine); });
    m_cmdOK->setEnabled(false);
    m_cmdDelete->setEnabled(false);
}

// Switches between the two faces of the dialog: with no customer to bill, the hint and its picture
// replace the customer field, the grid and the invoice button.
void frmAuftragSammelRechnung::setLook(bool empty)
{
    m_lblInfo->setVisible(empty);
    m_mainImg->setVisible(empty);
    m_sevKunde->setVisible(!empty);
    m_sevLieferscheine->setVisible(!empty);
    m_cmdOK->setVisible(!empty);
}

// Lists the customers with at least one open note of a positive net amount and picks the first one
// read. The grouping covers number and name, so a customer whose notes carry two different names
// comes back as two rows. The other methods here reload the notes alone, so a customer keeps its
// entry even after its last note is billed or cancelled.
void frmAuftragSammelRechnung::LoadKunden()
{
    try {
        // The name of the notes' address copy: the company, or first name and surname.
        const QString sql = gSQLServerActive
                                ? QStringLiteral("SELECT tbBuchung.KundenNr, CASE WHEN Firma='' THEN Vorname + ' ' + Name ELSE "
                                                 "FIRMA END AS Person FROM tbBuchung WHERE %1 AND Netto>0 GROUP BY "
                                                 "tbBuchung.KundenNr, CASE WHEN Firma='' THEN Vorname + ' ' + Name ELSE FIRMA END;")
                                : QStringLiteral("SELECT tbBuchung.KundenNr, Trim(IIf([Firma]='',[Vorname] & ' ' & [Name],[Firma])) "
                                                 "AS Person FROM tbBuchung WHERE %1 AND Netto>0 GROUP BY tbBuchung.KundenNr, "
                                                 "Trim(IIf([Firma]='',[Vorname] & ' ' & [Name],[Firma]));");
        ado::Recordset rs;
        // Both SQL variants have a %1 where the shared condition for open notes goes in. Its OR
        // stands in parentheses because AND binds tighter; without them, notes with a Null mark
        // would get past the type test, and those with an empty mark past the test for
        // cancellation.
        rs.Open(sql.arg(OffenerLieferschein), gConnection, ado::adOpenStatic, ado::adLockReadOnly);
        m_sevKunde->ClearList();
        // Serves twice: still empty after the loop, it means there is nothing to bill; otherwise
        // it is the key to select. The list sorts itself, so the first row read need not stand at
        // index 0 and has to be looked up with FindItem.
        QString erster;
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString nr = mdlDezuzorurodu50::TextOf(rs.Fields(QStringLiteral("KundenNr")).Value());
            if (erster.isEmpty())
                erster = nr;
            m_sevKunde->AddItem(nr, {mdlDezuzorurodu50::TextOf(rs.Fields(QStringLiteral("Person")).Value())});
        }
        rs.Close();
        setLook(erster.isEmpty());
        if (!erster.isEmpty())
            m_sevKunde->setListIndex(m_sevKunde->FindItem(erster));
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmAuftragSammelRechnung.LoadKunden"));
    }
}

// Returns the number stored as the key of the chosen entry, or 0 when nothing is chosen. toInt
// also gives 0 for a key that is not a number.
qint32 frmAuftragSammelRechnung::KundenNr() const
{
    const int index = m_sevKunde->listIndex();
    return index < 0 ? 0 : m_sevKunde->List(index).toInt();
}

// Replaces the grid's rows with the customer's open notes, oldest first, and marks them all. Marks
// the user had removed are therefore set again after each reload, including the one that follows a
// refused invoice.
void frmAuftragSammelRechnung::LoadLieferscheine(qint32 nKundenNr)
{
    try {
        m_sevLieferscheine->Clear(false);
        ado::Recordset rs;
        rs.Open(QStringLiteral("SELECT BuchungID, BelegNr, Datum, LieferDatum, Netto, Ust, Brutto FROM tbBuchung WHERE KundenNr=? "
                               "AND ") + OffenerLieferschein + QStringLiteral(" ORDER BY Datum ASC;"),
                gConnection, ado::adOpenStatic, ado::adLockReadOnly, {ado::Variant(nKundenNr)});
        std::vector<platform::ui::GridRowData> rows;
        for (; !rs.Eof(); rs.MoveNext()) {
            // Reads from the record rs stands on at the moment of the call, so the values have to
            // be taken before MoveNext.
            const auto v = [&rs](const char *column) { return rs.Fields(QString::fromLatin1(column)).Value(); };
            const QString id = mdlDezuzorurodu50::TextOf(v("BuchungID"));
            rows.push_back({id,
                            {id, mdlDezuzorurodu50::TextOf(v("BelegNr")), dateText(v("Datum")), dateText(v("LieferDatum")),
                             currencyText(v("Netto")), currencyText(v("Ust")), currencyText(v("Brutto"))}});
        }
        // The rows are collected first and handed over in one go. Only then can they be marked,
        // with row numbers that start at 1.
        m_sevLieferscheine->AddRows(std::move(rows));
        for (int row = 1; row <= m_sevLieferscheine->rowCount(); ++row)
            m_sevLieferscheine->Row(row)->setChecked(true);
        if (m_sevLieferscheine->rowCount() > 0)
            m_sevLieferscheine->setRow(1);
        UpdateButtons();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmAuftragSammelRechnung.LoadLieferscheine"));
    }
}

// Looks at the number of rows, not at the marks: with three notes listed and none marked, both
// buttons stay enabled. That is why cmdOK_Click checks the marks itself.
void frmAuftragSammelRechnung::UpdateButtons()
{
    const bool rows = m_sevLieferscheine->rowCount() > 0;
    m_cmdOK->setEnabled(rows);
    m_cmdDelete->setEnabled(rows);
}

// Reads the marks afresh on each call. With rows 41, 42 and 43 and the mark removed from 42, the
// result is 41, 43; without a mark it is an empty list.
QList<qint32> frmAuftragSammelRechnung::MarkierteLieferscheine() const
{
    QList<qint32> ids;
    for (int row = 1; row <= m_sevLieferscheine->rowCount(); ++row) {
        if (m_sevLieferscheine->Row(row)->checked())
            ids << m_sevLieferscheine->CellText(row, QStringLiteral("BuchungID")).toInt();
    }
    return ids;
}

// Checks that something is marked, builds the text naming the notes and passes it to AddAuftrag.
// The dialog closes only when a BuchungID comes back.
void frmAuftragSammelRechnung::cmdOK_Click()
{
    try {
        if (MarkierteLieferscheine().isEmpty()) {
            platform::ui::MsgBox(QStringLiteral("Sie müssen mindestens ein Lieferschein auswählen."),
                                 platform::ui::vbOKOnly | platform::ui::vbInformation, Systemmeldung);
            m_sevLieferscheine->setFocus();
            return;
        }
        // Becomes one heading and one line per marked note, such as "Lieferschein Nr: 12 vom: "
        // and the delivery date. The date is the cell's text, so a note without a delivery date
        // ends after "vom: ".
        QString text = QStringLiteral("Diese Rechnung enthält folgende Lieferscheine:");
        for (int row = 1; row <= m_sevLieferscheine->rowCount(); ++row) {
            if (m_sevLieferscheine->Row(row)->checked())
                text += QStringLiteral("\r\nLieferschein Nr: ") + m_sevLieferscheine->CellText(row, QStringLiteral("BelegNr"))
                        + QStringLiteral(" vom: ") + m_sevLieferscheine->CellText(row, QStringLiteral("LieferDatum"));
        }
        // The dialog stays up behind the editor: hiding it would end it, and a refused invoice
        // comes back to the notes that remain.
        platform::ui::DoEvents();
        // 0 covers a missing customer, a note no longer open, an editor left without saving and a
        // reported error. The stored notes may have changed by then, so they are read again before
        // the user goes on.
        if (AddAuftrag(text) < 1) {
            LoadLieferscheine(KundenNr());
            return;
        }
        accept();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmAuftragSammelRechnung.cmdOK_Click"));
    }
}

// Builds the message for a note that ErstelleRechnung turned down. It describes the note as the
// list knew it, an existing LS with its number, and has BelegGeaendert compare that with what is
// stored now. If the comparison yields no text, a general sentence takes its place, so the message
// names the note in either case.
QString frmAuftragSammelRechnung::NichtMehrOffen(qint32 buchungID) const
{
    mdlDezuzorurodu50::BelegStand gewaehlt;
    gewaehlt.vorhanden = true;
    gewaehlt.buchungID = buchungID;
    gewaehlt.typ = QStringLiteral("LS");
    // Row numbers start at 1, so a result of 0 or less means the note is not in the grid; the
    // number then keeps its default.
    const int row = m_sevLieferscheine->FindRow(QStringLiteral("BuchungID"), QString::number(buchungID));
    if (row > 0)
        gewaehlt.nr = m_sevLieferscheine->CellText(row, QStringLiteral("BelegNr")).toInt();
    QString text = mdlDezuzorurodu50::BelegGeaendert(gewaehlt, mdlDezuzorurodu50::LeseBelegStand(buchungID));
    if (text.isEmpty())
        text = mdlDezuzorurodu50::BelegName(gewaehlt) + QStringLiteral(" wurde inzwischen weitergeführt oder storniert.");
    return text + QStringLiteral("\r\n\r\nDie Sammelrechnung wird nicht erstellt.");
}

// Works in stages: check the customer, create the invoice, let the user finish it in the editor,
// then offer to print. Until the editor reports success, the new document is provisional and is
// discarded on each way out. After that it stays, even if the user declines to print.
qint32 frmAuftragSammelRechnung::AddAuftrag(const QString &text)
{
    // Taken once, so that ErstelleRechnung and the editor's save work on the same notes, whatever
    // happens to the marks in between.
    const QList<qint32> lieferscheine = MarkierteLieferscheine();
    try {
        const qint64 kunden =
            gConnection->Execute(QStringLiteral("SELECT COUNT(*) FROM tbKunden WHERE KundenNr=?;"), {ado::Variant(KundenNr())})
                ->Fields(0)
                .Value()
                .toLongLong();
        if (kunden == 0) {
            platform::ui::MsgBox(QStringLiteral("Die Kundendaten für diesen Auftrag konnten nicht gefunden werden."),
                                 platform::ui::vbOKOnly | platform::ui::vbInformation, Systemmeldung);
            return 0;
        }
        std::shared_ptr<ado::Recordset> head;
        qint32 nichtOffen = 0;
        QList<mdlDezuzorurodu50::BelegZeilen> kopiert;
        {
            // The inner block ends the hourglass before a message or the editor can open.
            platform::ui::Hourglass hourglass;
            head = SammelRechnungRoutinen::ErstelleRechnung(KundenNr(), lieferscheine, text, &nichtOffen, &kopiert);
        }
        // No head means no invoice was made; nichtOffen then holds the BuchungID of the note that
        // stood in the way.
        if (!head) {
            platform::ui::MsgBox(NichtMehrOffen(nichtOffen), platform::ui::vbOKOnly | platform::ui::vbInformation,
                                 Systemmeldung);
            return 0;
        }
        // Read while head is still open: the number is needed to discard the document and, after
        // head is closed, to read the invoice again.
        const qint32 buchungID = head->Fields(QStringLiteral("BuchungID")).Value().toInt();
        // Cleared so that a bOK left by an earlier editor cannot pass for this one's answer.
        gAuftragDetail = AuftragDetailRecord{};
        // The editor's save bills the notes as copied, or is refused naming the one that
        // changed meanwhile, and marks them with the invoice's number in its transaction.
        try {
            mdlDezuzorurodu50::OpenAuftrag(head, true, true, lieferscheine, kopiert);
        } catch (...) {
            // Catches exceptions of every type, so the provisional document does not outlast a
            // failed editor. The rethrow leaves the report to the outer handler, which deals with
            // platform::Error.
            mdlDezuzorurodu50::VerwerfeNeuenBeleg(buchungID, gAuftragDetail.Inhalt);
            throw;
        }
        if (!gAuftragDetail.bOK) {
            mdlDezuzorurodu50::VerwerfeNeuenBeleg(buchungID, gAuftragDetail.Inhalt);
            return 0;
        }
        platform::ui::DoEvents();
        // Same rule as for the editor: cancelling the print dialog must not leave an old true
        // behind, or the invoice would be printed.
        gPrint.bOK = false;
        frmAuftragPrintDialog(frmMDIMain::instance()).exec();
        platform::ui::DoEvents();
        head->Close();
        if (gPrint.bOK) {
            // The head as the editor left it.
            auto rechnung = std::make_shared<ado::Recordset>();
            rechnung->Open(QStringLiteral("SELECT * FROM tbBuchung WHERE BuchungID=?;"), gConnection, ado::adOpenStatic,
                           ado::adLockOptimistic, {ado::Variant(buchungID)});
            PrintAuftrag(gPrint.Ausgabe, rechnung);
        }
        return buchungID;
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmAuftragSammelRechnung.AddAuftrag"));
        return 0;
    }
}

// Asks for confirmation, then for the right, then for the reason; a no at any of these ends it
// with nothing changed. The second button, No, is the default because a cancellation cannot be
// undone.
void frmAuftragSammelRechnung::cmdDelete_Click()
{
    try {
        if (platform::ui::MsgBox(QStringLiteral("Möchten Sie die ausgewählten Lieferscheine wirklich stornieren?\r\n\r\n"
                                                "ACHTUNG: Dieser Vorgang kann nicht rückgängig gemacht werden!"),
                                 platform::ui::vbYesNo | platform::ui::vbQuestion | platform::ui::vbDefaultButton2,
                                 QStringLiteral("Lieferscheine stornieren..."))
            != platform::ui::vbYes)
            return;
        if (!CheckRecht(Rechte::BelegStorno, QStringLiteral("Auftrag stornieren..."), this))
            return;
        // Clears the answer and the reason of an earlier cancellation before ShowBelegStorno reads
        // bOK.
        gBelegStorno = BelegStornoRecord{};
        if (!ShowBelegStorno())
            return;
        AuftragStornoRoutinen::StorniereAuftraege(MarkierteLieferscheine(), gRechteTemp.PersonalNr, gRechteTemp.LoginName,
                                                  gBelegStorno.StornoGrund);
        LoadLieferscheine(KundenNr());
    } catch (const platform::Error &e) {
        // A refusal is shown by ZeigeBelegVerweigerung; ShowError takes the errors it does not
        // recognise. The notes are read again in both cases, so the grid shows what is stored
        // after the failed attempt.
        if (!mdlDezuzorurodu50::ZeigeBelegVerweigerung(e))
            mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmAuftragSammelRechnung.cmdDelete_Click"));
        LoadLieferscheine(KundenNr());
    }
}

// The leading :: is needed: inside the class the plain name finds this member, not the free
// function. Being virtual, the step can be replaced in a derived class.
void frmAuftragSammelRechnung::PrintAuftrag(qint32 nPrintType, const std::shared_ptr<ado::Recordset> &rs)
{
    ::PrintAuftrag(nPrintType, *rs);
}

// Returns the global's bOK after the dialog has closed, so the caller has to reset gBelegStorno
// first.
bool frmAuftragSammelRechnung::ShowBelegStorno()
{
    frmSetBelegStorno(frmMDIMain::instance()).exec();
    return gBelegStorno.bOK;
}
