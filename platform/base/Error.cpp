/*
 * Formats the log text once, in the constructor, so what() merely returns a pointer that stays
 * valid while the error lives.
 */
#include "Error.h"

#include <utility>

namespace platform {

// m_what is built from the members because the parameters are already moved from; it must stay
// declared after them.
Error::Error(long number, QString source, QString description)
    : m_number(number)
    , m_source(std::move(source))
    , m_description(std::move(description))
    , m_what(QStringLiteral("%1 (%2, %3)").arg(m_description, m_source).arg(m_number).toUtf8())
{
}

Error::~Error() = default;

const char *Error::what() const noexcept
{
    return m_what.constData();
}

} // namespace platform
