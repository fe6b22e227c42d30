// Parked sales: the open sale copied into tbBestellungTemp under a number of its own, and a
// parked sale copied back. Each runs as one transaction on Order.mdb, so a line is always
// either in the open sale or parked, once.
#include "frmKasse.h"

#include "frmKasseTempOrder.h"

#include "common/BelegNummern.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"
#include "shell/frmMDIMain.h"

#include <AdoConstants.h>
#include <Connection.h>
#include <DataGrid.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>
#include <TransactionGuard.h>

#include <array>
#include <iterator>

namespace {

using mdlDezuzorurodu50::Internal::PassOver;

// The line columns that travel between the open sale and its parked copy, value for value.
constexpr const char *LineColumns[] = {
    "Datum",       "Zeit",         "KundenNr",      "EAN",         "WarenGruppe",      "Bezeichnung",
    "LangText",    "Zusatz1",      "Zusatz2",       "Zusatz3",     "FileName",         "SerienNummer",
    "Konto",       "BasisMenge",   "Menge",         "Einheit",     "SteuerSatz",       "EKPreis",
    "EinzelPreis", "EinzelPreisBrutto", "GesamtPreis", "GesamtPreisBrutto", "IsLager", "IsPreisAktion",
    "IsRabatt",    "IsSNAngabe",   "IsNegativBuchung", "Rabatt",   "OriginalPreis",    "AktionID",
    // A parked return line keeps the sold line it takes back.
    "RetourDetailID",
};
// Adding or dropping a column name stops the build until this count is changed too. Parking and
// taking up both walk the same list, so one entry serves both directions.
static_assert(std::size(LineColumns) == 31);

// Drops a row that AddNew began but no Update finished. Both failure handlers use it, and the
// state is tested first because parking can fail before its recordset was opened.
void cancelPending(ado::Recordset &rs)
{
    PassOver([&] {
        if (rs.State() != ado::adStateClosed && rs.EditMode() != ado::adEditNone)
            rs.CancelUpdate();
    });
}

} // namespace

// Parks the open sale: a new group number is fetched, each line is copied under it, the sale's
// table is emptied and the commit seals both. Only then are customer and display reset, so after a
// failure the sale on screen stays as it was.
void frmKasse::cmdParken_Click()
{
    showSaleTab();
    if (m_sevBestellung->rowCount() == 0) {
        ArtikelNotFound(QStringLiteral("Keine Buchungen vorhanden."));
        FocusInput();
        return;
    }
    // 0 stands for no number here, just as it stands for no choice in cmdLaden_Click, so a sale is
    // never parked under group 0.
    const qint32 groupID = mdlDezuzorurodu50::GetNewGroupID();
    if (groupID == 0) {
        ArtikelNotFound(QStringLiteral("Es konnte keine Nummer für den Parkvorgang erstellt werden."));
        FocusInput();
        return;
    }
    // Declared outside the try so that the handler can still cancel and close it.
    ado::Recordset temp;
    try {
        const QString personalName =
            gUser ? mdlDezuzorurodu50::TextOf(mdlDezuzorurodu50::GetFieldValue(gUser->Fields(QStringLiteral("LoginName"))))
                  : QString();
        // The guard lives inside the try block, so an exception destroys it, uncommitted, before
        // the handler below runs.
        ado::TransactionGuard transaction(*gOrderConnection);
        temp.setCursorLocation(ado::adUseClient);
        temp.Open(QStringLiteral("SELECT * FROM tbBestellungTemp WHERE GroupID=?;"), gOrderConnection,
                  ado::adOpenDynamic, ado::adLockOptimistic, {groupID});
        // The lines in the sale's order, read without moving the sale (its grid and displays
        // stay as they are until the sale is emptied).
        const ado::Recordset &sale = *RS_Bestellung;
        // Column positions are looked up once and reused for each row, and a missing column raises
        // its error before the first row is added.
        std::array<int, std::size(LineColumns)> indexes{};
        for (std::size_t c = 0; c < std::size(LineColumns); ++c) {
            indexes[c] = sale.Fields().indexOf(QString::fromLatin1(LineColumns[c]));
            if (indexes[c] < 0)
                sale.Fields(QString::fromLatin1(LineColumns[c])); // throws the missing column's error
        }
        // A sale of 3 lines becomes 3 rows, each with the same GroupID and PersonalName plus the
        // 31 copied values.
        for (long row = 0; row < sale.RecordCount(); ++row) {
            temp.AddNew();
            temp.Fields(QStringLiteral("GroupID")).setValue(groupID);
            temp.Fields(QStringLiteral("PersonalName")).setValue(personalName);
            for (std::size_t c = 0; c < std::size(LineColumns); ++c)
                temp.Fields(QString::fromLatin1(LineColumns[c])).setValue(sale.valueAt(row, indexes[c]));
            temp.Update();
        }
        // There is no WHERE because the table holds just the one open sale. It must follow the
        // copy loop, and it shares the loop's transaction.
        gOrderConnection->Execute(QStringLiteral("DELETE FROM tbBestellung;"));
        transaction.commit();
        temp.Close();
    } catch (const platform::Error &e) {
        // The unfinished row has to be cancelled before the recordset is closed.
        cancelPending(temp);
        PassOver([&] { temp.Close(); });
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKasse.cmdParken_Click"));
        FocusInput();
        return;
    }
    FindKunde(0);
    // Parking and taking up change the sale, not the journal.
    loadBestellungen(false);
    FocusInput();
}

// Takes a parked sale up again in two stages: first the group is determined, with nothing written,
// then its lines are moved back in one transaction. The display and the customer follow from the
// reloaded sale.
void frmKasse::cmdLaden_Click()
{
    showSaleTab();
    // The open sale must be empty, otherwise the parked lines would mix with its own and could not
    // be told apart again.
    if (m_sevBestellung->rowCount() > 0) {
        ArtikelNotFound(QStringLiteral("Bitte erst Buchungen abrechnen."));
        FocusInput();
        return;
    }
    qint32 groupID = 0;
    try {
        // Grouping gives one row per parked sale, not per line: lines with GroupID 7, 7 and 9
        // yield two rows, so the chooser opens.
        const auto groups = gOrderConnection->Execute(QStringLiteral("SELECT GroupID FROM tbBestellungTemp GROUP BY GroupID;"));
        if (!groups || groups->Eof()) {
            ArtikelNotFound(QStringLiteral("Es sind keine geparkten Buchungen vorhanden."));
            FocusInput();
            return;
        }
        // A single parked sale is taken up without asking.
        if (groups->RecordCount() == 1) {
            groupID = groups->Fields(0).Value().toInt();
        } else {
            frmKasseTempOrder chooser(&m_main);
            chooser.exec();
            groupID = chooser.GroupID();
            // The chooser hands back 0 when no sale was picked; everything stays parked.
            if (groupID == 0) {
                FocusInput();
                return;
            }
        }
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKasse.cmdLaden_Click"));
        FocusInput();
        return;
    }

    try {
        // Held only for this try block, so it is released before loadBestellungen runs, on success
        // and on failure alike.
        const HoldRowChange hold(m_holdRowChange);
        ado::TransactionGuard transaction(*gOrderConnection);
        // The parked rows in the order they were written: the lines' order.
        const auto parked = gOrderConnection->Execute(
            QStringLiteral("SELECT * FROM tbBestellungTemp WHERE GroupID=? ORDER BY rowid;"), {groupID});
        // GroupID and PersonalName are not in LineColumns, so they stay behind and the line
        // returns without its parking data.
        for (; parked && !parked->Eof(); parked->MoveNext()) {
            RS_Bestellung->AddNew();
            for (const char *column : LineColumns)
                RS_Bestellung->Fields(QString::fromLatin1(column)).setValue(parked->Fields(QString::fromLatin1(column)).Value());
            RS_Bestellung->Update();
        }
        // Removes just the group taken up; other parked sales keep their rows.
        gOrderConnection->Execute(QStringLiteral("DELETE FROM tbBestellungTemp WHERE GroupID=?;"), {groupID});
        transaction.commit();
    } catch (const platform::Error &e) {
        // The begun row is dropped first, then the sale is reloaded, so that the display shows
        // what is stored and not lines added before the failure.
        cancelPending(*RS_Bestellung);
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKasse.cmdLaden_Click"));
        loadBestellungen(false);
        FocusInput();
        return;
    }
    loadBestellungen(false);
    // The customer comes from the line the reloaded sale stands on, so this must follow
    // loadBestellungen. With no lines it stays 0, the same number parking passes to FindKunde.
    qint32 kunde = 0;
    PassOver([&] {
        if (m_sevBestellung->rowCount() > 0)
            kunde = mdlDezuzorurodu50::GetFieldValue(RS_Bestellung->Fields(QStringLiteral("KundenNr"))).toInt();
    });
    FindKunde(kunde);
    FocusInput();
}

// Tells whether at least one line is parked, whatever its group. A failed query counts as nothing
// parked, so callers get an answer instead of an exception.
bool frmKasse::IsGeparkteBuchung()
{
    try {
        const auto rows = gOrderConnection->Execute(QStringLiteral("SELECT COUNT(*) AS Anzahl FROM tbBestellungTemp;"));
        if (!rows || rows->Eof())
            return false;
        // The value is counted in lines, not sales: one parked sale of 3 lines gives 3, which is
        // enough for true.
        const ado::Variant anzahl = rows->Fields(0).Value();
        return !anzahl.isNull() && anzahl.toLongLong() > 0;
    } catch (const std::exception &) {
        return false;
    }
}
