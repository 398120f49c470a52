#include "core/browser.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QOpenGLContext>

#include <dlfcn.h>

// Qt's own setter of the context every GL context shares with (exported by
// QtGui for its modules; the web engine expects it to exist).
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);

namespace kalamo {

namespace {
BrowserMaker g_maker = nullptr;
bool g_made = false;
QString g_cache;

// The web library lives beside the library holding this code.
QString webLibraryPath()
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void *>(&setBrowserMaker), &info) || !info.dli_fname)
        return QString();
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath() + QStringLiteral("/libkalamo_web.so");
}

// Loads the web library once, when the first browser is wanted; loading it
// registers its maker.  The engine is large: a run that never shows a page
// never maps it.
bool loadWebLibrary()
{
    static bool tried = false;
    if (g_maker || tried)
        return g_maker != nullptr;
    tried = true;
    const QString path = webLibraryPath();
    if (path.isEmpty())
        return false;
    // The engine draws through a GL context shared with the windows.  Linked
    // in, it would have the application make that context at start-up; loaded
    // on demand, the context is made here, before the engine starts.
    if (!QOpenGLContext::globalShareContext()) {
        auto *shared = new QOpenGLContext(QCoreApplication::instance());
        shared->create();
        qt_gl_set_global_share_context(shared);
    }
    // Kept loaded for the rest of the run: browsers made by it may live until the end.
    auto *library = new QLibrary(path);
    if (!library->load()) {
        qWarning("%s", qPrintable(library->errorString()));
        delete library;
        return false;
    }
    return g_maker != nullptr;
}
} // namespace

void setBrowserMaker(BrowserMaker maker)
{
    g_maker = maker;
}

bool browserAvailable()
{
    return g_maker != nullptr || QFileInfo::exists(webLibraryPath());
}

bool browserLoaded()
{
    return g_maker != nullptr;
}

Browser *makeBrowser(QWidget *parent)
{
    if (!loadWebLibrary())
        return nullptr;
    g_made = true;
    return g_maker(parent);
}

QString browserCacheFolder()
{
    return g_cache;
}

void setBrowserCacheFolder(const QString &folder)
{
    g_cache = folder;
}

bool browserEverMade()
{
    return g_made;
}

} // namespace kalamo
