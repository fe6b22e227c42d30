// The register journal: this station's receipts of the open till period in the grid
// sevJornal, its columns from tbFieldsKasseBuchung, red cancelled rows, the journal toolbar
// (list settings, the two template designers, copy print) and its message line.
#include "frmKasse.h"

#include "KartenRueckzahlung.h"

#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/ListenGrid.h"
#include "common/PassOver_p.h"
#include "common/ShellRoutines.h"
#include "common/TseHandOff.h"
#include "output/KassenAbschlussPrint.h"
#include "output/KassenBelegPrint.h"
#include "partners/rights/frmRechteTemp.h"
#include "shell/frmMDIMain.h"
#include "startup/DEPAT.h"

#include <AdoConstants.h>
#include <Button.h>
#include <CApplication.h>
#include <CSystem.h>
#include <Connection.h>
#include <Controls.h>
#include <DataGrid.h>
#include <Error.h>
#include <Field.h>
#include <GermanFormat.h>
#include <Panel.h>
#include <Recordset.h>
#include <TabStrip.h>
#include <Twips.h>

#include <QDateTime>
#include <QLoggingCategory>

#include <algorithm>


// Shows and refreshes the receipt journal on top of a ListenGrid, which buildJornal creates and
// which the load, refresh and list functions need. A full load remembers the filter it used in
// m_jornalFilter, and a later refresh compares that with the current till period to choose between
// single rows and a new full load. Each drawn row then gets its texts and colours in
// sevJornal_RowLoaded, which also consults the receipt numbers kept in m_kartenZurueck. The
// toolbar handlers catch platform errors themselves and put the focus back on the input line.
Q_LOGGING_CATEGORY(lcJornal, "vyx.register.jornal")

namespace {

using mdlDezuzorurodu50::Internal::PassOver;

// The journal toolbar's buttons in m_jornalButtons.
enum JornalButton { Delete = 0, Storno, Print, PageSetupAbschluss, PageSetupQuittung, Liste };

// Ends in a space because the computer name is appended.
const QString JornalCaption = QStringLiteral("Kassenbeleg Journal - Station ");
// The payment column of a receipt whose card payment went back while its cancellation failed.
const QString KartenZurueckMarke = QStringLiteral("KARTE zurückgezahlt");

// This station's receipts and invoices paid here, of one till period; newest first.
const QString JornalBedingung =
    QStringLiteral("(BelegTyp='BN' OR BelegTyp='RG') AND (AbschlussID=?) AND (Maschine=?)");

} // namespace

// Needs the grid and the toolbar buttons to exist already, and must run before any other journal
// function uses m_jornal.
void frmKasse::buildJornal()
{
    using platform::ui::Button;
    m_sevJornal->setShowCaption(true);
    m_sevJornal->setAllowEdit(false);
    m_sevJornal->setAllowDelete(false);
    m_sevJornal->setAllowColumnSort(false);
    m_sevJornal->setAllowColumnResize(true);

    // The grid class gets its catalogue, table and procedure names from here, and calls back into
    // the form through the three functions set below.
    ListenGrid::Setup setup;
    setup.catalogue = QStringLiteral("tbFieldsKasseBuchung");
    setup.connection = gConnection;
    setup.table = QStringLiteral("tbBuchung");
    setup.columnsProcedure = QStringLiteral("frmKasse.LoadSQLFieldListKasseBuchung");
    setup.listSettingsProcedure = QStringLiteral("frmKasse.cmdJornalListe_Click");
    // The receipt kind can always be shown: its row is made a normal one at every build.
    setup.prepareColumns = [] {
        gSettingsConnection->Execute(QStringLiteral("UPDATE tbFieldsKasseBuchung SET Intern=0 WHERE FieldName='BelegTyp';"));
    };
    setup.afterWriteBack = [this] { FocusInput(); };
    setup.reload = [this] { LoadKasseBuchungen(); };
    // The setup is moved into the grid object, so it must be complete by now and is not to be used
    // afterwards.
    m_jornal = std::make_unique<ListenGrid>(m_sevJornal, std::move(setup));

    connect(m_sevJornal, &platform::ui::DataGrid::RowLoaded, this, &frmKasse::sevJornal_RowLoaded);
    connect(m_sevJornal, &platform::ui::DataGrid::GotFocus, this, &frmKasse::sevJornal_GotFocus);
    // Pairs each button position with its handler, so the enum order must match that of
    // m_jornalButtons. Delete is not in the list and gets no connection here.
    const std::pair<JornalButton, void (frmKasse::*)()> handlers[] = {
        {Storno, &frmKasse::cmdJornalStorno_Click},
        {Print, &frmKasse::cmdJornalPrint_Click},
        {PageSetupAbschluss, &frmKasse::cmdJornalPageSetupAbschluss_Click},
        {PageSetupQuittung, &frmKasse::cmdJornalPageSetupQuittung_Click},
        {Liste, &frmKasse::cmdJornalListe_Click},
    };
    for (const auto &[index, handler] : handlers)
        connect(m_jornalButtons[std::size_t(index)], &Button::clicked, this, handler);
}

// Passes half the screen size in twips: at 15 twips per pixel, a 1920 x 1080 screen gives 14400
// and 8100. A failure is passed over, so it cannot stop the command that follows.
void frmKasse::pointerToCentre()
{
    PassOver([] {
        const QSize screen = platform::ui::ScreenSizeTwips();
        mdlDezuzorurodu50::SetMousePos(0, screen.width() / 2, screen.height() / 2);
    });
}

// True means blocked, with the message already shown, so callers simply leave. It is false when
// RKSV is off, or when it is on and gDEPAT is active.
bool frmKasse::rksvGate()
{
    if (!gRKSVActive)
        return false;
    if (gDEPAT && gDEPAT->Active())
        return false;
    // Also reached without a gDEPAT object, which is then reported as not AusserBetrieb.
    mdlDezuzorurodu50::ShowRKSVMeldung(gDEPAT ? gDEPAT->AusserBetrieb() : false);
    return true;
}

// ---- Columns and rows ---------------------------------------------------------------------------

void frmKasse::LoadSQLFieldListKasseBuchung()
{
    m_jornal->LoadSQLFieldList();
}

// Supplies the values for the two placeholders of JornalBedingung, and throws when this station
// has no open till period.
ado::ParameterList frmKasse::jornalFilter() const
{
    // The order matters: the pointer is tested before the state, and the state before Eof, which
    // cannot be read on a closed set.
    if (!RS_KassenAbschluss || RS_KassenAbschluss->State() != ado::adStateOpen || RS_KassenAbschluss->Eof())
        throw platform::Error(3021, QStringLiteral("frmKasse"),
                              QStringLiteral("Es ist kein Kassenabschluss dieser Station geöffnet."));
    // First AbschlussID, then Maschine, as the placeholders stand in the condition; swapping them
    // would filter each column by the other's value.
    return {RS_KassenAbschluss->Fields(QStringLiteral("AbschlussID")).Value(), gSystem->ComputerName()};
}

void frmKasse::LoadKasseBuchungen()
{
    // The receipts kept with their card payment reversed, which the grid marks.
    PassOver([this] {
        // The numbers are added to the set, not exchanged for it, so those already held in memory
        // stay. If reading fails, the journal still loads with the marks known so far.
        const std::set<qint32> gemerkt = KartenRueckzahlung::alle();
        m_kartenZurueck.insert(gemerkt.begin(), gemerkt.end());
    });
    try {
        // Emptied before the load and set again only after success. After a failed load it stays
        // empty, which makes the next refresh read everything.
        m_jornalFilter.clear();
        m_sevJornal->setCaption(JornalCaption + gSystem->ComputerName());
        const ado::ParameterList filter = jornalFilter();
        // Descending BuchungID puts the newest receipt on top.
        m_jornal->Load(RS_KasseBuchung, QStringLiteral(" WHERE ") + JornalBedingung + QStringLiteral(" ORDER BY BuchungID DESC;"),
                       filter, ado::adOpenDynamic, ado::adLockOptimistic);
        m_jornalFilter = filter;
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKasse.LoadKasseBuchungen"));
    }
}

// Updates only the given receipts when the grid still shows the current period of this station,
// and otherwise loads the whole journal.
void frmKasse::RefreshKasseBuchungen(const std::vector<qint32> &buchungIDs)
{
    try {
        const ado::ParameterList filter = jornalFilter();
        // The sizes are compared before std::equal, which takes its length from the first range
        // and would read past the end of a shorter second one. When the till period changes, say
        // from AbschlussID 41 to 42, the values differ and the full load runs.
        const bool geladen = RS_KasseBuchung && RS_KasseBuchung->State() == ado::adStateOpen && !m_jornalFilter.empty()
                             && m_jornalFilter.size() == filter.size()
                             && std::equal(filter.begin(), filter.end(), m_jornalFilter.begin(),
                                           [](const ado::Variant &a, const ado::Variant &b) {
                                               // Compared as text, so the same number held in two
                                               // different numeric types still counts as equal.
                                               return a.toString() == b.toString();
                                           });
        if (geladen) {
            // Uses the same condition and values as the full load, so both paths agree on which
            // receipts belong to the journal.
            m_jornal->RefreshRows(RS_KasseBuchung, QStringLiteral("BuchungID"),
                                  ado::ParameterList(buchungIDs.begin(), buchungIDs.end()), JornalBedingung, filter, true);
            return;
        }
    } catch (const platform::Error &e) {
        // The journal is read whole instead; it reports its own failure.
        qCWarning(lcJornal) << "journal refresh:" << e.what();
    }
    // Reached when the filter has changed or the row refresh failed. If there is no open period,
    // the same error arises again inside and is shown there.
    LoadKasseBuchungen();
}

// Display texts and colours of a drawn row; each step on its own, a failing one is left out.
void frmKasse::sevJornal_RowLoaded(int, platform::ui::LoadedRow &rowObject)
{
    // Reads the stored value of a column in this row by its field name.
    const auto value = [&rowObject](const QString &key) { return rowObject.Value(key); };
    // An invoice paid here stands in the journal for its payment: when it was paid.
    std::optional<QDateTime> bezahlt;
    // Stays empty for other receipt types and when the payment moment cannot be determined; date
    // and time then come from Datum and Zeit.
    PassOver([&] {
        if (mdlDezuzorurodu50::TextOf(value(QStringLiteral("BelegTyp"))) == QLatin1String("RG"))
            bezahlt = mdlDezuzorurodu50::ZahlungsMoment(value(QStringLiteral("ZahlungEingang")));
    });
    PassOver([&] {
        // Date and time both follow bezahlt, so a paid invoice does not mix its payment date with
        // its own issue time.
        const ado::Variant datum = bezahlt ? ado::Variant(bezahlt->date()) : value(QStringLiteral("Datum"));
        if (!datum.isNull())
            rowObject.SetText(QStringLiteral("Datum"), GermanFormat::Format(datum.toDate(), u"dd.mm.yyyy"));
    });
    PassOver([&] {
        const ado::Variant zeit = bezahlt ? ado::Variant(bezahlt->time()) : value(QStringLiteral("Zeit"));
        if (!zeit.isNull())
            rowObject.SetText(QStringLiteral("Zeit"), GermanFormat::Format(zeit.toTime(), u"hh:mm:ss"));
    });
    for (const char *key : {"Brutto", "Netto", "Ust", "Gegeben", "RueckGeld"}) {
        // One guard per column: an amount that cannot be converted loses only its own format, and
        // the other four are still set.
        PassOver([&] {
            const QString column = QString::fromLatin1(key);
            rowObject.SetText(column, GermanFormat::Format(value(column).toCurrency(), u"Currency"));
        });
    }
    PassOver([&] {
        if (!value(QStringLiteral("IsStorniert")).toBool())
            return;
        // Grid columns count from 1. OLE colours keep red in the lowest byte, so 255 is pure red.
        for (int i = 1; i <= m_sevJornal->columnCount(); ++i)
            rowObject.SetForeColor(i, platform::ui::OleColor(255));
    });
    // A receipt whose card payment went back to the card while its cancellation failed: it
    // waits to be cancelled, in orange, its payment marked.
    PassOver([&] {
        // A cancelled receipt keeps its red even if its number is still in m_kartenZurueck, as
        // loading never removes numbers from that set.
        if (value(QStringLiteral("IsStorniert")).toBool()
            || !m_kartenZurueck.count(value(QStringLiteral("BuchungID")).toInt()))
            return;
        rowObject.SetText(QStringLiteral("ZahlArt"), KartenZurueckMarke);
        // Read as blue 00, green 80, red FF, which gives orange.
        for (int i = 1; i <= m_sevJornal->columnCount(); ++i)
            rowObject.SetForeColor(i, platform::ui::OleColor(0x0080FF));
    });
}

void frmKasse::sevJornal_GotFocus()
{
    // The journal does not keep the keyboard focus; it goes back to the input line at once.
    PassOver([this] { FocusInput(); });
}

// ---- Toolbar ----------------------------------------------------------------------------------

void frmKasse::cmdJornalListe_Click()
{
    m_jornal->EditListe(&m_main);
}

void frmKasse::cmdJornalPageSetupQuittung_Click()
{
    try {
        pointerToCentre();
        // The right is checked first, so a user without it does not get the RKSV message.
        if (CheckRecht(Rechte::VorlagenEdit, QStringLiteral("Vorlage bearbeiten..."), &m_main) && !rksvGate())
            PageSetup_KassenBeleg();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKasse.cmdJornalPageSetupQuittung_Click"));
    }
    FocusInput();
}

void frmKasse::cmdJornalPageSetupAbschluss_Click()
{
    try {
        pointerToCentre();
        // No RKSV gate here, unlike the receipt template above.
        if (CheckRecht(Rechte::VorlagenEdit, QStringLiteral("Vorlage bearbeiten..."), &m_main))
            PageSetup_KassenAbschluss();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKasse.cmdJornalPageSetupAbschluss_Click"));
    }
    FocusInput();
}

void frmKasse::cmdJornalPrint_Click()
{
    try {
        pointerToCentre();
        // Without rows there is no receipt to print, so this is settled before the gate and the
        // printer dialog.
        if (m_sevJornal->rowCount() == 0) {
            const QString text = QStringLiteral("Es stehen keine Buchungen zur Verfügung.");
            // The message goes where the user is looking: with tab 1 selected through
            // ArtikelNotFound, otherwise into the journal's own message line.
            const platform::ui::TabStripTab *tab = m_sevRegisterBestellung->selectedItem();
            if (tab && tab->index() == 1)
                ArtikelNotFound(text);
            else
                SetJornalMessage(text);
            FocusInput();
            return;
        }
        if (rksvGate()) {
            FocusInput();
            return;
        }
        // Zero means that nothing is printed; any other value is passed on as the print type.
        const qint32 nType = JornalPrinterDialog();
        // Prints the record on which RS_KasseBuchung currently stands.
        if (nType != 0)
            JornalPrintKassenBeleg(*RS_KasseBuchung, nType);
        m_sevJornal->Refresh();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKasse.cmdJornalPrint_Click"));
    }
    FocusInput();
}

qint32 frmKasse::JornalPrinterDialog()
{
    // Raised as error 91 instead of using a null pointer; cmdJornalPrint_Click catches it and
    // shows it.
    if (!gOpos)
        throw platform::Error(91, QStringLiteral("frmKasse"), QStringLiteral("Objektvariable nicht festgelegt"));
    return gOpos->PrinterDialog();
}

bool frmKasse::JornalPrintKassenBeleg(ado::Recordset &xRS_Buchung, qint32 nType)
{
    return PrintKassenBeleg(xRS_Buchung, nType, true);
}

void frmKasse::SetJornalMessage(const QString &szText)
{
    showKassenMeldung(m_sspJornalToolBar, szText);
}
