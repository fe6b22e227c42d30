/*
 * Defines the virtual destructor of the shared base out of line.
 */
#include "ComObject.h"

namespace platform::com {

ComObject::~ComObject() = default;

} // namespace platform::com
