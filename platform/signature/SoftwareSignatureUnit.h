#pragma once

#include "SignatureUnit.h"

#include <memory>

// The signature unit of this installation: an ECDSA P-256 key with a self-signed X.509
// certificate in a PKCS#12 file, protected by a password the caller keeps. It is not a
// certified signature creation device; a shop in Austria must put a certified card or
// service behind the same interface before going live.
//
// The file is read at CheckCard: a missing file answers 2 (no unit), one that cannot be read
// with the password or holds no P-256 key answers 1 (no usable unit).
namespace platform::signature {

class PLATFORM_SIGNATURE_EXPORT SoftwareSignatureUnit final : public SignatureUnit
{
public:
    SoftwareSignatureUnit(QString path, QString password);
    ~SoftwareSignatureUnit() override;

    // Makes a new key and certificate (random positive 64-bit serial, commonName as subject)
    // into path, readable by its owner only. Never replaces an existing file. Answers the
    // empty text, or why the file was not made.
    static QString Create(const QString &path, const QString &password, const QString &commonName);
    // A new random password for a unit file.
    static QString NewPassword();

    int CheckSoftware() override;
    int Initialize() override;
    int CheckCard() override;
    int LoadInfo() override;

    QString CertificateSerial() const override;
    QString CertificateSerialHex() const override;
    QString ZdaId() const override;
    QString Provider() const override;
    QString UnitKind() const override;
    QString Certificate() const override;
    QString IssuerCertificate() const override;

    SignResult Sign(const QByteArray &data) override;
    void Finalize() override;

    // Why the last CheckCard failed (never holds the password).
    QString LoadFailure() const override;

private:
    struct Loaded;
    QString m_path;
    QString m_password;
    std::unique_ptr<Loaded> m_loaded;
    QString m_loadFailure;
    bool m_initialized = false;
    bool m_finalized = false;
};

} // namespace platform::signature
