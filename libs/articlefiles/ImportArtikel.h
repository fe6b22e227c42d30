#pragma once

#include <ImportData.h>
#include <ImportRun.h>
#include <PriceProtocol.h>

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace ado { class Connection; }

namespace articlefiles {

enum class FileKind { BuschData, BNN };

// The keys of the preview grid's columns, in column order: 11 for Busch Data, 12 for BNN
// (with LangText).
const QStringList &ColumnKeys(FileKind kind);
// A preview row from its cells in column order (missing cells read as empty).
VyxDataConnector::PreviewRow RowFromCells(FileKind kind, QStringList cells, int line);

// What the wizard's controls and the entry object say for one run.
struct WriterOptions
{
    FileKind kind = FileKind::BNN;
    bool lieferantUpdate = false;           // "Nur von ausgewählten Lieferanten aktualisieren"
    std::optional<qint32> lieferantNr;      // the chosen supplier, if any
    bool brutto = false;                    // Busch Data: "VK Preise sind ... als Brutto gespeichert."
    VyxDataConnector::ProtocolUser user;    // station and user of the price protocol rows
    bool showErrorDialog = false;           // the protocol writer's error box
    // Where the writer notes the names and texts it shortened to their field; none: not noted.
    VyxDataConnector::ShortenedTexts *shortened = nullptr;
    // Where the writer notes the new articles it made without a sale price; none: not noted.
    VyxDataConnector::LandedNotes *notes = nullptr;
    // Where it notes the articles whose values stayed for cells the file left empty.
    VyxDataConnector::LandedNotes *kept = nullptr;
    // Where it notes the articles whose price the register no longer asks, since the file gives
    // one (VyxDataConnector::AskedForWantOfPrice).
    VyxDataConnector::LandedNotes *priced = nullptr;
};

// The note of a new article that a BNN row without a sale price made.
QString WithoutSalePrice();

// Writes one preview row into the article master: the article (new or updated), the chosen
// supplier's row, the average purchase price and, when a price changed, the price protocol
// row. Runs inside the caller's transaction and the row's savepoint: every failure throws
// (RowRefused for a row the import does not take), so that the caller rolls the row back whole.
// The EAN is used trimmed for every look-up and for the stored key. A name, long text or group
// longer than its field is shortened (and noted in options.shortened); a unit or order number
// that does not fit refuses the row. A sale price below 0 refuses the row. An empty cell is no
// value: a row without a sale price (its cell empty, or a price that rounds to nothing) leaves an
// article's three sale prices as they are, and an empty purchase price or quantity its own (noted
// in options.kept); a new article takes 0 and 1 then, and without a sale price gets its price
// entered at the register (IsPreisAngabe), noted in options.notes.
class ImportArtikel
{
public:
    ImportArtikel(ado::Connection &connection, WriterOptions options);
    ~ImportArtikel();

    void importRow(const VyxDataConnector::PreviewRow &row);

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace articlefiles
