#pragma once

#include "RksvSignaturBeleg.h"

namespace VyxOposDllExt {

// The RKSV start receipt (CPrinter::StartBeleg).
class VYXOPOSDLLEXT_EXPORT StartBeleg : public RksvSignaturBeleg
{
public:
};

} // namespace VyxOposDllExt
