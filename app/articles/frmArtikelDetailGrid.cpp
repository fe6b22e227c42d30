// The detail grid's events: the cell texts of a drawn row by pane, the average purchase price
// after a supplier row was edited, the edit guard of locked columns and the panel's resize.
#include "frmArtikel.h"

#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"

#include <CommandBar.h>
#include <Connection.h>
#include <DataGrid.h>
#include <Error.h>
#include <GermanFormat.h>
#include <Recordset.h>

using mdlDezuzorurodu50::Internal::PassOver;

namespace {

const QString CurrencyFormat = QStringLiteral("Currency");

double doubleOf(const ado::Variant &value)
{
    return value.isNull() || value.isEmpty() ? 0.0 : value.toDouble();
}

void currencyText(platform::ui::LoadedRow &rowObject, const char *column)
{
    const QString key = QString::fromLatin1(column);
    rowObject.SetText(key, GermanFormat::Format(doubleOf(rowObject.Value(key)), CurrencyFormat));
}

} // namespace

void frmArtikel::sevDetail_RowLoaded(int, platform::ui::LoadedRow &rowObject)
{
    try {
        const QString tag = m_sevDetail->tag();
        // The queue's rows get their texts from the queue piece (FormatArtikelPrintContainerRow).
        if (tag == QLatin1String("Lieferant")) {
            const auto lieferant = gConnection->Execute(QStringLiteral("SELECT Firma FROM tbLieferanten WHERE LieferantNr=?;"),
                                                        {rowObject.Value(QStringLiteral("LieferantNr"))});
            rowObject.SetText(QStringLiteral("LieferantName"), lieferant && !lieferant->Eof()
                                                                   ? mdlDezuzorurodu50::TextOf(lieferant->Fields(0).Value())
                                                                   : QStringLiteral("Nicht verfügbar"));
            const ado::Variant zeit = rowObject.Value(QStringLiteral("LieferZeit"));
            const QString zahl = zeit.isNull() || zeit.isEmpty() ? QString() : mdlDezuzorurodu50::TextOf(zeit);
            rowObject.SetText(QStringLiteral("LieferZeit"),
                              zahl + (doubleOf(zeit) == 1 ? QStringLiteral(" Tag") : QStringLiteral(" Tage")));
            currencyText(rowObject, "EKPreis");
        } else if (tag == QLatin1String("SerienNummer")) {
            const ado::Variant belegNr = rowObject.Value(QStringLiteral("BelegNr"));
            if (!belegNr.isNull() && !belegNr.isEmpty() && belegNr.toDouble() == 0)
                rowObject.SetText(QStringLiteral("BelegNr"), QString());
        } else if (tag == QLatin1String("Historie")) {
            for (const char *column : {"EKNetto", "Netto", "Brutto", "Gewinn"})
                currencyText(rowObject, column);
        }
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikel.sevDetail_RowLoaded"));
    }
}

void frmArtikel::sevDetail_AfterUpdate(int, int, const QString &)
{
    try {
        if (m_mainToolBarDetail->Tools(QStringLiteral("FileLieferanten"))->checked())
            UpdateArtikel_AVG_EKPreis();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikel.sevDetail_AfterUpdate"));
    }
}

void frmArtikel::sevDetail_BeforeEdit(int, int col, QString &, bool &cancel)
{
    PassOver([&] {
        if (m_sevDetail->Column(col)->locked())
            cancel = true;
    });
}

void frmArtikel::sspDetailPanel_Resize()
{
    // The panel's layout places the grid under the detail toolbar.
    PassOver([this] { m_sevDetail->Refresh(); });
}
