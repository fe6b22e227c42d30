#include "cTerminalInfo.h"

#include "ByteHelpers.h"

#include <Windows1252.h>

namespace VyxZVTBase {

void cTerminalInfo::TransferData(const std::optional<QByteArray> &answer)
{
    m_answer = answer;
    m_hersteller.clear();
    m_version.clear();
    m_softwareversion.clear();
    if (!answer)
        return;
    // The fields stand at bytes 4, 7 and 12 of a message with a one-byte length; the
    // extended length moves them by its two bytes.
    const int shift = Internal::DataStart(*answer) - 3;
    m_hersteller = Windows1252::Decode(answer->mid(4 + shift, 3));
    m_version = Windows1252::Decode(answer->mid(7 + shift, 5));
    m_softwareversion = Windows1252::Decode(answer->mid(12 + shift));
}

} // namespace VyxZVTBase
