/*
 * Checks that fingerprintOfFile reports a file's size, unsigned byte sum and CRC. The cases are a
 * known vector, a large pseudo-random file checked against a local bitwise CRC, an empty file, a
 * missing file, and the running program's own executable.
 */
#include "platform/fingerprint.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kalamo;

namespace {
// Bitwise CRC without a table, as a reference.
quint32 referenceCrc(const QByteArray &data)
{
    // Reflected CRC-32 polynomial, starting from all ones with no final inversion, so empty input
    // returns 0xFFFFFFFF, as the empty-file case expects.
    quint32 c = 0xFFFFFFFFu;
    for (char ch : data) {
        c ^= static_cast<quint8>(ch);
        for (int k = 0; k < 8; ++k)
            c = (c & 1u) ? (c >> 1) ^ 0xEDB88320u : (c >> 1);
    }
    return c;
}

QString writeTemp(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    // A failed open or a short write returns an empty path instead of a path to a partial file.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return QString();
    return path;
}
} // namespace

class TstFingerprint : public QObject
{
    Q_OBJECT
private slots:
    void checkVector()
    {
        QTemporaryDir dir;
        const QString path = writeTemp(dir, QStringLiteral("v"), QByteArray("123456789"));
        const Fingerprint fp = fingerprintOfFile(path);
        QVERIFY(fp.valid);
        QCOMPARE(fp.size, 9u);
        // The digits '1' to '9' are bytes 49 to 57, summing to 477 (0x1dd); toHex below writes
        // size, sum and CRC as eight hex digits each.
        QCOMPARE(fp.sum, 477u);
        QCOMPARE(fp.crc, 0x340BC6D9u);
        QCOMPARE(fp.toHex(), QStringLiteral("00000009000001dd340bc6d9"));
    }

    void largeFileMatchesReference()
    {
        // Longer than the read buffer, with every byte value, so that chunk
        // boundaries and the unsigned byte sum both matter.
        QByteArray bytes;
        quint32 x = 12345;
        for (int i = 0; i < 200000; ++i) {
            // Linear congruential step; only the top byte of each state is kept.
            x = x * 1103515245u + 12345u;
            bytes.append(static_cast<char>(x >> 24));
        }
        quint32 sum = 0;
        for (char c : bytes)
            sum += static_cast<quint8>(c);

        QTemporaryDir dir;
        const Fingerprint fp = fingerprintOfFile(writeTemp(dir, QStringLiteral("big"), bytes));
        QVERIFY(fp.valid);
        QCOMPARE(fp.size, 200000u);
        QCOMPARE(fp.sum, sum);
        QCOMPARE(fp.crc, referenceCrc(bytes));
    }

    void emptyAndMissingFiles()
    {
        QTemporaryDir dir;
        const Fingerprint empty = fingerprintOfFile(writeTemp(dir, QStringLiteral("e"), QByteArray()));
        QVERIFY(empty.valid);
        QCOMPARE(empty.size, 0u);
        QCOMPARE(empty.crc, 0xFFFFFFFFu);

        const Fingerprint missing = fingerprintOfFile(dir.filePath(QStringLiteral("nope")));
        QVERIFY(!missing.valid);
        // A missing file must not compare equal to an empty one, though neither has content.
        QVERIFY(!(missing == empty));
    }

    void runningProgramIsItsFile()
    {
        const Fingerprint own = fingerprintOfRunningProgram();
        QVERIFY(own.valid);
        // The size is also checked against the file system, so the test covers more than
        // self-consistency.
        QCOMPARE(own, fingerprintOfFile(QCoreApplication::applicationFilePath()));
        QCOMPARE(qint64(own.size), QFileInfo(QCoreApplication::applicationFilePath()).size());
    }
};

QTEST_GUILESS_MAIN(TstFingerprint)
#include "tst_fingerprint.moc"
