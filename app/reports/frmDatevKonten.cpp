/*
 * Edits the account numbers of tbDatevKonten in a modal dialog that lives only as long as Show
 * runs. The constructor builds the frame and the grid, connects the edit handlers and then loads
 * the table into an updatable recordset bound to the grid. An edit passes sevKonten_BeforeEdit,
 * which keeps locked columns closed, and then sevKonten_BeforeUpdate, which refuses a text that is
 * too long. There is no separate save step and no way to discard, since done commits an edit still
 * open on the way out.
 */
#include "frmDatevKonten.h"

#include "common/DialogLook.h"
#include "common/ErrorReport.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"

#include <AdoConstants.h>
#include <Button.h>
#include <CColor.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <GridHooks.h>
#include <Recordset.h>
#include <Windows.h>
#include <WizardPane.h>

#include <QFont>
#include <QHBoxLayout>
#include <QVBoxLayout>

using mdlDezuzorurodu50::Internal::PassOver;

namespace {

// The four account columns: caption, width 1500, right-aligned; at most ten characters.
const struct
{
    // The column's name in tbDatevKonten, by which the grid column is looked up after binding.
    const char *key;
    const char *caption;
} KontoColumns[] = {
    {"ErtragKonto", "Ertragkonto"},
    {"SachKonto", "Sachkonto"},
    {"GegenKonto", "Gegenkonto"},
    {"KostenStelle", "Kostenstelle"},
};

// The refusal text in sevKonten_BeforeUpdate spells out this number, so both change together.
constexpr int KontoLength = 10;

} // namespace

frmDatevKonten::frmDatevKonten(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("frmDatevKonten"));
    setWindowTitle(QStringLiteral("Datev Konten verwalten..."));
    const DialogLook::Frame frame = DialogLook::BuildFrame(
        this, QStringLiteral("Daten Konten verwalten..."),
        QStringLiteral("Um das gewünschte Konto zu bearbeiten, führen Sie einen Doppelklick auf den entsprechenden Eintrag "
                       "aus und ändern Sie diesen nach Ihren Vorgaben ab."));
    m_wizPane = frame.pane;
    m_sevKonten = new platform::ui::DataGrid(this);
    m_sevKonten->setObjectName(QStringLiteral("sevKonten"));
    m_sevKonten->setCaption(QStringLiteral("Buchungskonten..."));
    m_sevKonten->setShowCaption(true);
    m_sevKonten->setGridLines(true);
    m_sevKonten->setAllowEdit(true);
    m_sevKonten->setAllowDelete(false);
    m_sevKonten->setAllowColumnSort(true);
    m_sevKonten->setAllowColumnResize(false);
    m_sevKonten->setGridFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    m_sevKonten->setCaptionBold(true);
    frame.fields->addWidget(m_sevKonten, 1);
    m_cmdCancel = new platform::ui::Button(QStringLiteral("&Schließen"), this);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    frame.buttons->addWidget(m_cmdCancel);
    connect(m_cmdCancel, &platform::ui::Button::clicked, this, &frmDatevKonten::cmdCancel_Click);
    connect(m_sevKonten, &platform::ui::DataGrid::BeforeEdit, this, &frmDatevKonten::sevKonten_BeforeEdit);
    connect(m_sevKonten, &platform::ui::DataGrid::BeforeUpdate, this, &frmDatevKonten::sevKonten_BeforeUpdate);
    DialogLook::FinishFrame(this, owner, QSize(11355, 7770), true);

    // The recordset must exist before LoadDatevKonten, which asks its state at once, and the
    // cursor location is set while it is still closed.
    RS_DatevKonten = std::make_shared<ado::Recordset>();
    InitGUI();
    RS_DatevKonten->setCursorLocation(ado::adUseClient);
    LoadDatevKonten();
}

frmDatevKonten::~frmDatevKonten() = default;

void frmDatevKonten::Show(QWidget *owner)
{
    // On the stack: exec blocks until done has run, then the dialog and its hold on the recordset
    // go.
    frmDatevKonten dialog(owner);
    dialog.exec();
}

void frmDatevKonten::InitGUI()
{
    DialogLook::ApplyColors(m_wizPane, {}, {m_cmdCancel});
    if (gColor)
        PassOver([this] { gColor->SetSevDataGridColor(m_sevKonten); });
}

void frmDatevKonten::LoadDatevKonten()
{
    try {
        // An open recordset cannot be opened again, so a repeated load closes it first.
        if (RS_DatevKonten->State() != ado::adStateClosed)
            RS_DatevKonten->Close();
        // The optimistic lock is what makes the rows writable; a read-only one would leave the
        // grid's edits nowhere to go.
        RS_DatevKonten->Open(QStringLiteral("SELECT * FROM tbDatevKonten ORDER BY KontoID ASC;"), gConnection,
                             ado::adOpenStatic, ado::adLockOptimistic);
        m_sevKonten->setDataSource(RS_DatevKonten);
        m_sevKonten->Column(QStringLiteral("KontoID"))->setVisible(false);
        // This flag is what both edit handlers ask for, so locking a further column needs no
        // change in them.
        m_sevKonten->Column(QStringLiteral("Bezeichnung"))->setLocked(true);
        for (const auto &k : KontoColumns) {
            platform::ui::GridColumn *column = m_sevKonten->Column(QString::fromLatin1(k.key));
            column->setCaption(QString::fromLatin1(k.caption));
            column->setWidth(1500);
            column->setAlignment(platform::ui::Grid::AlignRight);
        }
        m_sevKonten->Refresh();
        // Takes its width last, once the four account columns have their fixed 1500.
        m_sevKonten->Column(QStringLiteral("Bezeichnung"))->FillWidth();
        m_sevKonten->MoveFirst();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmDatevKonten.LoadDatevKonten"));
    }
}

void frmDatevKonten::sevKonten_BeforeEdit(int, int col, QString &, bool &cancel)
{
    PassOver([&] {
        if (m_sevKonten->Column(col)->locked())
            cancel = true;
    });
}

void frmDatevKonten::sevKonten_BeforeUpdate(int, int col, QString &newText, bool &cancel)
{
    // Exactly ten characters still pass, an eleventh is refused. Blanks count too, as the text is
    // measured untrimmed.
    if (m_sevKonten->Column(col)->locked() || newText.size() <= KontoLength)
        return;
    cancel = true;
    platform::ui::MsgBox(QStringLiteral("Eine Kontonummer darf höchstens 10 Zeichen lang sein."),
                         platform::ui::vbOKOnly | platform::ui::vbInformation, QStringLiteral("Systemmeldung..."));
}

void frmDatevKonten::cmdCancel_Click()
{
    // Rejected here does not undo anything: the call lands in the override below, which commits
    // the open cell first.
    done(QDialog::Rejected);
}

void frmDatevKonten::done(int result)
{
    // Escape and the window's close box also end in done, through QDialog::reject, so the commit
    // stands here and not in the button's handler. It has to come before QDialog::done, which
    // hides the dialog and ends exec.
    platform::ui::GridHooks::CommitOpenEdit(*m_sevKonten);
    QDialog::done(result);
}
