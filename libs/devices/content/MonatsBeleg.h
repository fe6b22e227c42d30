#pragma once

#include "RksvZaehlerBeleg.h"

namespace VyxOposDllExt {

// The RKSV month receipt (CPrinter::MonatsBeleg).
class VYXOPOSDLLEXT_EXPORT MonatsBeleg : public RksvZaehlerBeleg
{
public:
};

} // namespace VyxOposDllExt
