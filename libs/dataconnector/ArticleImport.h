#pragma once

#include "FieldMapping.h"
#include "ImportData.h"
#include "ImportRun.h"

#include <functional>
#include <memory>

namespace ado {
class Connection;
}

namespace VyxDataConnector {

// What the article wizard's controls and its import object say for one run.
struct ArticleOptions
{
    bool lieferantUpdate = false;   // "Lieferantenauswahl aktivieren...."
    qint32 lieferantNr = 0;
    bool ekBrutto = false;
    bool vkBrutto = false;
    bool vk1Update = true;
    bool vk2Update = true;
    bool vk3Update = true;
    bool pfandVKUpdate = true;
    bool sollBestandUpdate = false;
    bool istBestandUpdate = false;
    bool isEasy = false;
    bool isFilialManager = false;
    double fullSteuerSatz = 0;
    double halfSteuerSatz = 0;
    std::vector<double> furtherSteuerSaetze;   // the company's other rates (CImport::SteuerSaetze)
    // The protocol rows' station and user.
    QString maschine;
    qint32 personalNr = 0;
    QString personalName;
    // Where the writer notes the names and texts it shortened to their field; none: not noted.
    ShortenedTexts *shortened = nullptr;
    // Where the writer notes the new articles it made without a sale price (asked at the
    // register) and the rows whose empty cells left an article's values as they were; none: not
    // noted.
    LandedNotes *unpriced = nullptr;
    LandedNotes *kept = nullptr;
    // Where it notes the articles whose price was asked at the register for want of one
    // (AskedForWantOfPrice) and which the file now gives a sale price: no longer asked.
    LandedNotes *priced = nullptr;
};

struct PrepareOutcome
{
    std::vector<PreviewRow> rows;
    std::vector<RowFailure> skipped;
};

// The VAT rates of the company an article may take (besides 0): the full and the half rate and
// the further ones.
VYXDATACONNECTOR_EXPORT std::vector<double> CompanyRates(const ArticleOptions &options);

// The fields the article mapping leaves out under the edition switches.
VYXDATACONNECTOR_EXPORT MappingRequest ArticleMappingRequest(bool lieferantUpdate, bool isEasy, bool isFilialManager);

// Turns every source row into a prepared article row (cells as the preview shows them, "-" for
// a field the file does not give, an empty cell empty: no value, never a default the file does
// not hold). Rows without EAN, name or (with the supplier choice)
// order number, and EANs longer than 30 characters, are left out with their reason.
// progress gets the source rows handled so far.
VYXDATACONNECTOR_EXPORT PrepareOutcome PrepareArticles(const SourceData &source, const Mapping &mapping,
                                                       const ArticleOptions &options,
                                                       const std::function<void(int done)> &progress = {});

// Takes the rows out whose EAN an earlier row already used (compared trimmed and without regard
// to case, as the article table finds its records), each listed as "EAN <ean> steht schon in
// Zeile <n>": a file's second record never writes over its first.
VYXDATACONNECTOR_EXPORT std::vector<RowFailure> ArticleRepeats(std::vector<PreviewRow> &rows);

// Writes prepared article rows: a new or changed article, the supplier row, the average
// purchase price and the stock and price protocol rows. An empty cell (and a sale price that
// rounds to nothing at cents) is no value: an article keeps what it has (noted in
// options.kept), a new one takes the default, and one without a sale price gets it asked at the
// register (IsPreisAngabe, noted in options.unpriced). Runs inside the caller's transaction
// and savepoint; importRow throws RowRefused (or a database error) when the row cannot land.
// One writer serves one run: what it learns of the company at the run's start holds only while
// the run's transaction keeps other writers out.
class VYXDATACONNECTOR_EXPORT ArticleWriter
{
public:
    ArticleWriter(std::shared_ptr<ado::Connection> connection, ArticleOptions options, const Mapping &mapping);
    ~ArticleWriter();

    void importRow(const PreviewRow &row);

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace VyxDataConnector
