#pragma once
#include <QString>

#include <optional>

namespace kalamo {

// The old binary settings record Data/kalamo.cfg: fixed records of 1408
// bytes of which only the first is read; the program never writes it.
// Its presence marks a start that is not the first one.
struct LegacyConfig
{
    static constexpr int RecordSize = 1408;

    int value620 = 46;   // raised to at least 46; nothing else uses it
    int fileTabTag = 0;  // offset 880: tag of the file panel's page control
    QString ftpServer;   // offset 896: default FTP server address
    QString ftpUser;     // offset 1152: default FTP user name
};

// Nothing when the file is missing, cannot be read or holds no whole record
// (first run).  Only a regular file is read (readOwnFile); anything else at
// the path (a FIFO, a folder, a link to nothing or to a device, a file too
// large) is refused: the defaults come back (the start is not a first one)
// and `refused` gets the reason.
std::optional<LegacyConfig> readLegacyConfig(const QString &path, QString *refused = nullptr);
// The program directory's Data/kalamo.cfg.
std::optional<LegacyConfig> readLegacyConfig(QString *refused = nullptr);

} // namespace kalamo
