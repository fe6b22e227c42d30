// The article list tab: the articles of a product group in a grid whose columns come from
// tbFieldsArtikelKasse; taking one over sells it as if its EAN had been scanned.
#include "frmKasse.h"

#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/LagerBewegung.h"
#include "common/ListenGrid.h"
#include "common/PassOver_p.h"
#include "partners/rights/Rechte.h"
#include "shell/frmMDIMain.h"

#include <AdoConstants.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <DataGrid.h>
#include <Error.h>
#include <Field.h>
#include <GermanFormat.h>
#include <Recordset.h>

#include <QLineEdit>

namespace {

using mdlDezuzorurodu50::Internal::PassOver;

const QString CurrencyFormat = QStringLiteral("Currency");

} // namespace

void frmKasse::LoadSQLFieldListArtikelListe()
{
    m_artikelListe->LoadSQLFieldList();
}

void frmKasse::LoadArtikelListe_WarenGruppen()
{
    try {
        m_sevArtikelListeWarenGruppe->ClearList();
        auto groups = std::make_shared<ado::Recordset>();
        groups->setCursorLocation(ado::adUseClient);
        groups->Open(QStringLiteral("SELECT WarenGruppe FROM tbArtikel GROUP BY WarenGruppe ORDER BY WarenGruppe ASC;"),
                     gConnection, ado::adOpenStatic, ado::adLockBatchOptimistic);
        m_sevArtikelListeWarenGruppe->SetRowSource(groups, QStringLiteral("WarenGruppe"), QStringLiteral("WarenGruppe"));
        if (m_sevArtikelListeWarenGruppe->ListCount() == 0)
            m_sevArtikelListeArtikel->setCaption(QStringLiteral("Artikelliste..."));
        else
            m_sevArtikelListeWarenGruppe->setListIndex(0);
        groups->Close();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKasse.LoadArtikelListe_WarenGruppen"));
    }
}

void frmKasse::sevArtikelListeWarenGruppe_Click()
{
    LoadArtikelListe_Artikel(m_sevArtikelListeWarenGruppe->text());
    FocusInput();
}

void frmKasse::LoadArtikelListe_Artikel(const QString &WarenGruppe)
{
    try {
        m_artikelListe->Load(RS_ArtikelListe, QStringLiteral(" WHERE WarenGruppe=?"), {WarenGruppe}, ado::adOpenStatic,
                             ado::adLockBatchOptimistic);
        m_sevArtikelListeArtikel->setCaption(WarenGruppe + QStringLiteral("..."));
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKasse.LoadArtikelListe_Artikel"));
    }
}

// Display texts of a drawn row; each step is left out on its own when it fails (a column the
// list does not select, a Null value).
void frmKasse::sevArtikelListeArtikel_RowLoaded(int row, platform::ui::LoadedRow &rowObject)
{
    PassOver([&] { rowObject.SetRowHeaderText(1, QString::number(row)); });
    PassOver([&] {
        rowObject.SetText(QStringLiteral("SteuerSatz"),
                          GermanFormat::Format(rowObject.Value(QStringLiteral("SteuerSatz")).toDouble(), u"0.0")
                              + QStringLiteral(" %"));
    });
    PassOver([&] {
        if (!gRechte[Rechte::Artikel])
            rowObject.SetText(QStringLiteral("EKPreis"), GermanFormat::Format(0.0, CurrencyFormat));
    });
    PassOver([&] {
        const bool brutto = gFirmenDaten
                            && mdlDezuzorurodu50::GetFieldValue(gFirmenDaten->Fields(QStringLiteral("VKBrutto"))).toInt() == 1;
        const double factor = brutto ? rowObject.Value(QStringLiteral("SteuerSatz")).toDouble() / 100 + 1 : 1;
        for (const char *column : {"VKPreis1", "VKPreis2", "VKPreis3"}) {
            PassOver([&] {
                const QString key = QString::fromLatin1(column);
                rowObject.SetText(key, GermanFormat::Format(rowObject.Value(key).toDouble() * factor, CurrencyFormat));
            });
        }
    });
    PassOver([&] {
        const QString unit =
            mdlDezuzorurodu50::LagerEinheit([&rowObject](const QString &name) { return rowObject.Value(name); });
        for (const char *column : {"SollBestand", "IstBestand"}) {
            PassOver([&] {
                const QString key = QString::fromLatin1(column);
                rowObject.SetText(key, GermanFormat::Format(rowObject.Value(key).toDouble(), u"0.00") + QStringLiteral(" ")
                                           + unit);
            });
        }
    });
}

void frmKasse::cmdArtikelListeOK_Click()
{
    if (m_sevArtikelListeArtikel->rowCount() == 0)
        return;
    PassOver([this] {
        m_txtInput->setText(mdlDezuzorurodu50::TextOf(
            m_sevArtikelListeArtikel->CellValue(m_sevArtikelListeArtikel->row(), QStringLiteral("EAN"))));
    });
    PassOver([this] { cmdEnter_Click(); });
}

void frmKasse::sevArtikelListeArtikel_DblClick()
{
    // No test for rows: on an empty list the input line keeps its text and Enter still runs.
    PassOver([this] {
        m_txtInput->setText(mdlDezuzorurodu50::TextOf(
            m_sevArtikelListeArtikel->CellValue(m_sevArtikelListeArtikel->row(), QStringLiteral("EAN"))));
    });
    PassOver([this] { cmdEnter_Click(); });
}

void frmKasse::sevArtikelListeArtikel_KeyPress(int &keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        sevArtikelListeArtikel_DblClick();
        return;
    }
    // A scan or a code typed while the list has the focus belongs to the input line: the
    // character goes there, and so does the focus, so that the rest and its Enter follow.
    if (keyAscii < 32 || keyAscii == 127)
        return;
    m_txtInput->insert(QString(QChar(char16_t(keyAscii))));
    keyAscii = 0;
    FocusInput();
}

void frmKasse::cmdArtikelListeRefresh_Click()
{
    LoadArtikelListe_WarenGruppen();
    FocusInput();
}

void frmKasse::cmdArtikelListeEditListe_Click()
{
    m_artikelListe->EditListe(&m_main);
}
