#pragma once

#include <QString>

#include <functional>

namespace VyxDataConnector { class CImport; }

// The CSV import of the customer, supplier and staff windows through the import library's
// entry object "VyxDataConnector.CImport".
namespace ContactImport {

// Whether the library has registered its entry object (the import tool shows only then).
bool Available();

// Creates the entry object, hands it the host's colours (border style 3), VAT rates and both
// connections, runs run (one Import method, whose wizard is modal) and releases it. Without
// the library: platform::Error 429 under source.
void Run(const QString &source, const std::function<void(VyxDataConnector::CImport &)> &run);

} // namespace ContactImport
