#pragma once

#include "RksvZaehlerBeleg.h"

namespace VyxOposDllExt {

// The RKSV year receipt (CPrinter::JahresBeleg).
class VYXOPOSDLLEXT_EXPORT JahresBeleg : public RksvZaehlerBeleg
{
public:
};

} // namespace VyxOposDllExt
