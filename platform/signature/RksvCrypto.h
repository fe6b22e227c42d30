#pragma once

#include "platform_signature_export.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

// The cryptography of the Austrian register rules for the signature suite R1 (ES256, chain
// value of 8 bytes, turnover counter of 8 bytes, AES-256-ICM). Each byte form follows the
// technical annex of the Austrian register security regulation (RKSV); the section a
// function follows is named beside it. Nothing here knows receipts or databases.
namespace platform::signature::RksvCrypto {

namespace Constants {
// The only JWS protected header suite R1 allows.
constexpr const char *JwsHeader = "{\"alg\":\"ES256\"}";
// What stands in place of the signature when the signature creation unit failed.
constexpr const char *FailedSignature = "Sicherheitseinrichtung ausgefallen";
// Field 10 of a cancellation receipt in place of the encrypted counter (Base64 of it).
constexpr const char *CancellationMarker = "STO";
constexpr int ChainValueBytes = 8;
constexpr int TurnoverBytes = 8;
constexpr int AesKeyBytes = 32;
constexpr int CheckValueBytes = 3;
} // namespace Constants

// The chain value of a receipt ("Sig-Voriger-Beleg"): the first 8 bytes of SHA-256 over the
// previous receipt's compact JWS, or over the register ID for the start receipt, in Base64.
PLATFORM_SIGNATURE_EXPORT QString ChainValue(const QString &previous);

// A new AES-256 key: 32 random bytes in Base64. Throws platform::Error when the random source
// fails.
PLATFORM_SIGNATURE_EXPORT QString GenerateAesKey();
// The text is 32 bytes in standard Base64 (the form of the key in the registration data).
PLATFORM_SIGNATURE_EXPORT bool IsAesKey(const QString &keyBase64);
// The key's check value for the registration: the first 3 bytes of SHA-256 over the Base64
// key text, in Base64 without padding.
PLATFORM_SIGNATURE_EXPORT QString AesKeyCheckValue(const QString &keyBase64);

// The encrypted turnover counter of a receipt: the counter in cents as 8 bytes big-endian
// two's complement, encrypted with AES-256 in counter mode (ICM) whose initial counter block
// is the first 16 bytes of SHA-256 over the register ID followed by the receipt number;
// Base64. Empty when the key is no AES-256 key.
PLATFORM_SIGNATURE_EXPORT QString EncryptTurnover(const QString &keyBase64, const QString &kassenId,
                                                  const QString &belegNr, qint64 cents);
// The counter again; none when the key or the text is not of the right form.
PLATFORM_SIGNATURE_EXPORT std::optional<qint64> DecryptTurnover(const QString &keyBase64, const QString &kassenId,
                                                                const QString &belegNr,
                                                                const QString &encrypted);
// Field 10 of a cancellation: the marker in Base64.
PLATFORM_SIGNATURE_EXPORT QString CancellationField();

// The bytes a unit signs for a JWS: Base64URL of the header, ".", Base64URL of the payload.
PLATFORM_SIGNATURE_EXPORT QByteArray JwsSigningInput(const QString &payload);
// The compact JWS of a payload with its raw signature (R followed by S).
PLATFORM_SIGNATURE_EXPORT QString JwsCompact(const QString &payload, const QByteArray &signature);
// The compact JWS of a receipt whose unit failed: the failure text as its signature part.
PLATFORM_SIGNATURE_EXPORT QString JwsCompactFailed(const QString &payload);
// The JWS carries the failure text instead of a signature.
PLATFORM_SIGNATURE_EXPORT bool IsFailedSignature(const QString &jws);
// The payload of a compact JWS; empty when the text is none.
PLATFORM_SIGNATURE_EXPORT QString JwsPayload(const QString &jws);
// The signature part of a compact JWS as bytes (R followed by S, or the failure text); empty
// when the text is none.
PLATFORM_SIGNATURE_EXPORT QByteArray JwsSignature(const QString &jws);
// The machine-readable code of a receipt: the payload, "_", the signature part in standard
// Base64. Empty when the text is no compact JWS.
PLATFORM_SIGNATURE_EXPORT QString MachineReadableCode(const QString &jws);

// The signature verifies as ES256 over data with the public key of the certificate (DER in
// standard Base64).
PLATFORM_SIGNATURE_EXPORT bool VerifyEs256(const QString &certificateBase64, const QByteArray &data,
                                           const QByteArray &signature);

// The QR code of a text as a picture: quiet zone of 3 modules, 2 pixels per module, black on
// white. A null image when the text does not fit a QR code.
PLATFORM_SIGNATURE_EXPORT QImage QrCode(const QString &text);

} // namespace platform::signature::RksvCrypto
