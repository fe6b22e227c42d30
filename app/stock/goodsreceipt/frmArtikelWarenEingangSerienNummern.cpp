// Serial numbers of the goods receipt's lines: captured per line, handed to the article serial
// numbers by the booking.
#include "frmArtikelWarenEingang.h"

#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"

#include <AdoConstants.h>
#include <Button.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>

namespace {

void bereitsErfasst()
{
    platform::ui::MsgBox(QStringLiteral("Diese Seriennummer wurde bereits erfasst."),
                         platform::ui::vbOKOnly | platform::ui::vbInformation, QStringLiteral("Systemmeldung..."));
}

qint64 count(const QString &sql, const ado::ParameterList &params)
{
    const auto rs = gConnection->Execute(sql, params);
    return rs && !rs->Eof() ? rs->Fields(0).Value().toLongLong() : 0;
}

} // namespace

void frmArtikelWarenEingang::LoadSerienNummern(long EingangID)
{
    try {
        if (m_rsSerienNummern->State() != ado::adStateClosed)
            m_rsSerienNummern->Close();
        m_sevSN->setRedraw(false);
        m_sevSN->Clear(true);
        m_rsSerienNummern->setActiveConnection(gConnection);
        m_rsSerienNummern->Open(
            QStringLiteral("SELECT * FROM tbArtikelWarenEingangSerienNummern WHERE EingangID=? ORDER BY ID;"),
            {qint64(EingangID)});
        m_sevSN->setDataSource(m_rsSerienNummern);
        for (const char *key : {"ID", "EingangID", "EAN"})
            m_sevSN->Column(QString::fromLatin1(key))->setVisible(false);
        m_sevSN->Column(QStringLiteral("SerienNummer"))->setCaption(QStringLiteral("Serien-Nr."));
        m_sevSN->Column(QStringLiteral("SerienNummer"))->FillWidth();
        m_sevSN->setRedraw(true);
        if (m_sevSN->rowCount() > 0)
            m_sevSN->MoveFirst();
        m_cmdDeleteSN->setEnabled(m_sevSN->rowCount() > 0);
    } catch (const platform::Error &e) {
        m_sevSN->setRedraw(true);
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikelWarenEingang.LoadSerienNummern"));
    }
}

void frmArtikelWarenEingang::cmdAddSN_Click()
{
    try {
        const QString nummer = m_sevSerienNummer->text().trimmed();
        if (nummer.isEmpty()) {
            platform::ui::MsgBox(QStringLiteral("Sie müssen eine gültige Seriennummer eingeben."),
                                 platform::ui::vbOKOnly | platform::ui::vbInformation,
                                 QStringLiteral("Systemmeldung..."));
            m_sevSerienNummer->SetFocus();
            return;
        }
        const long eingangID = currentEingangID();
        const QString ean = currentEAN();
        if (eingangID == 0)
            return;
        // The number may stand on no unbooked line of the article, this one included, and the
        // article may not have it yet, sold or not.
        const qint64 erfasst = count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelWarenEingangSerienNummern AS s "
                                                    "INNER JOIN tbArtikelWarenEingang AS w ON w.EingangID=s.EingangID "
                                                    "WHERE s.EAN=? AND s.SerienNummer=? AND w.IsVerbucht=0;"),
                                     {ean, nummer});
        if (erfasst > 0
            || count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelSerienNummern WHERE EAN=? AND ArtikelSN=?;"),
                     {ean, nummer})
                   > 0) {
            bereitsErfasst();
            m_sevSerienNummer->setText(QString());
            return;
        }
        ado::Recordset &rs = *m_rsSerienNummern;
        rs.AddNew();
        rs.Fields(QStringLiteral("EingangID")) = qint64(eingangID);
        rs.Fields(QStringLiteral("EAN")) = ean;
        rs.Fields(QStringLiteral("SerienNummer")) = nummer;
        rs.Update();
        m_sevSerienNummer->setText(QString());
        LoadSerienNummern(eingangID);
    } catch (const platform::Error &e) {
        if (m_rsSerienNummern->State() == ado::adStateOpen && m_rsSerienNummern->EditMode() != ado::adEditNone)
            m_rsSerienNummern->CancelUpdate();
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikelWarenEingang.cmdAddSN_Click"));
    }
}

void frmArtikelWarenEingang::cmdDeleteSN_Click()
{
    try {
        m_sevSN->DeleteSelected();
        m_rsSerienNummern->Requery();
        m_sevSN->Refresh();
        m_cmdDeleteSN->setEnabled(m_sevSN->rowCount() > 0);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikelWarenEingang.cmdDeleteSN_Click"));
    }
}
