/*
 * Gives units without a failure text of their own an empty one.
 */
#include "SignatureUnit.h"

namespace platform::signature {

SignatureUnit::~SignatureUnit() = default;

QString SignatureUnit::LoadFailure() const
{
    return {};
}

} // namespace platform::signature
