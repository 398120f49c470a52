#include "core/legacycfg.h"
#include "platform/programdir.h"
#include "varnel/profile_core.h"
#include "varnel/safefile.h"

#include <QFile>
#include <QtEndian>

namespace kalamo {

namespace {

qint32 int32At(const QByteArray &rec, int offset)
{
    return qFromLittleEndian<qint32>(rec.constData() + offset);
}

// A length byte followed by up to 255 Windows-1250 characters.
QString shortStringAt(const QByteArray &rec, int offset)
{
    const int len = static_cast<unsigned char>(rec[offset]);
    QByteArray bytes = rec.mid(offset + 1, len);
    // A name ends at a NUL, and holds no control characters: a server or a
    // user name with them would mean something else to the protocol.
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    QString text = ini::decodeCp1250(bytes);
    text.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
    return text;
}

} // namespace

std::optional<LegacyConfig> readLegacyConfig(const QString &path, QString *refused)
{
    OwnFileError error = OwnFileError::None;
    const std::optional<QByteArray> file = readOwnFile(path, FileLimit::Profile, refused, &error);
    if (!file) {
        if (error == OwnFileError::Missing || error == OwnFileError::Unreadable) {
            if (refused)
                refused->clear();
            return std::nullopt;
        }
        return LegacyConfig();
    }
    const QByteArray rec = file->left(LegacyConfig::RecordSize);
    if (rec.size() < LegacyConfig::RecordSize)
        return std::nullopt;
    LegacyConfig c;
    c.value620 = qMax(46, int(int32At(rec, 620)));
    c.fileTabTag = int32At(rec, 880);
    c.ftpServer = shortStringAt(rec, 896);
    c.ftpUser = shortStringAt(rec, 1152);
    return c;
}

std::optional<LegacyConfig> readLegacyConfig(QString *refused)
{
    return readLegacyConfig(ProgramDir::file(QStringLiteral("Data/kalamo.cfg")), refused);
}

} // namespace kalamo
