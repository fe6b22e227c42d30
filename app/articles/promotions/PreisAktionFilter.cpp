#include "PreisAktionFilter.h"

PreisAktionFilter::Bedingung PreisAktionFilter::Laufend(QDate heute)
{
    return {QStringLiteral("(tbPreisAktion.Ende >= ?)"), {heute}};
}

PreisAktionFilter::Bedingung PreisAktionFilter::Abgelaufen(QDate heute)
{
    return {QStringLiteral("(tbPreisAktion.Ende < ?)"), {heute}};
}

PreisAktionFilter::Bedingung PreisAktionFilter::InKraft(QDate heute)
{
    return VyxRegeln::PreisAktionInKraft(heute);
}
