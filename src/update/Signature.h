#pragma once

#include <QByteArray>
#include <QString>

namespace ditmora::update {

// More than this is no signature file; it is neither downloaded nor read.
inline constexpr qint64 kSignatureFileMaxBytes = 1024;

// True only when signatureFile holds exactly one Ed25519 detached signature (64
// bytes) that the publisher's 32-byte publicKey made over the whole of file.
// A missing or unreadable file, a signature of any other length, or a key that
// is not 32 bytes never verifies.
bool hasValidSignature(const QString& file, const QString& signatureFile, const QByteArray& publicKey);

}  // namespace ditmora::update
