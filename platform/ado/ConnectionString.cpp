/*
 * Turns connection string text into a ConnectionTarget. parseConnectionString cuts the text into
 * ordered key/value pairs and removes the quoting; interpretConnectionString takes Mode out of
 * them, then picks ODBC or a SQLite file. For ODBC the pairs are joined into a string again, with
 * escapeConnectionValue restoring the quoting the parser removed. Nothing here reports an error:
 * text that names no target leaves kind at Invalid.
 */
#include "ConnectionString.h"

namespace ado::detail {

QList<QPair<QString, QString>> parseConnectionString(const QString &text)
{
    QList<QPair<QString, QString>> pairs;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype eq = text.indexOf(u'=', i);
        const qsizetype semi = text.indexOf(u';', i);
        if (eq < 0 || (semi >= 0 && semi < eq)) {
            // A part without '=' carries nothing.
            if (semi < 0)
                break;
            i = semi + 1;
            continue;
        }
        const QString key = text.mid(i, eq - i).trimmed();
        qsizetype j = eq + 1;
        while (j < n && text[j] == u' ')
            ++j;
        QString value;
        // Inside quotes ';' is plain text and a doubled closing sign stands for one: {a}}b;c}
        // gives a}b;c. Blanks within are kept, whatever follows the closing sign up to the next
        // ';' is dropped, and an unclosed quote runs to the end of the text.
        if (j < n && (text[j] == u'{' || text[j] == u'"')) {
            const QChar close = text[j] == u'{' ? u'}' : u'"';
            qsizetype k = j + 1;
            while (k < n) {
                if (text[k] == close) {
                    if (k + 1 < n && text[k + 1] == close) {
                        value += close;
                        k += 2;
                        continue;
                    }
                    break;
                }
                value += text[k];
                ++k;
            }
            const qsizetype next = text.indexOf(u';', k);
            i = next < 0 ? n : next + 1;
        } else {
            const qsizetype next = text.indexOf(u';', j);
            value = text.mid(j, next < 0 ? -1 : next - j).trimmed();
            i = next < 0 ? n : next + 1;
        }
        if (!key.isEmpty())
            pairs.append({key, value});
    }
    return pairs;
}

QString escapeConnectionValue(const QString &value)
{
    // Blanks at the ends count as special because the parser trims unquoted values. Only '}' is
    // doubled, since '{' means nothing inside braces: a}b becomes {a}}b}.
    const bool plain = !value.contains(u';') && !value.contains(u'}') && !value.contains(u'{')
        && !value.contains(u'=') && value.trimmed() == value;
    if (plain)
        return value;
    QString escaped = value;
    escaped.replace(u'}', QStringLiteral("}}"));
    return u'{' + escaped + u'}';
}

QString normalizedPath(const QString &path)
{
    // A second pass changes nothing, so callers may hand in a path already normalized.
    QString p = path.trimmed();
    p.replace(u'\\', u'/');
    return p;
}

ConnectionTarget interpretConnectionString(const QString &text, const QString &sqlServerDriver)
{
    ConnectionTarget target;
    auto pairs = parseConnectionString(text);
    // ADO's access mode: "Read" (adModeRead, 1) opens for reading only. The key is the layer's,
    // never handed to a driver.
    for (qsizetype i = 0; i < pairs.size();) {
        // Removal moves the next pair to index i, so i stays. With several Mode entries the last
        // decides.
        if (pairs[i].first.compare(u"Mode", Qt::CaseInsensitive) != 0) {
            ++i;
            continue;
        }
        const QString mode = pairs[i].second.trimmed();
        target.readOnly = mode.compare(u"Read", Qt::CaseInsensitive) == 0 || mode == u"1";
        pairs.removeAt(i);
    }
    auto has = [&](QLatin1StringView key) {
        for (const auto &p : pairs)
            if (p.first.compare(key, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    // Driver or DSN outranks Data Source, which then goes to the driver like any other key.
    if (has(QLatin1StringView("Driver")) || has(QLatin1StringView("DSN"))) {
        target.kind = ConnectionTarget::Odbc;
        QStringList parts;
        for (const auto &[key, value] : pairs) {
            QString v = value;
            if (key.compare(u"Driver", Qt::CaseInsensitive) == 0 && v.trimmed().compare(u"SQL Server", Qt::CaseInsensitive) == 0) {
                v = sqlServerDriver;
                target.sqlServerDriver = true;
            }
            if (key.compare(u"Trusted_Connection", Qt::CaseInsensitive) == 0)
                target.trusted = v.compare(u"yes", Qt::CaseInsensitive) == 0 || v == u"1"
                    || v.compare(u"true", Qt::CaseInsensitive) == 0;
            // The driver manager reads a driver name in braces even when it holds blanks.
            if (key.compare(u"Driver", Qt::CaseInsensitive) == 0)
                parts.append(key + QStringLiteral("={") + v + u'}');
            else
                parts.append(key + u'=' + escapeConnectionValue(v));
        }
        target.odbcString = parts.join(u';') + u';';
        return target;
    }
    // The last Data Source wins, and an empty one still gives SqliteFile, with an empty path.
    for (const auto &[key, value] : pairs) {
        if (key.compare(u"Data Source", Qt::CaseInsensitive) == 0) {
            target.kind = ConnectionTarget::SqliteFile;
            target.filePath = normalizedPath(value);
        }
    }
    return target;
}

} // namespace ado::detail
