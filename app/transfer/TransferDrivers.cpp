/*
 * Copies tables from a source company into the target, one line of DriverTable per run of
 * RunDriver. A run counts and opens the source rows, matches them to the column list, empties the
 * target table and inserts the rows, in groups on SQLite and singly elsewhere. Errors inside a run
 * leave as TransferFailure, which adds the progress text and, where the row is known, its key.
 * RunDriver does not commit the copied rows; that is up to its caller.
 */
#include "TransferDrivers.h"

#include "BookingRowCopies.h"
#include "MasterDataRowCopies.h"
#include "TransferRowCopies.h"

#include <Connection.h>
#include <Field.h>
#include <ForwardReader.h>
#include <Recordset.h>

#include "articles/ArtikelSuchIndex.h"
#include "common/SuchStruktur.h"
#include "partners/customerdialogs/KundenSuchIndex.h"

#include <QElapsedTimer>
#include <QLoggingCategory>

#include <algorithm>
#include <optional>

Q_LOGGING_CATEGORY(lcTransfer, "vyx.transfer")

namespace Transfer {

namespace {

// The most values and rows one INSERT of several rows carries (SQLite takes up to 32,766
// values in one statement).
constexpr int MaxValuesPerStatement = 4000;
// Narrow tables meet this limit first: with two columns the value limit alone would allow 2000
// rows.
constexpr int MaxRowsPerStatement = 64;

// The script of the search structure kept on the target table, or nullptr.
const char *suchStrukturSkript(const char *targetTable)
{
    // QLatin1String compares the characters, case included; == on the two char pointers would
    // compare addresses.
    if (QLatin1String(targetTable) == QLatin1String("tbArtikel"))
        return ArtikelSuchIndex::Skript();
    if (QLatin1String(targetTable) == QLatin1String("tbKunden"))
        return KundenSuchIndex::Skript();
    return nullptr;
}

const QString &deleting()
{
    static const QString text = QStringLiteral("Lösche Zieltabelle...");
    return text;
}

// The FROM part of the source query with its condition, and the period's bounds: both days
// whole, also where a value carries a time.
QString fromClause(const DriverLine &line)
{
    const QString table = QString::fromLatin1(line.sourceTable);
    // Each case with a condition has exactly two question marks, lower bound first, to fit the two
    // parameters RunDriver passes; Period::None has none and gets no parameters.
    switch (line.period) {
    case Period::None:
        return table;
    case Period::Closings:
        return table + QStringLiteral(" WHERE StartDatum >= ? AND StartDatum < ?");
    case Period::Heads:
        return table + QStringLiteral(" WHERE Datum >= ? AND Datum < ?");
    case Period::Lines:
        // Lines are chosen by the date of their head and not by their own Datum, so a head in the
        // period brings all its lines and no line arrives without its head being in the period.
        return table + QStringLiteral(" WHERE BuchungID IN (SELECT BuchungID FROM tbBuchung "
                                      "WHERE Datum >= ? AND Datum < ?)");
    }
    return table;
}

// Rows are inserted in the order they are read, so this also sets the order of writing. Tables
// without a period are read in whatever order the database returns.
QString orderClause(const DriverLine &line)
{
    switch (line.period) {
    case Period::Closings:
        return QStringLiteral(" ORDER BY AbschlussID ASC");
    case Period::Heads:
        return QStringLiteral(" ORDER BY BuchungID ASC");
    case Period::Lines:
        return QStringLiteral(" ORDER BY BuchungID, Pos ASC");
    case Period::None:
        break;
    }
    return QString();
}

// With the prefix "Importiere Artikel ", position 12 and count 300 this gives "Importiere Artikel
// 12 von 300...".
QString rowText(const DriverLine &line, long position, long count)
{
    return QString::fromUtf8(line.progressPrefix) + QString::number(position) + QStringLiteral(" von ")
           + QString::number(count) + QStringLiteral("...");
}

// The identity insert of a SQL Server target, switched off however the driver ends.
class IdentityInsert
{
public:
    // SQL Server accepts explicit values for an identity column only while this switch is on, and
    // allows it for one table per session at a time.
    IdentityInsert(TransferTarget &target, const DriverLine &line)
    {
        if (!line.identityOn || !target.isSqlServer())
            return;
        target.execute(QString::fromLatin1(line.identityOn));
        // Set after the switch has worked, so the destructor has nothing to undo for other
        // databases or for tables without identity texts.
        m_target = &target;
        m_off = QString::fromLatin1(line.identityOff);
    }
    ~IdentityInsert()
    {
        if (!m_target)
            return;
        // The destructor may run while a failure is already on its way up, and a second exception
        // leaving it would end the program; the error is logged instead.
        try {
            m_target->execute(m_off);
        } catch (const std::exception &e) {
            qCWarning(lcTransfer) << "identity insert stays on:" << e.what();
        }
    }
    IdentityInsert(const IdentityInsert &) = delete;
    IdentityInsert &operator=(const IdentityInsert &) = delete;

private:
    TransferTarget *m_target = nullptr;
    QString m_off;
};

} // namespace

// The position of a line is its index for RunDriver and for the beforeRow callback, so inserting
// or moving a line shifts the indexes behind it. Heads stand before their lines. The identity
// texts are set for the closings and the document heads and are null elsewhere.
const std::vector<DriverLine> &DriverTable()
{
    static const std::vector<DriverLine> table = {
        {"frmImportFromFirma.ImportTableRechte", "tbRechte", "tbRechte", "Importiere Benutzergruppen...",
         "Importiere Benutzergruppen ", Period::None, nullptr, nullptr, "Bezeichnung", &CopyRechte},
        {"frmImportFromFirma.ImportTablePersonal", "tbPersonal", "tbPersonal", "Importiere Mitarbeiter...",
         "Importiere Mitarbeiter ", Period::None, nullptr, nullptr, "PersonalNr", &CopyRowPersonal},
        {"frmImportFromFirma.ImportTableLieferanten", "tbLieferanten", "tbLieferanten", "Importiere Lieferanten...",
         "Importiere Lieferanten ", Period::None, nullptr, nullptr, "LieferantNr", &CopyLieferant},
        {"frmImportFromFirma.ImportTableGutscheine", "tbGutscheine", "tbGutscheine", "Importiere Gutscheine...",
         "Importiere Gutscheine ", Period::None, nullptr, nullptr, "GutscheinID", &CopyRowGutscheine},
        {"frmImportFromFirma.ImportTableArtikel", "tbArtikel", "tbArtikel", "Importiere Artikel...",
         "Importiere Artikel ", Period::None, nullptr, nullptr, "EAN", &CopyArtikel},
        {"frmImportFromFirma.ImportTableArtikelLieferanten", "tbArtikelLieferanten", "tbArtikelLieferanten",
         "Importiere Lieferantenzuordnung...", "Importiere Lieferantenzuordnung ", Period::None, nullptr, nullptr,
         "ID", &CopyRowArtikelLieferanten},
        {"frmImportFromFirma.ImportTableArtikelSerienNummern", "tbArtikelSerienNummern", "tbArtikelSerienNummern",
         "Importiere Seriennummern...", "Importiere Seriennummern ", Period::None, nullptr, nullptr, "ID",
         &CopyRowArtikelSerienNummern},
        {"frmImportFromFirma.ImportTableZahlArten", "tbZahlArten", "tbZahlArten", "Importiere Zahlarten...",
         "Importiere Zahlarten ", Period::None, nullptr, nullptr, "ZahlArt", &CopyRowZahlArten},
        {"frmImportFromFirma.ImportTableKunden", "tbKunden", "tbKunden", "Importiere Kunden...", "Importiere Kunden ",
         Period::None, nullptr, nullptr, "KundenNr", &CopyKunde},
        {"frmImportFromFirma.ImportTableKundenAnsprechPartner", "tbKundenAnsprechPartner", "tbKundenAnsprechPartner",
         "Importiere Ansprechpartner...", "Importiere Ansprechpartner ", Period::None, nullptr, nullptr, "ID",
         &CopyRowKundenAnsprechPartner},
        {"frmImportFromFirma.ImportTableKundenLieferAdressen", "tbKundenLieferAdressen", "tbKundenLieferAdressen",
         "Importiere Lieferadressen...", "Importiere Lieferadressen ", Period::None, nullptr, nullptr, "ID",
         &CopyRowKundenLieferAdressen},
        {"frmImportFromFirma.ImportTableKundenNotiz", "tbKundenNotiz", "tbKundenNotiz", "Importiere Notizen...",
         "Importiere Notizen ", Period::None, nullptr, nullptr, "NotizID", &CopyRowKundenNotiz},
        {"frmImportFromFirma.ImportTableBerichte", "tbBerichte", "tbBerichte", "Importiere Berichte...",
         "Importiere Berichte ", Period::None, nullptr, nullptr, "BerichtID", &CopyRowBerichte},
        {"frmImportFromFirma.ImportTableMahnTexte", "tbMahnTexte", "tbMahnTexte", "Importiere Mahntexte...",
         "Importiere Mahntexte ", Period::None, nullptr, nullptr, "ID", &CopyMahnText},
        {"frmImportFromFirma.ImportTableTextBausteine", "tbTextBauSteine", "tbTextBausteine",
         "Importiere Textbausteine...", "Importiere Textbausteine ", Period::None, nullptr, nullptr, "ID",
         &CopyTextBaustein},
        {"frmImportFromFirma.ImportTableShortCutGroup", "tbShortCutGroup", "tbShortCutGroup",
         "Importiere Gruppen der Schnellwahltasten...", "Importiere Gruppen der Schnellwahltasten ", Period::None,
         nullptr, nullptr, "IndexID", &CopyRowShortCutGroup},
        {"frmImportFromFirma.ImportTableShortCut", "tbShortCut", "tbShortCut", "Importiere Schnellwahltasten...",
         "Importiere Schnellwahltasten ", Period::None, nullptr, nullptr, "ID", &CopyShortCut},
        {"frmImportFromFirma.ImportTableDatevKonten", "tbDatevKonten", "tbDatevKonten", "Importiere Datevkonten...",
         "Importiere Datevkonto ", Period::None, nullptr, nullptr, "KontoID", &CopyDatevKonto},
        {"frmImportFromFirma.ImportTableKassenAbschluss", "tbKassenAbschluss", "tbKassenAbschluss",
         "Importiere Kassenabschlüsse...", "Importiere Kassenabschluss ", Period::Closings,
         "SET IDENTITY_INSERT tbKassenAbschluss ON", "SET IDENTITY_INSERT tbKassenAbschluss OFF ", "AbschlussID",
         &CopyKassenAbschluss},
        {"frmImportFromFirma.ImportTableBuchung", "tbBuchung", "tbBuchung", "Importiere Buchungen...",
         "Importiere Buchungen ", Period::Heads, "SET IDENTITY_INSERT tbBuchung ON ",
         "SET IDENTITY_INSERT tbBuchung OFF ", "BuchungID", &CopyRowBuchung},
        {"frmImportFromFirma.ImportTableBuchungDetail", "tbBuchungDetail", "tbBuchungDetail",
         "Importiere Buchungsdetails...", "Importiere Buchungsdetails ", Period::Lines, nullptr, nullptr, "ID",
         &CopyRowBuchungDetail},
    };
    return table;
}

void ConnectionTarget::execute(const QString &sql, const ado::ParameterList &params)
{
    m_connection.Execute(sql, params);
}

bool ConnectionTarget::isSqlServer() const
{
    return m_connection.isSqlServer();
}

// Copies the error into the base part, so its number and text stay available to a handler that
// knows just platform::Error.
TransferFailure::TransferFailure(const platform::Error &error, QString progressText, QString rowKey)
    : platform::Error(error), m_progressText(std::move(progressText)), m_rowKey(std::move(rowKey))
{
}

// Gives 0 when the version cannot be told: no company row, no SPVersion column, a Null or empty
// value, or a failed query. That lies below 13, the version from which the source has the TSE
// columns.
int CheckSourceVersion(ado::Connection &source)
{
    try {
        // shared_from_this needs the connection to be held by a shared_ptr already.
        ado::ForwardReader company(source.shared_from_this(), QStringLiteral("SELECT * FROM tbFirmenDaten;"));
        const int column = company.indexOf(u"SPVersion");
        if (company.Eof() || column < 0)
            return 0;
        const ado::Variant value = company.value(column);
        return value.isNull() || value.isEmpty() ? 0 : value.toInt();
    } catch (const std::exception &e) {
        qCInfo(lcTransfer) << "source version unreadable:" << e.what();
        return 0;
    }
}

// Runs one line of DriverTable from start to end. An index outside the table throws
// std::out_of_range before the try block and so does not arrive as a TransferFailure.
void RunDriver(int lineIndex, DriverContext &context)
{
    const DriverLine &line = DriverTable().at(size_t(lineIndex));
    // The row being copied and the count, for the texts of a failure: made only when one comes.
    long position = 0;
    long count = 0;
    // Reads position at the moment of the failure, so whoever knows the row better must set
    // position first. At 0 the general status text is used. A platform::Error keeps its number;
    // other exceptions are reported as ProviderError under the driver's name.
    const auto failure = [&](const std::exception &e, const QString &rowKey) {
        const QString where = position > 0 ? rowText(line, position, count) : QString::fromUtf8(line.statusText);
        if (const auto *error = dynamic_cast<const platform::Error *>(&e))
            return TransferFailure(*error, where, rowKey);
        return TransferFailure(platform::Error(ado::ErrorNumber::ProviderError, QString::fromLatin1(line.driver),
                                               QString::fromUtf8(e.what())),
                               where, rowKey);
    };
    try {
        ado::ParameterList params;
        // The upper bound is the day after the last one, to go with the < in the condition: for 1
        // to 31 March the bounds are 1 March and 1 April, so a value of 31 March 23:59 still
        // counts.
        if (line.period != Period::None)
            params = {ado::Variant(context.von), ado::Variant(context.bis.addDays(1))};
        const QString from = fromClause(line);
        // The count first, then the rows forward only: both inside the source's read
        // transaction, so they see the same rows.
        {
            const auto counted =
                context.source->Execute(QStringLiteral("SELECT COUNT(*) AS Anzahl FROM ") + from, params);
            count = long(counted->Fields(0).Value().toLongLong());
        }
        ado::ForwardReader rows(context.source, QStringLiteral("SELECT * FROM ") + from + orderClause(line), params);
        // Built before the DELETE below: when the source lacks a needed column, this throws while
        // the target table is still full.
        const RowCopy copy(line.rowCopy(), rows, context.options);
        // The key is read just for failure texts; at -1 rows are copied all the same and the text
        // names an empty key.
        const int keyIndex = rows.indexOf(QString::fromLatin1(line.keyColumn));

        if (context.progress)
            context.progress(deleting(), 0, 0);
        // The search structures of articles and customers are built once after their rows
        // instead of by their triggers row by row.
        std::optional<SuchStruktur::NeuaufbauGuard> search;
        // Applies to tbArtikel and tbKunden when the target has a real connection. It stands ahead
        // of the DELETE, so emptying the table falls under it too.
        if (const char *script = suchStrukturSkript(line.targetTable); script && context.target->connection())
            search.emplace(*context.target->connection(), script);
        // Empties the whole table, also when a period picks just part of the source rows: target
        // rows outside the period go as well.
        context.target->execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(line.targetTable) + u';');
        IdentityInsert identity(*context.target, line);
        if (context.progress)
            context.progress(QString::fromUtf8(line.statusText), 0, 0);

        // On SQLite the rows go in statements of several rows each, which spares most of a
        // statement's own cost per row. SQLite undoes a failing statement whole; its rows then go
        // one by one, so that the failure names its row.
        const ado::Connection *connection = context.target->connection();
        // The 66 columns of a full document head give 4000 / 66 = 60 rows, or 3960 values; the 42
        // columns of a line would give 95 and are held to 64. The lower limit of 1 covers very
        // wide tables, and max keeps an empty list from dividing by zero. Without a connection, or
        // on another database, each row goes alone.
        const int together = connection && connection->backend() == ado::Connection::Backend::Sqlite
                                 ? std::clamp(MaxValuesPerStatement / std::max(1, copy.columnCount()), 1, MaxRowsPerStatement)
                                 : 1;
        // Made once for full groups; a shorter last group gets its own text.
        const QString statement = copy.statement(together);
        struct Pending
        {
            // Kept per row because the reader has moved on by the time the group is written.
            long position;
            ado::Variant key;
        };
        std::vector<Pending> pending;
        pending.reserve(std::size_t(together));
        ado::ParameterList values;
        const auto keyText = [&line](const ado::Variant &key) {
            return QString::fromLatin1(line.keyColumn) + QStringLiteral(": ")
                   + (key.isNull() || key.isEmpty() ? QString() : key.toString());
        };
        // Sends the gathered rows and empties both lists. pending and values must stay in step,
        // one entry in pending for each columnCount() values, since the retry cuts the values by
        // row number.
        const auto write = [&] {
            if (pending.empty())
                return;
            try {
                context.target->execute(pending.size() == std::size_t(together) ? statement
                                                                              : copy.statement(int(pending.size())),
                                        values);
            } catch (const std::exception &e) {
                // A group of one needs no search, as the failing row is known. Targets that write
                // singly always end here, so the code below can count on a connection: larger
                // groups exist just where there is one.
                if (pending.size() == 1) {
                    position = pending.front().position;
                    throw failure(e, keyText(pending.front().key));
                }
                // The rows one by one find the one that fails; whatever they write is taken
                // back, also where the failure has ended the run's transaction already.
                ado::Connection &db = *context.target->connection();
                // The retry has its own transaction, which is rolled back whether or not it finds
                // the failing row.
                db.BeginTrans();
                const auto columns = std::size_t(copy.columnCount());
                for (std::size_t i = 0; i < pending.size(); ++i) {
                    try {
                        // Row i owns the values from i * columns up to, but not including, (i + 1)
                        // * columns: with 42 columns the third row has 84 to 125.
                        context.target->execute(copy.statement(),
                                                ado::ParameterList(values.begin() + std::ptrdiff_t(i * columns),
                                                                   values.begin() + std::ptrdiff_t((i + 1) * columns)));
                    } catch (const std::exception &one) {
                        db.RollbackTrans();
                        position = pending[i].position;
                        throw failure(one, keyText(pending[i].key));
                    }
                }
                // Each row went through alone, so no single one is to blame: the first error is
                // reported without a key, and its text names the row read last.
                db.RollbackTrans();
                throw failure(e, QString());
            }
            pending.clear();
            values.clear();
        };
        QElapsedTimer sinceProgress;
        while (!rows.Eof()) {
            position = rows.AbsolutePosition();
            // The first row is always reported because the timer is not yet valid; an interval of
            // 0 or less reports each row. The timer restarts after the callback, so time spent in
            // it does not count towards the interval.
            if (context.progress
                && (context.progressIntervalMs <= 0 || !sinceProgress.isValid()
                    || sinceProgress.elapsed() >= context.progressIntervalMs)) {
                context.progress(rowText(line, position, count), position, count);
                sinceProgress.start();
            }
            const ado::Variant key = keyIndex >= 0 ? rows.value(keyIndex) : ado::Variant::null();
            try {
                // The callback can stop the run by throwing; a TransferFailure of its own passes
                // on unchanged, while other exceptions get this row's text and key.
                if (context.beforeRow)
                    context.beforeRow(lineIndex, position);
                copy.appendValues(rows, values);
            } catch (const TransferFailure &) {
                throw;
            } catch (const std::exception &e) {
                // Rows still waiting in pending are not written after this, since the exception
                // leaves the loop.
                throw failure(e, keyText(key));
            }
            // Added after appendValues has succeeded, so a row whose values are incomplete never
            // enters the group.
            pending.push_back({position, key});
            if (pending.size() == std::size_t(together))
                write();
            rows.MoveNext();
        }
        // Writes what is left: 150 rows in groups of 64 leave 22 here. With no rows left it does
        // nothing, so an empty source leaves an empty target table.
        write();
        // Makes a failure of the rebuild below show the general status text instead of blaming the
        // last row.
        position = 0;
        // Reached when all rows are in; a failure on the way skips the rebuild.
        if (search)
            search->Neuaufbauen();
    } catch (const TransferFailure &) {
        // Passed on as it is, because wrapping it again would lose the row key it carries.
        throw;
    } catch (const std::exception &e) {
        // Catches the rest, such as a failed count, a missing column or a failed DELETE, where no
        // row key is known.
        throw failure(e, QString());
    }
}

} // namespace Transfer
