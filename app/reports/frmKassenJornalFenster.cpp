// The register journal as a window: opening and closing, the commands of its toolbar, the
// formats of its two grids, the export and the reprint of one receipt.
#include "frmKassenJornal.h"

#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/ListenFenster.h"
#include "common/ListenGrid.h"
#include "common/PassOver_p.h"
#include "common/TseHandOff.h"
#include "output/KassenBelegPrint.h"
#include "reports/KassenListenLeiste.h"
#include "shell/ModuleWindow.h"
#include "shell/frmMDIMain.h"
#include "startup/DEPAT.h"

#include <AdoConstants.h>
#include <CApplication.h>
#include <CommandBar.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <GermanFormat.h>
#include <Recordset.h>
#include <Splitter.h>

#include <algorithm>
#include <iterator>


using mdlDezuzorurodu50::Internal::PassOver;

namespace {

constexpr platform::ui::OleColor Red = 255;

// The cell shows the amount as currency, with the sign it has in every other view, or negated
// for a booking back; a Null or missing cell keeps the grid's text. The amount is the stored one
// unless the row stands as it stood (gestanden).
void showAmount(platform::ui::LoadedRow &row, const char *column, bool negiert,
                const frmKassenJornal::Stand *stand = nullptr)
{
    PassOver([&] {
        const QString key = QString::fromLatin1(column);
        const frmKassenJornal::Stand::Wert *gestanden = stand ? stand->wert(key) : nullptr;
        const ado::Variant value = gestanden ? gestanden->roh : row.Value(key);
        if (value.isNull() || value.isEmpty()) {
            if (gestanden)
                row.SetText(key, QString());
            return;
        }
        row.SetText(key, GermanFormat::Format(negiert ? -value.toDouble() : value.toDouble(), QStringLiteral("Currency")));
    });
}

} // namespace

frmKassenJornal *frmKassenJornal::Loaded(frmMDIMain &main)
{
    return ModuleWindow::Loaded<frmKassenJornal>(main);
}

void frmKassenJornal::Open(frmMDIMain &main)
{
    ModuleWindow::Open<frmKassenJornal>(main);
}

void frmKassenJornal::Form_Load()
{
    PassOver([this] { m_mainSplitter->setAutoSize(1); });
    InitGUI();
    KassenListenLeiste::MonatBisHeute(szDatumVon, szDatumBis);
    RS_Jornal = std::make_shared<ado::Recordset>();
    RS_JornalDetail = std::make_shared<ado::Recordset>();
    LoadSQLJornalFieldList();
    LoadBuchungen();
}

void frmKassenJornal::Form_QueryUnload()
{
    PassOver([this] {
        if (RS_Jornal && RS_Jornal->State() != ado::adStateClosed)
            RS_Jornal->Close();
    });
    RS_Jornal.reset();
}

void frmKassenJornal::sevBuchung_RowLoaded(int, platform::ui::LoadedRow &rowObject)
{
    const Stand *stand = nullptr;
    PassOver([&] { stand = StandOf(rowObject.Value(QStringLiteral("BuchungID"))); });
    const bool zurueck = stand && stand->zurueck;
    // A column's value: as it stood, or as stored.
    const auto wert = [&rowObject, stand](const QString &column) {
        const Stand::Wert *gestanden = stand ? stand->wert(column) : nullptr;
        return gestanden ? gestanden->roh : rowObject.Value(column);
    };
    // An invoice paid at the register stands for its payment: when it was paid; the booking
    // back of a cancellation for the cancellation.
    PassOver([&] {
        const std::optional<QDateTime> bezahlt =
            zurueck ? std::optional<QDateTime>(stand->storno)
                    : mdlDezuzorurodu50::JornalMoment(wert(QStringLiteral("BelegTyp")), wert(QStringLiteral("ZahlungEingang")));
        if (!bezahlt)
            return;
        rowObject.SetText(QStringLiteral("Datum"), GermanFormat::formatDate(bezahlt->date()));
        rowObject.SetText(QStringLiteral("Zeit"), GermanFormat::formatTime(bezahlt->time()));
    });
    // A receipt cancelled, or an invoice changed, only after the period stands there as it stood.
    constexpr const char *Betraege[] = {"Brutto", "Netto", "Ust", "Gegeben", "RueckGeld"};
    if (stand) {
        for (const auto &[column, gestanden] : stand->gestanden) {
            if (std::find_if(std::begin(Betraege), std::end(Betraege),
                             [&column](const char *betrag) { return column == QLatin1String(betrag); })
                == std::end(Betraege))
                PassOver([&] { rowObject.SetText(column, gestanden.gelesen.toString()); });
        }
    }
    PassOver([&] {
        if (wert(QStringLiteral("IsStorniert")).toBool()) {
            for (int col = 1; col <= m_sevBuchung->columnCount(); ++col)
                rowObject.SetForeColor(col, Red);
        }
    });
    for (const char *column : Betraege)
        showAmount(rowObject, column, zurueck, stand);
}

void frmKassenJornal::sevDetail_RowLoaded(int, platform::ui::LoadedRow &rowObject)
{
    for (const char *column : {"EinzelPreisBrutto", "GesamtPreisBrutto"})
        showAmount(rowObject, column, false);
}

void frmKassenJornal::SaveJornal()
{
    m_fenster->Export(&m_main);
}

qint32 frmKassenJornal::PrinterDialog()
{
    if (!gOpos)
        throw platform::Error(91, QStringLiteral("frmKassenJornal"), QStringLiteral("Objektvariable nicht festgelegt"));
    return gOpos->PrinterDialog();
}

bool frmKassenJornal::PrintKassenBeleg(ado::Recordset &xRS_Buchung, qint32 nType)
{
    return ::PrintKassenBeleg(xRS_Buchung, nType, true);
}

// In the Austrian mode a receipt goes out again only at the station whose signature unit
// signed it, and only while that unit works.
void frmKassenJornal::PrintBeleg()
{
    if (!gRKSVActive)
        return;
    if (!gDEPAT || !gDEPAT->Active()) {
        mdlDezuzorurodu50::ShowRKSVMeldung(gDEPAT ? gDEPAT->AusserBetrieb() : false);
        return;
    }
    const QString maschine = RS_Jornal->Fields(QStringLiteral("Maschine")).Value().toString();
    if (maschine.toUpper() != gDEPAT->KassenID().toUpper()) {
        platform::ui::MsgBox(QStringLiteral("Der Beleg kann nicht an dieser Kasse gedruckt werden, da die Signatur der RKSV "
                                            "Sicherheitseinrichtung nicht übereinstimmt.\r\n\r\nDrucken Sie den Beleg an dem "
                                            "Computer '")
                                 + maschine + QStringLiteral("' aus."),
                             platform::ui::vbOKOnly | platform::ui::vbInformation, gAppName);
        return;
    }
    // The receipt as the register's journal prints it: from its whole row, read again by its
    // key; the list holds only the columns of its catalogue.
    ado::Recordset beleg;
    beleg.setCursorLocation(ado::adUseClient);
    beleg.Open(QStringLiteral("SELECT * FROM tbBuchung WHERE BuchungID=?;"), gConnection, ado::adOpenDynamic,
               ado::adLockOptimistic, {RS_Jornal->Fields(QStringLiteral("BuchungID")).Value()});
    if (beleg.Eof())
        return;
    PrintKassenBeleg(beleg, PrinterDialog());
}

void frmKassenJornal::ViewZeitraum()
{
    if (KassenListenLeiste::ChooseZeitraum(&m_main, szDatumVon, szDatumBis))
        LoadBuchungen();
}

void frmKassenJornal::mainToolbar_Click(platform::ui::CommandTool *tool)
{
    KassenListenLeiste::RunCommand(tool, this, *m_liste,
                                   {.save = [this] { SaveJornal(); },
                                    .pageSetup = [this] { PageSetup(); },
                                    .print = [this](int kind) { PrintResult(kind); },
                                    .printBeleg = [this] { PrintBeleg(); },
                                    .zeitraum = [this] { ViewZeitraum(); },
                                    .refresh = [this] { LoadBuchungen(); }});
}
