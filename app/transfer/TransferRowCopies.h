#pragma once

#include "RowCopy.h"

// The row copies of closings, quick keys, DATEV accounts, dunning texts, text blocks, articles,
// suppliers, user groups and customers. Closings keep AbschlussID, dunning texts their ID,
// DATEV accounts KontoID, articles EAN, suppliers LieferantNr, customers KundenNr and user
// groups Bezeichnung; quick keys and text blocks get new keys.
namespace Transfer {

const RowCopySpec &CopyKassenAbschluss();
const RowCopySpec &CopyShortCut();
const RowCopySpec &CopyDatevKonto();
const RowCopySpec &CopyMahnText();
const RowCopySpec &CopyTextBaustein();
const RowCopySpec &CopyArtikel();
const RowCopySpec &CopyLieferant();
const RowCopySpec &CopyRechte();
const RowCopySpec &CopyKunde();

} // namespace Transfer
