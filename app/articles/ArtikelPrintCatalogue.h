#pragma once

#include "common/PrintCatalogue.h"

#include <vector>

namespace platform::ui { class LoadedRow; }

// The article window's print catalogue: the 35 names of a queued article, in declaring
// order, each from its column of tbArtikelPrintContainer (after the sixteen company names the
// catalogue always declares). "Artikelbild" is the picture folder followed by FileName; the
// four "_Brutto" names are the net price × (1 + SteuerSatz / 100), unrounded.
std::vector<PrintCatalogue::Entry> ArtikelPrintEntries();

// The display texts of a loaded row of the article print queue: with the company's VKBrutto
// 1 the three sales prices show gross (stored net × (1 + SteuerSatz / 100)), else as stored,
// as currency texts; EKPreis always as stored.
void FormatArtikelPrintContainerRow(platform::ui::LoadedRow &row);
