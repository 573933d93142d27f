/*
 * Checks a file against a detached Ed25519 signature with libsodium. The key and signature lengths
 * are checked first, then the file is mapped into memory and verified in one call.
 */
#include "update/Signature.h"

#include <QFile>

#include <sodium.h>

namespace ditmora::update {

bool hasValidSignature(const QString& file, const QString& signatureFile, const QByteArray& publicKey)
{
    // sodium_init must succeed before any libsodium call, and a negative result means the library
    // could not start.
    if (sodium_init() < 0 || publicKey.size() != crypto_sign_PUBLICKEYBYTES)
        return false;

    QFile signature(signatureFile);
    if (!signature.open(QIODevice::ReadOnly) || signature.size() > kSignatureFileMaxBytes)
        return false;
    const QByteArray sig = signature.readAll();
    if (sig.size() != crypto_sign_BYTES)
        return false;

    QFile program(file);
    if (!program.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = program.size();
    // The file is mapped rather than copied: a setup program can be large.
    const uchar* bytes = size > 0 ? program.map(0, size) : nullptr;
    if (size > 0 && !bytes)
        return false;
    // An empty file maps to nothing, so a one-byte placeholder gives the verifier a non-null
    // pointer while the length passed stays 0.
    static const unsigned char kNothing = 0;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(sig.constData()),
                                       bytes ? bytes : &kNothing, static_cast<unsigned long long>(size),
                                       reinterpret_cast<const unsigned char*>(publicKey.constData())) == 0;
}

}  // namespace ditmora::update
