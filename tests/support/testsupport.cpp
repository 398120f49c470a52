/*
 * Gives tests an isolated environment. TempProgramDir copies the built Lang and Skins folders into
 * a temporary folder, makes it the program directory and loads the messages from it. On
 * construction it also points the XDG data, config and cache variables at private folders unless
 * the test runner already did. BoxAnswerer replaces the message-box responder with a queue of
 * answers. The remaining functions copy folder trees and read or write whole files.
 */
#include "tests/support/testsupport.h"

#include "core/messages.h"
#include "platform/programdir.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace kalamo::test {

QString builtProgramDir()
{
    // The trailing slash lets callers append names directly, such as "Lang".
    return QStringLiteral(KALAMO_BIN_DIR "/");
}

bool copyTree(const QString &from, const QString &to)
{
    QDir src(from);
    if (!src.exists())
        return false;
    // The target root is created even for a source with no entries.
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        const QString rel = src.relativeFilePath(p);
        if (it.fileInfo().isDir())
            QDir().mkpath(to + QLatin1Char('/') + rel);
        else if (!QFile::copy(p, to + QLatin1Char('/') + rel))
            return false;
    }
    return true;
}

namespace {

// Desktop files (the "Open with" entry and the like) go to folders of the
// test's own: those the test runner gives every test (tests/home/<test>),
// else, for a test started by hand, temporary ones for the whole run.  Never
// the user's, and never a folder shared by tests running side by side.
void useOwnDesktopFolders()
{
    // Static and never deleted, so the folders the environment points at last for the whole run.
    // It is made only once, on the first call.
    static QTemporaryDir *own = nullptr;
    // A data home under /tests/home/ means the runner already gave this test its own folders.
    if (own || qEnvironmentVariable("XDG_DATA_HOME").contains(QLatin1String("/tests/home/")))
        return;
    own = new QTemporaryDir;
    for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
        const QString dir = own->path() + QLatin1Char('/') + QString::fromLatin1(name);
        QDir().mkpath(dir);
        qputenv(name, QFile::encodeName(dir));
    }
}

} // namespace

TempProgramDir::TempProgramDir(bool withShippedFiles)
{
    useOwnDesktopFolders();
    if (withShippedFiles) {
        copyTree(builtProgramDir() + QStringLiteral("Lang"), m_dir.path() + QStringLiteral("/Lang"));
        copyTree(builtProgramDir() + QStringLiteral("Skins"), m_dir.path() + QStringLiteral("/Skins"));
    }
    ProgramDir::setPath(m_dir.path());
    // Loaded after setPath(), so the messages come from the temporary copy.
    Messages::load(path());
}

TempProgramDir::~TempProgramDir()
{
    // Runs in the destructor body, before the m_dir member is destroyed, so the program directory
    // is reset before its folder is deleted.
    ProgramDir::reset();
}

QString TempProgramDir::path() const
{
    return ProgramDir::path();
}

BoxAnswerer::BoxAnswerer()
{
    // Queued answers are used first. After that, the default button is paired with the request's
    // own input default, as if the prefilled text were accepted.
    MsgBox::setResponder([this](const MsgBox::Request &r) {
        requests.append(r);
        if (!m_queue.isEmpty())
            return m_queue.takeFirst();
        MsgBox::Answer a;
        a.button = m_default;
        a.text = r.inputDefault;
        return a;
    });
}

BoxAnswerer::~BoxAnswerer()
{
    // Clears the responder, which captures this object, so it cannot be called after the object is
    // gone.
    MsgBox::setResponder({});
}

void BoxAnswerer::push(MsgBox::Button b, const QString &text)
{
    m_queue.append(MsgBox::Answer{b, text});
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A short write counts as failure.
    return f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened and an empty file both give an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace kalamo::test
