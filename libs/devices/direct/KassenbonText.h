#pragma once

#include <QString>

#include <optional>

namespace VyxOposDllExt {

class CArtikel;
class CPrinter;

namespace Internal {

class DirectJob;

// What a receipt line shows of its quantity and its unit price, on the direct receipt and on
// the receipt through a template alike: a weighed line its weight with the unit ("0,355 kg")
// and its price per unit of weight ("24,90 €/kg"); another line, where the printer says so and
// its quantity is other than 1, its gross unit price (empty otherwise).
struct ZeilenMenge
{
    std::optional<QString> gewicht;
    QString einzelPreis;
};
ZeilenMenge MengeUndEinzelPreis(const CPrinter &printer, const CArtikel &line);

// The direct receipt: CPrinter::Kassenbon as plain text lines of the printer model, with the
// captions of OposConfig.ini's sections [Bon], [Bon.TableStart], [Bon.Table], [Bon.TableEnd]
// and [Bon.SteuerInfo], the RKSV section (RksvText) and the TSE block while the library's
// TSE mode is on.
class KassenbonText
{
public:
    static void Write(DirectJob &job, CPrinter &printer);
};

} // namespace Internal
} // namespace VyxOposDllExt
