#pragma once

#include "RowCopy.h"

// The row copies of staff, customer contacts, notes, reports, delivery addresses, article
// suppliers, serial numbers, vouchers, payment kinds and quick-key groups. Staff, vouchers,
// payment kinds and quick-key groups keep their keys; the others get new ones.
namespace Transfer {

const RowCopySpec &CopyRowPersonal();
const RowCopySpec &CopyRowKundenAnsprechPartner();
const RowCopySpec &CopyRowKundenNotiz();
const RowCopySpec &CopyRowBerichte();
const RowCopySpec &CopyRowKundenLieferAdressen();
const RowCopySpec &CopyRowArtikelLieferanten();
const RowCopySpec &CopyRowArtikelSerienNummern();
const RowCopySpec &CopyRowGutscheine();
const RowCopySpec &CopyRowZahlArten();
const RowCopySpec &CopyRowShortCutGroup();

} // namespace Transfer
