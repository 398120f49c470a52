/*
 * Computes a fingerprint of a file's bytes (length, byte sum and CRC-32) by streaming the file
 * through a 64 KiB buffer, and caches the running executable's fingerprint for the whole process.
 * crc32Update keeps no state of its own: the caller carries the register from one chunk to the
 * next, so a file read in chunks gets the same crc as one read in a single pass.
 */
#include "platform/fingerprint.h"

#include <QCoreApplication>
#include <QFile>

#include <array>

namespace kalamo {

namespace {
const std::array<quint32, 256> &crcTable()
{
    // Built once, on the first call. Each entry is the register after one byte value has been
    // shifted through eight rounds of the reflected polynomial.
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1u) ? (0xEDB88320u ^ (c >> 1)) : (c >> 1);
            t[i] = c;
        }
        return t;
    }();
    return table;
}
} // namespace

QString Fingerprint::toHex() const
{
    return QStringLiteral("%1%2%3")
        .arg(size, 8, 16, QLatin1Char('0'))
        .arg(sum, 8, 16, QLatin1Char('0'))
        .arg(crc, 8, 16, QLatin1Char('0'));
}

quint32 crc32Update(quint32 crc, const char *data, qsizetype len)
{
    const auto &t = crcTable();
    for (qsizetype i = 0; i < len; ++i)
        crc = t[(crc ^ static_cast<quint8>(data[i])) & 0xFFu] ^ (crc >> 8);
    return crc;
}

Fingerprint fingerprintOfFile(const QString &path)
{
    Fingerprint fp;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return fp;
    // An empty file still gives a valid fingerprint: size 0, sum 0 and crc 0xFFFFFFFF, because no
    // final inversion is applied.
    quint32 crc = 0xFFFFFFFFu;
    quint32 sum = 0;
    quint64 total = 0;
    QByteArray buf(1 << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 n = f.read(buf.data(), buf.size());
        // A read error discards the partial sums and returns the default fingerprint, whose valid
        // flag is false.
        if (n < 0)
            return fp;
        if (n == 0)
            break;
        crc = crc32Update(crc, buf.constData(), n);
        for (qint64 i = 0; i < n; ++i)
            sum += static_cast<quint8>(buf.at(i));
        total += static_cast<quint64>(n);
    }
    fp.size = static_cast<quint32>(total);
    fp.sum = sum;
    fp.crc = crc;
    fp.valid = true;
    return fp;
}

Fingerprint fingerprintOfRunningProgram()
{
    static const Fingerprint fp = fingerprintOfFile(QCoreApplication::applicationFilePath());
    return fp;
}

} // namespace kalamo
