/*
 * Resolves the program directory. A path stored by setPath wins until reset clears it; otherwise
 * the executable's folder is used. Both forms are cleaned and end in one slash, so file() only has
 * to append.
 */
#include "platform/programdir.h"

#include <QCoreApplication>
#include <QDir>

namespace kalamo {

namespace {
QString &overridePath()
{
    static QString p;
    return p;
}

QString withSlash(QString p)
{
    if (!p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    return p;
}
} // namespace

QString ProgramDir::path()
{
    if (!overridePath().isEmpty())
        return overridePath();
    return withSlash(QDir::cleanPath(QCoreApplication::applicationDirPath()));
}

QString ProgramDir::file(const QString &relative)
{
    return path() + relative;
}

void ProgramDir::setPath(const QString &dir)
{
    // A relative dir is made absolute against the current folder. For example, "/tmp/x/" cleans to
    // "/tmp/x" and is stored as "/tmp/x/".
    overridePath() = withSlash(QDir::cleanPath(QDir(dir).absolutePath()));
}

void ProgramDir::reset()
{
    overridePath().clear();
}

} // namespace kalamo
