#pragma once

#include "platform_base_export.h"

#include <QByteArray>
#include <QString>

#include <exception>

namespace platform {

// The one error type the platform layers throw. It carries what an ADO or COM error carried:
// a number, the source that raised it and a description. Thrown by value, caught by const
// reference where the user acted.
class PLATFORM_BASE_EXPORT Error : public std::exception
{
public:
    Error(long number, QString source, QString description);
    ~Error() override;

    long number() const noexcept { return m_number; }
    const QString &source() const noexcept { return m_source; }
    const QString &description() const noexcept { return m_description; }

    // "<description> (<source>, <number>)" in UTF-8, for logs.
    const char *what() const noexcept override;

private:
    long m_number;
    QString m_source;
    QString m_description;
    QByteArray m_what;
};

} // namespace platform
