// The customer grid: its columns and load, the find, the events of the grid (picture and detail
// view on a row change, an in-place edit), and the delete of the selected customers with
// their contacts, addresses, notes and queue rows, all in one transaction.
#include "frmKunden.h"

#include "common/ErrorReport.h"
#include "common/Globals.h"
#include "common/ListenFenster.h"
#include "common/ListenGrid.h"
#include "shell/frmMDIMain.h"

#include <AdoConstants.h>
#include <CommandBar.h>
#include <Controls.h>
#include <DataGrid.h>
#include <Error.h>
#include <Recordset.h>

void frmKunden::setUpListenFenster()
{
    ListenFenster::Line line;
    line.formName = QStringLiteral("frmKunden");
    line.gridName = QStringLiteral("sevKunden");
    line.openRecord = [this] { OpenKunde(false, false); };
    line.toolBar = m_mainToolBar;
    line.contextBand = QStringLiteral("popKunden");
    line.recordTools = {QStringLiteral("FileOpen"),        QStringLiteral("FileSaveAs"),
                        QStringLiteral("FilePrintToContainer"), QStringLiteral("EditCopy"),
                        QStringLiteral("EditDeleteKunde"), QStringLiteral("EditAddGrafik"),
                        QStringLiteral("EditDeleteGrafik"), QStringLiteral("EditEditGrafik"),
                        QStringLiteral("ExtraEMail"),      QStringLiteral("ExtraInternet")};
    line.picture = m_sspPicture;
    line.pictureFolder = [] { return gPictureKundenPath; };
    line.noPictureText = QStringLiteral("Kein Kundenbild vorhanden.");
    line.badPictureText = QStringLiteral("Kundenbild kann nicht angezeigt werden.");
    line.pictureWord = QStringLiteral("Kundenbild");
    line.pictureOpenFailText = QStringLiteral("Das Kundenbild kann nicht geöffnet werden.");
    line.blankNameIsNoPicture = true;
    line.detailGrid = m_sevDetail;
    line.detailToolBar = m_mainToolBarDetail;
    line.detailViews = {
        {QStringLiteral("DruckContainer"), [this] { LoadPrintContainer(); }, false, QStringLiteral("popDruckMenue")},
        {QStringLiteral("Notiz"), [this] { LoadNotizen(); }, true, QStringLiteral("popNotizMenue")},
        {QStringLiteral("OP"), [this] { LoadOffenePosten(); }, true, QStringLiteral("popOPMenue")},
        {QStringLiteral("Auftrag"), [this] { LoadKundenAuftraege(); }, true, QStringLiteral("popAuftragMenue")},
        {QStringLiteral("AP"), [this] { LoadAnsprechPartner(); }, true, QString()},
        {QStringLiteral("LA"), [this] { LoadLieferAdressen(); }, true, QString()},
        {QStringLiteral("KassenBelege"), [this] { LoadKassenBelege(); }, true, QString()},
    };
    line.deleteQuestion = QStringLiteral("Möchten Sie die ausgewählten Kunden wirklich löschen?\r\n\r\n"
                                         "ACHTUNG: Diese Daten gehen unwiederbringlich verloren!");
    line.plural = QStringLiteral("Kunden");
    line.cascadeKey = QStringLiteral("KundenNr");
    const QStringList nr{QStringLiteral("KundenNr")};
    // The queue rows of every station go with the customer; documents in tbBuchung stay.
    line.cascade = {
        {QStringLiteral("tbKundenAnsprechPartner"), nr, {}},
        {QStringLiteral("tbKundenLieferAdressen"), nr, {}},
        {QStringLiteral("tbKundenNotiz"), nr, {}},
        {QStringLiteral("tbKundenPrintContainer"), nr, {}},
    };
    line.exportColumns = ListenFenster::ExportColumns::AllFieldNames;
    line.exportProcedure = QStringLiteral("SaveKunden");
    m_fenster = std::make_unique<ListenFenster>(m_liste.get(), std::move(line));
    m_fenster->ApplyEditStartMode();
}

void frmKunden::LoadSQLFieldList()
{
    m_liste->LoadSQLFieldList();
    m_szSQLFieldList = m_liste->fieldList();
}

void frmKunden::LoadKundenDaten()
{
    try {
        m_sevKunden->setCaption(QStringLiteral("Kundenliste"));
        RS_Kunden->setActiveConnection(gConnection);
        m_liste->Load(RS_Kunden, QStringLiteral(";"), {}, ado::adOpenDynamic, ado::adLockOptimistic);
        platform::ui::DoEvents();
        UpdateToolBar();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKunden.LoadKundenDaten"));
    }
}

void frmKunden::FindKunde()
{
    try {
        gSuche.bOK = false;
        gSuche.szValue.clear();
        if (!ShowKundenSearch())
            return;
        const QStringList parts = gSuche.szValue.split(QLatin1Char('|'));
        if (parts.size() != 2)
            return;
        bool numeric = false;
        const qint32 nr = parts.at(1).trimmed().toInt(&numeric);
        if (!numeric)
            return;
        platform::ui::DoEvents();
        m_sevKunden->Find(QStringLiteral("KundenNr='%1'").arg(nr));
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKunden.FindKunde"));
    }
}

void frmKunden::sevKunden_RowChange(int)
{
    m_fenster->RowChange();
}

void frmKunden::sevKunden_AfterUpdate(int row, int, const QString &)
{
    sevKunden_RowChange(row);
}

void frmKunden::SaveKunden()
{
    m_fenster->Export(&m_main);
    bSaveSelected = m_fenster->onlySelected();
}
