#pragma once
// What the find window needs from the program around it: the active
// editor, the test view in front of it, and the element inspector of the
// test view, whose picked value a search can start from.
#include <QString>

class QsciScintilla;
class QWidget;

namespace kalamo {

class FindHost
{
public:
    virtual ~FindHost() = default;
    // The active document's editor; nullptr without one (a browser tab, no tabs).
    virtual QsciScintilla *editor() const = 0;
    virtual int tabCount() const = 0;
    // The window the find window belongs to and is centred on.
    virtual QWidget *mainWindow() const = 0;
    // The test view is in front of the editor; switching it off brings the editor back.
    virtual bool editorHidden() const { return false; }
    virtual void switchTestViewOff() {}

    // The element inspector: the value of its current row (empty when the
    // grid is not filled or the header row is current), and whether the grid
    // has the focus.
    virtual QString inspectorValue() const { return QString(); }
    virtual bool inspectorHasFocus() const { return false; }
    // Makes the tab of the document the inspector was filled from active.
    virtual void activateInspectedDocument() {}
    // The active tab is a browser (no document editor) that can show its
    // source; searches `text` there.  False when the tab is no such browser.
    virtual bool searchBrowserSource(const QString &text)
    {
        Q_UNUSED(text);
        return false;
    }
};

} // namespace kalamo
