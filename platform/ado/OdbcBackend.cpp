#include "OdbcBackend.h"

#include "Error.h"

namespace ado::detail {

class OdbcBackend::Private
{
};

namespace {
[[noreturn]] void notYet(Errors &errors)
{
    raise(errors, ErrorNumber::ProviderError, QStringLiteral("ODBC"),
          QStringLiteral("Der ODBC-Zugang ist in diesem Stand noch nicht verfügbar."));
}
} // namespace

OdbcBackend::OdbcBackend(Errors &errors) : Backend(errors) {}
OdbcBackend::~OdbcBackend() = default;
void OdbcBackend::open(const ConnectionTarget &, const DateSettings &) { notYet(m_errors); }
void OdbcBackend::close() {}
void OdbcBackend::setDateSettings(const DateSettings &) {}
void OdbcBackend::run(const QString &, const ParameterList &, bool, QueryResult &) { notYet(m_errors); }
void OdbcBackend::tables(QueryResult &) { notYet(m_errors); }
void OdbcBackend::begin(int) { notYet(m_errors); }
void OdbcBackend::commit(int) { notYet(m_errors); }
void OdbcBackend::rollback(int) { notYet(m_errors); }
qint64 OdbcBackend::updateRow(const BaseTable &, const std::vector<Cell> &, const std::vector<ColumnWrite> &) { notYet(m_errors); }
qint64 OdbcBackend::deleteRow(const BaseTable &, const std::vector<Cell> &) { notYet(m_errors); }
void OdbcBackend::insertRow(const BaseTable &, const std::vector<ColumnWrite> &, const QStringList &, std::vector<Cell> &,
                            std::vector<Cell> &)
{
    notYet(m_errors);
}
QString OdbcBackend::dateFormatStatement(const DateSettings &) { return QString(); }

} // namespace ado::detail
