/*
 * Checks and makes detached Ed25519 signatures with libsodium. Every entry point first calls
 * sodiumReady, which starts the library once. Keys and signatures arrive as base64 text and are
 * decoded by decodeStrict, which accepts only an exact byte count. verifyArchiveSignature maps
 * each failure to a SignatureCheck value, and verifyFileSignature feeds it a file's bytes.
 * makeSigningKeys and signatureFileFor produce keys and signature files in the same text form that
 * the checker reads.
 */
#include "dialogs/download/archivesignature.h"

#include <QFile>

#include <sodium.h>

namespace kalamo {

namespace {
bool sodiumReady()
{
    // sodium_init returns 0 on first success and 1 when the library is already started, so >= 0
    // means ready. The static caches the answer for every later call, including a failure.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Strict base64: the standard alphabet, padded, nothing else but blanks and
// line breaks around it.
QByteArray decodeStrict(const QByteArray &text, qsizetype wanted)
{
    // trimmed() removes blanks and line breaks at both ends, such as the newline that
    // signatureFileFor appends.
    const QByteArray t = text.trimmed();
    const auto decoded = QByteArray::fromBase64Encoding(t, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    // An invalid character aborts the decoding, and a wrong length is rejected too. A 32-byte key
    // is 44 base64 characters and a 64-byte signature is 88. Either failure gives an empty array.
    if (!decoded || decoded.decoded.size() != wanted)
        return QByteArray();
    return decoded.decoded;
}
} // namespace

SignatureCheck verifyArchiveSignature(const QByteArray &archive, const QByteArray &signatureFile,
                                      const QString &publicKeyBase64)
{
    // A library that failed to start is reported as NoKey, the same as a bad key.
    if (!sodiumReady())
        return SignatureCheck::NoKey;
    const QByteArray key = decodeStrict(publicKeyBase64.toLatin1(), crypto_sign_PUBLICKEYBYTES);
    if (key.isEmpty())
        return SignatureCheck::NoKey;
    // The length cap is checked before decoding, so an oversized signature file is never decoded.
    if (signatureFile.size() > 1024)
        return SignatureCheck::Malformed;
    const QByteArray sig = decodeStrict(signatureFile, crypto_sign_BYTES);
    if (sig.isEmpty())
        return SignatureCheck::Malformed;
    // The call returns 0 only when the signature matches exactly these bytes under this key, and
    // any other value is Bad.
    const int r = crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(sig.constData()),
                                              reinterpret_cast<const unsigned char *>(archive.constData()),
                                              static_cast<unsigned long long>(archive.size()),
                                              reinterpret_cast<const unsigned char *>(key.constData()));
    return r == 0 ? SignatureCheck::Good : SignatureCheck::Bad;
}

SignatureCheck verifyFileSignature(const QString &path, const QByteArray &signatureFile, const QString &publicKeyBase64)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return SignatureCheck::Bad;
    return verifyArchiveSignature(f.readAll(), signatureFile, publicKeyBase64);
}

QString signatureCheckText(SignatureCheck c)
{
    switch (c) {
    case SignatureCheck::Good:
        return QStringLiteral("az aláírás érvényes");
    case SignatureCheck::NoKey:
        return QStringLiteral("nincs érvényes megbízható kulcs beállítva");
    case SignatureCheck::Malformed:
        return QStringLiteral("az aláírás hiányzik vagy hibás formátumú");
    case SignatureCheck::Bad:
        return QStringLiteral("az aláírás nem egyezik, az archívum nem hiteles");
    }
    // Reached only for a value outside the enumerators.
    return QString();
}

SigningKeys makeSigningKeys()
{
    SigningKeys k;
    if (!sodiumReady())
        return k;
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    unsigned char sk[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(pk, sk);
    k.publicKeyBase64 = QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(pk), sizeof pk).toBase64());
    k.secretKey = QByteArray(reinterpret_cast<const char *>(sk), sizeof sk);
    // Clears the stack copy of the secret key. The copy in k.secretKey stays for the caller.
    sodium_memzero(sk, sizeof sk);
    return k;
}

QByteArray signatureFileFor(const QByteArray &archive, const QByteArray &secretKey)
{
    if (!sodiumReady() || secretKey.size() != crypto_sign_SECRETKEYBYTES)
        return QByteArray();
    unsigned char sig[crypto_sign_BYTES];
    crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char *>(archive.constData()),
                         static_cast<unsigned long long>(archive.size()),
                         reinterpret_cast<const unsigned char *>(secretKey.constData()));
    // The result is the base64 of the 64 bytes plus a newline, giving the one-line form that
    // decodeStrict accepts.
    return QByteArray(reinterpret_cast<const char *>(sig), sizeof sig).toBase64() + '\n';
}

} // namespace kalamo
