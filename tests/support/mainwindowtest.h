#pragma once
// The base of tests that need the program's main window: a fresh temporary
// program directory and a shown main window per test, and the parts of the
// window at hand.
#include "app/filecommands.h"
#include "app/highlightmenu.h"
#include "app/mainwindow.h"
#include "app/webtab.h"
#include "core/actions.h"
#include "core/doceditor.h"
#include "core/documentmanager.h"
#include "core/editordisplay.h"
#include "editing/editinghub.h"
#include "tests/support/testsupport.h"

#include <QObject>

#include <memory>

namespace kalamo::test {

class MainWindowTest : public QObject
{
protected:
    // A new temporary program directory (with the shipped files) and a main
    // window on it; `show` shows the window and waits until it is exposed.
    void startWindow(bool show = true);
    // A new main window on the same program directory, as after a restart
    // (the old window, if any, is closed first).
    void restartWindow(bool show = true);
    // Closes the window as the user does (the settings are written; the
    // questions about unsaved documents are answered "No") and deletes it.
    void closeWindow();
    // Closes every document answering "No" to the questions, forgets the
    // test's file chooser, deletes the window and the directory.
    void stopWindow();

    DocumentManager &docs() const { return m_win->documents(); }
    DocEditor *active() const { return m_win->documents().active(); }

    std::unique_ptr<TempProgramDir> m_dir;
    std::unique_ptr<TfrmMain> m_win;
};

} // namespace kalamo::test
