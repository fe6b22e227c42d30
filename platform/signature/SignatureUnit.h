#pragma once

#include "platform_signature_export.h"

#include <QByteArray>
#include <QString>

// A signature creation unit of an Austrian register: a certified signature card or service,
// or the software unit of this installation. It only signs bytes; what it signs is the
// caller's business. The readiness steps answer the codes the register's start-up knows:
// 0 is ready, every other code a failure the start-up names.
namespace platform::signature {

// The answer of a signing: the raw ES256 signature (R followed by S, 32 bytes each), or the
// reason the unit gave none.
struct SignResult
{
    QByteArray signature;
    QString failure;

    bool ok() const { return failure.isEmpty() && !signature.isEmpty(); }
};

class PLATFORM_SIGNATURE_EXPORT SignatureUnit
{
public:
    virtual ~SignatureUnit();

    // The readiness steps, in the order the start-up runs them. Codes:
    //   CheckSoftware 0 usable; 2 registration missing, 3 version too old, 4 not loaded, 5 general
    //   Initialize    0 ready; 1 not loaded, 2 wrong or incomplete, 3 cannot be initialised
    //   CheckCard     0 an activated unit is present; 1 no activated unit; 2 no unit at all
    //   LoadInfo      0 loaded; 1 not initialised; 2 unit error
    // A step may throw platform::Error when the unit cannot be asked at all.
    virtual int CheckSoftware() = 0;
    virtual int Initialize() = 0;
    virtual int CheckCard() = 0;
    virtual int LoadInfo() = 0;
    // Why the last CheckCard failed in the unit's own words, naming what is missing and where
    // (never a secret); empty when the unit gives no reason beyond its code.
    virtual QString LoadFailure() const;

    // The signing certificate's serial number, in decimal and in hexadecimal digits.
    virtual QString CertificateSerial() const = 0;
    virtual QString CertificateSerialHex() const = 0;
    // The identifier of the trust-service provider ("AT1", …; "AT0" for none).
    virtual QString ZdaId() const = 0;
    // The provider as the register's prints name it, and the kind of unit.
    virtual QString Provider() const = 0;
    virtual QString UnitKind() const = 0;
    // The signing certificate and its issuer's, DER in standard Base64.
    virtual QString Certificate() const = 0;
    virtual QString IssuerCertificate() const = 0;

    // Signs data with ECDSA P-256 over SHA-256.
    virtual SignResult Sign(const QByteArray &data) = 0;

    // Ends the session with the unit; the unit signs nothing afterwards.
    virtual void Finalize() = 0;
};

} // namespace platform::signature
