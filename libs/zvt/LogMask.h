#pragma once

#include "cLogging.h"

// What the protocol logs may show of a message from the terminal: no card number but its
// last four digits, no expiry date, no track data.
namespace VyxZVTBase::Internal {

// A received message for the application log. Acknowledgements (80, 84), print lines
// (06 D1) and intermediate status (04 FF) are shown as they are; status information (04 0F),
// completion (06 0F) and abort (06 1E, after its result byte) are walked as the status
// information is walked: the card number but its last two bytes, the expiry date, the track
// data and the values of the fields the status record steps over are masked, length bytes
// kept, and where the walk cannot place the bytes that follow, the rest is masked. Any other message: every data byte masked.
LogBytes MaskReceived(const QByteArray &message);

} // namespace VyxZVTBase::Internal
