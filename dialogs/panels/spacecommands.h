#pragma once
// What the workspace panels (pMunka, pMunkaBe) ask of the part of the
// program that keeps the workspaces: it sets these when it starts.
#include "core/workspace.h"

#include <QString>

#include <functional>

namespace kalamo {

// The reset boxes of the save panel ("Alapérték").
struct WorkspaceResets
{
    bool carets = false;
    bool bookmarks = false;
    bool searched = false;
    bool toolbars = false;
    bool visited = false;
    bool colours = false;
};

struct SpaceCommands
{
    // The Spaces folder.
    std::function<QString()> folder;
    // The current workspace name (empty, a name, or "Indítási munkakörnyezet").
    std::function<QString()> current;
    // SaveSpace: true when written.
    std::function<bool(const QString &name, const WorkspaceFlags &flags, const QString &oldName)> save;
    // LoadSpace from a panel or the menu.
    std::function<bool(const QString &name, bool keep)> load;
    // The keep flag of the workspace pop-up menu.
    std::function<bool()> keep;
    std::function<void(bool)> setKeep;
    // SpaceBeolvas: the workspace list changed (the pop-up menu follows).
    std::function<void()> listChanged;
    // "Alapérték": applies the checked resets at once.
    std::function<void(const WorkspaceResets &)> reset;
    // A web address in a browser tab.
    std::function<void(const QString &address)> openAddress;
};

// The one set of the program.
SpaceCommands &spaceCommands();

// No workspace file in `folder`: asks whether to show the folder in the
// file manager, and shows it on Yes.
void offerSpacesFolder(const QString &folder);

} // namespace kalamo
