#pragma once

#include "platform_print_export.h"

#include <QString>

#include <optional>

namespace print {

// The printer a template prints on at this station, with copies and paper source. Kept in
// the user's configuration folder, keyed by the template's path, never beside the template:
// stations share the template folder, not their printers.
struct StationPrinter
{
    QString printer;
    int copies = 1;
    QString paperSource;
};

class PLATFORM_PRINT_EXPORT StationPrinterStore
{
public:
    // The store file; empty uses "<config>/Vyx Group Tessaro/Druckvorlagen-Drucker.json".
    explicit StationPrinterStore(const QString &file = QString());

    std::optional<StationPrinter> find(const QString &templatePath) const;
    // Writes the store atomically; false when it could not be written (logged).
    bool remember(const QString &templatePath, const StationPrinter &printer);

    QString file() const { return m_file; }

private:
    QString m_file;
};

} // namespace print
