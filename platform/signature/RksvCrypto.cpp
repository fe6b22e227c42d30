/*
 * Turns receipt data into the byte forms of a register receipt and reads them back: chain value,
 * encrypted turnover counter, compact JWS, machine-readable code and QR picture. A payload goes
 * through JwsSigningInput to a signing unit, JwsCompact joins payload and signature, and that text
 * then feeds ChainValue and MachineReadableCode. The readers split and strictly decode the text,
 * so malformed input comes back as an empty value, none or false. The one state kept between calls
 * is a mutex-guarded cache of public keys behind VerifyEs256.
 */
#include "RksvCrypto.h"

#include <Error.h>

#include <QCryptographicHash>
#include <QHash>
#include <QMutex>
#include <QStringList>

#include <openssl/ecdsa.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/x509.h>

#include <qrencode.h>

#include <memory>

namespace platform::signature::RksvCrypto {

namespace {

// The two alphabets are not interchangeable: '+' and '/' here are '-' and '_' in the URL form.
// Keys, counters and certificates use this one, JWS parts the other without '='.
constexpr auto Base64 = QByteArray::Base64Encoding;
constexpr auto Base64Url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

QByteArray sha256(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// Qt's default decoding skips characters outside the alphabet; the abort option makes one such
// character fail the whole text. An empty text still decodes, to an empty array, so callers that
// need bytes check the length themselves.
std::optional<QByteArray> decodeStrict(const QString &text, QByteArray::Base64Options options)
{
    const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(),
                                                        options | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return decoded.decoded;
}

std::optional<QByteArray> aesKey(const QString &keyBase64)
{
    const auto key = decodeStrict(keyBase64.trimmed(), Base64);
    // The cipher reads 32 bytes from the key's pointer whatever the array's length, so a shorter
    // key must stop here.
    if (!key || key->size() != Constants::AesKeyBytes)
        return std::nullopt;
    return key;
}

// AES-256 in counter mode over data, the counter block starting at the first 16 bytes of
// SHA-256 over register ID and receipt number (the regulation's section "Verschlüsselung des
// Umsatzzählers"). Encryption and decryption are the same operation.
std::optional<QByteArray> turnoverCipher(const QByteArray &key, const QString &kassenId, const QString &belegNr,
                                         const QByteArray &data)
{
    // The block is not stored beside the ciphertext but derived again for decryption, so both
    // texts must be exactly those used when encrypting.
    const QByteArray iv = sha256((kassenId + belegNr).toUtf8()).left(16);
    std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX *)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    // The spare 16 bytes are room for one more cipher block. Counter mode gives as many bytes as
    // it takes: for an 8-byte counter the 24 bytes are cut back to 8 below.
    QByteArray out(data.size() + 16, '\0');
    int written = 0;
    int tail = 0;
    if (!ctx
        || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_ctr(), nullptr,
                              reinterpret_cast<const unsigned char *>(key.constData()),
                              reinterpret_cast<const unsigned char *>(iv.constData()))
               != 1
        || EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char *>(out.data()), &written,
                             reinterpret_cast<const unsigned char *>(data.constData()), int(data.size()))
               != 1
        || EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char *>(out.data()) + written, &tail) != 1)
        return std::nullopt;
    out.truncate(written + tail);
    return out;
}

// Checks the number of parts only, not their content: ".." passes as three empty parts. A list
// that is not empty has exactly three entries, which lets callers use at(1) and at(2) after one
// test.
QStringList jwsParts(const QString &jws)
{
    const QStringList parts = jws.split(QLatin1Char('.'));
    return parts.size() == 3 ? parts : QStringList();
}

} // namespace

// The text is taken as it stands, without trimming, so one changed character gives another value.
// Eight bytes make 12 characters, the last of them '='.
QString ChainValue(const QString &previous)
{
    // "Sig-Voriger-Beleg": SHA-256 over the UTF-8 text, the first N = 8 bytes, Base64.
    return QString::fromLatin1(sha256(previous.toUtf8()).left(Constants::ChainValueBytes).toBase64(Base64));
}

QString GenerateAesKey()
{
    QByteArray key(Constants::AesKeyBytes, '\0');
    // The buffer starts as zeros, so a failed call must not pass unnoticed: it would hand out a
    // key known in advance.
    if (RAND_bytes(reinterpret_cast<unsigned char *>(key.data()), int(key.size())) != 1)
        throw platform::Error(5, QStringLiteral("RksvCrypto"),
                              QStringLiteral("Der Zufallsgenerator liefert keinen AES-Schlüssel."));
    return QString::fromLatin1(key.toBase64(Base64));
}

bool IsAesKey(const QString &keyBase64)
{
    return aesKey(keyBase64).has_value();
}

// Trims like aesKey, so a key with a trailing line end gives the same value as without. The text
// is not checked to be a key here; IsAesKey does that.
QString AesKeyCheckValue(const QString &keyBase64)
{
    // "Prüfwert des AES-Schlüssels": SHA-256 over the Base64 text of the key, N = 3 bytes,
    // Base64 with the padding removed.
    return QString::fromLatin1(
        sha256(keyBase64.trimmed().toUtf8()).left(Constants::CheckValueBytes).toBase64(Base64 | QByteArray::OmitTrailingEquals));
}

QString EncryptTurnover(const QString &keyBase64, const QString &kassenId, const QString &belegNr, qint64 cents)
{
    const auto key = aesKey(keyBase64);
    if (!key)
        return {};
    QByteArray plain(Constants::TurnoverBytes, '\0');
    // The unsigned copy keeps the two's complement pattern of a negative counter and shifts in
    // zeros.
    quint64 bits = quint64(cents);
    // Fills from the last byte backwards, lowest bits first. 1234 cents are 0x04D2 and become six
    // zero bytes, 04, D2; -1 becomes eight bytes FF.
    for (int i = Constants::TurnoverBytes - 1; i >= 0; --i) {
        plain[i] = char(bits & 0xff);
        bits >>= 8;
    }
    const auto encrypted = turnoverCipher(*key, kassenId, belegNr, plain);
    return encrypted ? QString::fromLatin1(encrypted->toBase64(Base64)) : QString();
}

std::optional<qint64> DecryptTurnover(const QString &keyBase64, const QString &kassenId, const QString &belegNr,
                                      const QString &encrypted)
{
    const auto key = aesKey(keyBase64);
    const auto cipher = decodeStrict(encrypted, Base64);
    // An empty cipher has no first byte to take the sign from, and more than 8 bytes do not fit
    // the result. A wrong key or receipt number is not noticed: counter mode carries no check and
    // yields another number.
    if (!key || !cipher || cipher->isEmpty() || cipher->size() > 8)
        return std::nullopt;
    const auto plain = turnoverCipher(*key, kassenId, belegNr, *cipher);
    if (!plain)
        return std::nullopt;
    // Two's complement of any length up to 8 bytes: sign-extend from the first byte.
    quint64 bits = (quint8(plain->at(0)) & 0x80) ? ~quint64(0) : 0;
    // Bytes FF 38 have the sign bit set, so bits starts as all ones and ends as -200; 04 D2 starts
    // from zero and gives 1234. With 8 bytes the start value is shifted out completely.
    for (const char byte : *plain)
        bits = (bits << 8) | quint8(byte);
    return qint64(bits);
}

// Three bytes make the four characters "U1RP". DecryptTurnover would accept that length too, so a
// caller must tell cancellations apart first.
QString CancellationField()
{
    return QString::fromLatin1(QByteArray(Constants::CancellationMarker).toBase64(Base64));
}

// JwsCompact builds its text from this same function, which keeps the signed bytes and the stored
// text identical. The header's coding is part of what is signed, so its constant must not change
// by even a space.
QByteArray JwsSigningInput(const QString &payload)
{
    return QByteArray(Constants::JwsHeader).toBase64(Base64Url) + '.' + payload.toUtf8().toBase64(Base64Url);
}

// The signature's length is not checked, which is what lets JwsCompactFailed pass a text. A real
// one has 64 bytes and makes 86 characters.
QString JwsCompact(const QString &payload, const QByteArray &signature)
{
    return QString::fromLatin1(JwsSigningInput(payload) + '.' + signature.toBase64(Base64Url));
}

QString JwsCompactFailed(const QString &payload)
{
    // A failed unit: the text takes the signature's place, Base64URL-coded like a signature.
    return JwsCompact(payload, QByteArray(Constants::FailedSignature));
}

// False also covers a text that is no JWS, so it does not prove that a signature is present.
bool IsFailedSignature(const QString &jws)
{
    const QStringList parts = jwsParts(jws);
    if (parts.isEmpty())
        return false;
    const auto signature = decodeStrict(parts.at(2), Base64Url);
    return signature && *signature == QByteArray(Constants::FailedSignature);
}

// Decodes without verifying the signature. An empty answer can also come from a JWS whose payload
// is empty.
QString JwsPayload(const QString &jws)
{
    const QStringList parts = jwsParts(jws);
    if (parts.isEmpty())
        return {};
    const auto payload = decodeStrict(parts.at(1), Base64Url);
    return payload ? QString::fromUtf8(*payload) : QString();
}

QByteArray JwsSignature(const QString &jws)
{
    const QStringList parts = jwsParts(jws);
    if (parts.isEmpty())
        return {};
    return decodeStrict(parts.at(2), Base64Url).value_or(QByteArray());
}

QString MachineReadableCode(const QString &jws)
{
    // "Maschinenlesbarer Code": the JWS payload, "_", the signature value in Base64 (not URL).
    const QStringList parts = jwsParts(jws);
    if (parts.isEmpty())
        return {};
    const auto payload = decodeStrict(parts.at(1), Base64Url);
    const auto signature = decodeStrict(parts.at(2), Base64Url);
    if (!payload || !signature)
        return {};
    // The signature is coded anew, not copied: 64 bytes give 88 characters ending in "==".
    // Standard Base64 has no '_', so the last '_' in the code is the separator.
    return QString::fromUtf8(*payload) + QLatin1Char('_') + QString::fromLatin1(signature->toBase64(Base64));
}

namespace {

using PublicKey = std::shared_ptr<EVP_PKEY>;

// The P-256 public key of a certificate (DER in standard Base64); none when the text is no
// such certificate.
PublicKey readPublicKey(const QString &certificateBase64)
{
    const auto der = decodeStrict(certificateBase64, Base64);
    if (!der)
        return {};
    // d2i_X509 moves the pointer it is given past the bytes it read, so it gets a copy.
    const auto *cursor = reinterpret_cast<const unsigned char *>(der->constData());
    std::unique_ptr<X509, void (*)(X509 *)> certificate(d2i_X509(nullptr, &cursor, long(der->size())), X509_free);
    if (!certificate)
        return {};
    // X509_get_pubkey answers a reference of its own, so the key outlives the certificate, which
    // is freed on return.
    PublicKey key(X509_get_pubkey(certificate.get()), EVP_PKEY_free);
    if (!key || EVP_PKEY_get_bits(key.get()) != 256 || EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_EC)
        return {};
    return key;
}

// A register signs every receipt with the same one or two certificates: each is decoded once
// and its key kept by the certificate's text (a text that is no certificate too, as none).
PublicKey publicKey(const QString &certificateBase64)
{
    constexpr qsizetype Kept = 16;
    static QMutex mutex;
    static QHash<QString, PublicKey> keys;
    // The lock is held while a certificate is parsed too, so two threads do not decode the same
    // one twice. Callers get a shared pointer, so a key in use survives the clearing below.
    const QMutexLocker lock(&mutex);
    if (const auto found = keys.constFind(certificateBase64); found != keys.cend())
        return *found;
    // With 16 entries kept, a new text empties the whole table before it is stored; the others are
    // parsed again when next asked for.
    if (keys.size() >= Kept)
        keys.clear();
    return *keys.insert(certificateBase64, readPublicKey(certificateBase64));
}

} // namespace

bool VerifyEs256(const QString &certificateBase64, const QByteArray &data, const QByteArray &signature)
{
    // The two reads of 32 bytes below rely on this length. The failure text has 34 bytes and ends
    // here as well.
    if (signature.size() != 64)
        return false;
    const PublicKey key = publicKey(certificateBase64);
    if (!key)
        return false;

    // JWS carries R and S side by side; OpenSSL verifies the DER sequence of the two.
    std::unique_ptr<ECDSA_SIG, void (*)(ECDSA_SIG *)> sig(ECDSA_SIG_new(), ECDSA_SIG_free);
    BIGNUM *r = BN_bin2bn(reinterpret_cast<const unsigned char *>(signature.constData()), 32, nullptr);
    BIGNUM *s = BN_bin2bn(reinterpret_cast<const unsigned char *>(signature.constData()) + 32, 32, nullptr);
    // ECDSA_SIG_set0 takes over r and s only when it succeeds, so on this path they are freed by
    // hand; BN_free accepts null.
    if (!sig || !r || !s || ECDSA_SIG_set0(sig.get(), r, s) != 1) {
        BN_free(r);
        BN_free(s);
        return false;
    }
    // A null pointer makes i2d_ECDSA_SIG allocate the buffer. OPENSSL_free is a macro, hence the
    // lambda as deleter.
    unsigned char *derSig = nullptr;
    const int derSize = i2d_ECDSA_SIG(sig.get(), &derSig);
    if (derSize <= 0)
        return false;
    std::unique_ptr<unsigned char, void (*)(void *)> derOwner(derSig, [](void *p) { OPENSSL_free(p); });

    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX *)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // The call hashes data itself, so callers pass the plain signing input, not a digest. A
    // mismatch answers 0 and an error may be negative, so only 1 counts.
    return ctx && EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key.get()) == 1
        && EVP_DigestVerify(ctx.get(), derSig, size_t(derSize), reinterpret_cast<const unsigned char *>(data.constData()),
                            size_t(data.size()))
               == 1;
}

QImage QrCode(const QString &text)
{
    constexpr int Margin = 3;
    constexpr int ModuleSize = 2;
    const QByteArray utf8 = text.toUtf8();
    // Version 0 lets the library take the smallest code that holds the bytes at this correction
    // level.
    std::unique_ptr<QRcode, void (*)(QRcode *)> code(
        QRcode_encodeData(int(utf8.size()), reinterpret_cast<const unsigned char *>(utf8.constData()), 0, QR_ECLEVEL_M),
        QRcode_free);
    if (!code)
        return {};
    // A code of 21 modules gives (21 + 6) * 2 = 54 pixels a side.
    const int side = (code->width + 2 * Margin) * ModuleSize;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QRgb black = qRgb(0, 0, 0);
    for (int y = 0; y < code->width; ++y) {
        for (int x = 0; x < code->width; ++x) {
            // Only the lowest bit tells black from white; the other bits of the byte describe the
            // module's role.
            if (!(code->data[y * code->width + x] & 1))
                continue;
            for (int dy = 0; dy < ModuleSize; ++dy) {
                // Module 0 starts at pixel (0 + 3) * 2 = 6 and covers pixels 6 and 7, in both
                // directions.
                QRgb *line = reinterpret_cast<QRgb *>(image.scanLine((y + Margin) * ModuleSize + dy));
                for (int dx = 0; dx < ModuleSize; ++dx)
                    line[(x + Margin) * ModuleSize + dx] = black;
            }
        }
    }
    return image;
}

} // namespace platform::signature::RksvCrypto
