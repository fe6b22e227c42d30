#pragma once

#include "RowCopy.h"

// The row copies of the document tables: heads keep their BuchungID, lines keep BuchungID and
// Pos and get a new ID. A head's Null texts become empty texts, its Null flags False and its
// Null TSE counters 0; everything else keeps its value and type.
namespace Transfer {

const RowCopySpec &CopyRowBuchung();
const RowCopySpec &CopyRowBuchungDetail();

} // namespace Transfer
