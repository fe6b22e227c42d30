#pragma once

#include "ImportFixture.h"

namespace articlefilestest {

// A company made from the templates (the CSV import's fixture: no articles, user 7 "kasse7").
class ArticleFilesTest : public importtest::ImportTest
{
protected:
    // The one row the sqlite3 shell prints for the query (several joined by line breaks).
    QString one(const QString &sql) const
    {
        const QStringList rows = shell(sql);
        return rows.size() == 1 ? rows[0] : rows.join(u'\n');
    }
};

} // namespace articlefilestest
