// The operations of the promotions window on promotions and their articles: the group add,
// the copy into another promotion, deleting articles and promotions, and the export. The
// writes are PreisAktionDaten's, each in one transaction.
#include "frmPreisAktion.h"

#include "PreisAktionDaten.h"
#include "frmPreisAktionAddWarengruppe.h"
#include "frmPreisAktionSelect.h"

#include "common/ErrorReport.h"
#include "common/Globals.h"
#include "common/ListenFenster.h"
#include "shell/frmMDIMain.h"

#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Recordset.h>
#include <Windows.h>

namespace {

const QString Systemmeldung = QStringLiteral("Systemmeldung...");

// The second button, No, is the default, so pressing Enter without reading deletes nothing.
// Anything but an explicit Yes counts as refusal.
bool askYesNo(const QString &text, const QString &title)
{
    return platform::ui::MsgBox(text, platform::ui::vbYesNo | platform::ui::vbQuestion | platform::ui::vbDefaultButton2,
                                title)
           == platform::ui::vbYes;
}

} // namespace

// The answer comes from the record's bOK, not from the result of exec(). Cancelling leaves bOK as
// it was, so the caller must reset the record first, or an earlier OK would count again.
bool frmPreisAktion::ShowAddWarengruppe()
{
    frmPreisAktionAddWarengruppe dialog(&m_main);
    dialog.exec();
    return gPreisAktionWarenGruppe.bOK;
}

// Works like ShowAddWarengruppe, with gPreisAktionSelect as the record: reset it before the call,
// since only its bOK is looked at here.
bool frmPreisAktion::ShowPreisAktionSelect()
{
    frmPreisAktionSelect dialog(&m_main);
    dialog.exec();
    return gPreisAktionSelect.bOK;
}

// Selected promotion, dialog, write, reload, in that order. Having no promotion selected (0) ends
// it before the dialog opens, and an error from the write skips the reload and is reported.
void frmPreisAktion::AddArtikelFromWarengruppe()
{
    try {
        const qint32 n = SelectedAktionID();
        if (n == 0)
            return;
        gPreisAktionWarenGruppe = PreisAktionWarenGruppeRecord{};
        if (!ShowAddWarengruppe())
            return;
        {
            // The braces end the hourglass before the list is loaded again.
            const platform::ui::Hourglass wait;
            // All groups are passed as nullopt rather than as an empty text, because the empty
            // text is itself a choice: the dialog lists articles without a group that way.
            PreisAktionDaten::AddWarenGruppe(*gConnection, n,
                                             gPreisAktionWarenGruppe.bAlleWarenGruppen
                                                 ? std::nullopt
                                                 : std::optional<QString>(gPreisAktionWarenGruppe.WarenGruppe),
                                             gPreisAktionWarenGruppe.Prozent);
        }
        LoadAktionsDaten();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmPreisAktion.AddArtikelFromWarengruppe"));
    }
}

// Errors of type platform::Error are dropped here and nothing is returned, so a caller cannot tell
// from this method whether the article was added.
void frmPreisAktion::AddArtikelToPreisAktion(const QString &EAN, double AktionsPreis, qint32 AktionID)
{
    try {
        PreisAktionDaten::AddArtikel(*gConnection, AktionID, EAN, AktionsPreis, 0);
    } catch (const platform::Error &) {
        // The caller goes on with its next article.
    }
}

void frmPreisAktion::CopyArtikel()
{
    try {
        gPreisAktionSelect = PreisAktionSelectRecord{};
        // Set after the reset, which would clear it, and before the dialog opens, so that the
        // dialog can read it.
        gPreisAktionSelect.SourceAktionID = SelectedAktionID();
        if (!ShowPreisAktionSelect() || gPreisAktionSelect.AktionID == 0)
            return;
        // The stored values of the selected rows, not the texts the grid shows.
        std::vector<PreisAktionDaten::Kopie> rows;
        // The price is handed over as the cell's Variant, unconverted, while the EAN is turned
        // into text. The rows are collected completely before the one call that writes them.
        for (const int row : m_sevArtikel->SelectedRows())
            rows.push_back({m_sevArtikel->CellValue(row, QStringLiteral("tbPreisAktionDetail.EAN")).toString(),
                            m_sevArtikel->CellValue(row, QStringLiteral("tbPreisAktionDetail.Aktionspreis"))});
        // The return value is the number of articles left out because the target already had them.
        // With 5 rows selected and 2 of them present it is 2, and the second text names that
        // figure; 0 gives the plain success text.
        const int skipped = PreisAktionDaten::Kopieren(*gConnection, gPreisAktionSelect.AktionID, rows);
        const QString text = skipped == 0
                                 ? QStringLiteral("Ihre Artikel wurden erfolgreich kopiert,")
                                 : QStringLiteral("Ihre Artikel wurden erfolgreich kopiert, jedoch konnten %1 Artikel nicht "
                                                  "übernommen werden da diese bereits vorhanden waren.")
                                       .arg(skipped);
        platform::ui::MsgBox(text, platform::ui::vbOKOnly | platform::ui::vbInformation, Systemmeldung);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmPreisAktion.CopyArtikel"));
    }
}

// An empty grid ends this without a question. Otherwise the user confirms first, and the grid is
// reloaded only after the delete has gone through.
void frmPreisAktion::DeleteArtikel()
{
    try {
        if (m_sevArtikel->rowCount() == 0)
            return;
        if (!askYesNo(QStringLiteral("Möchten Sie die ausgewählten Artikel wirklich aus der Preisaktion löschen?"),
                      QStringLiteral("Artikel löschen...")))
            return;
        std::vector<qint32> ids;
        // The rows are identified by the ID of their tbPreisAktionDetail record, not by EAN, since
        // the same article may also stand in other promotions. All IDs are read before the delete
        // and the reload, which replaces what the grid shows.
        for (const int row : m_sevArtikel->SelectedRows())
            ids.push_back(m_sevArtikel->CellValue(row, QStringLiteral("tbPreisAktionDetail.ID")).toInt());
        PreisAktionDaten::LoeschenArtikel(*gConnection, ids);
        LoadAktionsDaten();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmPreisAktion.DeleteArtikel"));
    }
}

// With bAbgelaufene True all expired promotions go, whatever is selected; otherwise just the
// selected one does. Each way has its own question, and a No returns before anything is written.
void frmPreisAktion::DeletePreisAktion(bool bAbgelaufene)
{
    try {
        const QString warnung = QStringLiteral("\r\n\r\nACHTUNG: Diese Daten gehen unwiederbringlich verloren!");
        if (bAbgelaufene) {
            if (!askYesNo(QStringLiteral("Möchten Sie wirklich alle abgelaufenen Preisaktionen löschen?") + warnung,
                          QStringLiteral("Löschen...")))
                return;
            PreisAktionDaten::LoeschenAbgelaufene(*gConnection);
        } else {
            const qint32 n = SelectedAktionID();
            // Tested before the question, so the user is not asked to confirm a deletion that has
            // no target.
            if (n == 0)
                return;
            if (!askYesNo(QStringLiteral("Möchten Sie die ausgewählte Preisaktion wirklich löschen?") + warnung,
                          QStringLiteral("Löschen...")))
                return;
            PreisAktionDaten::Loeschen(*gConnection, n);
        }
        // Shared by both ways and reached only after a delete that did not throw. The list of
        // promotions itself is loaded again here, not just the articles of one.
        LoadPreisAktion();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmPreisAktion.DeletePreisAktion"));
    }
}

// The user's choice is read back after Export returns and kept in bSaveSelected. Nothing is caught
// here, so an error thrown by either call goes on to the caller.
void frmPreisAktion::ArtikelSaveAs()
{
    m_fenster->Export(&m_main);
    bSaveSelected = m_fenster->onlySelected();
}
