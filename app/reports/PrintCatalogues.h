#pragma once

#include <QString>

#include <functional>
#include <optional>

// The print-template chooser's table of catalogue routines: which window declares the print
// data of a template folder. A window with a print catalogue enters its folder while it is
// loaded; a folder without a line opens the designer without declarations.
struct PrintCatalogueRoutines
{
    std::function<bool()> DefineVarList;   // label and card templates
    std::function<bool()> DefineFieldList; // list templates
};

// Enters (or replaces) the routines of folder ("Artikel/", compared exactly).
void SetPrintCatalogue(const QString &folder, PrintCatalogueRoutines routines);
// Removes the line of folder.
void RemovePrintCatalogue(const QString &folder);
std::optional<PrintCatalogueRoutines> FindPrintCatalogue(const QString &folder);
