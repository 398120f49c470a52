/*
 * Connects the highlighter menu entries, the dynamic-menu command and the word-wrap command to the
 * editor display and the document manager. A click on an entry or a tab change stores a
 * highlighter index in m_tag, then HighLightErvenyesit applies it to the active page, checks the
 * matching entry, retitles the pHigh menu and, when the dynamic menu is on, calls
 * applyDynamicMenu. applyDynamicMenu shows or hides every HTML-level action, the menus made only
 * of such actions, and the HTML toolbars. It marks the toolbars it hides so that later it shows
 * only those again. The window is reached through parent(), so the object must be parented to the
 * main window after its menus and toolbars exist.
 */
#include "app/highlightmenu.h"

#include "app/appactions.h"
#include "core/actions.h"
#include "core/doceditor.h"
#include "core/documentmanager.h"
#include "core/editordisplay.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QWidget>

namespace kalamo {

QString highlighterMenuCaption(const QString &entryCaption)
{
    // Shorter captions are padded with blanks on the right and longer ones are kept whole. For
    // example, "PHP" becomes "PHP" followed by 7 blanks.
    return entryCaption.leftJustified(10, QLatin1Char(' '));
}

HighlightMenu::HighlightMenu(ActionTable &actions, EditorDisplay &display, DocumentManager &docs, QObject *parent)
    : QObject(parent)
    , m_actions(actions)
    , m_display(display)
    , m_docs(docs)
{
    setObjectName(QStringLiteral("highlightMenu"));
    const QStringList &names = highlighterActionNames();
    for (int i = 0; i < names.size(); ++i) {
        QAction *a = actions.act(names[i]);
        a->setProperty("tag", i);
        connect(a, &QAction::triggered, this, [this, i] { mihtmlClick(i); });
    }
    connect(actions.act("mi_dynamicmenubar"), &QAction::triggered, this, [this](bool on) {
        // With a document open, re-applying the tag also calls applyDynamicMenu when the command
        // is now checked.
        if (m_docs.active())
            HighLightErvenyesit(true);
        // When the command is switched off, or there is no document, passing HighlightHtml makes
        // applyDynamicMenu show every HTML command, menu and toolbar.
        if (!on || !m_docs.active())
            applyDynamicMenu(HighlightHtml);
    });
    connect(actions.act("aWordWrap"), &QAction::triggered, this,
            [this](bool on) { m_display.setWordWrap(on); });
}

void HighlightMenu::followPage(DocPage *page)
{
    // A null page keeps the previous tag and only re-applies it.
    if (page)
        m_tag = page->highlighterIndex();
    HighLightErvenyesit(true);
}

void HighlightMenu::HighLightErvenyesit(bool choose)
{
    DocPage *page = m_docs.activePage();
    // Without an active page that has an editor, nothing changes: not the tag, not the checks, not
    // the caption.
    if (!page || !page->editor())
        return;
    // The display returns the tag to keep, and it is stored back so that the checks, the caption
    // and the dynamic menu below follow what was really applied.
    m_tag = m_display.applyHighlighter(page, m_tag, choose);
    const QStringList &names = highlighterActionNames();
    for (int i = 0; i < names.size(); ++i)
        if (QAction *a = m_actions.act(names[i]))
            a->setChecked(i == m_tag);
    if (auto *window = qobject_cast<QWidget *>(parent()))
        if (QMenu *menu = window->findChild<QMenu *>(QStringLiteral("pHigh")))
            menu->setTitle(highlighterMenuCaption(m_actions.act(names[m_tag])->text()));
    if (m_actions.act("mi_dynamicmenubar")->isChecked())
        applyDynamicMenu(m_tag);
}

void HighlightMenu::mihtmlClick(int tag)
{
    // The click's tag replaces the current one before it is applied, so the next tab change
    // without a page also keeps it.
    m_tag = tag;
    HighLightErvenyesit(true);
}

void HighlightMenu::applyDynamicMenu(int index)
{
    // Shown when the dynamic menu is off or the HTML highlighter is current. With the command
    // checked and index 2 (not HighlightHtml), show is false.
    const bool show = !m_actions.act("mi_dynamicmenubar")->isChecked() || index == HighlightHtml;
    for (QAction *a : m_actions.all())
        if (actionLevel(a) == LevelHtml)
            a->setVisible(show);
    auto *window = qobject_cast<QWidget *>(parent());
    if (!window)
        return;
    // Menus and toolbars that hold HTML commands only go with them.
    auto htmlOnly = [](const QList<QAction *> &actions) {
        bool any = false;
        for (QAction *a : actions) {
            // Separators and submenu entries are ignored, so a menu of HTML commands with
            // separators still counts as HTML-only.
            if (a->isSeparator() || a->menu())
                continue;
            if (actionLevel(a) != LevelHtml)
                return false;
            any = true;
        }
        // A menu with no plain actions gives false, so empty menus are left alone.
        return any;
    };
    for (QMenu *m : window->findChildren<QMenu *>())
        if (m->objectName() != QLatin1String("popHtml") && htmlOnly(m->actions()))
            m->menuAction()->setVisible(show);
    // The HTML toolbars go with them too.  Only what this hid comes back: a
    // toolbar the user hid stays hidden.
    for (QToolBar *tb : window->findChildren<QToolBar *>()) {
        // A toolbar counts when it carries the htmlToolbar property or when it holds only HTML
        // commands.
        if (!tb->property("htmlToolbar").toBool() && !htmlOnly(tb->actions()))
            continue;
        if (!show && !tb->isHidden()) {
            // Only a visible toolbar is hidden and marked, so a toolbar the user hid stays
            // unmarked.
            tb->hide();
            tb->setProperty("dynamicHidden", true);
        } else if (show && tb->property("dynamicHidden").toBool()) {
            // Only the toolbars marked by an earlier hide are shown again, and their mark is
            // cleared.
            tb->show();
            tb->setProperty("dynamicHidden", false);
        }
    }
}

} // namespace kalamo
