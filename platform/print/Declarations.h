#pragma once

#include "platform_print_export.h"

#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

namespace print {

// One declared name: its contents as the caller gave them, its type code and, for pictures
// in memory, the picture.
struct DeclaredValue
{
    QString text;
    int type = 0;
    QImage image;
};

// One name space (variables or fields): values by exact name, and the order of first
// declaration, which the designer shows.
class PLATFORM_PRINT_EXPORT NameSpace
{
public:
    void clear();
    void set(const QString &name, DeclaredValue value);
    const DeclaredValue *find(const QString &name) const;
    const QStringList &names() const { return m_order; }
    bool isEmpty() const { return m_order.isEmpty(); }

private:
    QHash<QString, DeclaredValue> m_values;
    QStringList m_order;
};

struct Declarations
{
    NameSpace variables;
    NameSpace fields;
};

// The type code's family: text, number, Boolean, barcode, picture by path, picture in
// memory. Unknown codes are text.
enum class ValueKind { Text, Number, Boolean, Barcode, PicturePath, PictureMemory };
PLATFORM_PRINT_EXPORT ValueKind KindOfType(int type);
PLATFORM_PRINT_EXPORT bool IsKnownType(int type);

// A declared number: German text ("12,5", "-50", "1,19000000000001") or, without a comma,
// the C form ("12.5"). The program never sends thousands points, so a text with a point and
// no comma is read as a C number. Empty is 0; anything else is no number (it prints as
// text and counts 0 in sums).
PLATFORM_PRINT_EXPORT std::optional<double> ParseNumber(const QString &text);

// The text of a truth value: True/False, Wahr/Falsch, Ja/Nein, -1/0/1, in any letter case.
PLATFORM_PRINT_EXPORT std::optional<bool> ParseBoolean(const QString &text);

} // namespace print
