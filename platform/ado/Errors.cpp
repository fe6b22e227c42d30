/*
 * Gives bounds-checked access to a connection's collected errors: an index below 0 or at the count
 * throws 3265, so an empty collection accepts none.
 */
#include "Errors.h"

#include "Error.h"

namespace ado {

const ErrorEntry &Errors::Item(int index) const
{
    if (index < 0 || index >= m_entries.size())
        throw platform::Error(ErrorNumber::ItemNotFound, QStringLiteral("ADODB.Errors"),
                              QStringLiteral("Ein Element mit dem angeforderten Namen oder Ordinalwert ist in "
                                             "dieser Auflistung nicht vorhanden."));
    return m_entries.at(index);
}

} // namespace ado
