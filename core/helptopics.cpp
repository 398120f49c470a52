/*
 * Maps help topic numbers to page files under Data/help in the program directory, and lists the
 * topics in the order of the contents page.
 */
#include "core/helptopics.h"

#include "platform/programdir.h"

#include <QFileInfo>

namespace kalamo {

const QList<int> &allHelpTopics()
{
    // Built once on the first call and returned by reference, so every caller shares one list.
    static const QList<int> topics = {
        HelpGeneral,        HelpMainWindow,     HelpShortcuts,      HelpEditor,         HelpElementDialogs,
        HelpTextHandling,   HelpFind,           HelpGoto,           HelpClipboard,      HelpColourPicker,
        HelpTable,          HelpCodeTemplates,  HelpFileTemplates,  HelpPageWizards,    HelpNewWebSite,
        HelpDocumentProperties, HelpTestView,   HelpBrowserTab,     HelpLinkCheck,      HelpLeftPanel,
        HelpFileManager,    HelpFtp,            HelpWorkspaces,     HelpScriptLibrary,  HelpScriptInsert,
        HelpScriptConvert,  HelpSpelling,       HelpOptions,        HelpDownloadCentre, HelpHelpMenu,
    };
    return topics;
}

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
    // A negative topic never counts as present, even if a file of that name exists; otherwise the
    // path must be a readable regular file.
    return topic >= 0 && info.isFile() && info.isReadable();
}

} // namespace kalamo
