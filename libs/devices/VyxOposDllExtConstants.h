#pragma once

namespace VyxOposDllExt::Constants {

// The library's product name: the title of every message the library shows.
inline constexpr char ProductName[] = "Vyx Group\u00ae OPOS Library Ext";
// The receipt printer type that prints through templates on a printer queue.
inline constexpr char WindowsPrinterType[] = "Installierter Windows Drucker";

} // namespace VyxOposDllExt::Constants
