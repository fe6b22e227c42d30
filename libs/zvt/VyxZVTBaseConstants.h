#pragma once

#include <QtGlobal>

// Codes and limits of the card-terminal library that its users see.
namespace VyxZVTBase::Constants {

// Error codes of cIngI3500::FehlerID besides the terminal's own result codes (1 to 255).
constexpr qint32 NoError = 0;
// The register aborted the command (its Abbruch during the wait).
constexpr qint32 ErrorAbortByRegister = 108;
// The terminal did not take the command: no acknowledgement byte within 1000 ms, or no
// acknowledgement message within 2000 ms.
constexpr qint32 ErrorNoAcknowledgement = 501;
// No completion within 120000 ms of the terminal's last message.
constexpr qint32 ErrorNoCompletion = 502;
// The interface did not deliver the command: port closed, the frame refused with NAK after
// its repeats, an abort without a code, or an argument that does not fit the command.
constexpr qint32 ErrorInterface = 503;

// The library's folder below the user's state folder: the two protocol logs and LogBackup.
constexpr const char *LogFolder = "Vyx Group/VyxZVTBase";
constexpr const char *ApplicationLogName = "cApplication.log";
constexpr const char *TransportLogName = "cTransport.log";
constexpr const char *BackupFolderName = "LogBackup";

} // namespace VyxZVTBase::Constants
