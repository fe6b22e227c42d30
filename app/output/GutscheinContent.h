#pragma once

namespace ado { class Recordset; }

// The voucher content of the device library (frmMDIMain.FillOposObject_Gutschein): every
// member of its CGutschein set from the current tbGutscheine row of voucher (read null-safe,
// neither moved nor changed): the company header (telephone and fax labelled, the bank bare),
// this station, the staff member, "WGS" and the voucher's ID, amount, designation, the date as
// text and the long text. The object is not emptied first: each fill sets every member.
//
// True when all were set; a failure is reported under "frmMDIMain.FillOposObject_Gutschein"
// and gives false.
bool FillOposObject_Gutschein(ado::Recordset &voucher);
