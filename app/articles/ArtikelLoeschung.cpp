/*
 * Builds the list of dependent tables for an article deletion, each with its key columns; the
 * tbArtikelReference step also carries a condition that reads gSQLServerActive when it is called,
 * not when the list is built.
 */
#include "ArtikelLoeschung.h"

#include "common/Globals.h"

namespace ArtikelLoeschung {

std::vector<ListenFenster::CascadeStep> Cascade()
{
    const QStringList ean{QStringLiteral("EAN")};
    return {
        {QStringLiteral("tbArtikelLieferanten"), ean, {}},
        {QStringLiteral("tbArtikelPrintContainer"), ean, {}},
        {QStringLiteral("tbArtikelSerienNummern"), ean, {}},
        {QStringLiteral("tbArtikelWarenEingang"), ean, {}},
        {QStringLiteral("tbArtikelWarenEingangSerienNummern"), ean, {}},
        {QStringLiteral("tbPreisAktionDetail"), ean, {}},
        {QStringLiteral("tbArtikelReference"), {QStringLiteral("EAN"), QStringLiteral("DestEAN")}, [] { return gSQLServerActive; }},
    };
}

} // namespace ArtikelLoeschung
