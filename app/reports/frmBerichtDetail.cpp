/*
 * Edits one stored SQL query, new or existing, in a dialog with name, description, SQL text and a
 * list of placeholders to insert. The opener fills gBerichtDetail before constructing the dialog,
 * because the constructor already reads it to choose the title, lock the name and load the record.
 * OK checks the entries one after another and writes them into the opener's record set. The
 * outcome goes back through the same shared record: bLoaded after construction, bOK after a
 * successful save.
 */
#include "frmBerichtDetail.h"

#include "common/DialogLook.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"

#include <AdoConstants.h>
#include <Button.h>
#include <CColor.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <OleColor.h>
#include <Recordset.h>
#include <TabStrip.h>
#include <Twips.h>
#include <Windows.h>
#include <WizardPane.h>

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using mdlDezuzorurodu50::Internal::PassOver;

// Carries data both ways between the opener and the dialog: bNew and RS are read, bLoaded and bOK
// are written. There is one such record, so only one of these dialogs can work at a time.
BerichtDetailRecord gBerichtDetail;

namespace {

// One row of the placeholder list. The fields are joined with tabs when the grid is filled, so
// none of them may contain a tab.
struct PlaceHolder
{
    // Goes into the SQL text exactly as it stands, hash signs included.
    const char *text;
    const char *title;
    const char *description;
};

// The order here is the order of the rows in the grid; the first entry is the one selected when
// the dialog opens.
const PlaceHolder PlaceHolders[] = {
    {"#DLG_WarenGruppe#", "Auswahldialog Warengruppe", "Blendet ein Auswahldialog mit den verfügbaren Warengruppen ein."},
    {"#DLG_Mitarbeiter#", "Auswahldialog Mitarbeiter", "Blendet ein Auswahldialog mit der gespeicherten Mitarbeiter ein."},
    {"#DLG_Land#", "Auswahldialog Land", "Blendet ein Auswahldialog mit den verfügbaren Ländern ein."},
    {"#DLG_Station#", "Auswahldialog Station (Kassen PC)",
     "Blendet ein Auswahldialog mit den bebuchten Stationen (Kassen PC's) ein."},
    {"#DLG_Zahlart#", "Auswahldialog Zahlart", "Blendet ein Auswahldialog mit den gebuchten Zahlarten ein."},
    {"#DLG_Datum#", "Auswahldialog Datum", "Blendet ein Dialog zur Datumsauswahl ein."},
    {"#DLG_Between#", "Auswahldialog Zeitraum", "Blendet ein Dialog zur Auswahl eines Zeitraumes ein."},
    {"#DLG_BuchungsKonto#", "Auswahldialog Buchungskonto", "Blendet ein Dialog zur Auswahl der bebuchten Buchungskonten ein."},
    {"#DLG_KartenTyp#", "Auswahldialog Kreditkarten Typ", "Blendet ein Dialog zur Auswahl der bebuchten Kreditkarten ein."},
    {"#INP_PreisGruppe#", "Eingabedialog Preisgruppe", "Blendet ein Dialog zur Eingabe einer Preisgruppe ein."},
    {"#INP_SerienNummer#", "Eingabedialog Seriennummer", "Blendet ein Dialog zur Eingabe einer Seriennummer ein."},
    {"#INP_Kundennummer#", "Eingabedialog Kundennummer", "Blendet ein Dialog zur Eingabe einer Kundennummer ein."},
    {"#INP_Lieferantnummer#", "Eingabedialog Lieferant Nummer", "Blendet ein Dialog zur Eingabe einer Lieferantennummer ein."},
    {"#INP_EAN#", "Eingabedialog EAN", "Blendet ein Dialog zur Eingabe einer EAN / Artikelnummer ein."},
    {"#INP_PLZ#", "Eingabedialog PLZ", "Blendet ein Dialog zur Eingabe einer Postleitzahl ein."},
    {"#INP_Ort#", "Eingabedialog Ort", "Blendet ein Dialog zur Eingabe eines Ort ein."},
    {"#INP_Bezeichnung#", "Eingabedialog Bezeichnung",
     "Blendet ein Dialog zur Eingabe einer Bezeichnung (Artikelname, Kundenname, etc.) ein."},
    {"#INP_WertNumber#", "Eingabedialog nummerischer Wert", "Blendet ein Dialog zur Eingabe eines nummerischen Wert ein."},
    {"#INP_WertText#", "Eingabedialog alphanumerischer Wert",
     "Blendet ein Dialog zur Eingabe eines alphanumierischen Wert ein."},
};

// Blanks only count as empty; line breaks and tabs stay text.
QString trimBlanks(const QString &text)
{
    // begin and end enclose the part that is kept, end not included. "  A B " ends with 2 and 5
    // and gives "A B"; a text of three blanks ends with 3 and 3 and gives "".
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == u' ')
        ++begin;
    while (end > begin && text.at(end - 1) == u' ')
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

// Builds the widgets and connects them before any data is loaded, since the loading steps write
// straight into them. The widgets belong to their Qt parents and go with the dialog.
frmBerichtDetail::frmBerichtDetail(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("frmBerichtDetail"));
    const DialogLook::Frame frame = DialogLook::BuildFrame(
        this, QString(),
        QStringLiteral("Geben Sie einen Namen und eine Beschreibung für diese Abfrage ein. Vorgefertigte SQL Platzhalter "
                       "ermöglichen die Auswahl von Abfrageparametern zur Laufzeit. Informationen zum Datenbankaufbau "
                       "entnehmen Sie bitte der mitgelieferten Beschreibung."));
    setWindowTitle(QStringLiteral("SQL Abfrage"));
    m_wizPane = frame.pane;

    auto *columns = new QHBoxLayout;
    frame.fields->addLayout(columns, 1);
    auto *left = new QVBoxLayout;
    columns->addLayout(left, 3);
    m_sevName = new platform::ui::CaptionEdit(m_wizPane);
    m_sevName->setObjectName(QStringLiteral("sevName"));
    m_sevName->setCaption(QStringLiteral("Name d. Abfrage"));
    m_sevName->setMaxLength(100);
    m_sevName->setAllowedChars(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789"));
    left->addWidget(m_sevName);
    m_sevBeschreibung = new platform::ui::CaptionEdit(m_wizPane);
    m_sevBeschreibung->setObjectName(QStringLiteral("sevBeschreibung"));
    m_sevBeschreibung->setCaption(QStringLiteral("Beschreibung"));
    m_sevBeschreibung->setMaxLength(500);
    m_sevBeschreibung->setMultiLine(true);
    left->addWidget(m_sevBeschreibung);
    DialogLook::AlignCaptions({m_sevName, m_sevBeschreibung});
    m_lblBezeichnung = new QLabel(QStringLiteral("SQL Code "), m_wizPane);
    m_lblBezeichnung->setObjectName(QStringLiteral("lblBezeichnung"));
    QFont underlined = m_lblBezeichnung->font();
    underlined.setUnderline(true);
    m_lblBezeichnung->setFont(underlined);
    left->addWidget(m_lblBezeichnung);
    m_sevSQLCode = new QPlainTextEdit(m_wizPane);
    m_sevSQLCode->setObjectName(QStringLiteral("sevSQLCode"));
    m_sevSQLCode->setFont(QFont(QStringLiteral("Courier New"), 10));
    left->addWidget(m_sevSQLCode, 1);

    m_sevRegister = new platform::ui::TabStrip(m_wizPane);
    m_sevRegister->setObjectName(QStringLiteral("sevRegister"));
    columns->addWidget(m_sevRegister, 2);
    QWidget *page = m_sevRegister->AddTab(QStringLiteral("PlaceHolder"), QStringLiteral("SQL Platzhalter"))->page();
    auto *pageLayout = new QVBoxLayout(page);
    m_sevPlaceHolder = new platform::ui::DataGrid(page);
    m_sevPlaceHolder->setObjectName(QStringLiteral("sevPlaceHolder"));
    m_sevPlaceHolder->setCaption(QStringLiteral("SQL Platzhalter"));
    m_sevPlaceHolder->setShowCaption(true);
    // Only one of the three columns is visible, and the grid's caption already names it.
    m_sevPlaceHolder->setColumnHeaders(false);
    m_sevPlaceHolder->setAllowEdit(false);
    m_sevPlaceHolder->setAllowDelete(false);
    pageLayout->addWidget(m_sevPlaceHolder, 1);
    m_lblDescription = new QLabel(page);
    m_lblDescription->setObjectName(QStringLiteral("lblDescription"));
    m_lblDescription->setWordWrap(true);
    pageLayout->addWidget(m_lblDescription);
    auto *line = new QFrame(page);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    pageLayout->addWidget(line);
    m_cmdInsert = new platform::ui::Button(QStringLiteral("&Einfügen"), page);
    m_cmdInsert->setObjectName(QStringLiteral("cmdInsert"));
    m_cmdInsert->setAutoDefault(false);
    pageLayout->addWidget(m_cmdInsert, 0, Qt::AlignRight);

    const DialogLook::Buttons buttons = DialogLook::AddButtons(frame, QStringLiteral("&OK"), true);
    m_cmdOK = buttons.ok;
    m_cmdCancel = buttons.cancel;
    // Enter stays in the multi-line SQL box.
    m_cmdOK->setDefault(false);
    // Clearing the default alone is not enough: in a QDialog an auto-default button can still take
    // Enter.
    m_cmdOK->setAutoDefault(false);

    connect(m_cmdOK, &platform::ui::Button::clicked, this, &frmBerichtDetail::cmdOK_Click);
    connect(m_cmdCancel, &platform::ui::Button::clicked, this, &frmBerichtDetail::cmdCancel_Click);
    connect(m_cmdInsert, &platform::ui::Button::clicked, this, &frmBerichtDetail::cmdInsert_Click);
    connect(m_sevPlaceHolder, &platform::ui::DataGrid::DblClick, this, &frmBerichtDetail::sevPlaceHolder_DblClick);
    connect(m_sevPlaceHolder, &platform::ui::DataGrid::RowChange, this, &frmBerichtDetail::sevPlaceHolder_RowChange);

    InitGUI();
    LoadPlaceHolder();
    // A constructor cannot answer whether the record was readable, so the opener has to look at
    // bLoaded before showing the dialog. The dialog is finished in either case.
    gBerichtDetail.bLoaded = LoadBericht();
    DialogLook::FinishFrame(this, owner, QSize(10500, 7200), false);
}

frmBerichtDetail::~frmBerichtDetail() = default;

void frmBerichtDetail::InitGUI()
{
    PassOver([this] {
        m_wizPane->setHeaderTitle(gBerichtDetail.bNew ? QStringLiteral("Neue Abfrage erstellen...")
                                                      : QStringLiteral("Abfrage bearbeiten..."));
    });
    DialogLook::ApplyColors(m_wizPane, {m_sevName, m_sevBeschreibung}, {m_cmdCancel, m_cmdOK, m_cmdInsert},
                            {m_lblBezeichnung});
    // Without a colour scheme these controls keep their own colours. Each step is wrapped
    // separately, so that one failing does not take the following ones with it.
    if (gColor) {
        PassOver([this] { m_sevRegister->setBackColor(gColor->PanelBackColor()); });
        PassOver([this] { m_sevRegister->setBackColor2(gColor->BackColor()); });
        PassOver([this] { m_sevRegister->setForeColor(gColor->ButtonForeColor()); });
        PassOver([this] { gColor->SetSevDataGridColor(m_sevPlaceHolder); });
        PassOver([this] {
            // The SQL box is a plain Qt widget and takes its background through the palette, so
            // the OLE colour has to be converted first.
            QPalette palette = m_sevSQLCode->palette();
            palette.setColor(QPalette::Base, platform::ui::ColorFromOle(gColor->PanelBackColor()));
            m_sevSQLCode->setPalette(palette);
        });
    }
    // The name of an existing query is fixed. That is why cmdOK_Click looks for duplicates only
    // when the query is new.
    m_sevName->setEnabled(gBerichtDetail.bNew);
}

void frmBerichtDetail::LoadPlaceHolder()
{
    try {
        m_sevPlaceHolder->Clear(true);
        // The first two columns are hidden stores: the placeholder to insert and the description
        // shown under the list. Both are read back by column key.
        m_sevPlaceHolder->AddColumn(QStringLiteral("PlaceHolder"))->setVisible(false);
        m_sevPlaceHolder->AddColumn(QStringLiteral("Desc"))->setVisible(false);
        m_sevPlaceHolder->AddColumn(QStringLiteral("Bezeichnung"), QStringLiteral("Bezeichnung"))->FillWidth();
        // The cells follow the order in which the columns were added, so the description comes
        // before the title, unlike in the struct. The texts hold umlauts and must be read as
        // UTF-8.
        for (const PlaceHolder &p : PlaceHolders)
            m_sevPlaceHolder->AddRow(QString::fromUtf8(p.text) + u'\t' + QString::fromUtf8(p.description) + u'\t'
                                     + QString::fromUtf8(p.title));
        m_sevPlaceHolder->setRow(1);
        // Called directly, so the first description appears whether or not setting the row raises
        // RowChange.
        sevPlaceHolder_RowChange(1);
    } catch (const platform::Error &) {
        // The dialog opens without its catalogue.
    }
}

// Answers whether the dialog has what it needs, without a message of its own. The record set must
// already stand on the query to edit, because nothing here moves it.
bool frmBerichtDetail::LoadBericht()
{
    // A new query has nothing to load; the boxes stay empty and the record set is not touched.
    if (gBerichtDetail.bNew)
        return true;
    try {
        const std::shared_ptr<ado::Recordset> &rs = gBerichtDetail.RS;
        // Read before the boxes are filled, so a record without SQL code leaves all of them empty.
        // Only null counts as missing; an empty text is loaded.
        const ado::Variant sql = rs->Fields(QStringLiteral("SQLCode")).Value();
        if (sql.isNull())
            return false;
        m_sevName->setText(mdlDezuzorurodu50::TextOf(rs->Fields(QStringLiteral("Name")).Value()));
        m_sevBeschreibung->setText(mdlDezuzorurodu50::TextOf(rs->Fields(QStringLiteral("Beschreibung")).Value()));
        m_sevSQLCode->setPlainText(sql.toString());
        return true;
    } catch (const platform::Error &) {
        return false;
    }
}

// Lets a platform::Error through, so that the caller can tell a failed test from a free name. What
// counts as the same name, such as letter case, is left to the database's comparison.
bool frmBerichtDetail::BerichtExists(const QString &name)
{
    auto rs = std::make_shared<ado::Recordset>();
    // The name is bound as a parameter and needs no quoting. The query runs on a record set of its
    // own, so the opener's one keeps its position.
    rs->Open(QStringLiteral("SELECT COUNT(*) AS Anzahl FROM tbBerichte WHERE Name = ?;"), gConnection, ado::adOpenStatic,
             ado::adLockBatchOptimistic, {ado::Variant(name)});
    const bool exists = !rs->Eof() && rs->Fields(QStringLiteral("Anzahl")).Value().toInt() > 0;
    rs->Close();
    return exists;
}

// Only shows the message and moves the focus to the box concerned; it does not stop the save, so
// each caller has to return right after it.
void frmBerichtDetail::refuse(const QString &message, QWidget *focus)
{
    platform::ui::MsgBox(message, platform::ui::vbOKOnly | platform::ui::vbInformation, QStringLiteral("Systemmeldung..."));
    PassOver([focus] { focus->setFocus(); });
}

// The checks run from the name to the SQL text and end at the first failure, so the user sees one
// message at a time and the dialog stays open with the entries. The database is asked only after
// the entries have passed.
void frmBerichtDetail::cmdOK_Click()
{
    const QString name = trimBlanks(m_sevName->text());
    const QString beschreibung = trimBlanks(m_sevBeschreibung->text());
    // Kept beside the trimmed text: the SELECT test looks at what was typed, while the empty test
    // and the save use the trimmed form.
    const QString typed = m_sevSQLCode->toPlainText();
    const QString sql = trimBlanks(typed);
    if (name.isEmpty()) {
        refuse(QStringLiteral("Sie müssen ein Namen für diese Abfrage eingeben."), m_sevName);
        return;
    }
    if (beschreibung.isEmpty()) {
        refuse(QStringLiteral("Sie müssen eine Beschreibung für diese Abfrage eingeben."), m_sevBeschreibung);
        return;
    }
    if (sql.isEmpty()) {
        refuse(QStringLiteral("Sie müssen den benötigten SQL Code für diese Abfrage eingeben."), m_sevSQLCode);
        return;
    }
    // Letter case does not matter, so "select * from" passes. A blank or line break in front is
    // refused, because the six characters are taken from the untrimmed text.
    if (typed.left(6).toUpper() != QLatin1String("SELECT")) {
        refuse(QStringLiteral("Es sind nur Auswahlabfragen zulässig. Diese beginnen immer mit SELECT."), m_sevSQLCode);
        return;
    }
    const std::shared_ptr<ado::Recordset> &rs = gBerichtDetail.RS;
    if (gBerichtDetail.bNew) {
        // A name test that cannot be made stops the save: it never counts as "not present".
        bool exists = false;
        try {
            exists = BerichtExists(name);
        } catch (const platform::Error &e) {
            mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmBerichtDetail.BerichtExists"));
            return;
        }
        if (exists) {
            refuse(QStringLiteral("Es existiert bereits ein Bericht mit diesen Namen."), m_sevName);
            return;
        }
    }
    try {
        // Without AddNew the fields below overwrite the current record, so for an existing query
        // the record set must still stand where LoadBericht read it.
        if (gBerichtDetail.bNew)
            rs->AddNew();
        rs->Fields(QStringLiteral("Name")) = name;
        rs->Fields(QStringLiteral("Beschreibung")) = beschreibung;
        // Only outer blanks are gone; line breaks within or after the statement are stored with
        // it.
        rs->Fields(QStringLiteral("SQLCode")) = sql;
        rs->Update();
    } catch (const platform::Error &e) {
        // Takes back the half-made record, which would otherwise stay pending in the opener's
        // record set. When AddNew itself failed there may be no edit to cancel, hence the test of
        // EditMode. The cleanup comes before the message, which still reports the error that
        // stopped the save.
        PassOver([&rs] {
            if (rs->EditMode() != ado::adEditNone)
                rs->CancelUpdate();
        });
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmBerichtDetail.cmdOK_Click"));
        return;
    }
    // Reached only after Update went through.
    gBerichtDetail.bOK = true;
    accept();
}

void frmBerichtDetail::cmdCancel_Click()
{
    // The entries live only in the boxes until OK, so there is nothing to undo. bOK keeps the
    // value it had, which means it has to be false before the dialog opens.
    reject();
}

// Pasting puts the text at the cursor or over the selection and lets the user undo it like typed
// text. What the clipboard held before is lost.
void frmBerichtDetail::insertPlaceHolder(const QString &placeHolder)
{
    platform::ui::SetClipboardText(placeHolder);
    // Gives pending events a turn between filling the clipboard and reading it back.
    platform::ui::DoEvents();
    m_sevSQLCode->paste();
    // The focus was on the list or the button; now typing can go on right behind the placeholder.
    m_sevSQLCode->setFocus();
}

void frmBerichtDetail::cmdInsert_Click()
{
    try {
        const int row = m_sevPlaceHolder->row();
        // Rows count from 1, so a smaller number means that no row is chosen and nothing is
        // inserted.
        if (row < 1)
            return;
        insertPlaceHolder(m_sevPlaceHolder->CellText(row, QStringLiteral("PlaceHolder")));
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmBerichtDetail.cmdInsert_Click"));
    }
}

void frmBerichtDetail::sevPlaceHolder_DblClick()
{
    // Does the same as the insert button, except that a failure is passed over instead of being
    // shown.
    PassOver([this] {
        const int row = m_sevPlaceHolder->row();
        if (row >= 1)
            insertPlaceHolder(m_sevPlaceHolder->CellText(row, QStringLiteral("PlaceHolder")));
    });
}

void frmBerichtDetail::sevPlaceHolder_RowChange(int row)
{
    PassOver([this, row] {
        // A row number below 1 leaves the last description standing.
        if (row >= 1)
            m_lblDescription->setText(m_sevPlaceHolder->CellText(row, QStringLiteral("Desc")));
    });
}
