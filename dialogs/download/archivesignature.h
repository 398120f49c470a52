#pragma once
// The authenticity of a component archive: a detached Ed25519 signature over
// the archive's bytes, made by the maker with the secret key whose public
// half the program trusts (option row 72).
//
// Format: the service keeps "<archive>.sig" next to each archive; it holds
// the 64-byte signature in base64 (standard alphabet, padded), as one line.
// The trusted key is the 32-byte public key in base64.
#include <QByteArray>
#include <QString>

namespace kalamo {

enum class SignatureCheck {
    Good,
    NoKey,     // the trusted key is missing or not a 32-byte key
    Malformed, // the signature file is not one base64 signature of 64 bytes
    Bad,       // the signature does not match the archive
};

// Checks `archive` against the text of its signature file.
SignatureCheck verifyArchiveSignature(const QByteArray &archive, const QByteArray &signatureFile,
                                      const QString &publicKeyBase64);
// A file's bytes against a signature (reads the file; a missing file is Bad).
SignatureCheck verifyFileSignature(const QString &path, const QByteArray &signatureFile,
                                   const QString &publicKeyBase64);
// Words for the event log.
QString signatureCheckText(SignatureCheck c);

// The maker's side, used by the tests: a new key pair (base64 public key,
// raw 64-byte secret key) and the signature file of some bytes.
struct SigningKeys
{
    QString publicKeyBase64;
    QByteArray secretKey;
};
SigningKeys makeSigningKeys();
QByteArray signatureFileFor(const QByteArray &archive, const QByteArray &secretKey);

} // namespace kalamo
