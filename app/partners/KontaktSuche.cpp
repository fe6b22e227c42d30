/*
 * Finds a record by a typed term and leaves its key in the global gSuche. The Line describes the
 * search: table, columns, texts and options. The window adds its tabs and preview fields first and
 * then calls finish, which colours them and prepares the recordset. cmdSearch_Click turns the term
 * into a statement with parameters, opens m_rs with it and binds the grid to it; previews and
 * result are then read from the current row of m_rs. cmdOK_Click writes a word and the key to
 * gSuche.szValue, and ResultNumber takes that text apart again for the caller.
 */
#include "KontaktSuche.h"

#include "common/DialogLook.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"
#include "common/TouchInput.h"

#include <AdoConstants.h>
#include <Button.h>
#include <CColor.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <Controls.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <GermanFormat.h>
#include <Recordset.h>
#include <TabStrip.h>
#include <Windows.h>
#include <WizardPane.h>

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QStringList>
#include <QVBoxLayout>

#include <functional>
#include <optional>

using mdlDezuzorurodu50::Internal::PassOver;
using platform::ui::Button;
using platform::ui::CaptionEdit;

namespace {

constexpr int Enter = 13;

// Asks whether the search found anything, wherever the cursor stands. RecordCount gives a true
// count here because finish sets a client-side cursor; with some server-side cursors ADO reports
// -1.
bool hasRows(const std::shared_ptr<ado::Recordset> &rs)
{
    return rs && rs->State() == ado::adStateOpen && rs->RecordCount() > 0;
}

// Asks whether fields can be read now. Reading one before the first or after the last row is an
// error in ADO, so the preview and the result check this first.
bool hasCurrentRow(const std::shared_ptr<ado::Recordset> &rs)
{
    return rs && rs->State() == ado::adStateOpen && !rs->Eof() && !rs->Bof();
}

} // namespace

namespace {

// The key value of a numeric term (German form); "12,5" matches no key.
std::optional<ado::Variant> keyValue(const QString &term)
{
    if (!GermanFormat::IsNumeric(term))
        return std::nullopt;
    return ado::Variant(GermanFormat::CDbl(term).value_or(0));
}

// The LIKE pattern of each column, in the line's order.
QStringList patterns(const KontaktSuche::Line &line, const QString &term, const QString &wildCard)
{
    // Build relies on this order: the n-th pattern belongs to the n-th column. With the wildcard %
    // the term Mei becomes %Mei% for Anywhere, Mei% for Start and Mei for Whole.
    QStringList list;
    for (const auto &column : line.columns) {
        switch (column.second) {
        case KontaktSuche::Match::Anywhere: list << wildCard + term + wildCard; break;
        case KontaktSuche::Match::Start: list << term + wildCard; break;
        case KontaktSuche::Match::Whole: list << term; break;
        }
    }
    return list;
}

} // namespace

// Term and patterns go in as parameters, not as text of the statement, so a quote in the term
// can't break it. For the term 12, a key column Nr and one Start column Name, the condition reads
// (Nr=?) OR (Name LIKE ?) with the parameters 12 and 12%. The line needs at least one column, or
// the condition would end without an operand.
KontaktSuche::Statement KontaktSuche::Build(const Line &line, const QString &term, const QString &wildCard)
{
    Statement s;
    s.sql = QStringLiteral("SELECT * FROM ") + line.table + QStringLiteral(" WHERE ");
    if (const std::optional<ado::Variant> key = keyValue(term)) {
        s.sql += QLatin1Char('(') + line.keyColumn + QStringLiteral("=?) OR ");
        // The markers are filled by position. The key stands first in the text, so its value must
        // be pushed before the patterns.
        s.params.push_back(*key);
    }
    QStringList conditions;
    for (const auto &column : line.columns)
        conditions << QLatin1Char('(') + column.first + QStringLiteral(" LIKE ?)");
    for (const QString &pattern : patterns(line, term, wildCard))
        s.params.push_back(pattern);
    s.sql += conditions.join(QStringLiteral(" OR ")) + QStringLiteral(" ORDER BY ") + line.keyColumn
        + QStringLiteral(" ASC;");
    return s;
}

// Narrows the plain search with the text index where the database has one. The plain statement is
// the fallback twice: when the line names no script or its structure is not there, and when the
// patterns give no trigram query.
KontaktSuche::Statement KontaktSuche::Build(ado::Connection &connection, const Line &line, const QString &term,
                                            const QString &wildCard)
{
    const Statement schlicht = Build(line, term, wildCard);
    if (!line.structureScript || !SuchStruktur::Vorhanden(connection, line.structureScript))
        return schlicht;
    const QString query = SuchStruktur::Trigramme(patterns(line, term, wildCard));
    if (query.isEmpty())
        return schlicht;
    QStringList zeilen;
    ado::ParameterList params;
    // The key gets a row source of its own, as the index query is made from the column patterns
    // alone. Without it a record found just by its number would be missing from the rows.
    if (const std::optional<ado::Variant> key = keyValue(term)) {
        zeilen << QStringLiteral("SELECT rowid FROM %1 WHERE %2 = ?").arg(line.table, line.keyColumn);
        params.push_back(*key);
    }
    zeilen << QStringLiteral("SELECT rowid FROM %1 WHERE %1 MATCH ?").arg(line.structureTable);
    // Pushed after the key, matching the order of the row sources, each of which has one marker.
    params.push_back(query);
    return SuchStruktur::Eingeschraenkt(schlicht, zeilen, params);
}

// Reads the text that cmdOK_Click leaves. It must have exactly two parts around one bar with a
// number in the second: Lieferant|12 gives 12. An empty text splits into a single part and gives
// no number, so the caller sees a search without a result.
std::optional<qint32> KontaktSuche::ResultNumber(const QString &result)
{
    const QStringList parts = result.split(QLatin1Char('|'));
    if (parts.size() != 2 || !GermanFormat::IsNumeric(parts[1]))
        return std::nullopt;
    return GermanFormat::CLng(parts[1]);
}

KontaktSuche::KontaktSuche(Line line, QWidget *owner)
    : QDialog(owner)
    , m_line(std::move(line))
    , m_rs(std::make_shared<ado::Recordset>())
{
    setObjectName(m_line.formName);
    setWindowTitle(QStringLiteral("Suchen"));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_pane = new VyxWizardControls::WizardPane(this);
    m_pane->setObjectName(QStringLiteral("wizPane"));
    m_pane->setShowHeader(true);
    m_pane->setHeaderTitle(m_line.title);
    m_pane->setHeaderDescription(QStringLiteral(
        "Geben Sie Ihren Suchbegriff ein und wählen Sie die Spalte aus, in der Sie suchen möchten. Es werden Ihnen "
        "die Suchergebnisse in der Liste angezeigt. Klicken Sie auf Übernehmen um den Eintrag auszuwählen."));
    outer->addWidget(m_pane);

    auto *page = new QVBoxLayout(m_pane);
    page->setContentsMargins(12, 10, 12, 10);
    auto *body = new QHBoxLayout;
    page->addLayout(body, 1);

    m_result = new platform::ui::DataGrid(m_pane);
    m_result->setObjectName(QStringLiteral("sevResult"));
    m_result->setCaption(QStringLiteral("Suchergebnis"));
    m_result->setShowCaption(true);
    m_result->setGridLines(true);
    m_result->setAllowColumnSort(true);
    m_result->setAllowEdit(false);
    m_result->setAllowDelete(false);
    body->addWidget(m_result, 1);

    auto *right = new QVBoxLayout;
    body->addLayout(right, 1);
    auto *searchRow = new QHBoxLayout;
    m_suchBegriff = new CaptionEdit(m_pane);
    m_suchBegriff->setObjectName(QStringLiteral("sevSuchBegriff"));
    m_suchBegriff->setCaption(QStringLiteral(" Suchbegriff"));
    searchRow->addWidget(m_suchBegriff, 1);
    m_search = new Button(m_line.searchCaption, m_pane);
    m_search->setObjectName(QStringLiteral("cmdSearch"));
    // An auto-default button in a Qt dialog is pressed by Enter. It is off for these buttons
    // because Enter has its own meaning here: it searches in the term field and takes the row in
    // the result list.
    m_search->setAutoDefault(false);
    searchRow->addWidget(m_search);
    right->addLayout(searchRow);
    m_register = new platform::ui::TabStrip(m_pane);
    m_register->setObjectName(QStringLiteral("sevRegister"));
    right->addWidget(m_register, 1);

    auto *rule = new QFrame(m_pane);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    page->addWidget(rule);
    auto *buttons = new QHBoxLayout;
    // Kept so that addLeftButton can still put buttons into this row later.
    m_buttons = buttons;
    m_kelvane = DialogLook::AddKelvaneButton(this);
    buttons->addStretch(1);
    m_ok = new Button(QStringLiteral("Über&nehmen"), m_pane);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setAutoDefault(false);
    m_cancel = new Button(QStringLiteral("A&bbrechen"), m_pane);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cancel->setAutoDefault(false);
    m_cancel->setCancel(true);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    page->addLayout(buttons);

    setTabOrder(m_suchBegriff, m_search);
    setTabOrder(m_search, m_ok);
    setTabOrder(m_ok, m_result);
    setTabOrder(m_result, m_cancel);

    connect(m_search, &Button::clicked, this, &KontaktSuche::cmdSearch_Click);
    connect(m_ok, &Button::clicked, this, &KontaktSuche::cmdOK_Click);
    connect(m_cancel, &Button::clicked, this, &KontaktSuche::cmdCancel_Click);
    connect(m_kelvane, &Button::clicked, this, &KontaktSuche::cmdKelvane_Click);
    connect(m_suchBegriff, &CaptionEdit::KeyPress, this, [this](int &keyAscii) {
        if (keyAscii != Enter)
            return;
        // The key is handed back as 0, so that Enter counts as used up and is not processed
        // further.
        keyAscii = 0;
        cmdSearch_Click();
    });
    connect(m_suchBegriff, &CaptionEdit::GotFocus, this,
            [this] { mdlDezuzorurodu50::ShowKelvaneButton(m_kelvane, m_suchBegriff); });
    connect(m_suchBegriff, &CaptionEdit::InputRequest, this, [this] {
        // cmdKelvane_Click acts only if the tag names the term field, so the tag has to be set
        // before the call.
        m_kelvane->setTag(m_suchBegriff->objectName());
        cmdKelvane_Click();
    });
    const auto hideKelvane = [this] { mdlDezuzorurodu50::HideKelvaneButton(m_kelvane, this); };
    for (Button *button : {m_search, m_ok, m_cancel})
        connect(button, &Button::GotFocus, this, hideKelvane);
    connect(m_result, &platform::ui::DataGrid::GotFocus, this, hideKelvane);
    connect(m_register, &platform::ui::TabStrip::GotFocus, this, hideKelvane);
    connect(m_result, &platform::ui::DataGrid::RowChange, this, [this](int) { sevResult_RowChange(); });
    if (m_line.takeOnDoubleClick) {
        connect(m_result, &platform::ui::DataGrid::DblClick, this, [this] {
            // Double click and Enter call cmdOK_Click directly and so get past the disabled
            // button; they have to check for an empty list themselves.
            if (m_result->rowCount() > 0)
                cmdOK_Click();
        });
    }
    connect(m_result, &platform::ui::DataGrid::KeyPress, this, [this](int &keyAscii) {
        if (keyAscii != Enter)
            return;
        keyAscii = 0;
        if (m_result->rowCount() > 0)
            cmdOK_Click();
    });
    connect(m_register, &platform::ui::TabStrip::SelectChanged, this, &KontaktSuche::sevRegister_SelectChanged);
    if (m_line.rowLoaded) {
        // The hook is called from m_line for each loaded row and may change that row, which it
        // gets by reference.
        connect(m_result, &platform::ui::DataGrid::RowLoaded, this, [this](int, platform::ui::LoadedRow &row) {
            PassOver([&] { m_line.rowLoaded(row); });
        });
    }
}

// Closes the recordset if a search has left it open; m_rs itself exists from the constructor on.
KontaktSuche::~KontaktSuche()
{
    PassOver([this] {
        if (m_rs->State() != ado::adStateClosed)
            m_rs->Close();
    });
}

QWidget *KontaktSuche::addTab(const QString &key, const QString &caption)
{
    QWidget *page = m_register->AddTab(key, caption)->page();
    // addPreview and finish cast the page's layout to QGridLayout without a check, so a tab must
    // keep this layout.
    new QGridLayout(page);
    return page;
}

// Creates a display field that the user can't edit and notes its column in m_preview; from then on
// clearPreview, sevResult_RowChange and finish include it. A negative row appends the field below
// the rows there are. An empty caption hides the caption area.
CaptionEdit *KontaktSuche::addPreview(QWidget *tab, const char *name, const QString &caption, const char *column,
                                      int row, int col, int colSpan)
{
    auto *field = new CaptionEdit(tab);
    field->setObjectName(QString::fromLatin1(name));
    field->setCaption(caption);
    field->setCaptionVisible(!caption.isEmpty());
    field->setLocked(true);
    field->setEnabled(false);
    auto *grid = static_cast<QGridLayout *>(tab->layout());
    grid->addWidget(field, row < 0 ? grid->rowCount() : row, col, 1, colSpan);
    m_preview.emplace_back(field, QString::fromLatin1(column));
    hideKelvaneOnFocus(field);
    return field;
}

void KontaktSuche::addLeftButton(Button *button)
{
    // Position 0 is left of the stretch, so the button stands at the left edge; a button added
    // later goes to the left of the earlier ones.
    m_buttons->insertWidget(0, button);
    hideKelvaneOnFocus(button);
}

void KontaktSuche::hideKelvaneOnFocus(CaptionEdit *field)
{
    connect(field, &CaptionEdit::GotFocus, this, [this] { mdlDezuzorurodu50::HideKelvaneButton(m_kelvane, this); });
}

void KontaktSuche::hideKelvaneOnFocus(Button *button)
{
    connect(button, &Button::GotFocus, this, [this] { mdlDezuzorurodu50::HideKelvaneButton(m_kelvane, this); });
}

bool KontaktSuche::event(QEvent *event)
{
    // The dialog handles the event first; Form_Activate then runs at each activation, not just
    // when the window first opens.
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return handled;
}

void KontaktSuche::Form_Activate()
{
    if (m_line.pointerOnActivate)
        DialogLook::PointerToButton(m_search);
}

// Has to come after the last addTab and addPreview: tabs and fields added later would miss the
// stretch row and the colours set here.
void KontaktSuche::finish(QWidget *owner)
{
    // Tabs count from 1. The stretch goes to the row after the last one: a page with rows 0 to 4
    // has a row count of 5, so the empty row 5 takes the spare height and the fields stay together
    // at the top.
    for (int i = 1; i <= m_register->tabCount(); ++i) {
        auto *grid = static_cast<QGridLayout *>(m_register->Tabs(i)->page()->layout());
        grid->setRowStretch(grid->rowCount(), 1);
    }
    if (const std::shared_ptr<VyxUtils::CColor> color = gColor) {
        PassOver([&] {
            m_pane->setHeaderBackColor(color->TitleBackColor());
            m_pane->setForeColor(color->ForeColor());
            m_pane->setBackColor(color->PanelBackColor());
        });
        PassOver([&] {
            m_register->setBackColor(color->PanelBackColor());
            m_register->setBackColor2(color->BackColor());
            m_register->setForeColor(color->ButtonForeColor());
        });
        PassOver([&] { color->SetSevDataGridColor(m_result); });
        for (Button *button : {m_cancel, m_ok, m_kelvane, m_search})
            PassOver([&] { button->setBackColor(color->PanelBackColor()); });
        PassOver([&] { color->SetSevEingabeColor(m_suchBegriff, 3, true); });
        for (const auto &[field, column] : m_preview)
            PassOver([&] { color->SetSevEingabeColor(field, 3, true); });
    }
    m_kelvane->hide();
    m_rs->setCursorLocation(ado::adUseClient);
    m_rs->setCursorType(ado::adOpenDynamic);
    m_rs->setLockType(ado::adLockOptimistic);
    m_rs->setActiveConnection(gConnection);
    // Nothing can be taken yet; cmdSearch_Click switches the button on once a search has found
    // rows.
    m_ok->setEnabled(false);
    DialogLook::FinishFrame(this, owner, QSize(11145, 6945), true);
    m_suchBegriff->SetFocus();
}

void KontaktSuche::clearPreview()
{
    // Fields that the window keeps outside m_preview are left to clearMore, as showMore fills
    // them.
    for (const auto &[field, column] : m_preview)
        PassOver([field = field] { field->setText(QString()); });
    clearMore();
}

// Runs the search as a list of steps, so that the loop below can pass over one failed step and go
// on with the next. The order matters: the old result is closed and cleared before the new one is
// opened, and the columns are set once the grid has its rows.
void KontaktSuche::cmdSearch_Click()
{
    if (m_suchBegriff->text().trimmed().isEmpty()) {
        platform::ui::MsgBox(QStringLiteral("Sie müssen einen Suchbegriff eingeben."),
                             platform::ui::vbOKOnly | platform::ui::vbInformation, QStringLiteral("Systemmeldung..."));
        m_suchBegriff->SetFocus();
        return;
    }
    // Copied here because the last step empties the field. The check above refuses a term of
    // blanks, but the term itself is used as typed.
    const QString term = m_suchBegriff->text();
    std::optional<platform::ui::Hourglass> hourglass;
    // Held in an optional so that it can be ended before a message is shown and started again if
    // the search goes on.
    hourglass.emplace();
    const std::function<void()> steps[] = {
        [this] { clearPreview(); },
        [this] {
            // An ADO recordset that is still open can't be opened again, so a second search
            // depends on this.
            if (m_rs->State() != ado::adStateClosed)
                m_rs->Close();
        },
        [this] {
            // Redrawing stays off until the columns are chosen, so the user does not see the full
            // set of table columns flash up. The catch switches it on again, or a failed search
            // would leave the grid frozen.
            m_result->setRedraw(false);
            m_result->Clear(true);
        },
        [this, &term] {
            if (!gConnection)
                throw platform::Error(3704, m_line.formName, QStringLiteral("Die Datenbank ist nicht geöffnet."));
            const Statement s = Build(*gConnection, m_line, term, gSearchWildCard);
            m_rs->setActiveConnection(gConnection);
            m_rs->Open(s.sql, s.params);
            m_result->setDataSource(m_rs);
        },
        [this] {
            // The statement selects all columns, so all are hidden first and those of the line
            // shown again. A width of 0 keeps the column's width; fillColumn then takes the
            // remaining space.
            for (int i = 1; i <= m_result->columnCount(); ++i)
                m_result->Column(i)->setVisible(false);
            for (const auto &[column, width] : m_line.shownColumns) {
                platform::ui::GridColumn *shown = m_result->Column(column);
                shown->setVisible(true);
                if (width > 0)
                    shown->setWidth(width);
            }
            m_result->setRedraw(true);
            m_result->Column(m_line.fillColumn)->FillWidth();
        },
        [this] {
            // With rows the first one is selected, its preview is filled by a direct call and the
            // list gets the focus, so Enter takes that row at once. Without rows the focus returns
            // to the term and the take button goes off, even if an earlier search had switched it
            // on.
            if (hasRows(m_rs)) {
                m_ok->setEnabled(true);
                m_result->MoveFirst();
                m_result->setRow(1);
                sevResult_RowChange();
                m_result->setFocus();
            } else {
                m_ok->setEnabled(false);
                m_suchBegriff->SetFocus();
            }
        },
        [this] { m_suchBegriff->setText(QString()); },
    };
    for (const auto &step : steps) {
        try {
            step();
        } catch (const platform::Error &e) {
            m_result->setRedraw(true);
            // Ended before the message below, which would otherwise wait for the user under a busy
            // pointer.
            hourglass.reset();
            // An invalid call is passed over; the search goes on with the next step.
            if (e.number() == 5) {
                hourglass.emplace();
                continue;
            }
            mdlDezuzorurodu50::ShowError(e, m_line.formName + QStringLiteral(".cmdSearch_Click"));
            return;
        }
    }
}

// Called by the grid's signal and directly after a search. The grid can also change while the
// recordset is closed or has no row, and the preview then stays as it is.
void KontaktSuche::sevResult_RowChange()
{
    if (!hasCurrentRow(m_rs))
        return;
    for (const auto &[field, column] : m_preview)
        PassOver([&] { field->setText(mdlDezuzorurodu50::TextOf(mdlDezuzorurodu50::GetFieldValue(m_rs->Fields(column)))); });
    showMore(*m_rs);
}

// The key comes from the current row of m_rs, not from the grid's text. With the result word
// Lieferant| and the key 12 it leaves Lieferant|12; the word has to bring the bar along, as none
// is added here. Without a current row szValue stays as the caller set it, which is why FindInList
// empties it beforehand.
void KontaktSuche::cmdOK_Click()
{
    PassOver([this] {
        if (hasCurrentRow(m_rs))
            gSuche.szValue = m_line.resultWord + mdlDezuzorurodu50::TextOf(m_rs->Fields(m_line.keyColumn).Value());
    });
    gSuche.bOK = true;
    done(QDialog::Accepted);
}

// Leaves szValue alone; the caller learns of the cancel from bOK and the dialog's result.
void KontaktSuche::cmdCancel_Click()
{
    gSuche.bOK = false;
    done(QDialog::Rejected);
}

// Changing the tab does not leave the focus on the tab strip: it goes to the list if there are
// rows to step through, otherwise to the term.
void KontaktSuche::sevRegister_SelectChanged(platform::ui::TabStripTab *)
{
    PassOver([this] {
        if (hasRows(m_rs))
            m_result->setFocus();
        else
            m_suchBegriff->SetFocus();
    });
}

void KontaktSuche::cmdKelvane_Click()
{
    PassOver([this] {
        // The button serves the term field alone; with another tag, or without gKelvane, a click
        // does nothing.
        if (gKelvane && m_kelvane->tag() == m_suchBegriff->objectName())
            mdlDezuzorurodu50::ShowKelvaneDialog(m_suchBegriff, mdlDezuzorurodu50::KelvaneDialog::Text);
    });
}
