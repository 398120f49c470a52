#include "core/eventlog.h"

#include "core/msgbox.h"
#include "platform/programdir.h"
#include "varnel/varnel.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>

namespace kalamo {

QString eventLogPath()
{
    return ProgramDir::file(QStringLiteral("events.log"));
}

bool EventsBe(const QString &message, bool show)
{
    if (show)
        MsgBox::error(message);
    const QString path = eventLogPath();
    // The log must stay writable for the owner; a failure here means nothing is recorded.
    if (QFile::exists(path)
        && !QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner | QFile::ReadOwner))
        return false;
    QString key = message;
    key.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    key.replace(QLatin1Char('\n'), QLatin1Char(' '));
    key.replace(QLatin1Char('\r'), QLatin1Char(' '));
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale loc = QLocale::system();
    const QByteArray section = loc.toString(now.date(), QLocale::ShortFormat).toUtf8();
    const QByteArray value = loc.toString(now.time(), QStringLiteral("HH:mm:ss")).toUtf8();
    return D_IniBeS(QFile::encodeName(path).constData(), section.constData(), key.toUtf8().constData(),
                    value.constData())
        == nullptr;
}

} // namespace kalamo
