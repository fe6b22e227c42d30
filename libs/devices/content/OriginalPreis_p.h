#pragma once

#include <Currency.h>

namespace VyxOposDllExt::Internal {

// The gross of a net price: the price times (rate / 100 + 1) in double precision, brought to
// two decimals with an exact half going to the even neighbour. The product is taken at its
// shortest decimal form, so 0,125 reads 0,12 and 0,375 reads 0,38.
Currency GrossOfNet(Currency net, double rate);

} // namespace VyxOposDllExt::Internal
