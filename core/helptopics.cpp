#include "core/helptopics.h"

#include "platform/programdir.h"

#include <QFileInfo>

namespace kalamo {

QString helpTopicFolder()
{
    return ProgramDir::file(QStringLiteral("Data/help"));
}

QString helpTopicPath(int topic)
{
    return ProgramDir::file(QStringLiteral("Data/help/%1.html").arg(topic));
}

bool helpTopicExists(int topic)
{
    const QFileInfo info(helpTopicPath(topic));
    return topic >= 0 && info.isFile() && info.isReadable();
}

} // namespace kalamo
