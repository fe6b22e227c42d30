#include "JetDialect.h"

#include "JetTranslator.h"

#include <QHash>

#include <mutex>

namespace ado::jet {

namespace {

// Translations of statement texts that do not depend on a schema, shared by all connections:
// the program sends the same texts again and again (lookups by key, list windows).
class TranslationCache
{
public:
    std::optional<QStringList> find(const QString &key)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_entries.constFind(key);
        if (it == m_entries.cend())
            return std::nullopt;
        return *it;
    }

    void insert(const QString &key, const QStringList &value)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_entries.size() >= MaxEntries)
            m_entries.clear(); // texts with literal values would otherwise pile up
        m_entries.insert(key, value);
    }

private:
    static constexpr qsizetype MaxEntries = 2000;
    std::mutex m_mutex;
    QHash<QString, QStringList> m_entries;
};

TranslationCache &cache()
{
    static TranslationCache instance;
    return instance;
}

} // namespace

QStringList TranslateToSqlite(sqlite3 *db, const QString &jetSql, const DateSettings &settings, bool *cacheable)
{
    const QChar separator(0x1F);
    const QString key = settings.datumFormat + separator + settings.trennZeichen + separator + settings.wildCard
                        + separator + jetSql;
    if (std::optional<QStringList> hit = cache().find(key)) {
        if (cacheable)
            *cacheable = true;
        return *hit;
    }
    Internal::JetTranslator translator(db, settings);
    QStringList statements = translator.translate(jetSql);
    if (cacheable)
        *cacheable = translator.cacheable();
    if (translator.cacheable())
        cache().insert(key, statements);
    return statements;
}

} // namespace ado::jet
