// The three panes of the current article under the article grid (sales history, serial
// numbers, suppliers), the sale of a serial number, attaching a picture, and the enable rules
// of the supplier and serial-number tools.
#include "frmArtikel.h"

#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/ListenFenster.h"
#include "common/PictureFile.h"
#include "shell/frmMDIMain.h"

#include <AdoConstants.h>
#include <AtomicFile.h>
#include <CommandBar.h>
#include <CommonDialog.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <GermanFormat.h>
#include <Recordset.h>

#include <QFile>
#include <QFileInfo>

using platform::ui::DataGrid;

void frmArtikel::bindPane(const std::shared_ptr<ado::Recordset> &rs, const QString &sql, const QString &tag,
                          const std::function<void()> &setUp)
{
    if (rs->State() != ado::adStateClosed)
        rs->Close();
    const QString ean = currentArtikelText(QStringLiteral("EAN"));
    rs->setCursorLocation(ado::adUseClient);
    rs->setLockType(ado::adLockOptimistic);
    rs->setCursorType(ado::adOpenDynamic);
    rs->setActiveConnection(gConnection);
    rs->Open(sql, {ean});
    if (m_sevDetail->tag() == tag) {
        m_sevDetail->Clear(false);
        m_sevDetail->setDataSource(rs);
    } else {
        m_sevDetail->setRedraw(false);
        struct Redraw
        {
            DataGrid *grid;
            ~Redraw() { grid->setRedraw(true); }
        } redraw{m_sevDetail};
        // No pane's rules while the columns are made; the refresh below draws by the new ones.
        m_sevDetail->setTag(QString());
        m_sevDetail->Clear(true);
        m_sevDetail->setDataSource(rs);
        setUp();
        m_sevDetail->setTag(tag);
    }
    m_sevDetail->Refresh();
    m_sevDetail->MoveFirst();
}

void frmArtikel::LoadArtikelHistorie()
{
    try {
        // Sales are receipts and invoices; offers, customer orders and delivery notes sell
        // nothing, and an invoice made from a delivery note would count its goods twice.
        bindPane(m_rsHistorie,
                 QStringLiteral(
                     "SELECT YEAR(tbBuchungDetail.Datum) AS Jahr, SUM(tbBuchungDetail.Menge) AS Anzahl, "
                     "tbBuchungDetail.Einheit AS Einheit, SUM(tbBuchungDetail.EKPreis*tbBuchungDetail.Menge) AS EKNetto, "
                     "SUM(tbBuchungDetail.GesamtPreis) AS Netto, SUM(tbBuchungDetail.GesamtPreisBrutto) AS Brutto, "
                     "SUM(tbBuchungDetail.GesamtPreis)-SUM(tbBuchungDetail.EKPreis*tbBuchungDetail.Menge) AS Gewinn "
                     "FROM tbBuchungDetail INNER JOIN tbBuchung ON tbBuchungDetail.BuchungID=tbBuchung.BuchungID "
                     "WHERE tbBuchungDetail.EAN=? AND tbBuchung.IsStorniert=0 AND tbBuchung.BelegTyp IN ('BN','RG') "
                     "GROUP BY YEAR(tbBuchungDetail.Datum), tbBuchungDetail.Einheit "
                     "ORDER BY YEAR(tbBuchungDetail.Datum) DESC;"),
                 QStringLiteral("Historie"), [this] {
                     m_sevDetail->setAllowEdit(false);
                     ListenFenster::SetColumn(m_sevDetail, "Jahr", 900, 2);
                     ListenFenster::SetColumn(m_sevDetail, "Anzahl", 1200, 1);
                     ListenFenster::SetColumn(m_sevDetail, "Einheit", 900);
                     ListenFenster::SetColumn(m_sevDetail, "Netto", 1200, 1);
                     ListenFenster::SetColumn(m_sevDetail, "Brutto", 1200, 1);
                     ListenFenster::SetColumn(m_sevDetail, "Gewinn", 1200, 1);
                 });
    } catch (const platform::Error &e) {
        m_sevDetail->setRedraw(true);
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikel.LoadArtikelHistorie"));
    }
}

void frmArtikel::LoadArtikelSN()
{
    try {
        bindPane(m_rsArtikelSN,
                 QStringLiteral("SELECT ID, EAN, ArtikelSN, ErfDatum, VKDatum, BelegTyp, BelegNr FROM tbArtikelSerienNummern "
                                "WHERE EAN=?;"),
                 QStringLiteral("SerienNummer"), [this] {
                     m_sevDetail->setAllowEdit(false);
                     ListenFenster::HideColumns(m_sevDetail, {"ID", "EAN"});
                     ListenFenster::SetColumn(m_sevDetail, "ArtikelSN", 0, -1, QStringLiteral("Serien Nummer"));
                     ListenFenster::SetColumn(m_sevDetail, "ErfDatum", 1200, 2, QStringLiteral("Erf. Datum"));
                     ListenFenster::SetColumn(m_sevDetail, "VKDatum", 1200, 2, QStringLiteral("VK Datum"));
                     ListenFenster::SetColumn(m_sevDetail, "BelegTyp", 600, 2, QStringLiteral("Typ"));
                     ListenFenster::SetColumn(m_sevDetail, "BelegNr", 1000, 1, QStringLiteral("Beleg-Nr."));
                 });
        m_sevDetail->Column(QStringLiteral("ArtikelSN"))->FillWidth();
    } catch (const platform::Error &e) {
        m_sevDetail->setRedraw(true);
        UpdateSerienNummerToolBar();
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikel.LoadArtikelSN"));
        return;
    }
    UpdateSerienNummerToolBar();
}

void frmArtikel::LoadLieferanten()
{
    try {
        bindPane(m_rsArtikelLieferant, QStringLiteral("SELECT * FROM tbArtikelLieferanten WHERE EAN=?;"),
                 QStringLiteral("Lieferant"), [this] {
                     m_sevDetail->setAllowEdit(true);
                     ListenFenster::HideColumns(m_sevDetail, {"ID", "LieferantNr", "EAN"});
                     if (m_sevDetail->IndexOf(QStringLiteral("LieferantName")) < 0)
                         m_sevDetail->AddColumn(QStringLiteral("LieferantName"), QStringLiteral("Lieferant"));
                     platform::ui::GridColumn *name = m_sevDetail->Column(QStringLiteral("LieferantName"));
                     name->setPosition(1);
                     name->setLocked(true);
                     ListenFenster::SetColumn(m_sevDetail, "BestellNr", 1600, 1, QStringLiteral("Bestell-Nr"));
                     ListenFenster::SetColumn(m_sevDetail, "EKPreis", 1000, -1, QStringLiteral("EK Preis"));
                     m_sevDetail->Column(QStringLiteral("EKPreis"))->setButton(true);
                     ListenFenster::SetColumn(m_sevDetail, "LieferZeit", 1000, -1, QStringLiteral("Lieferzeit"));
                     name->FillWidth();
                 });
        m_sevDetail->Column(QStringLiteral("LieferantName"))->FillWidth();
    } catch (const platform::Error &e) {
        m_sevDetail->setRedraw(true);
        UpdateLieferantToolBar();
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikel.LoadLieferanten"));
        return;
    }
    UpdateLieferantToolBar();
}

void frmArtikel::GetSNInfo()
{
    try {
        const QString keine = QStringLiteral("Für diese Seriennummer stehen keine Informationen zur Verfügung.");
        const ado::Variant belegNr = m_rsArtikelSN->Fields(QStringLiteral("BelegNr")).Value();
        if (belegNr.isNull() || belegNr.isEmpty() || belegNr.toDouble() == 0) {
            platform::ui::MsgBox(keine, platform::ui::vbInformation, QStringLiteral("Systemmeldung..."));
            return;
        }
        const QString name = gSQLServerActive
                                 ? QStringLiteral("LTRIM(RTRIM(ISNULL(Vorname,'') + ' ' + ISNULL(Name,'')))")
                                 : QStringLiteral("TRIM(IIF(Vorname IS NULL,'',Vorname) & ' ' & IIF(Name IS NULL,'',Name))");
        const auto head = gConnection->Execute(
            QStringLiteral("SELECT KundenNr, Anrede, %1 AS Kundenname, Firma, Strasse, PLZ, Ort, Land, Datum FROM tbBuchung "
                           "WHERE BelegTyp=? AND BelegNr=?;")
                .arg(name),
            {m_rsArtikelSN->Fields(QStringLiteral("BelegTyp")).Value(), belegNr});
        QString text = keine;
        if (head && !head->Eof()) {
            auto field = [&](const char *column) {
                return mdlDezuzorurodu50::TextOf(head->Fields(QString::fromLatin1(column)).Value());
            };
            const ado::Variant datum = head->Fields(QStringLiteral("Datum")).Value();
            const QString crlf = QStringLiteral("\r\n");
            text = QStringLiteral("Der Artikel mit dieser Seriennummer wurde am ")
                   + (datum.isNull() || datum.isEmpty() ? QString() : GermanFormat::formatDate(datum.toDateTime().date()))
                   + QStringLiteral(" an folgenden Kunden verkauft:") + crlf + crlf + QStringLiteral("Kunden-Nr.:  ")
                   + field("KundenNr") + crlf + field("Anrede") + crlf + field("Kundenname") + crlf + field("Firma") + crlf
                   + field("Strasse") + crlf + crlf + field("PLZ") + QStringLiteral(" ") + field("Ort") + crlf
                   + field("Land") + crlf;
        }
        platform::ui::MsgBox(text, platform::ui::vbInformation, QStringLiteral("Verkaufsinformation..."));
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikel.GetSNInfo"));
    }
}

void frmArtikel::AddArtikelBild()
{
    try {
        const std::optional<QString> chosen =
            mdlDezuzorurodu50::ChoosePictureFile(m_main.mainDlg(), currentArtikelText(QStringLiteral("FileName")));
        if (!chosen)
            return;
        const QString name = QFileInfo(*chosen).fileName();
        const QString target = gPictureArtikelPath + name;
        // A file of that name in the folder is linked as it is; nothing is overwritten.
        if (!QFileInfo::exists(target) && !platform::file::CopyFile(*chosen, target))
            throw platform::Error(75, QStringLiteral("frmArtikel"),
                                  QStringLiteral("Die Datei konnte nicht in den Bilderordner kopiert werden."));
        m_fenster->SetPictureName(name);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikel.AddArtikelBild"));
    }
}

void frmArtikel::UpdateLieferantToolBar()
{
    try {
        const bool rows = m_sevDetail->rowCount() > 0;
        for (const char *tool : {"LieferantNew", "LieferantRefresh"})
            m_mainToolBarDetail->Tools(tool)->setEnabled(true);
        for (const char *tool : {"LieferantOpen", "LieferantDelete", "LieferantOrder"})
            m_mainToolBarDetail->Tools(tool)->setEnabled(rows);
        if (m_sevArtikel->rowCount() == 0)
            m_mainToolBarDetail->Tools(QStringLiteral("LieferantNew"))->setEnabled(false);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikel.UpdateLieferantToolBar"));
    }
}

void frmArtikel::UpdateSerienNummerToolBar()
{
    try {
        const bool rows = m_sevDetail->rowCount() > 0;
        for (const char *tool : {"SNNew", "SNRefresh"})
            m_mainToolBarDetail->Tools(tool)->setEnabled(true);
        for (const char *tool : {"SNDelete", "SNInfo"})
            m_mainToolBarDetail->Tools(tool)->setEnabled(rows);
        if (m_sevArtikel->rowCount() == 0)
            m_mainToolBarDetail->Tools(QStringLiteral("SNNew"))->setEnabled(false);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikel.UpdateSerienNummerToolBar"));
    }
}
