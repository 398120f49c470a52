/*
 * Creates, restarts and tears down the main window of window tests. Teardown runs with a
 * BoxAnswerer that answers "No", so questions about unsaved documents do not block the test.
 */
#include "tests/support/mainwindowtest.h"

#include "core/filechooser.h"

#include <QTest>

namespace kalamo::test {

void MainWindowTest::startWindow(bool show)
{
    // The old window is deleted before the directory it runs on is replaced.
    m_win.reset();
    m_dir = std::make_unique<TempProgramDir>();
    restartWindow(show);
}

void MainWindowTest::restartWindow(bool show)
{
    if (m_win)
        closeWindow();
    m_win = std::make_unique<TfrmMain>();
    if (show) {
        m_win->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_win.get()));
    }
}

void MainWindowTest::closeWindow()
{
    BoxAnswerer no;
    no.setDefault(MsgBox::No);
    m_win->close();
    m_win.reset();
}

void MainWindowTest::stopWindow()
{
    BoxAnswerer no;
    no.setDefault(MsgBox::No);
    setFileChooser({});
    m_win.reset();
    m_dir.reset();
}

} // namespace kalamo::test
