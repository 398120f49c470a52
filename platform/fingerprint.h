#pragma once
#include <QString>
#include <QtGlobal>

namespace kalamo {

// Identity of an executable file: two processes are copies of the same
// program when all three values agree.
struct Fingerprint
{
    quint32 size = 0; // file size in bytes (mod 2^32)
    quint32 sum = 0;  // byte sum mod 2^32
    quint32 crc = 0;  // CRC-32, reflected 0xEDB88320, start 0xFFFFFFFF, no final inversion
    bool valid = false;

    // Twenty-four hexadecimal digits: size, sum, crc.
    QString toHex() const;
    bool operator==(const Fingerprint &o) const
    {
        return valid == o.valid && size == o.size && sum == o.sum && crc == o.crc;
    }
};

// Continues a CRC register over data (no final inversion is ever applied).
quint32 crc32Update(quint32 crc, const char *data, qsizetype len);

// Fingerprint of a file's bytes; valid == false when it cannot be read.
Fingerprint fingerprintOfFile(const QString &path);

// Fingerprint of the running executable, computed once per process.
Fingerprint fingerprintOfRunningProgram();

} // namespace kalamo
