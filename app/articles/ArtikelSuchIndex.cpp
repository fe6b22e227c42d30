#include "ArtikelSuchIndex.h"

#include "common/SuchStruktur.h"

#include <SuchStrukturSql.h>

namespace ArtikelSuchIndex {

const char *Skript()
{
    return ArtikelSucheSql;
}

bool Vorhanden(ado::Connection &connection)
{
    return SuchStruktur::Vorhanden(connection, ArtikelSucheSql);
}

void Einrichten(ado::Connection &connection)
{
    SuchStruktur::Einrichten(connection, ArtikelSucheSql);
}

} // namespace ArtikelSuchIndex
