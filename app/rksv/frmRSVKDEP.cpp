/*
 * Builds the DEP window and drives it: one recordset feeds the grid, the export text is produced
 * on demand, and the signature unit supplies the registration data. The constructor makes the
 * controls, connects the signals and then runs Form_Load, so the row handlers are in place before
 * the first load. Selecting a row stores its kind code in m_kind; cmdPrint_Click decides by that
 * code and hands over to printSpecial, which reads the remaining data from the grid's current row.
 * The recordset is shared by grid and form, so it is taken from the grid before it is closed.
 */
#include "frmRSVKDEP.h"

#include "DEPExport.h"
#include "RksvDEPAT.h"
#include "common/DialogLook.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"
#include "output/PrintJobProcedure.h"
#include "shell/frmMDIMain.h"

#include <AtomicFile.h>
#include <Button.h>
#include <CApplication.h>
#include <CColor.h>
#include <CPrinter.h>
#include <CaptionEdit.h>
#include <CommonDialog.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <GermanFormat.h>
#include <Recordset.h>
#include <TabStrip.h>
#include <Variant.h>
#include <WizardPane.h>
#include <Windows.h>
#include <Windows1252.h>
#include <content/EndBeleg.h>
#include <content/JahresBeleg.h>
#include <content/MonatsBeleg.h>
#include <content/StartBeleg.h>

#include <QBuffer>
#include <algorithm>
#include <functional>
#include <QBoxLayout>
#include <QFile>
#include <QGridLayout>
#include <QLabel>

namespace {

using mdlDezuzorurodu50::Internal::PassOver;
namespace ui = platform::ui;

// Prefix of the place names given to ShowError; with a routine's name it makes, for example,
// "frmRSVKDEP.cmdSave_Click".
const QString Form = QStringLiteral("frmRSVKDEP.");
const QString CrLf = QStringLiteral("\r\n");
const QString ProtokollTitle = QStringLiteral("Datenerfassungsprotokoll");

// The DEP list: the record's columns under the names the grid shows, in the order of writing.
const QString ListQuery = QStringLiteral(
    "SELECT RSVK_BelegTyp AS BelegTyp, RSVK_BelegNr AS BelegNr, RSVK_DEPCode, Datum, Zeit, "
    "RSVK_BelegMonat AS Monat, RSVK_BelegJahr AS Jahr, RSVK_Betrag_Normal AS Normal, "
    "RSVK_Betrag_Ermaessigt1 AS Erm_1, RSVK_Betrag_Ermaessigt2 AS Erm_2, RSVK_Betrag_Null AS [Null], "
    "RSVK_Betrag_Besonders AS Bes, RSVK_Umsatz AS Umsatz FROM tbDEP WHERE RSVK_KassenID = ? ORDER BY ID");

// Layout of one grid column, found by the name ListQuery gives it, so an alias changed there must
// be changed here too. The width is set even when it is 0, while a negative alignment is skipped.
struct ColumnSetting
{
    const char *key;
    int width; // twips; 0 the grid's default
    int alignment; // -1 the grid's default
};
// BelegTyp has no entry and keeps the width the grid gives it; RSVK_DEPCode has none because
// LoadRSVKDaten hides it.
constexpr ColumnSetting Columns[] = {
    {"BelegNr", 900, -1},  {"Datum", 1200, ui::Grid::AlignRight}, {"Zeit", 900, ui::Grid::AlignRight},
    {"Monat", 600, -1},    {"Jahr", 600, -1},                     {"Normal", 900, -1},
    {"Erm_1", 900, -1},    {"Erm_2", 900, -1},                    {"Null", 900, -1},
    {"Bes", 900, -1},      {"Umsatz", 1200, -1},
};
// Columns whose cell text goes through amountText, so a null in the record shows as a zero amount.
const char *const Amounts[] = {"Normal", "Erm_1", "Erm_2", "Null", "Bes", "Umsatz"};
// Columns that turn bold for a special receipt: those of ListQuery without the hidden
// RSVK_DEPCode. A column added to the query stays in normal type until it is named here.
const char *const Shown[] = {"BelegTyp", "BelegNr", "Datum", "Zeit", "Monat", "Jahr",
                             "Normal", "Erm_1", "Erm_2", "Null", "Bes", "Umsatz"};

// The captions of the registration tab and of the file's lines; the file fills each label
// with full stops to 53 characters, then ": ".
struct Registration
{
    const char *caption;
    const char *fileLabel; // nullptr: a heading line
};
// The position is the link: entry i belongs to caption label i, to row i of the info tab and to
// values[i] in both the constructor and RegistrationText. Inserting or moving an entry means
// changing those arrays, the loops' count of nine and the blank-line positions 1 and 5 as well.
const Registration Captions[] = {
    {"Ihre Daten zur Anmeldung bei FinanzOnline:", nullptr},
    {"Registrierung der Signatureinheit:", nullptr},
    {"- Art der Signatureinheit:", "-Art der Signatureinheit"},
    {"- Vertrauensdienstanbieter:", "-Vertrauensdienstanbieter"},
    {"- Seriennummer des Signaturzertifikates:", "-Seriennummer des Singaturzertifikates"},
    {"Registrierung der Registrierkasse:", nullptr},
    {"- Kassenidentifikationsnummer:", "-Kassenidentifikationsnummer"},
    {"- Benutzerschlüssel AES-256:", "-Benutzerschlüssel AES-256"},
    {"- Checksumme:", "-Checksumme"},
};

// A code other than these four, and the empty one that stands for a null cell, counts as an
// ordinary booking.
QString kindText(const QString &code)
{
    if (code == QLatin1String("SB"))
        return QStringLiteral("Startbeleg");
    if (code == QLatin1String("MB"))
        return QStringLiteral("Monatsbeleg");
    if (code == QLatin1String("JB"))
        return QStringLiteral("Jahresbeleg");
    if (code == QLatin1String("EB"))
        return QStringLiteral("Endbeleg");
    return QStringLiteral("Buchung");
}

// Null becomes 0 before formatting, so an empty amount reads like a booked zero, in the grid as on
// the receipt.
QString amountText(const ado::Variant &value)
{
    return GermanFormat::Format(value.isNull() ? 0.0 : value.toDouble(), u"0.00");
}

// Returns the main window's dialog, or the caller's own when there is no main window. The result
// may refer to the argument, so the caller must keep that object alive while it uses the dialog.
ui::CommonDialog &saveDialog(ui::CommonDialog &own)
{
    frmMDIMain *main = frmMDIMain::instance();
    return main ? main->mainDlg() : own;
}

// The shared save dialog as both saves set it; false when the user cancelled.
bool chooseFile(ui::CommonDialog &dlg, const QString &suggested)
{
    // With this off, cancelling comes back as a false return instead of an error, so the callers
    // can simply leave. The dialog may be shared with the main window, hence the title, flags,
    // filter and name are set anew before it is shown.
    dlg.setCancelError(false);
    dlg.setDialogTitle(QStringLiteral("Speichern"));
    dlg.setFlags(ui::CommonDialog::OverwritePrompt | ui::CommonDialog::HideReadOnly | ui::CommonDialog::PathMustExist);
    dlg.setFilter(QStringLiteral("Textdatei (*.txt)|*.txt"));
    dlg.setFilterIndex(1);
    dlg.setFileName(suggested);
    const bool chosen = dlg.ShowSave();
    ui::DoEvents();
    return chosen;
}

} // namespace

frmRSVKDEP::frmRSVKDEP(RksvDEPAT &depat, QWidget *owner)
    : QDialog(owner)
    , m_depat(depat)
{
    setObjectName(QStringLiteral("frmRSVKDEP"));
    setWindowTitle(QStringLiteral("RSVK Datenerfassungsprotokoll"));
    const DialogLook::Frame frame = DialogLook::BuildFrame(this, QStringLiteral("Datenerfassungsprotokoll..."),
                                                           QString());
    m_pane = frame.pane;
    // The first item of the pane's layout takes the spare height and the second keeps its own; a
    // layout that is not a box layout is left as it is.
    if (auto *page = qobject_cast<QBoxLayout *>(m_pane->layout())) {
        page->setStretch(0, 1);
        page->setStretch(1, 0);
    }

    m_tabs = new ui::TabStrip(m_pane);
    m_tabs->setObjectName(QStringLiteral("sevTab"));
    frame.fields->addWidget(m_tabs, 1);
    ui::TabStripTab *liste = m_tabs->AddTab(QStringLiteral("DEP_Liste"), QStringLiteral("DEP - Liste"));
    ui::TabStripTab *kompakt = m_tabs->AddTab(QStringLiteral("DEP_Kompakt"), QStringLiteral("DEP - Kompakt"));
    ui::TabStripTab *info = m_tabs->AddTab(QStringLiteral("RSVK_Info"), QStringLiteral("Anmeldedaten bei FinanzOnline"));

    m_grid = new ui::DataGrid(liste->page());
    m_grid->setObjectName(QStringLiteral("sevDEP"));
    m_grid->setShowCaption(true);
    m_grid->setAllowEdit(false);
    m_grid->setAllowDelete(false);
    (new QVBoxLayout(liste->page()))->addWidget(m_grid);

    m_liste = new ui::CaptionEdit(kompakt->page());
    m_liste->setObjectName(QStringLiteral("sevListe"));
    m_liste->setCaptionVisible(false);
    m_liste->setMultiLine(true);
    m_liste->setLocked(true);
    (new QVBoxLayout(kompakt->page()))->addWidget(m_liste);

    auto *grid = new QGridLayout(info->page());
    // Addresses of the member pointers, so that the loop can create each value label and store it
    // in its member. The null entries at 0, 1 and 5 are the heading rows, which have a caption but
    // no value.
    QLabel **values[] = {nullptr, nullptr, &m_sigArt, &m_sigAnbieter, &m_sigSerial, nullptr,
                         &m_sigKassenId, &m_sigAesKey, &m_sigCheckSumme};
    const char *valueNames[] = {nullptr, nullptr, "lblSigArt", "lblSigAnbieterInfo", "lblSigSerienNumber", nullptr,
                                "lblSigKassenID", "lblSigAESKey", "lblSigCheckSumme"};
    const char *designTexts[] = {nullptr, nullptr, "Signaturkarte", "Anbieterinfo", "SerienNummer", nullptr,
                                 "Kassen ID", "Benutzerschlüssel", "Checksumme"};
    for (int i = 0; i < 9; ++i) {
        m_captions[i] = new QLabel(QString::fromUtf8(Captions[i].caption), info->page());
        m_captions[i]->setObjectName(QStringLiteral("lblBezeichnung%1").arg(i));
        grid->addWidget(m_captions[i], i, 0);
        if (values[i]) {
            *values[i] = new QLabel(QString::fromUtf8(designTexts[i]), info->page());
            (*values[i])->setObjectName(QString::fromLatin1(valueNames[i]));
            (*values[i])->setTextInteractionFlags(Qt::TextSelectableByMouse);
            grid->addWidget(*values[i], i, 1);
        }
    }
    m_saveRegDaten = new ui::Button(QStringLiteral("Daten speichern unter"), info->page());
    m_saveRegDaten->setObjectName(QStringLiteral("cmdSaveRegDaten"));
    // Row 9 follows the nine caption rows 0 to 8; the empty row 10 takes the spare height and
    // keeps the rows together at the top.
    grid->addWidget(m_saveRegDaten, 9, 1, Qt::AlignRight);
    grid->setRowStretch(10, 1);

    m_print = new ui::Button(QStringLiteral("Beleg drucken"), m_pane);
    m_print->setObjectName(QStringLiteral("cmdPrint"));
    m_save = new ui::Button(QStringLiteral("Detenerfassungsprotokoll speichern"), m_pane);
    m_save->setObjectName(QStringLiteral("cmdSave"));
    m_cancel = new ui::Button(QStringLiteral("&Schließen"), m_pane);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cancel->setCancel(true);
    for (ui::Button *button : {m_print, m_save, m_cancel})
        frame.buttons->addWidget(button);

    connect(m_print, &ui::Button::clicked, this, &frmRSVKDEP::cmdPrint_Click);
    connect(m_save, &ui::Button::clicked, this, &frmRSVKDEP::cmdSave_Click);
    connect(m_cancel, &ui::Button::clicked, this, &frmRSVKDEP::cmdCancel_Click);
    connect(m_saveRegDaten, &ui::Button::clicked, this, &frmRSVKDEP::cmdSaveRegDaten_Click);
    connect(m_grid, &ui::DataGrid::RowChange, this, &frmRSVKDEP::sevDEP_RowChange);
    connect(m_grid, &ui::DataGrid::RowLoaded, this, &frmRSVKDEP::sevDEP_FormatRow);
    // The export text is built when its tab is chosen, so opening the window does not wait for it.
    // The tab is recognised by its key, which must match the one given to AddTab.
    connect(m_tabs, &ui::TabStrip::SelectChanged, this, [this](ui::TabStripTab *tab) {
        if (tab && tab->key() == QLatin1String("DEP_Kompakt"))
            FillKompakt();
    });

    // Runs after the connections, since loading the list can already raise the grid's row signals,
    // and after the labels and buttons exist that it fills and colours.
    Form_Load();
    DialogLook::FinishFrame(this, owner, QSize(12000, 7500), true);
}

// Covers a window that is closed without cmdCancel_Click, for example with Escape or the close
// box. After that method m_rs is already empty and there is nothing left to close.
frmRSVKDEP::~frmRSVKDEP()
{
    PassOver([this] {
        m_grid->setDataSource(nullptr);
        if (m_rs)
            m_rs->Close();
    });
}

// The unit is asked outside a try block, so an error there leaves this method before the list is
// loaded, whereas LoadRSVKDaten reports its own platform errors and returns normally.
void frmRSVKDEP::Form_Load()
{
    InitGUI();
    m_sigArt->setText(m_depat.GetUnitKind());
    m_sigAnbieter->setText(m_depat.GetAnbieter());
    m_sigSerial->setText(m_depat.GetSerialNumber());
    m_sigKassenId->setText(m_depat.KassenID());
    m_sigAesKey->setText(m_depat.GetAesKey());
    m_sigCheckSumme->setText(m_depat.GetAESKeyCheckSum());
    LoadRSVKDaten();
}

void frmRSVKDEP::InitGUI()
{
    PassOver([this] {
        m_pane->setHeaderDescription(
            QStringLiteral("Im Register 'DEP' können Sie Ihre Monats-, Jahres- und den Startbeleg drucken. Das "
                           "Datenerfassungsprotokoll für den Finanzbeamten können Sie im Register 'DEP-Liste' "
                           "einsehen und speichern."));
    });
    DialogLook::ApplyColors(m_pane, {}, {m_cancel, m_save, m_print, m_saveRegDaten});
    // The local shared_ptr keeps the colour object alive through both calls. Each call has its own
    // PassOver, so the grid and the text field are coloured as separate steps; without a colour
    // object both are left out.
    if (const std::shared_ptr<VyxUtils::CColor> color = gColor) {
        PassOver([&] { color->SetSevDataGridColor(m_grid); });
        PassOver([&] { color->SetSevEingabeColor(m_liste, 1, false); });
    }
    PassOver([this] { m_tabs->setSelectedItem(1); });
}

void frmRSVKDEP::LoadRSVKDaten()
{
    ui::SetMousePointer(ui::Pointer::Hourglass);
    try {
        // Records of committed bookings still waiting in the outbox reach the DEP first.
        m_depat.MoveOutbox();
        // A reload first takes the old recordset from the grid and closes it, so that the grid
        // does not hold a closed one. On the first load m_rs is still empty.
        m_grid->setDataSource(nullptr);
        if (m_rs)
            m_rs->Close();
        m_grid->setCaption(QStringLiteral("RKSV - Datenerfassungsprotokoll"));
        m_grid->Clear(true);
        const std::shared_ptr<ado::Connection> dep = m_depat.DEPConnection();
        // Thrown inside the try block so that a closed DEP takes the same way out as a failing
        // query: pointer restored, then the message.
        if (!dep)
            throw platform::Error(91, QStringLiteral("frmRSVKDEP"),
                                  QStringLiteral("Das Datenerfassungsprotokoll ist nicht geöffnet."));
        m_rs = std::make_shared<ado::Recordset>();
        // Client cursor, static and read-only: the grid scrolls over a copy of the rows, and
        // records written later appear only after another load.
        m_rs->setCursorLocation(ado::adUseClient);
        m_rs->Open(ListQuery, dep, ado::adOpenStatic, ado::adLockReadOnly, {m_depat.KassenID()});
        m_grid->setDataSource(m_rs);
        // Hidden but still part of the query, because printSpecial reads the code from the
        // selected row to make the QR code.
        m_grid->Column(QStringLiteral("RSVK_DEPCode"))->setVisible(false);
        for (const ColumnSetting &c : Columns) {
            ui::GridColumn *column = m_grid->Column(QString::fromLatin1(c.key));
            column->setWidth(c.width);
            if (c.alignment >= 0)
                column->setAlignment(c.alignment);
        }
        m_grid->Refresh();
        ui::DoEvents();
        ui::SetMousePointer(ui::Pointer::Default);
    } catch (const platform::Error &e) {
        // Restored before the message, so the user does not answer it under an hourglass.
        ui::SetMousePointer(ui::Pointer::Default);
        mdlDezuzorurodu50::ShowError(e, Form + QStringLiteral("LoadRSVKDaten"));
    }
}

// Reads the export once per window: later visits to the tab return at the flag. The flag is set
// after success only, so a failed attempt is repeated when the tab is next chosen.
void frmRSVKDEP::FillKompakt()
{
    if (m_kompaktFilled)
        return;
    // Lives until the method returns, so the early exit after a failure ends it as well as the
    // normal one.
    const ui::Hourglass busy;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // The same export that cmdSave_Click writes to a file, here into memory. An empty return means
    // success; otherwise it is the reason, which becomes the error text.
    const QString failure = m_depat.WriteDEPExport(buffer);
    if (!failure.isEmpty()) {
        mdlDezuzorurodu50::ShowError(platform::Error(5, QStringLiteral("frmRSVKDEP"), failure),
                                     Form + QStringLiteral("LoadRSVKDaten"));
        return;
    }
    m_liste->setText(QString::fromUtf8(buffer.data()));
    m_kompaktFilled = true;
}

// Replaces the text and type of one row's cells. A row with code "MB" reads "Monatsbeleg" in bold;
// a row whose code is null reads "Buchung" in normal type, with null amounts as zeros.
void frmRSVKDEP::sevDEP_FormatRow(int, ui::LoadedRow &row)
{
    // The code is taken once, before SetText puts the wording into the same cell, as both the bold
    // type and the wording depend on it.
    const ado::Variant code = row.Value(QStringLiteral("BelegTyp"));
    const QString kind = code.isNull() ? QString() : code.toString();
    const bool special = kind == QLatin1String("SB") || kind == QLatin1String("MB") || kind == QLatin1String("JB")
                         || kind == QLatin1String("EB");
    row.SetText(QStringLiteral("BelegTyp"), kindText(kind));
    for (const char *key : Shown)
        row.SetBold(QString::fromLatin1(key), special);
    for (const char *key : Amounts)
        row.SetText(QString::fromLatin1(key), amountText(row.Value(QString::fromLatin1(key))));
}

// Keeps m_kind in step with the selection. It must hold the code and not the wording, because
// cmdPrint_Click compares it with "SB", "MB", "JB" and "EB".
void frmRSVKDEP::sevDEP_RowChange(int row)
{
    PassOver([&] {
        // Row 0 or below means that no record is selected; the kind then becomes empty, and the
        // print button answers with its hint.
        const ado::Variant code = row > 0 ? m_grid->CellValue(row, QStringLiteral("BelegTyp")) : ado::Variant::null();
        m_kind = code.isNull() ? QString() : code.toString();
        m_print->setTag(m_kind);
    });
}

void frmRSVKDEP::cmdSave_Click()
{
    try {
        // Declared beside the reference that may point to it, so it lives through the choice of
        // the file and the reading of its name.
        ui::CommonDialog own;
        ui::CommonDialog &dlg = saveDialog(own);
        if (!chooseFile(dlg, QStringLiteral("DEP-") + m_depat.KassenID()))
            return;
        platform::file::AtomicFile file(dlg.fileName());
        // The order matters: commit is reached only when the file is open and the export has
        // reported no failure, so a half-written export is never committed. A failure at one of
        // the three steps leads to the same message.
        const bool written = file.open(QIODevice::WriteOnly) && m_depat.WriteDEPExport(file).isEmpty() && file.commit();
        if (!written)
            ui::MsgBox(QStringLiteral("Das Datenerfassungsprotokoll konnte nicht gespeichert werden."),
                       ui::vbExclamation, ProtokollTitle);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, Form + QStringLiteral("cmdSave_Click"));
    }
}

// Builds the file text from the labels, so the file holds what the tab shows. The nine entries and
// two blank lines make the eleven lines; the first heading has no blank line before it.
QString frmRSVKDEP::RegistrationText() const
{
    const QLabel *values[] = {nullptr, nullptr, m_sigArt, m_sigAnbieter, m_sigSerial, nullptr,
                              m_sigKassenId, m_sigAesKey, m_sigCheckSumme};
    QString text;
    for (int i = 0; i < 9; ++i) {
        if (i == 1 || i == 5)
            text += CrLf; // the empty line before each heading
        // Headings must leave the loop here, as their values entry is null and is read further
        // down.
        if (!Captions[i].fileLabel) {
            text += QString::fromUtf8(Captions[i].caption) + CrLf;
            continue;
        }
        // "-Checksumme" has 11 characters and gets 42 full stops, so each value starts after 55
        // characters. The label is decoded before it is filled up, so the "ü" in
        // "-Benutzerschlüssel AES-256" counts as one character and not as its two UTF-8 bytes. A
        // label longer than 53 characters would not be cut but would push its value to the right.
        text += QString::fromUtf8(Captions[i].fileLabel).leftJustified(53, QLatin1Char('.')) + QStringLiteral(": ")
                + values[i]->text() + CrLf;
    }
    return text;
}

void frmRSVKDEP::cmdSaveRegDaten_Click()
{
    try {
        const QString text = RegistrationText();
        ui::CommonDialog own;
        ui::CommonDialog &dlg = saveDialog(own);
        if (!chooseFile(dlg, QStringLiteral("Anmeldung Finanzonline")))
            return;
        // The file holds the AES key: only its owner may read it.
        QString reason;
        // Windows-1252 stores an umlaut in one byte, unlike the DEP export, which FillKompakt
        // decodes as UTF-8. A false return is turned into an error carrying the path and the
        // reason, so it is shown by the same handler as the other failures.
        if (!platform::file::WriteFileAtomically(dlg.fileName(), Windows1252::Encode(text), &reason,
                                                 QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            throw platform::Error(75, QStringLiteral("frmRSVKDEP"),
                                  QStringLiteral("Die Datei '%1' kann nicht geschrieben werden: %2")
                                      .arg(dlg.fileName(), reason));
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, Form + QStringLiteral("cmdSaveRegDaten_Click"));
    }
}

// Releases the recordset right away, not when the window is destroyed, and ends the dialog with
// the result Accepted.
void frmRSVKDEP::cmdCancel_Click()
{
    PassOver([this] {
        m_grid->setDataSource(nullptr);
        if (m_rs)
            m_rs->Close();
    });
    m_rs.reset();
    accept();
}

// Decides by the code alone. An ordinary booking and an empty selection both lead to the message
// that points to the journal.
void frmRSVKDEP::cmdPrint_Click()
{
    if (m_kind == QLatin1String("SB") || m_kind == QLatin1String("MB") || m_kind == QLatin1String("JB")
        || m_kind == QLatin1String("EB")) {
        printSpecial(m_kind);
        return;
    }
    ui::MsgBox(QStringLiteral("Sie können aus dem Datenerfassungsprotokoll nur Start-, Monats-, oder Jahresbelege "
                              "drucken. ")
                   + CrLf + CrLf
                   + QStringLiteral("Für den Druck von Buchungsbelegen verwenden Sie die Funktion 'Kassenbeleg "
                                    "drucken' im Kassen Journal."),
               ui::vbInformation, QStringLiteral("Datenerfassungspotokoll"));
}

namespace {

// A receipt kind's routine: its content object is filled, then printed through its template.
struct SpecialPrint
{
    // The code is the key, routine completes the place name for ShowError, and failure is the
    // message for a print call that returns false.
    const char *kind;
    const char *routine;
    const char *failure;
};
// These codes must agree with the test in cmdPrint_Click and the branches in printSpecial. The
// last branch there takes whatever is left as a year receipt, so a further kind added here needs a
// branch of its own.
constexpr SpecialPrint SpecialPrints[] = {
    {"SB", "PrintStartBeleg", "Der Startbeleg konnte nicht gedruckt werden."},
    {"MB", "PrintMonatsBeleg", "Der Monatsbeleg konnte nicht gedruckt werden."},
    {"JB", "PrintJahresBeleg", "Der Jahresbeleg konnte nicht gedruckt werden."},
    {"EB", "PrintEndBeleg", "Der Endbeleg konnte nicht gedruckt werden."},
};

// Gives a column of the company record as text, or an empty string while no company record is
// loaded, so a receipt can still be filled.
QString company(const char *column)
{
    return gFirmenDaten ? mdlDezuzorurodu50::TextOf(
                              mdlDezuzorurodu50::GetFieldValue(gFirmenDaten->Fields(QString::fromLatin1(column))))
                        : QString();
}

} // namespace

// Fills the content object that the printer hands out and then calls the matching print routine.
// Those routines take no arguments, so the object must be filled completely before print is
// called.
void frmRSVKDEP::printSpecial(const QString &kind)
{
    const SpecialPrint *which = std::find_if(std::begin(SpecialPrints), std::end(SpecialPrints),
                                             [&kind](const SpecialPrint &p) { return kind == QLatin1String(p.kind); });
    if (which == std::end(SpecialPrints))
        return;
    try {
        const std::shared_ptr<VyxOposDllExt::CPrinter> printer = gOpos ? gOpos->Printer() : nullptr;
        if (!printer)
            throw platform::Error(91, QStringLiteral("frmRSVKDEP"), QStringLiteral("Die Gerätesteuerung ist nicht geladen."));
        // The cells come from the grid's current row and the kind from the last RowChange; the two
        // belong together as long as that handler follows the selection. Rows count from 1.
        const int row = m_grid->row();
        if (row <= 0)
            throw platform::Error(3021, QStringLiteral("frmRSVKDEP"), QStringLiteral("Es ist kein Beleg ausgewählt."));
        const auto value = [&](const char *key) { return m_grid->CellValue(row, QString::fromLatin1(key)); };
        const QString umsatz = QStringLiteral("€ ") + amountText(value("Umsatz"));

        // The content object of the kind; the start and end receipts carry the unit's data,
        // the month and year receipts the counter.
        std::shared_ptr<VyxOposDllExt::RksvBeleg> beleg;
        // Set for start and end receipts only and later assigned to beleg, so that beleg points to
        // an object in all four cases when the common fields are filled.
        std::shared_ptr<VyxOposDllExt::RksvSignaturBeleg> signatur;
        std::function<bool()> print;
        if (kind == QLatin1String("SB")) {
            signatur = printer->StartBeleg();
            print = [&printer] { return printer->PrintStartBeleg(); };
        } else if (kind == QLatin1String("EB")) {
            const auto end = printer->EndBeleg();
            // The turnover goes in through the specific type, before the object is held by its
            // base pointer. A start receipt is given no turnover here.
            end->setUmsatz(umsatz);
            signatur = end;
            print = [&printer] { return printer->PrintEndBeleg(); };
        } else if (kind == QLatin1String("MB")) {
            const auto month = printer->MonatsBeleg();
            month->setUmsatzZaehler(umsatz);
            beleg = month;
            print = [&printer] { return printer->PrintMonatsBeleg(); };
        } else {
            const auto year = printer->JahresBeleg();
            year->setUmsatzZaehler(umsatz);
            beleg = year;
            print = [&printer] { return printer->PrintJahresBeleg(); };
        }
        if (signatur) {
            // The key of the turnover counter is never printed: it shows only on the
            // registration tab and in the registration file.
            signatur->setAESKey(QString());
            signatur->setAnbieterInfo(m_depat.GetAnbieter());
            signatur->setSerialNumber(m_depat.GetSerialNumber());
            signatur->setCheckSumme(m_depat.GetAESKeyCheckSum());
            beleg = signatur;
        }
        beleg->setFirma1(company("Firma1"));
        beleg->setFirma2(company("Firma2"));
        beleg->setStrasse(company("Strasse"));
        beleg->setPLZ(company("PLZ"));
        beleg->setOrt(company("Ort"));
        beleg->setLand(company("Land"));
        beleg->setBelegNr(mdlDezuzorurodu50::TextOf(value("BelegNr")));
        beleg->setKassenID(m_depat.KassenID());
        // Fixed at zero for all four kinds; the turnover of the row is passed on separately
        // through setUmsatz or setUmsatzZaehler.
        beleg->setBetrag(QStringLiteral("€ 0,00"));
        const ado::Variant datum = value("Datum");
        const ado::Variant zeit = value("Zeit");
        // A null date or time is passed on as an invalid QDate or QTime, so GetDateTime has to
        // cope with those.
        beleg->setUTCDatum(m_depat.GetDateTime(datum.isNull() ? QDate() : datum.toDate(),
                                               zeit.isNull() ? QTime() : zeit.toTime()));
        // Picture and text are both derived from the code stored with the row, so the two forms on
        // one receipt belong to the same record.
        const QString depCode = mdlDezuzorurodu50::TextOf(value("RSVK_DEPCode"));
        beleg->setQRCodePicture(m_depat.GetQRCodePicture(depCode));
        beleg->setQRCode(m_depat.GetQRCodeText(depCode));

        // Asked before printing, so an inactive printer brings up the notice and not the kind's
        // failure message.
        if (!printer->IsActive()) {
            ShowNoReceiptPrinter();
            return;
        }
        if (!print())
            ui::MsgBox(QString::fromUtf8(which->failure), ui::vbInformation, ProtokollTitle);
    } catch (const platform::Error &e) {
        // Names the place after the kind, for example "frmRSVKDEP.PrintStartBeleg"; which was
        // found before the try block and is therefore valid here.
        mdlDezuzorurodu50::ShowError(e, Form + QString::fromLatin1(which->routine));
    }
}
