/*
 * Puts the program's Browser interface onto an embedded web-engine view, and registers a maker for
 * it when the library loads. The view's load, progress, URL, title, link-hover and context-menu
 * signals are passed on as Browser signals, while m_busy and m_loaded follow the current load.
 * Page queries and edits go through runScript, which runs script in the application world and
 * answers later through a callback that is dropped if the browser is gone. While inspecting, a
 * left click on the engine's render widget is turned into page coordinates and answered with an
 * elementClicked signal describing the element under the pointer.
 */
#include "web/enginebrowser.h"

#include <QChildEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineFindTextResult>
#include <QWebEngineHistory>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace kalamo {

namespace {

Browser *makeEngineBrowser(QWidget *parent)
{
    return new EngineBrowser(parent);
}

// The web library offers its browser as soon as it is loaded; nothing of the
// engine itself starts before the first browser is made.
const bool registered = [] {
    // Runs during static initialization of this library, so loading the library is enough to make
    // every browser made afterwards an engine browser.
    setBrowserMaker(&makeEngineBrowser);
    return true;
}();

// A text as a script literal: texts travel as JSON, never as script.
QString literal(const QString &s)
{
    // Wraps the text in a one-element compact JSON array and strips the brackets, leaving a
    // quoted, escaped literal: a"b becomes ["a\"b"], then "a\"b".
    const QByteArray a = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(a.mid(1, a.size() - 2));
}

// The element that holds the page's selection, as script.
const char *selectedElementJs = "var s=window.getSelection();var el=null;"
                                "if(s&&s.rangeCount){var r=s.getRangeAt(0);var n=r.commonAncestorContainer;"
                                "if(r.startContainer===r.endContainer&&r.startContainer.nodeType===1"
                                "&&r.endOffset-r.startOffset===1&&r.startContainer.childNodes[r.startOffset].nodeType===1)"
                                "n=r.startContainer.childNodes[r.startOffset];"
                                "el=n&&n.nodeType===1?n:(n?n.parentElement:null);}";

} // namespace

EngineBrowser::EngineBrowser(QWidget *parent)
    : Browser(parent)
{
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    m_view = new QWebEngineView(this);
    lay->addWidget(m_view);
    setFocusProxy(m_view);
    // Hands the engine profile's cache folder to the shared browser code.
    setBrowserCacheFolder(m_view->page()->profile()->cachePath());
    connect(m_view, &QWebEngineView::loadStarted, this, [this] {
        m_busy = true;
        emit loadStarted();
    });
    connect(m_view, &QWebEngineView::loadProgress, this, &Browser::loadProgress);
    // m_loaded follows the load's success, so hasDocument stays false after a failed load.
    connect(m_view, &QWebEngineView::loadFinished, this, [this](bool ok) {
        m_busy = false;
        m_loaded = ok;
        // Re-attached after each load because the render widget may only exist once a page has
        // been shown.
        watchRenderWidget();
        emit loadFinished(ok);
    });
    connect(m_view, &QWebEngineView::urlChanged, this, &Browser::urlChanged);
    connect(m_view->page(), &QWebEnginePage::linkHovered, this, &Browser::statusTextChanged);
    // The program's own browser menu replaces the engine's.
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu position is turned into global coordinates before it leaves the browser.
    connect(m_view, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { emit contextMenuWanted(m_view->mapToGlobal(p)); });
    connect(m_view, &QWebEngineView::titleChanged, this, &Browser::titleChanged);
}

void EngineBrowser::navigate(const QUrl &url)
{
    // Cleared before the load starts so hasDocument answers false until loadFinished reports
    // success.
    m_loaded = false;
    m_view->setUrl(url);
}

void EngineBrowser::setHtml(const QString &html, const QUrl &base)
{
    m_loaded = false;
    m_view->setHtml(html, base);
}

void EngineBrowser::stop()
{
    m_view->stop();
}

void EngineBrowser::back()
{
    m_view->back();
}

void EngineBrowser::forward()
{
    m_view->forward();
}

void EngineBrowser::reload()
{
    m_view->reload();
}

bool EngineBrowser::canGoBack() const
{
    return m_view->history()->canGoBack();
}

bool EngineBrowser::canGoForward() const
{
    return m_view->history()->canGoForward();
}

QUrl EngineBrowser::location() const
{
    return m_view->url();
}

QString EngineBrowser::title() const
{
    return m_view->title();
}

void EngineBrowser::setRestricted(bool on)
{
    QWebEngineSettings *s = m_view->settings();
    // Turned on, local pages may read neither file nor remote URLs; turned off, both settings
    // return to the engine's defaults rather than being set to true.
    if (on) {
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    } else {
        s->resetAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls);
        s->resetAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls);
    }
}

void EngineBrowser::setDefaultEncoding(const QString &name)
{
    m_view->settings()->setDefaultTextEncoding(name);
}

void EngineBrowser::setZoom(double factor)
{
    m_view->setZoomFactor(factor);
}

double EngineBrowser::zoom() const
{
    return m_view->zoomFactor();
}

void EngineBrowser::findText(const QString &text, std::function<void(bool)> done)
{
    // No find flags are given; the callback learns only whether any match exists, and an empty
    // callback is allowed.
    m_view->page()->findText(text, {}, [done](const QWebEngineFindTextResult &r) {
        if (done)
            done(r.numberOfMatches() > 0);
    });
}

void EngineBrowser::pageHtml(bool live, std::function<void(bool, const QString &)> done)
{
    // Not live gives the engine's own serialization of the page. Live gives the root element's
    // outerHTML as it stands now, edits included; with no body the script returns null, which is
    // not a string, so done gets false.
    if (!live) {
        m_view->page()->toHtml([done](const QString &html) { done(!html.isEmpty(), html); });
        return;
    }
    runScript(QStringLiteral("(function(){if(!document.body)return null;var e=document.body;"
                             "while(e.parentElement)e=e.parentElement;return e.outerHTML;})()"),
              [done](const QVariant &v) { done(v.typeId() == QMetaType::QString, v.toString()); });
}

void EngineBrowser::setDesignMode(bool on, std::function<void(bool)> done)
{
    // Reports whether design mode is on after the change, so switching it off reports false even
    // when it worked.
    runScript(QStringLiteral("(function(){document.designMode=%1;return document.designMode==='on';})()")
                  .arg(on ? QStringLiteral("'on'") : QStringLiteral("'off'")),
              [done](const QVariant &v) {
                  if (done)
                      done(v.toBool());
              });
}

void EngineBrowser::designMode(std::function<void(bool)> done)
{
    runScript(QStringLiteral("document.designMode==='on'"), [done](const QVariant &v) { done(v.toBool()); });
}

void EngineBrowser::elementSelected(std::function<void(bool)> done)
{
    // True only when the selection spans exactly one child node of an element, the case in which
    // the shared script takes that child itself as the element.
    runScript(QStringLiteral("(function(){") + QLatin1String(selectedElementJs)
                  + QStringLiteral("var s2=window.getSelection();if(!s2||!s2.rangeCount)return false;"
                                   "var r2=s2.getRangeAt(0);return r2.startContainer===r2.endContainer"
                                   "&&r2.startContainer.nodeType===1&&r2.endOffset-r2.startOffset===1;})()"),
              [done](const QVariant &v) { done(v.toBool()); });
}

void EngineBrowser::selectedElementHtml(std::function<void(bool, const QString &)> done)
{
    runScript(QStringLiteral("(function(){") + QLatin1String(selectedElementJs)
                  + QStringLiteral("return el?el.outerHTML:null;})()"),
              [done](const QVariant &v) { done(v.typeId() == QMetaType::QString, v.toString()); });
}

void EngineBrowser::replaceSelectedElement(const QString &html, std::function<void(bool)> done)
{
    // The replacement travels as a JSON literal, never as script; an element without a parent,
    // such as the document's root, is left alone and done gets false.
    runScript(QStringLiteral("(function(){") + QLatin1String(selectedElementJs)
                  + QStringLiteral("if(!el||!el.parentElement)return false;el.outerHTML=%1;return true;})()")
                        .arg(literal(html)),
              [done](const QVariant &v) {
                  if (done)
                      done(v.toBool());
              });
}

void EngineBrowser::editCommand(EditCommand c)
{
    // The page's own undo history answers whether or not its window has
    // the keyboard (the engine's actions work on the focused frame only).
    if (c == Undo || c == Redo) {
        m_view->page()->runJavaScript(c == Undo ? QStringLiteral("document.execCommand('undo')")
                                                : QStringLiteral("document.execCommand('redo')"),
                                      QWebEngineScript::ApplicationWorld);
        return;
    }
    // Indexed by the command's value, so the entries must follow the order of the EditCommand
    // values; Undo and Redo return above and never reach it.
    static const QWebEnginePage::WebAction map[] = {QWebEnginePage::Undo, QWebEnginePage::Redo,
                                                    QWebEnginePage::Cut, QWebEnginePage::Copy,
                                                    QWebEnginePage::Paste, QWebEnginePage::SelectAll};
    m_view->page()->triggerAction(map[c]);
}

void EngineBrowser::setInspecting(bool on)
{
    m_inspecting = on;
    watchRenderWidget();
}

void EngineBrowser::scrollPosition(std::function<void(QPointF)> done)
{
    const QPointF p = m_view->page()->scrollPosition();
    // Divided by the zoom factor, floored at 0.01 so a zero zoom cannot divide by zero: a position
    // of 300 at zoom 1.5 gives 200, the units that window.scrollTo takes in setScrollPosition.
    done(p / std::max(0.01, m_view->zoomFactor()));
}

void EngineBrowser::setScrollPosition(const QPointF &p)
{
    runScript(QStringLiteral("window.scrollTo(%1,%2)").arg(p.x()).arg(p.y()));
}

void EngineBrowser::runScript(const QString &script, std::function<void(const QVariant &)> done)
{
    // A guarded pointer, because the answer arrives later and the browser may be deleted before it
    // does.
    QPointer<EngineBrowser> self(this);
    m_view->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, [self, done](const QVariant &v) {
        // A browser closed meanwhile takes its answers with it.
        if (self && done)
            done(v);
    });
}

void EngineBrowser::watchRenderWidget()
{
    // The engine paints into a child widget made when the page is first shown;
    // the clicks reach that one.
    if (QWidget *w = m_view->focusProxy()) {
        // Removed before being installed, so repeated calls after each load and each setInspecting
        // leave this filter on the widget once.
        w->removeEventFilter(this);
        w->installEventFilter(this);
    }
}

bool EngineBrowser::eventFilter(QObject *o, QEvent *e)
{
    // Acts only while inspecting, only on the render widget and only once a page has loaded; the
    // event is still passed on, so the page gets the click too.
    if (m_inspecting && e->type() == QEvent::MouseButtonPress && o == m_view->focusProxy()) {
        auto *me = static_cast<QMouseEvent *>(e);
        if (me->button() == Qt::LeftButton && m_loaded)
            inspectAt(me->position() / std::max(0.01, m_view->zoomFactor()));
    }
    return Browser::eventFilter(o, e);
}

void EngineBrowser::inspectAt(const QPointF &p)
{
    // The point has already been divided by the zoom factor, giving the page coordinates that
    // elementFromPoint expects.
    runScript(QStringLiteral("(function(){var e=document.elementFromPoint(%1,%2);if(!e)return null;"
                             "return [e.tagName,e.outerHTML,e.innerText||'',e.id||'',e.title||''];})()")
                  .arg(p.x())
                  .arg(p.y()),
              [this](const QVariant &v) {
                  const QVariantList l = v.toList();
                  // No element under the point returns null, which becomes an empty list here, so
                  // nothing is emitted.
                  if (l.size() != 5)
                      return;
                  emit elementClicked({l[0].toString(), l[1].toString(), l[2].toString(), l[3].toString(),
                                       l[4].toString()});
              });
}

} // namespace kalamo
