#pragma once

namespace VyxOposDllExt::Constants {

// The library's product name: the title of every message the library shows.
inline constexpr char ProductName[] = "Vyx Group\u00ae OPOS Library Ext";
// The receipt printer type that prints through templates on a printer queue.
inline constexpr char WindowsPrinterType[] = "Installierter Windows Drucker";
// The drawer type that opens through the receipt printer.
inline constexpr char DrawerOnPrinter[] = "Über BON Drucker";
// The display model built into the library.
inline constexpr char GenericDisplay[] = "Vyx Group\u00ae Generic (2 x 20 Zeichen)";
// The environment variable that moves the folder of the device definition files
// (Printers.ini, CashDrawer.ini, LineDisplay.ini, Terminal.ini) away from the library's own.
inline constexpr char DefinitionFolderVariable[] = "VYX_DEVICE_DEFINITIONS";
// The library's version, from the build.
inline constexpr int VersionMajor = VYXOPOSDLLEXT_VERSION_MAJOR;
inline constexpr int VersionMinor = VYXOPOSDLLEXT_VERSION_MINOR;
inline constexpr int VersionRevision = VYXOPOSDLLEXT_VERSION_PATCH;

} // namespace VyxOposDllExt::Constants
