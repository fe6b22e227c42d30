#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform::ini::Internal {

// One INI file as text lines. Edits touch only the lines concerned, so comments, blank
// lines, order and spelling of everything else survive a write.
class IniDocument
{
public:
    // Decodes UTF-8 (with or without a byte order mark) or, when the bytes are no valid
    // UTF-8, Windows-1252. Accepts CR LF, LF and CR line ends.
    static IniDocument parse(const QByteArray &bytes);

    // UTF-8, with the line end the file had (LF for a new file) and a final line end.
    QByteArray serialize() const;

    // The stored value, trimmed, or nothing when section or key is missing. Quotes are not
    // removed here.
    std::optional<QString> value(const QString &section, const QString &key) const;

    void setValue(const QString &section, const QString &key, const QString &value);
    // Both give false when there was nothing to remove.
    bool removeKey(const QString &section, const QString &key);
    bool removeSection(const QString &section);

private:
    struct SectionRange
    {
        int header = -1; // line of "[name]"
        int end = 0;     // one past the section's last line
    };

    void rebuildIndex();
    std::optional<SectionRange> findSection(const QString &folded, int from = 0) const;
    int findKey(const SectionRange &range, const QString &folded) const;

    QStringList m_lines;
    QString m_lineEnd = QStringLiteral("\n");
    bool m_byteOrderMark = false;
    // folded section -> folded key -> trimmed value; the first occurrence wins, as it did.
    QHash<QString, QHash<QString, QString>> m_index;
};

// Section and key names compare regardless of case, umlauts included.
QString fold(const QString &name);

} // namespace platform::ini::Internal
