#pragma once

#include <QStringList>
#include <QtGlobal>

// The figures of one till period into gKassenAbschluss (frmMDIMain.FillStruktur_KassenAbschluss).
// A finished closing (IsAbschluss true) is reproduced from its tbKassenAbschluss row alone; an
// open period is worked out now from its receipts: cash and card sales and receipts (invoices
// paid at the register included, cancelled receipts and subtotal lines left out), deposits,
// withdrawals, cancellations, customers and their average, the expected cash, with the staff
// signed in now. Sums are rounded to cents, halves away from zero.
//
// True when the record was filled completely. False, without any message (the callers show
// theirs), when the period has no row or anything failed; the record then holds what was set
// so far. Nothing is written.
bool FillStruktur_KassenAbschluss(qint32 AbschlussID, bool IsAbschluss);

// The statements an open period's fill and the closing content run, each with the period's
// key as its one parameter (for their query plans).
QStringList KassenAbschlussQueries();
