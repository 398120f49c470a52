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
// (first run).
std::optional<LegacyConfig> readLegacyConfig(const QString &path);
// The program directory's Data/kalamo.cfg.
std::optional<LegacyConfig> readLegacyConfig();

} // namespace kalamo
