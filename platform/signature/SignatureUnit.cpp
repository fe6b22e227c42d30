#include "SignatureUnit.h"

namespace platform::signature {

SignatureUnit::~SignatureUnit() = default;

} // namespace platform::signature
