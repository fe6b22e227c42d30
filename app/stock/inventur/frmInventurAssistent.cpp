/*
 * Leads the user through a wizard of three panes that creates a stock-taking or opens an existing
 * one, and hands the result to the caller in gInventur. newSelected() decides the path: a new one
 * passes panes 0, 1 and 2, opening jumps from 0 to 2, whose header and controls
 * mainWizard_NextClick sets for the path taken. Finishing a new one runs createInventur, which
 * puts CreateInventur and InsertArtikel into one transaction, in that order, since the copy needs
 * the InventurID the first has left in gInventur. Articles are read over gConnection; the
 * stock-taking tables are read and written over gInventurConnection.
 */
#include "frmInventurAssistent.h"

#include "common/DialogLook.h"
#include "common/ErrorReport.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"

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
#include <Variant.h>
#include <Windows.h>
#include <WizardCtl.h>
#include <WizardPane.h>

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QRadioButton>
#include <QVBoxLayout>

// The wizard sets bOK, InventurID and Bezeichnung and leaves bFinishOK alone. Closing it clears
// bOK only, so the ID and name may still be those of an earlier choice: read bOK first.
InventurRecord gInventur;

namespace {

// Takes the error text of failures that the user sees only as a general message, or as a list that
// did not change.
Q_LOGGING_CATEGORY(lcAssistent, "vyx.stock.inventur.wizard")

namespace ui = platform::ui;
using mdlDezuzorurodu50::Internal::PassOver;

const QString CrLf = QStringLiteral("\r\n");
const QString SystemTitle = QStringLiteral("Systemmeldung...");

// The columns the copy takes over unchanged from the article master, in this order.
const char *const CopiedColumns[] = {"EAN",      "WarenGruppe", "Bezeichnung", "LangText", "Zusatz1",
                                     "Zusatz2",  "Zusatz3",     "Menge",       "Einheit",  "VEMenge",
                                     "VEEinheit", "SteuerSatz", "EKPreis",     "VKPreis1", "VKPreis2",
                                     "VKPreis3"};

// Gives "EAN, WarenGruppe, ..., VKPreis3". InsertArtikel puts the same text into its SELECT and
// its INSERT, so values match columns by position alone. A name added to the array must therefore
// exist in tbArtikel of both databases.
QString copiedList()
{
    QStringList names;
    for (const char *column : CopiedColumns)
        names << QLatin1String(column);
    return names.join(QStringLiteral(", "));
}

} // namespace

frmInventurAssistent::frmInventurAssistent(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInventurAssistent"));
    setWindowTitle(QStringLiteral("Inventur Assistent"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_mainWizard = new VyxWizardControls::WizardCtl(this);
    m_mainWizard->setObjectName(QStringLiteral("mainWizard"));
    outer->addWidget(m_mainWizard);

    // The third pane serves both paths, so its texts stay empty here and are set in
    // mainWizard_NextClick before the pane is shown.
    const struct
    {
        const char *title;
        const char *description;
    } panes[3] = {
        {"Willkommen...", "Wählen Sie aus, ob Sie eine neue Inventur starten, oder eine vorhandene Inventur öffen "
                          "möchten. Klicken Sie anschließend auf 'Weiter'"},
        {"Inventureigenschaften...",
         "Geben Sie eine Bezeichnung für die Inventur ein. Dieser wird zur eindeutigen Benennung der Inventur "
         "verwendet (z.B. Inventur 2017)."},
        {"", ""},
    };
    QVBoxLayout *layouts[3];
    for (int i = 0; i < 3; ++i) {
        m_wizPane[i] = new VyxWizardControls::WizardPane;
        m_wizPane[i]->setShowHeader(true);
        m_wizPane[i]->setHeaderTitle(QString::fromUtf8(panes[i].title));
        m_wizPane[i]->setHeaderDescription(QString::fromUtf8(panes[i].description));
        m_mainWizard->addPane(m_wizPane[i], i);
        layouts[i] = new QVBoxLayout(m_wizPane[i]);
        layouts[i]->setContentsMargins(16, 10, 16, 10);
    }
    m_mainWizard->setPanes(3);

    const char *inventurOptions[2] = {"Ich möchte eine neue Inventur erstellen",
                                      "Ich möchte eine vorhandene Inventur zum Weiterbearbeiten öffen"};
    // Both buttons carry the same object name and are told apart by the control index. Their
    // common parent makes them exclude each other, so newSelected() needs to look at the first one
    // only.
    for (int i = 0; i < 2; ++i) {
        m_optInventur[i] = new QRadioButton(QString::fromUtf8(inventurOptions[i]), m_wizPane[0]);
        m_optInventur[i]->setObjectName(QStringLiteral("optInventur"));
        ui::SetControlIndex(m_optInventur[i], i);
        layouts[0]->addWidget(m_optInventur[i]);
    }
    m_optInventur[1]->setChecked(true);
    layouts[0]->addStretch(1);

    m_sevInventurName = new ui::CaptionEdit(m_wizPane[1]);
    m_sevInventurName->setObjectName(QStringLiteral("sevInventurName"));
    m_sevInventurName->setCaption(QStringLiteral("Bezeichnung"));
    m_sevInventurName->setMaxLength(100);
    // Only unaccented letters, digits, blank, underscore and hyphen can be typed; umlauts are not
    // in the list.
    m_sevInventurName->setAllowedChars(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 _-"));
    layouts[1]->addWidget(m_sevInventurName);
    const char *lagerOptions[2] = {"In diese Inventur nur Artikel übernehmen bei denen Lagerhaltung aktiviert wurde.",
                                   "Alle Artikel in diese Inventur übernehmen"};
    auto *lagerGroup = new QWidget(m_wizPane[1]);
    auto *lagerLayout = new QVBoxLayout(lagerGroup);
    lagerLayout->setContentsMargins(0, 8, 0, 0);
    for (int i = 0; i < 2; ++i) {
        m_optLagerArtikel[i] = new QRadioButton(QString::fromUtf8(lagerOptions[i]), lagerGroup);
        m_optLagerArtikel[i]->setObjectName(QStringLiteral("optLagerArtikel"));
        ui::SetControlIndex(m_optLagerArtikel[i], i);
        lagerLayout->addWidget(m_optLagerArtikel[i]);
    }
    m_optLagerArtikel[0]->setChecked(true);
    layouts[1]->addWidget(lagerGroup);
    layouts[1]->addStretch(1);

    m_sevInventurList = new ui::DataGrid(m_wizPane[2]);
    m_sevInventurList->setObjectName(QStringLiteral("sevInventurList"));
    m_sevInventurList->setCaption(QStringLiteral("Ihre Inventuren..."));
    m_sevInventurList->setShowCaption(true);
    m_sevInventurList->setColumnHeaders(false);
    m_sevInventurList->setCheckBoxes(true);
    m_sevInventurList->setAllowEdit(false);
    m_sevInventurList->setAllowDelete(false);
    layouts[2]->addWidget(m_sevInventurList, 1);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    m_cmdDeleteInventur = new ui::Button(QStringLiteral("Inventur löschen"), m_wizPane[2]);
    m_cmdDeleteInventur->setObjectName(QStringLiteral("cmdDeleteInventur"));
    buttonRow->addWidget(m_cmdDeleteInventur);
    layouts[2]->addLayout(buttonRow);

    connect(m_mainWizard, &VyxWizardControls::WizardCtl::NextClick, this, &frmInventurAssistent::mainWizard_NextClick);
    connect(m_mainWizard, &VyxWizardControls::WizardCtl::PreviousClick, this,
            &frmInventurAssistent::mainWizard_PreviousClick);
    connect(m_mainWizard, &VyxWizardControls::WizardCtl::FinishClick, this,
            &frmInventurAssistent::mainWizard_FinishClick);
    connect(m_mainWizard, &VyxWizardControls::WizardCtl::CloseClick, this,
            &frmInventurAssistent::mainWizard_CloseClick);
    connect(m_cmdDeleteInventur, &QPushButton::clicked, this, &frmInventurAssistent::cmdDeleteInventur_Click);
    // The tick shows whether a stock-taking is finished; ticking it changes nothing.
    connect(m_sevInventurList, &ui::DataGrid::OnCheckBoxChange, this,
            [](int, bool, bool &cancel) { cancel = true; });

    DialogLook::FinishFrame(this, parent, QSize(8400, 6000), true);
    // Has to follow the building of the controls, because it colours them and resets the wizard.
    InitGUI();
}

frmInventurAssistent::~frmInventurAssistent() = default;

// Without a colour scheme the controls keep their own colours, but the wizard is reset all the
// same. The local shared_ptr keeps the scheme alive until the last control is coloured, even if
// gColor is replaced meanwhile.
void frmInventurAssistent::InitGUI()
{
    if (const std::shared_ptr<VyxUtils::CColor> color = gColor) {
        PassOver([&] { m_mainWizard->setBackColor(color->PanelBackColor()); });
        PassOver([&] { m_mainWizard->setBorderColor(color->TitleBackColor()); });
        PassOver([&] { m_mainWizard->setForeColor(color->ButtonForeColor()); });
        for (VyxWizardControls::WizardPane *pane : m_wizPane) {
            PassOver([&] { pane->setBackColor(color->PanelBackColor()); });
            PassOver([&] { pane->setHeaderBackColor(color->TitleBackColor()); });
            PassOver([&] { pane->setForeColor(color->ButtonForeColor()); });
        }
        for (QRadioButton *option : {m_optInventur[0], m_optInventur[1], m_optLagerArtikel[0], m_optLagerArtikel[1]}) {
            PassOver([&] { ui::SetBackColor(option, color->PanelBackColor()); });
            PassOver([&] { ui::SetForeColor(option, color->ButtonForeColor()); });
        }
        PassOver([&] { m_cmdDeleteInventur->setBackColor(color->PanelBackColor()); });
        PassOver([&] { color->SetSevEingabeColor(m_sevInventurName, 3, true); });
        PassOver([&] { color->SetSevDataGridColor(m_sevInventurList); });
    }
    m_mainWizard->Reset();
}

// False means "open an existing one", as one of the two buttons is checked from the constructor
// on. The Next, Previous and Finish handlers all ask here, so the path is not stored anywhere
// else.
bool frmInventurAssistent::newSelected() const
{
    return m_optInventur[0]->isChecked();
}

// The wizard moves on only when NextPane is called here; a return before that keeps the user on
// the current pane. Pane 2 has no next step and falls to the default branch.
void frmInventurAssistent::mainWizard_NextClick(qint16 nAktPane)
{
    switch (nAktPane) {
    case 0:
        if (!newSelected()) {
            // Stepping the number to 1 first makes the NextPane below land on pane 2, so the name
            // pane is left out when an existing stock-taking is opened.
            m_mainWizard->setPaneNumber(1);
            m_wizPane[2]->setHeaderTitle(QStringLiteral("Vorhandene Inventuren..."));
            m_wizPane[2]->setHeaderDescription(
                QStringLiteral("Wählen Sie die gewünschte Inventur aus und klicken Sie auf 'Fertigstellen'.") + CrLf
                + CrLf + QStringLiteral("Ihre Inventur wird geöffnet und Sie können Ihre Arbeit fortsetzen."));
            m_sevInventurList->setVisible(true);
            m_cmdDeleteInventur->setVisible(true);
            // Loaded on each pass, so that the list also shows what has changed since the pane was
            // last open.
            LoadInventuren();
            m_mainWizard->NextPane();
            m_sevInventurList->setFocus();
            return;
        }
        // Asked before the name pane, so nobody types a name for a stock-taking that may not
        // begin. ExistsOpenInventur also answers true when the query fails, and then the same
        // message appears.
        if (ExistsOpenInventur()) {
            ui::MsgBox(QStringLiteral("Es ist bereits eine Inventur in Bearbeitung.") + CrLf + CrLf
                           + QStringLiteral("Schließen Sie die begonnene Inventur zuerst ab, bevor Sie eine neue "
                                            "Inventur erstellen."),
                       ui::vbExclamation | ui::vbOKOnly, QStringLiteral("Inventur"));
            return;
        }
        m_wizPane[2]->setHeaderTitle(QStringLiteral("Neue Inventur erstellen..."));
        m_wizPane[2]->setHeaderDescription(
            QStringLiteral("Der Assistent hat jetzt alle benötigten Daten um Ihre Inventur zu erstellen.") + CrLf + CrLf
            + QStringLiteral("Klicken Sie auf 'Fertigstellen', um Ihre neue Inventur zu erstellen."));
        // The list and its delete button belong to the opening path; a user who went back and
        // chose "new" would otherwise still see them.
        m_sevInventurList->setVisible(false);
        m_cmdDeleteInventur->setVisible(false);
        m_mainWizard->NextPane();
        return;
    case 1:
        // Trimming serves the test only: a name of blanks is refused, while CreateInventur stores
        // the text as it was typed.
        if (m_sevInventurName->text().trimmed().isEmpty()) {
            ui::MsgBox(QStringLiteral("Sie müssen eine Bezeichnung für Ihre Inventur eingeben."), ui::vbInformation,
                       SystemTitle);
            m_sevInventurName->setFocus();
            return;
        }
        m_mainWizard->NextPane();
        return;
    default:
        return;
    }
}

// The way back mirrors the way forward. From pane 2 a new stock-taking returns to its name, but
// the opening path resets the wizard, since PreviousPane would lead to the name pane that this
// path had skipped.
void frmInventurAssistent::mainWizard_PreviousClick(qint16 nAktPane)
{
    if (nAktPane == 2 && newSelected()) {
        m_mainWizard->PreviousPane();
        m_sevInventurName->setFocus();
    } else if (nAktPane == 2) {
        m_mainWizard->Reset();
    } else {
        m_mainWizard->PreviousPane();
    }
}

// Opening writes nothing to the database: ID and name are taken from the grid row, and accept()
// closes the dialog. With an empty list the wizard stays open after the message, and gInventur is
// unchanged.
void frmInventurAssistent::mainWizard_FinishClick()
{
    try {
        if (newSelected()) {
            createInventur();
            return;
        }
        if (m_sevInventurList->rowCount() == 0) {
            ui::MsgBox(QStringLiteral("Es konnten keine Inventuren gefunden werden."), ui::vbInformation, SystemTitle);
            return;
        }
        // Grid rows count from 1, so a row of 0 means that none is selected; the first row is
        // taken then.
        const int row = m_sevInventurList->row() > 0 ? m_sevInventurList->row() : 1;
        gInventur.InventurID = m_sevInventurList->CellText(row, QStringLiteral("InventurID")).toInt();
        gInventur.Bezeichnung = m_sevInventurList->CellText(row, QStringLiteral("Name"));
        gInventur.bOK = true;
        accept();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmInventurAssistent.mainWizard_FinishClick"));
    }
}

// Owns the transaction, whereas CreateInventur with a capital C writes just the stock-taking row.
// The dialog is accepted only after the commit; each failure ends in the lambda below and leaves
// the wizard open.
void frmInventurAssistent::createInventur()
{
    m_mainWizard->FinishClickOK();
    m_mainWizard->InProgress(true);
    // The work below blocks the event loop, so the progress state has to be painted at once.
    m_mainWizard->repaint();

    // The stock-taking row and its articles land together or not at all.
    ado::Connection &connection = *gInventurConnection;
    // Rolls back before showing the message, so that no transaction stays open while the user
    // reads it. The level test lets it serve a failed BeginTrans too, where there is nothing to
    // roll back. InventurID and Bezeichnung are cleared because CreateInventur may have filled
    // them with a row that the rollback has just removed.
    const auto fail = [&](const QString &message) {
        try {
            if (connection.transactionLevel() > 0)
                connection.RollbackTrans();
        } catch (const platform::Error &e) {
            qCWarning(lcAssistent) << "rollback failed:" << e.what();
        }
        gInventur.bOK = false;
        gInventur.InventurID = 0;
        gInventur.Bezeichnung.clear();
        m_mainWizard->setProgressVisible(false);
        ui::MsgBox(message, ui::vbCritical, SystemTitle);
        m_mainWizard->Finished();
    };
    try {
        connection.BeginTrans();
    } catch (const platform::Error &e) {
        qCWarning(lcAssistent) << "no transaction:" << e.what();
        fail(QStringLiteral("Ihre Inventur konnte nicht erstellt werden."));
        return;
    }
    if (!CreateInventur()) {
        fail(QStringLiteral("Ihre Inventur konnte nicht erstellt werden."));
        return;
    }
    // A failed commit is treated like a failed copy: copied turns false and the same message and
    // rollback follow.
    bool copied = InsertArtikel();
    if (copied) {
        try {
            connection.CommitTrans();
        } catch (const platform::Error &e) {
            qCWarning(lcAssistent) << "commit failed:" << e.what();
            copied = false;
        }
    }
    if (!copied) {
        fail(QStringLiteral("Ihre Artikel konnten nicht in die Inventurdatenbank eingefügt werden."));
        return;
    }
    m_mainWizard->repaint();
    gInventur.bOK = true;
    accept();
}

// Fills gInventur before the commit, so its values hold only if the caller's transaction goes
// through. Errors are logged and turned into false, which leaves the rollback to createInventur.
bool frmInventurAssistent::CreateInventur()
{
    try {
        ado::Recordset rs;
        // The condition 1=0 matches no row: the recordset knows the columns but loads no data,
        // which is enough for AddNew.
        rs.Open(QStringLiteral("SELECT * FROM tbInventur WHERE 1=0;"), gInventurConnection, ado::adOpenKeyset,
                ado::adLockOptimistic);
        rs.AddNew();
        rs.Fields(QStringLiteral("Datum")).setValue(QDate::currentDate());
        rs.Fields(QStringLiteral("Bezeichnung")).setValue(m_sevInventurName->text());
        rs.Fields(QStringLiteral("IsFinish")).setValue(false);
        rs.Update();
        // InventurID is not set above; it is read back after Update, when the row has been written
        // and has its key. The name is read back as well, so gInventur holds it as the recordset
        // has it.
        gInventur.InventurID = qint32(rs.Fields(QStringLiteral("InventurID")).Value().toLongLong());
        gInventur.Bezeichnung = rs.Fields(QStringLiteral("Bezeichnung")).Value().toString();
        rs.Close();
        // An ID of 0 stands for "no stock-taking" in gInventur, so it counts as a failure.
        return gInventur.InventurID != 0;
    } catch (const platform::Error &e) {
        qCWarning(lcAssistent) << "the stock-taking row was not written:" << e.what();
        return false;
    }
}

// Copies the chosen articles row by row, as source and target are reached over different
// connections. If no article matches, the loop does not run and the result is true: a stock-taking
// without articles is valid. On an error the rows already inserted stay until the caller rolls
// back.
bool frmInventurAssistent::InsertArtikel()
{
    ui::Hourglass hourglass;
    try {
        // Articles whose EAN begins with "@@" stay out: "@@12" is skipped, "4012" is copied. With
        // the first option checked, IsLager must be set as well.
        QString where = QStringLiteral("LEFT(EAN, 2)<>?");
        if (m_optLagerArtikel[0]->isChecked())
            where += QStringLiteral(" AND IsLager<>0");
        const ado::ParameterList filter{QStringLiteral("@@")};
        // Counted beforehand because the progress bar needs its maximum before the first row is
        // read. Both queries share the condition and the parameter, so they select by the same
        // rule.
        const auto counted = gConnection->Execute(QStringLiteral("SELECT COUNT(*) FROM tbArtikel WHERE %1;").arg(where),
                                                  filter);
        const int count = int(counted->Fields(0).Value().toLongLong());
        const auto source = gConnection->Execute(
            QStringLiteral("SELECT %1, IstBestand FROM tbArtikel WHERE %2;").arg(copiedList(), where), filter);
        if (count > 0) {
            m_mainWizard->setProgressMin(0);
            m_mainWizard->setProgressMax(count);
            m_mainWizard->setProgressValue(0);
            m_mainWizard->setProgressVisible(true);
        }
        // The placeholders are one for InventurID, 16 for the copied columns and one for
        // SollBestand, 18 in all. The four zeros start the new row with no counted stock, neither
        // counted nor reconciled nor changed.
        const QString insert = QStringLiteral("INSERT INTO tbArtikel (InventurID, %1, SollBestand, IstBestand, "
                                              "IsGezaehlt, IsAbgeglichen, Geaendert) "
                                              "VALUES (?%2, ?, 0, 0, 0, 0);")
                                   .arg(copiedList(), QStringLiteral(", ?").repeated(int(std::size(CopiedColumns))));
        // The SELECT names IstBestand after the 16 copied columns, so its field index equals their
        // number: 0 to 15 are copied columns, 16 is the stock.
        const int istBestand = int(std::size(CopiedColumns));
        int position = 0;
        for (; source && !source->Eof(); source->MoveNext()) {
            ado::ParameterList values;
            values.reserve(std::size(CopiedColumns) + 2);
            values.push_back(qint64(gInventur.InventurID));
            // The loop includes index 16 on purpose. The master's IstBestand becomes the 18th
            // value and lands in SollBestand, so the stock on record is the target that the count
            // is compared with.
            for (int i = 0; i <= istBestand; ++i)
                values.push_back(source->Fields(i).Value());
            gInventurConnection->Execute(insert, values);
            ++position;
            // The last row is forced through, or the display could stop short of the total, for
            // example at 980 of 1000.
            showProgress(position, count, position == count);
        }
        m_mainWizard->setProgressVisible(false);
        return true;
    } catch (const platform::Error &e) {
        qCWarning(lcAssistent) << "the article copy failed:" << e.what();
        m_mainWizard->setProgressVisible(false);
        return false;
    }
}

// Painting for each article would slow the copy, so calls less than 250 ms after the last painted
// one return early. After a paint at 1000 ms, a call at 1200 is dropped and one at 1250 is shown.
// The clock is shared by all instances, but m_lastRepaint starts at -1 in each dialog, so its
// first call always paints.
void frmInventurAssistent::showProgress(int position, int count, bool force)
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    const qint64 now = clock.elapsed();
    if (!force && m_lastRepaint >= 0 && now - m_lastRepaint < 250)
        return;
    m_lastRepaint = now;
    m_mainWizard->setProgressValue(position);
    m_mainWizard->setProgressInfo(QStringLiteral("Artikel %1 von %2").arg(position).arg(count));
    m_mainWizard->repaint();
}

void frmInventurAssistent::mainWizard_CloseClick()
{
    gInventur.bOK = false;
    reject();
}

// An empty result counts as "none open", a failed query as "one open".
bool frmInventurAssistent::ExistsOpenInventur()
{
    try {
        const auto rows =
            gInventurConnection->Execute(QStringLiteral("SELECT COUNT(*) AS Anzahl FROM tbInventur WHERE IsFinish=0;"));
        if (!rows || rows->Eof())
            return false;
        return rows->Fields(QStringLiteral("Anzahl")).Value().toLongLong() != 0;
    } catch (const platform::Error &e) {
        // A database that cannot tell never lets a second stock-taking begin.
        qCWarning(lcAssistent) << "open stock-takings not counted:" << e.what();
        return true;
    }
}

// Builds columns and rows anew on each call, newest ID first, and selects the first row. If
// reading fails, the error is logged and the grid keeps the rows added so far; the delete button
// follows the row count in either case.
void frmInventurAssistent::LoadInventuren()
{
    try {
        m_sevInventurList->Clear(true);
        m_sevInventurList->AddColumn(QStringLiteral("InventurID"), QStringLiteral("ID"))->setVisible(false);
        m_sevInventurList->AddColumn(QStringLiteral("Name"), QStringLiteral("Bezeichnung"));
        ui::GridColumn *datum = m_sevInventurList->AddColumn(QStringLiteral("Datum"), QStringLiteral("Datum"), 1000);
        datum->setAlignment(ui::Grid::AlignCenter);
        m_sevInventurList->Column(QStringLiteral("Name"))->FillWidth();
        const auto rows = gInventurConnection->Execute(
            QStringLiteral("SELECT InventurID, Bezeichnung, Datum, IsFinish FROM tbInventur ORDER BY InventurID DESC;"));
        for (; rows && !rows->Eof(); rows->MoveNext()) {
            const QString id = rows->Fields(QStringLiteral("InventurID")).Value().toString();
            const ado::Variant datumValue = rows->Fields(QStringLiteral("Datum")).Value();
            const QString datumText =
                datumValue.isNull() ? QString()
                                    : GermanFormat::Format(datumValue.toDate(), QStringLiteral("dd.mm.yyyy"));
            // The tab-separated text fills the columns in the order they were added: hidden ID,
            // name, date. mainWizard_FinishClick and cmdDeleteInventur_Click read the ID back from
            // that hidden column.
            ui::GridRow *row = m_sevInventurList->AddRow(
                id + QLatin1Char('\t') + rows->Fields(QStringLiteral("Bezeichnung")).Value().toString()
                    + QLatin1Char('\t') + datumText,
                0, QString(), id);
            if (rows->Fields(QStringLiteral("IsFinish")).Value().toBool()) {
                // The handler connected in the constructor cancels every change of a tick.
                // Blocking the grid's signals keeps it from cancelling this one too.
                const QSignalBlocker quiet(m_sevInventurList);
                row->setChecked(true);
            }
        }
        if (m_sevInventurList->rowCount() > 0)
            m_sevInventurList->setRow(1);
    } catch (const platform::Error &e) {
        qCWarning(lcAssistent) << "the stock-takings were not listed:" << e.what();
    }
    m_cmdDeleteInventur->setEnabled(m_sevInventurList->rowCount() > 0);
}

// Deletes the selected stock-taking after a question whose preset answer is No. Errors are only
// logged; the reload at the end then shows the stock-taking still in the list.
void frmInventurAssistent::cmdDeleteInventur_Click()
{
    if (m_sevInventurList->rowCount() == 0)
        return;
    const int answer =
        ui::MsgBox(QStringLiteral("Möchten Sie die ausgewählte Inventur wirklch löschen?") + CrLf + CrLf
                       + QStringLiteral("ACHTUNG: Durch diese Aktion gehen Ihre Daten unwiederbringlich verloren."),
                   ui::vbQuestion | ui::vbYesNo | ui::vbDefaultButton2, gAppName);
    if (answer != ui::vbYes)
        return;
    try {
        const int row = m_sevInventurList->row() > 0 ? m_sevInventurList->row() : 1;
        const qint64 id = m_sevInventurList->CellText(row, QStringLiteral("InventurID")).toLongLong();
        ado::Connection &connection = *gInventurConnection;
        const auto state = connection.Execute(
            QStringLiteral("SELECT IsFinish, AbgleichOption FROM tbInventur WHERE InventurID=?;"), {id});
        // An unfinished row with AbgleichOption set is one whose finish was begun and broken off,
        // and it must be completed first. IsFinish 0 with a Null option may be deleted, and so may
        // a finished stock-taking.
        if (state && !state->Eof() && !state->Fields(0).Value().toBool() && !state->Fields(1).Value().isNull()) {
            ui::MsgBox(QStringLiteral("Die Fertigstellung dieser Inventur wurde unterbrochen. Stellen Sie die Inventur "
                                      "zuerst fertig, bevor Sie sie löschen."),
                       ui::vbInformation, SystemTitle);
            return;
        }
        // The stock-taking goes with its article rows and readings, all or nothing.
        connection.BeginTrans();
        // The transaction is begun outside this block, so a failed BeginTrans does not lead to a
        // rollback. The catch takes every exception, undoes the deletes and passes it on to the
        // outer handler for logging.
        try {
            for (const char *table : {"tbArtikel", "tbReadData", "tbInventur"})
                connection.Execute(QStringLiteral("DELETE FROM %1 WHERE InventurID=?;").arg(QLatin1String(table)), {id});
            connection.CommitTrans();
        } catch (...) {
            connection.RollbackTrans();
            throw;
        }
    } catch (const platform::Error &e) {
        qCWarning(lcAssistent) << "the stock-taking was not deleted:" << e.what();
    }
    LoadInventuren();
}
