#pragma once

#include <PreisAktion.h>

#include <QDate>

// Which promotions of tbPreisAktion count as running, expired or in effect on a day. "Today"
// is the date without a time on every backend: a promotion runs up to and including its
// last day Ende, is expired from the day after, and gives its price from its first day
// Beginn to its last day, both included. A promotion without Ende is neither running nor
// expired. The promotion tree, the copy-target list, "delete all expired" and the price
// look-up of the register use these conditions and no others; the in-effect one is the
// look-up's own (VyxRegeln::PreisAktionInKraft). The days enter as bound values.
class PreisAktionFilter
{
public:
    using Bedingung = VyxRegeln::PreisAktionBedingung;

    static Bedingung Laufend(QDate heute = QDate::currentDate());
    static Bedingung Abgelaufen(QDate heute = QDate::currentDate());
    static Bedingung InKraft(QDate heute = QDate::currentDate());
};
