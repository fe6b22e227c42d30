/*
 * Adds captured quantities to the stock-taking chosen by m_inventurID, which must be set before
 * the booking because each query filters or writes by it. SaveItem looks for the article in
 * tbArtikel and passes unknown codes to SaveReadData, which keeps one running count per code. Both
 * paths report the record as booked, so only an exception brings it to the error file.
 */
#include "InventurTask.h"

#include <ComRegistry.h>
#include <Connection.h>
#include <Field.h>
#include <Recordset.h>
#include <Windows.h>

namespace VyxMDEDaten {

InventurTask::InventurTask() = default;

InventurTask::~InventurTask() = default;

void InventurTask::ShowDialog()
{
    // A destructor does the reset, so it also runs when ShowDialog leaves by an exception.
    struct PointerBack
    {
        ~PointerBack() { platform::ui::SetMousePointer(platform::ui::Pointer::Default); }
    } pointerBack;
    CaptureTask::ShowDialog();
}

QString InventurTask::TaskName() const
{
    return QStringLiteral("Inventur");
}

QString InventurTask::StatusDescription() const
{
    return QStringLiteral("Die eingelesenen Daten werden in Ihre Inventur übernommen. Bitte haben Sie einen Moment Geduld.");
}

bool InventurTask::SaveItem(const Item &item)
{
    ado::Connection &connection = *CaptureTask::ADOConnection();
    // Should a code have several rows in this stock-taking, the one with the lowest ID gets the
    // whole quantity.
    const auto rows = connection.Execute(
        QStringLiteral("SELECT ID FROM tbArtikel WHERE EAN=? AND InventurID=? ORDER BY ID;"), {item.EAN, m_inventurID});
    if (!rows || rows->Eof()) {
        SaveReadData(item);
        return true;
    }
    // Counts add up; an empty count is 0, so the first reading is not lost.
    connection.Execute(QStringLiteral("UPDATE tbArtikel SET IstBestand=IIF(IstBestand IS NULL, 0, IstBestand)+?, Datum=?, "
                                      "Zeit=?, IsGezaehlt=? WHERE ID=?;"),
                       {item.Anzahl, item.Datum, item.Zeit, true, rows->Fields(0).Value()});
    return true;
}

void InventurTask::SaveReadData(const Item &item)
{
    ado::Connection &connection = *CaptureTask::ADOConnection();
    const auto rows = connection.Execute(
        QStringLiteral("SELECT ID FROM tbReadData WHERE EAN=? AND InventurID=? ORDER BY ID;"), {item.EAN, m_inventurID});
    if (!rows || rows->Eof()) {
        // The first reading of a code creates its row; later ones add to it below. Readings of 2
        // and 3 leave Anzahl at 5, with the day and time of the record booked last.
        connection.Execute(QStringLiteral("INSERT INTO tbReadData (InventurID, EAN, Anzahl, Datum, Zeit) VALUES (?, ?, ?, ?, ?);"),
                           {m_inventurID, item.EAN, item.Anzahl, item.Datum, item.Zeit});
        return;
    }
    connection.Execute(
        QStringLiteral("UPDATE tbReadData SET Anzahl=IIF(Anzahl IS NULL, 0, Anzahl)+?, Datum=?, Zeit=? WHERE ID=?;"),
        {item.Anzahl, item.Datum, item.Zeit, rows->Fields(0).Value()});
}

} // namespace VyxMDEDaten

VYX_REGISTER_COM_CLASS("VyxMDEDaten.CInventur", VyxMDEDaten::InventurTask)
