/*
 * Computes the MD5 digest of a text through OpenSSL's EVP interface. One digest context is created
 * with the object, started afresh by each GetMD5Hash call and freed at the end, so calls on the
 * same object must not overlap.
 */
#include "Crypt.h"

#include <ComRegistry.h>
#include <Error.h>
#include <Windows1252.h>

#include <openssl/err.h>
#include <openssl/evp.h>

namespace VyxGoBDExport {

VYX_REGISTER_COM_CLASS("VyxGoBDExport.Crypt", Crypt)

struct Crypt::Context
{
    EVP_MD_CTX *digest = nullptr;
};

namespace {

// The error numbers and texts the hash service has always reported; each ends with the
// system's number of the failed call.
[[noreturn]] void fail(long number, const char *source, const char *text, unsigned long systemError)
{
    throw platform::Error(number, QString::fromLatin1(source),
                          QString::fromLatin1(text) + QString::number(systemError));
}

} // namespace

Crypt::Crypt() : m_context(new Context)
{
    m_context->digest = EVP_MD_CTX_new();
    if (!m_context->digest) {
        // The destructor does not run when a constructor throws, so the holder is freed here.
        delete m_context;
        fail(-2147171502, "MD5Hash.Class_Initialize", "Failed to obtain access to CryptoAPI, system error ",
             ERR_get_error());
    }
}

Crypt::~Crypt()
{
    EVP_MD_CTX_free(m_context->digest);
    delete m_context;
}

QString Crypt::GetMD5Hash(const QString &Value)
{
    // The encoding decides the digest: "ä" is the single byte E4 here but two bytes in UTF-8.
    const QByteArray bytes = Windows1252::Encode(Value);
    // ERR_get_error returns the oldest queued error, so a leftover from other OpenSSL work would
    // otherwise end up in the message.
    ERR_clear_error();
    if (EVP_DigestInit_ex(m_context->digest, EVP_md5(), nullptr) != 1)
        fail(-2147171534, "MD5Hash", "Failed to create CryptoAPI Hash object, system error ", ERR_get_error());
    // For an empty text the update is skipped and the same error raised, although no OpenSSL call
    // has failed.
    if (bytes.isEmpty() || EVP_DigestUpdate(m_context->digest, bytes.constData(), size_t(bytes.size())) != 1)
        fail(-2147171566, "MD5Hash", "Failed to hash data block, system error ", ERR_get_error());
    const int size = EVP_MD_CTX_get_size(m_context->digest);
    if (size <= 0 || size > EVP_MAX_MD_SIZE)
        fail(-2147171550, "MD5Hash", "Failed to obtain hash value length, system error ", ERR_get_error());
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(m_context->digest, digest, &length) != 1)
        fail(-2147171548, "MD5Hash", "Failed to obtain hash value, system error ", ERR_get_error());
    // MD5 gives 16 bytes, hence 32 digits; a byte of 10 becomes "0A".
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(digest), int(length)).toHex().toUpper());
}

} // namespace VyxGoBDExport
