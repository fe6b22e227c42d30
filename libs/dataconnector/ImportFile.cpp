#include "ImportFile.h"

#include "ImportValues.h"

#include <CsvReader.h>

#include <QHash>
#include <QSet>

#include <algorithm>

namespace VyxDataConnector {

ImportFileOutcome ReadImportFile(const QString &fileName, int separatorIndex,
                                 const std::function<void(qint64, qint64)> &progress)
{
    ImportFileOutcome out;
    const QChar separator = separatorIndex == 0 ? QChar(u'\t') : QChar(u';');
    platform::csv::Document doc = platform::csv::readFile(fileName, separator, progress);
    if (doc.outcome == platform::csv::Document::Outcome::Unreadable) {
        out.message = QStringLiteral("Die Datei kann nicht gelesen werden.\r\n\r\n") + doc.reason;
        return out;
    }
    if (doc.outcome == platform::csv::Document::Outcome::NotText) {
        out.message = QString::fromUtf8(ImportFileText::NotText);
        return out;
    }
    if (doc.outcome == platform::csv::Document::Outcome::UnclosedQuote) {
        out.message = QStringLiteral("Die Datei kann nicht gelesen werden: In Zeile %1 wird ein Anführungszeichen "
                                     "nicht geschlossen.")
                          .arg(doc.line);
        return out;
    }
    // A record without any value (a blank line, or the ";;;;" a spreadsheet writes for an empty
    // row) is no record.
    std::vector<platform::csv::Record> records;
    records.reserve(doc.records.size());
    for (platform::csv::Record &record : doc.records) {
        if (std::all_of(record.fields.cbegin(), record.fields.cend(), ImportValues::IsBlank))
            continue;
        records.push_back(std::move(record));
    }
    if (records.empty()) {
        out.message = QString::fromUtf8(ImportFileText::NoData);
        return out;
    }
    QStringList &header = records.front().fields;
    // A first line of one name (a title such as "Preisliste Oktober", with or without the
    // separators a spreadsheet writes after it) above a line of several values is no line of
    // column names: the names stand below it.
    const auto hasValue = [](const QString &f) { return !ImportValues::IsBlank(f); };
    const qsizetype names = std::count_if(header.cbegin(), header.cend(), hasValue);
    const bool titleLine =
        names == 1 && records.size() > 1 && std::count_if(records[1].fields.cbegin(), records[1].fields.cend(), hasValue) >= 2;
    if (header.size() < 2 || titleLine) {
        // A header of one field with commas between names: a file separated by commas.
        const bool commas = header.size() == 1 && header.front().count(u',') >= 1 &&
                            std::any_of(records.begin(), records.end(), [](const platform::csv::Record &r) {
                                return r.fields.size() == 1 && r.fields.front().contains(u',');
                            });
        // A header with TABs between its names, read with ";": a file separated by TABs.
        const bool tabs = separator == u';' && header.size() == 1 && header.front().contains(u'\t');
        if (commas)
            out.message = QString::fromUtf8(ImportFileText::CommaSeparated);
        else if (tabs)
            out.message = QString::fromUtf8(ImportFileText::TabSeparated);
        else if (titleLine)
            out.message = QString::fromUtf8(ImportFileText::TitleLine) + u'\'' +
                          header.join(QString()).trimmed() + u'\'' + QString::fromUtf8(ImportFileText::TitleLineEnd);
        else
            out.message = QString::fromUtf8(ImportFileText::NoColumns);
        return out;
    }
    // A spreadsheet that ends every line with the separator writes a last field that is empty in
    // every line, the header's too: such trailing fields are no columns. They go from the header
    // and from every record as long as the header has that many fields; a record with a value
    // there keeps the field (and is refused for its count, as before).
    const qsizetype width = header.size();
    qsizetype trailing = 0;
    while (trailing < width && ImportValues::IsBlank(header[width - 1 - trailing]))
        ++trailing;
    for (std::size_t i = 1; i < records.size() && trailing > 0; ++i) {
        const QStringList &fields = records[i].fields;
        if (fields.size() != width)
            continue;
        qsizetype blank = 0;
        while (blank < trailing && ImportValues::IsBlank(fields[width - 1 - blank]))
            ++blank;
        trailing = blank;
    }
    if (trailing > 0) {
        for (platform::csv::Record &record : records) {
            if (record.fields.size() == width)
                record.fields.resize(width - trailing);
        }
    }
    // Columns: the non-blank names in order; an equal name becomes "<Name> (2)", "(3)" ... The
    // search for a free number goes on where the last one for that name ended (the names taken
    // only grow), so naming takes time in proportion to the header. A column without a name
    // is one no field can be assigned: its values are left out of every record.
    QSet<QString> taken;
    QHash<QString, int> nextNumber;
    std::vector<bool> named;
    named.reserve(std::size_t(header.size()));
    for (const QString &name : std::as_const(header)) {
        named.push_back(!ImportValues::IsBlank(name));
        if (ImportValues::IsBlank(name))
            continue;
        QString key = name;
        if (taken.contains(key)) {
            int &n = nextNumber[name];
            if (n < 2)
                n = 2;
            do
                key = name + QStringLiteral(" (%1)").arg(n++);
            while (taken.contains(key));
        }
        taken.insert(key);
        out.data.columns << key;
    }
    const int fieldCount = int(header.size());
    const bool allNamed = std::all_of(named.begin(), named.end(), [](bool n) { return n; });
    out.data.encoding = doc.encoding;
    out.data.encodingJudged = doc.encodingJudged;
    out.data.rows.reserve(records.size() - 1);
    for (std::size_t i = 1; i < records.size(); ++i) {
        platform::csv::Record &record = records[i];
        if (!record.valid) {
            ++out.data.undecodable;
            out.data.skipped.push_back(RowFailure{record.line, platform::csv::EncodingRefused(doc.encoding)});
            continue;
        }
        if (record.fields.size() != fieldCount) {
            out.data.skipped.push_back(
                RowFailure{record.line, QStringLiteral("%1 statt %2 Felder").arg(record.fields.size()).arg(fieldCount)});
            continue;
        }
        if (!allNamed) {
            QStringList cells;
            cells.reserve(out.data.columns.size());
            for (qsizetype f = 0; f < record.fields.size(); ++f) {
                if (named[std::size_t(f)])
                    cells << std::move(record.fields[f]);
            }
            record.fields = std::move(cells);
        }
        out.data.rows.push_back(SourceData::Row{record.line, std::move(record.fields)});
    }
    out.ok = true;
    return out;
}

QString SkippedText(const SourceData &data)
{
    const int encoding = data.undecodable;
    const int count = int(data.skipped.size()) - encoding;
    QString reasons;
    if (encoding == 0)
        reasons = QStringLiteral("falsche Anzahl Felder");
    else if (count == 0)
        reasons = QStringLiteral("nicht lesbar in der Kodierung der Datei");
    else
        reasons = QStringLiteral("%1 mit falscher Anzahl Felder, %2 nicht lesbar in der Kodierung der Datei")
                      .arg(count)
                      .arg(encoding);
    return QStringLiteral("%1 Zeilen wurden übergangen (%2).").arg(data.skipped.size()).arg(reasons);
}

} // namespace VyxDataConnector
