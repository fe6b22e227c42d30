#pragma once

#include "FirmaFixture.h"

#include <ArticleImport.h>
#include <ContactImport.h>
#include <FieldMapping.h>
#include <ImportData.h>

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

namespace VyxDataConnector {
class CImport;
}

namespace importtest {

// Starts this test program again as a child running only the test `filter`, with the given
// environment added, reads its standard output until a line equal to marker, then kills it
// (or lets it end when it ends first). The child's whole output; fails the test when the
// marker never came.
QByteArray RunChildUntil(const QString &filter, const QHash<QString, QString> &environment, const QByteArray &marker);
// Writes the line to standard output at once (the child's side of RunChildUntil).
void SayLine(const QByteArray &line);

using namespace VyxDataConnector;

// A company made from the templates with the signed-in user 7 "kasse7", VAT rates 19 and 7.
class ImportTest : public firmatest::FirmaTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The entry object as a host sets it up.
    std::shared_ptr<CImport> importObject() const;
    // A file in the test's folder with these bytes; its path.
    QString writeFile(const QString &name, const QByteArray &bytes) const;
    // ";" separated UTF-8 lines joined by CR LF.
    QString csv(const QString &name, const QStringList &lines) const;

    // The whole pipeline without widgets: file -> records -> preview rows -> database.
    SourceData read(const QString &path, int separatorIndex = 1) const;
    Mapping articleMapping(const SourceData &source, bool lieferant = false, bool easy = false, bool filial = false) const;
    ArticleOptions articleOptions() const;
    PrepareOutcome prepareArticles(const QStringList &lines, const ArticleOptions &options) const;
    // Imports the lines (or the file) as articles in one run; the failures.
    std::vector<RowFailure> importArticles(const QStringList &lines, const ArticleOptions &options) const;
    std::vector<RowFailure> importArticleFile(const QString &path, const ArticleOptions &options) const;
    std::vector<RowFailure> importContacts(const ContactKind &kind, const QStringList &lines, Duplicates mode) const;

    // The rows the sqlite3 shell prints for a query on the company database (or on the
    // database file named) with the shipped extension loaded ("|" between columns, one line
    // per row).
    QStringList shell(const QString &sql, const QString &database = QString()) const;
};

} // namespace importtest
