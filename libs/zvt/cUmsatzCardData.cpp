/*
 * Splits a card block into a one-byte count, 0 to 255, and a six-byte amount.
 */
#include "cUmsatzCardData.h"

#include "ByteHelpers.h"

namespace VyxZVTBase {

void cUmsatzCardData::TransferData(const QByteArray &block)
{
    m_count = quint8(Internal::CutBytes(block, 0, 1, false)[0]);
    m_betrag = Internal::BCDToAmount(Internal::CutBytes(block, 1, 6, false));
}

} // namespace VyxZVTBase
