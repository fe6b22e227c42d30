#pragma once

#include "FirmaFixture.h"

#include <ArticleImport.h>
#include <ContactImport.h>
#include <FieldMapping.h>
#include <ImportData.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

namespace VyxDataConnector {
class CImport;
}

namespace importtest {

using namespace VyxDataConnector;

// A company made from the templates with the signed-in user 7 "kasse7", VAT rates 19 and 7.
class ImportTest : public firmatest::FirmaTest
{
protected:
    void SetUp() override;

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
    // Imports the lines as articles in one run; the failures.
    std::vector<RowFailure> importArticles(const QStringList &lines, const ArticleOptions &options) const;
    std::vector<RowFailure> importContacts(const ContactKind &kind, const QStringList &lines, Duplicates mode) const;

    // The rows the sqlite3 shell prints for a query on the company database with the shipped
    // extension loaded ("|" between columns, one line per row).
    QStringList shell(const QString &sql) const;
};

} // namespace importtest
