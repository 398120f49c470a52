#pragma once
// The search commands: find, find again, replace and go to in the active
// document (the find window), and the searches elsewhere: files under a
// folder and the Internet.
#include "core/actions.h"

#include <QObject>

#include <functional>

namespace kalamo {

class FindHost;
class FindWindow;
class FileSearchWindow;

const QList<ActionDef> &findActionDefs();

class FindCommands : public QObject
{
    Q_OBJECT
public:
    FindCommands(FindHost &host, QWidget *window);

    void connectActions(ActionTable &actions);
    FindWindow &window() const { return *m_window; }
    // The program's own file search window (made when first needed).
    FileSearchWindow &fileSearchWindow();

    // "Állományok keresése": the desktop's search tool on `folder` when one
    // is installed, else the program's own file search.
    void searchFiles(const QString &folder);
    // The folder a file search starts in: the active document's folder, else
    // the program directory.
    QString fileSearchFolder() const;

    // Opens an address in a browser tab (the window's browser-tab command).
    std::function<void(const QString &)> openAddress;
    // Opens a file as a document.
    std::function<void(const QString &)> openFile;
    // Starts a program with its arguments, detached; false when it could not start.
    std::function<bool(const QStringList &)> startProgram;

private:
    FindHost &m_host;
    QWidget *m_parent;
    FindWindow *m_window;
    FileSearchWindow *m_files = nullptr;
};

} // namespace kalamo
