#pragma once
#include <QObject>

namespace kalamo {

class ActionTable;
class DocPage;
class DocumentManager;
class EditorDisplay;

// The highlighter menu (pHigh), the word-wrap command and the dynamic menu:
// the menu's tag is the current highlighter shared by tab changes, opening
// and the menu entries.
class HighlightMenu : public QObject
{
    Q_OBJECT
public:
    HighlightMenu(ActionTable &actions, EditorDisplay &display, DocumentManager &docs, QObject *parent);

    // The highlighter menu's tag: the current highlighter index.
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    // The tab change: the menu takes the tab's highlighter, which is applied.
    void followPage(DocPage *page);
    // Applies the menu's tag to the active document (HighLightErvenyesit).
    void HighLightErvenyesit(bool choose);
    // A highlighter menu entry (tag 0..6).
    void mihtmlClick(int tag);
    // Shows or hides the HTML-only commands, menus and toolbars for highlighter `index`.
    void applyDynamicMenu(int index);

private:
    ActionTable &m_actions;
    EditorDisplay &m_display;
    DocumentManager &m_docs;
    int m_tag = 0;
};

// The highlighter menu's caption for an entry: the entry's caption padded
// with blanks to at least 10 characters.
QString highlighterMenuCaption(const QString &entryCaption);

} // namespace kalamo
