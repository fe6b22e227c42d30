/*
 * Signs bytes with a P-256 key kept in a password-protected PKCS#12 file, and makes such files.
 * Create writes a file; an object then works from its path and password. CheckCard reads and
 * checks the file and fills m_loaded, on which Sign and the certificate getters depend: without it
 * they answer a failure or empty texts. LoadInfo answers 0 only after both Initialize and a
 * successful CheckCard. Finalize drops the key and makes Sign refuse for the rest of the object's
 * life.
 */
#include "SoftwareSignatureUnit.h"

#include <AtomicFile.h>

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <openssl/bn.h>
#include <openssl/ec.h>
#include <openssl/ecdsa.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/rand.h>
#include <openssl/x509.h>

namespace platform::signature {

namespace {

// The deleter is a type without state, so an owner can start empty and take a pointer later
// through reset. OPENSSL_free is a macro and does not fit as the argument; DER buffers are
// therefore freed by hand.
template<typename T, void (*Free)(T *)>
using Owned = std::unique_ptr<T, decltype([](T *p) { Free(p); })>;

using Pkey = Owned<EVP_PKEY, EVP_PKEY_free>;
using Cert = Owned<X509, X509_free>;
using Bignum = Owned<BIGNUM, BN_free>;

constexpr qint64 MaxUnitFileSize = 1024 * 1024;

QString derBase64(X509 *certificate)
{
    // A null pointer makes i2d_X509 allocate the buffer, which is released once its bytes are
    // copied.
    unsigned char *der = nullptr;
    const int size = i2d_X509(certificate, &der);
    if (size <= 0)
        return {};
    const QByteArray bytes(reinterpret_cast<const char *>(der), size);
    OPENSSL_free(der);
    return QString::fromLatin1(bytes.toBase64());
}

// A null key answers false, so the result of a failed parse can be passed in directly.
bool isP256(EVP_PKEY *key)
{
    if (!key || EVP_PKEY_get_base_id(key) != EVP_PKEY_EC)
        return false;
    // The curve is compared by name: OpenSSL reports P-256 as "prime256v1", also for a key
    // generated under the name "P-256".
    char group[64] = {};
    size_t length = 0;
    return EVP_PKEY_get_utf8_string_param(key, "group", group, sizeof group, &length) == 1
        && QByteArray(group) == "prime256v1";
}

// A random serial of 64 bits with the top bit clear: positive in DER and never zero.
Bignum randomSerial()
{
    unsigned char bytes[8];
    do {
        if (RAND_bytes(bytes, sizeof bytes) != 1)
            return Bignum(nullptr);
        // Must come before the zero test: the bytes 80 00 00 00 00 00 00 00 become all zeros here
        // and are drawn again.
        bytes[0] &= 0x7f;
    } while (std::all_of(std::begin(bytes), std::end(bytes), [](unsigned char b) { return b == 0; }));
    return Bignum(BN_bin2bn(bytes, sizeof bytes, nullptr));
}

} // namespace

// Everything CheckCard took from one file, replaced or dropped as a whole so that key, certificate
// and serial always belong together.
struct SoftwareSignatureUnit::Loaded
{
    Pkey key;
    Cert certificate;
    QString serialDecimal;
    QString serialHex;
    QString certificateBase64;
};

SoftwareSignatureUnit::SoftwareSignatureUnit(QString path, QString password)
    : m_path(std::move(path))
    , m_password(std::move(password))
{
}

// Defined here because destroying m_loaded needs the complete Loaded type, which the header only
// declares.
SoftwareSignatureUnit::~SoftwareSignatureUnit() = default;

QString SoftwareSignatureUnit::NewPassword()
{
    // 24 bytes fill 32 Base64 characters without padding. When the random source fails the answer
    // is empty, and Create refuses an empty password.
    unsigned char bytes[24];
    if (RAND_bytes(bytes, sizeof bytes) != 1)
        return {};
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(bytes), sizeof bytes).toBase64());
}

QString SoftwareSignatureUnit::Create(const QString &path, const QString &password, const QString &commonName)
{
    // An existing file may hold the only copy of a key, so the call ends before anything is
    // generated.
    if (QFileInfo::exists(path))
        return QStringLiteral("Die Datei '%1' der Signatureinheit besteht bereits.").arg(path);
    if (password.isEmpty())
        return QStringLiteral("Für die Signatureinheit fehlt das Kennwort.");

    Pkey key(EVP_EC_gen("P-256"));
    Cert certificate(X509_new());
    Bignum serial = randomSerial();
    if (!key || !certificate || !serial)
        return QStringLiteral("Der Schlüssel der Signatureinheit kann nicht erzeugt werden.");

    X509 *x = certificate.get();
    // The name belongs to the certificate: entries added to it change the subject in place, and it
    // must not be freed.
    X509_NAME *name = X509_get_subject_name(x);
    const QByteArray cn = commonName.toUtf8();
    // The chain stops at the first failure and its order counts: the subject is filled before it
    // is copied as issuer, and signing comes last because it covers all the other fields. Version
    // value 2 means X.509 v3. OpenSSL rejects a common name that is empty or longer than 64
    // characters. X509_sign answers the signature's size, hence the test for more than 0.
    const bool built = X509_set_version(x, 2) == 1 && BN_to_ASN1_INTEGER(serial.get(), X509_get_serialNumber(x))
        && X509_gmtime_adj(X509_getm_notBefore(x), 0) && X509_gmtime_adj(X509_getm_notAfter(x), 60L * 60 * 24 * 365 * 30)
        && X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char *>(cn.constData()),
                                      int(cn.size()), -1, 0)
               == 1
        && X509_set_issuer_name(x, name) == 1 && X509_set_pubkey(x, key.get()) == 1
        && X509_sign(x, key.get(), EVP_sha256()) > 0;
    if (!built)
        return QStringLiteral("Das Zertifikat der Signatureinheit kann nicht erzeugt werden.");

    const QByteArray pass = password.toUtf8();
    // The zeros leave algorithms and iteration counts to OpenSSL's defaults. The password goes in
    // as UTF-8, and CheckCard must code it the same way to open the file.
    Owned<PKCS12, PKCS12_free> p12(PKCS12_create(pass.constData(), cn.constData(), key.get(), x, nullptr, 0, 0, 0, 0, 0));
    if (!p12)
        return QStringLiteral("Die Datei der Signatureinheit kann nicht erzeugt werden.");
    unsigned char *der = nullptr;
    const int size = i2d_PKCS12(p12.get(), &der);
    if (size <= 0)
        return QStringLiteral("Die Datei der Signatureinheit kann nicht erzeugt werden.");
    const QByteArray bytes(reinterpret_cast<const char *>(der), size);
    OPENSSL_free(der);

    QString reason;
    if (!file::WriteFileAtomically(path, bytes, &reason, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return QStringLiteral("Die Datei '%1' der Signatureinheit kann nicht geschrieben werden: %2").arg(path, reason);
    return {};
}

int SoftwareSignatureUnit::CheckSoftware()
{
    return 0;
}

int SoftwareSignatureUnit::Initialize()
{
    // One object serves one session: a second call answers 3, and so does a call after Finalize.
    if (m_initialized || m_finalized)
        return 3;
    m_initialized = true;
    return 0;
}

int SoftwareSignatureUnit::CheckCard()
{
    // Dropped before reading, so after a failed repeat Sign refuses instead of going on with the
    // earlier key.
    m_loaded.reset();
    m_loadFailure.clear();
    // Read without following a link and without waiting: a FIFO under the unit's name must not
    // hang the register's start. A unit file is a few kilobytes.
    int systemError = 0;
    QString reason;
    const std::optional<QByteArray> read = platform::file::ReadPlainFile(m_path, MaxUnitFileSize, &systemError, &reason);
    // Only a missing file counts as no unit at all; every other read error is a unit that cannot
    // be used.
    if (!read && systemError == ENOENT) {
        m_loadFailure = QStringLiteral("Die Datei '%1' der Signatureinheit fehlt.").arg(m_path);
        return 2;
    }
    if (!read) {
        m_loadFailure =
            QStringLiteral("Die Datei '%1' der Signatureinheit kann nicht gelesen werden. %2").arg(m_path, reason);
        return 1;
    }
    const QByteArray &bytes = *read;
    const auto *cursor = reinterpret_cast<const unsigned char *>(bytes.constData());
    Owned<PKCS12, PKCS12_free> p12(d2i_PKCS12(nullptr, &cursor, long(bytes.size())));
    EVP_PKEY *rawKey = nullptr;
    X509 *rawCert = nullptr;
    const QByteArray pass = m_password.toUtf8();
    const bool parsed = p12 && PKCS12_parse(p12.get(), pass.constData(), &rawKey, &rawCert, nullptr) == 1;
    auto loaded = std::make_unique<Loaded>();
    // Both raw pointers get their owners before any check, so each return below frees them, even
    // when only one was set.
    loaded->key.reset(rawKey);
    loaded->certificate.reset(rawCert);
    // The last test makes sure that the certificate carries this key's public half; otherwise
    // signatures would not verify against the certificate handed out. A wrong password and damaged
    // content share one message.
    if (!parsed || !isP256(loaded->key.get()) || !loaded->certificate
        || X509_check_private_key(loaded->certificate.get(), loaded->key.get()) != 1) {
        m_loadFailure = QStringLiteral("Die Datei '%1' der Signatureinheit ist beschädigt oder passt nicht zum "
                                       "gespeicherten Kennwort.")
                            .arg(m_path);
        return 1;
    }
    Bignum serial(ASN1_INTEGER_to_BN(X509_get0_serialNumber(loaded->certificate.get()), nullptr));
    // Both texts stay null when the conversion fails; QString then becomes empty and OPENSSL_free
    // accepts null.
    char *dec = serial ? BN_bn2dec(serial.get()) : nullptr;
    char *hex = serial ? BN_bn2hex(serial.get()) : nullptr;
    loaded->serialDecimal = QString::fromLatin1(dec);
    // Hexadecimal digits without the leading zero of a whole byte.
    loaded->serialHex = QString::fromLatin1(hex).toLower();
    // BN_bn2hex writes whole bytes: serial 0x0A1B comes as "0A1B" and ends as "a1b". The size test
    // keeps a single "0".
    while (loaded->serialHex.size() > 1 && loaded->serialHex.startsWith(QLatin1Char('0')))
        loaded->serialHex.remove(0, 1);
    OPENSSL_free(dec);
    OPENSSL_free(hex);
    loaded->certificateBase64 = derBase64(loaded->certificate.get());
    // Set last, so a filled m_loaded means that every check above has passed.
    m_loaded = std::move(loaded);
    return 0;
}

int SoftwareSignatureUnit::LoadInfo()
{
    // Code 1 goes before code 2: without Initialize a loaded file does not count.
    if (!m_initialized)
        return 1;
    return m_loaded ? 0 : 2;
}

QString SoftwareSignatureUnit::CertificateSerial() const
{
    return m_loaded ? m_loaded->serialDecimal : QString();
}

QString SoftwareSignatureUnit::CertificateSerialHex() const
{
    return m_loaded ? m_loaded->serialHex : QString();
}

QString SoftwareSignatureUnit::ZdaId() const
{
    return QStringLiteral("AT0");
}

QString SoftwareSignatureUnit::Provider() const
{
    return QStringLiteral("Kein Vertrauensdiensteanbieter: AT0 (Software-Signatureinheit, nicht zertifiziert)");
}

QString SoftwareSignatureUnit::UnitKind() const
{
    return QStringLiteral("Software-Signatureinheit (nicht zertifiziert)");
}

QString SoftwareSignatureUnit::Certificate() const
{
    return m_loaded ? m_loaded->certificateBase64 : QString();
}

QString SoftwareSignatureUnit::IssuerCertificate() const
{
    // Self-signed: the certificate is its own issuer.
    return Certificate();
}

SignResult SoftwareSignatureUnit::Sign(const QByteArray &data)
{
    SignResult result;
    if (m_finalized || !m_loaded) {
        result.failure = QStringLiteral("Die Signatureinheit ist nicht bereit.");
        return result;
    }
    Owned<EVP_MD_CTX, EVP_MD_CTX_free> ctx(EVP_MD_CTX_new());
    size_t size = 0;
    // This first EVP_DigestSign has no buffer and only asks for the greatest size a DER signature
    // can take.
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha256(), nullptr, m_loaded->key.get()) != 1
        || EVP_DigestSign(ctx.get(), nullptr, &size, reinterpret_cast<const unsigned char *>(data.constData()),
                          size_t(data.size()))
               != 1) {
        result.failure = QStringLiteral("Die Signatur kann nicht erstellt werden.");
        return result;
    }
    QByteArray der(qsizetype(size), '\0');
    // Signs and sets size to the real length, which can be smaller than the buffer; the decoding
    // below therefore uses size, not der.size(). The call hashes data itself.
    if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char *>(der.data()), &size,
                       reinterpret_cast<const unsigned char *>(data.constData()), size_t(data.size()))
        != 1) {
        result.failure = QStringLiteral("Die Signatur kann nicht erstellt werden.");
        return result;
    }
    const auto *cursor = reinterpret_cast<const unsigned char *>(der.constData());
    Owned<ECDSA_SIG, ECDSA_SIG_free> sig(d2i_ECDSA_SIG(nullptr, &cursor, long(size)));
    QByteArray raw(64, '\0');
    // DER drops leading zeros, so R or S can be shorter than 32 bytes. Padding restores the fixed
    // places, R in bytes 0 to 31 and S in 32 to 63: a 31-byte R gets one zero in front, without
    // which S would move.
    if (!sig || BN_bn2binpad(ECDSA_SIG_get0_r(sig.get()), reinterpret_cast<unsigned char *>(raw.data()), 32) != 32
        || BN_bn2binpad(ECDSA_SIG_get0_s(sig.get()), reinterpret_cast<unsigned char *>(raw.data()) + 32, 32) != 32) {
        result.failure = QStringLiteral("Die Signatur kann nicht erstellt werden.");
        return result;
    }
    result.signature = raw;
    return result;
}

void SoftwareSignatureUnit::Finalize()
{
    // The flag is never cleared, so even a later CheckCard that loads the file again does not make
    // Sign work.
    m_finalized = true;
    m_loaded.reset();
}

QString SoftwareSignatureUnit::LoadFailure() const
{
    return m_loadFailure;
}

} // namespace platform::signature
