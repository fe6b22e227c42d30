/*
 * Hands the text to the dialect's own lower-casing, so both agree.
 */
#include "LowerCase.h"

#include "JetDialect.h"

namespace ado {

QString LowerCase(QStringView text)
{
    return jet::LowerCase(text);
}

} // namespace ado
