/*
 * Binds the customer search's one script to the general SuchStruktur routines, so that check and
 * set-up work from the same text.
 */
#include "KundenSuchIndex.h"

#include "common/SuchStruktur.h"

#include <SuchStrukturSql.h>

namespace KundenSuchIndex {

const char *Skript()
{
    return KundenSucheSql;
}

bool Vorhanden(ado::Connection &connection)
{
    return SuchStruktur::Vorhanden(connection, KundenSucheSql);
}

void Einrichten(ado::Connection &connection)
{
    SuchStruktur::Einrichten(connection, KundenSucheSql);
}

} // namespace KundenSuchIndex
