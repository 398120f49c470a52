/*
 * Adapts TestView and DocumentManager to the PreviewPaste interface. Each query looks at the
 * active tab's browser or page, and pasting runs an insertHTML editing command in the shown page.
 */
#include "tools/preview/previewpaste.h"

#include "core/browser.h"
#include "core/doceditor.h"
#include "core/documentmanager.h"
#include "core/messages.h"
#include "core/msgbox.h"
#include "core/names.h"
#include "tools/preview/testview.h"

#include <QJsonDocument>
#include <QJsonValue>
#include <QPointer>

namespace kalamo {

TestViewPaste::TestViewPaste(TestView &view, DocumentManager &docs)
    : m_view(view)
    , m_docs(docs)
{
}

bool TestViewPaste::hasIdleDocument() const
{
    const Browser *b = m_view.activeBrowser();
    return b && b->hasDocument() && !b->busy();
}

bool TestViewPaste::editMode() const
{
    return m_view.designModeActive();
}

bool TestViewPaste::pasteHtml(const QString &html)
{
    Browser *b = m_view.activeBrowser();
    if (!b || !b->hasDocument() || b->busy())
        return false;
    // The markup travels as a script string literal (JSON quoting), never as script text.
    const QString literal = QString::fromUtf8(QJsonDocument::fromVariant(QVariantList{html}).toJson(QJsonDocument::Compact));
    // The markup is JSON-quoted as a one-element array and the script takes element [0], so a"b
    // arrives intact as ["a\"b"][0]. A false answer from the page shows the error box later.
    b->runScript(QStringLiteral("document.execCommand('insertHTML', false, ") + literal + QStringLiteral("[0])"),
                 [](const QVariant &done) {
                     if (!done.toBool())
                         MsgBox::error(mes(MesFailed));
                 });
    return true;
}

bool TestViewPaste::editorHidden() const
{
    DocPage *page = m_docs.activePage();
    DocEditor *ed = m_docs.active();
    // True only for the whole-tab view of the active document; a live view keeps its editor
    // visible.
    return page && ed && m_view.inView(page) && !ed->isVisible();
}

void TestViewPaste::putAway()
{
    switchOff();
}

bool TestViewPaste::showingTableBuilder() const
{
    return m_view.showsTable(m_docs.activePage());
}

void TestViewPaste::switchOff()
{
    // Called only while in view, so the toggle in mi_testExecute closes the view, ending a live
    // view through its switch.
    if (m_view.inView(m_docs.activePage()))
        m_view.mi_testExecute();
}

} // namespace kalamo
