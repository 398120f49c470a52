#include "core/browser.h"

namespace kalamo {

namespace {
BrowserMaker g_maker = nullptr;
bool g_made = false;
QString g_cache;
} // namespace

void setBrowserMaker(BrowserMaker maker)
{
    g_maker = maker;
}

bool browserAvailable()
{
    return g_maker != nullptr;
}

Browser *makeBrowser(QWidget *parent)
{
    if (!g_maker)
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
