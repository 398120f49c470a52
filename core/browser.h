#pragma once
#include <QUrl>
#include <QVariant>
#include <QWidget>

#include <functional>

namespace kalamo {

// The data of one element of a shown page, as the element inspector lists it.
struct ElementInfo
{
    QString tagName;
    QString outerHtml;
    QString innerText;
    QString id;
    QString title;
};

// A web-browser control.  The program's code sees only this interface; the
// web library supplies the one implementation and registers its maker, so
// that nothing of the web engine is touched before a browser is first needed.
// Results that the page computes arrive later, through the callbacks (never
// through a nested event loop).
class Browser : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    enum EditCommand { Undo, Redo, Cut, Copy, Paste, SelectAll };

    virtual void navigate(const QUrl &url) = 0;
    // Shows `html` as a page whose relative addresses resolve against `base`.
    virtual void setHtml(const QString &html, const QUrl &base) = 0;
    virtual void stop() = 0;
    virtual void back() = 0;
    virtual void forward() = 0;
    virtual void reload() = 0;
    virtual bool canGoBack() const = 0;
    virtual bool canGoForward() const = 0;
    virtual QUrl location() const = 0;
    virtual QString title() const = 0;
    // Loading right now.
    virtual bool busy() const = 0;
    // A page has finished loading (the document object exists).
    virtual bool hasDocument() const = 0;
    // The encoding of pages that do not declare their own ("UTF-8", "windows-1250").
    virtual void setDefaultEncoding(const QString &name) = 0;
    // A restricted browser shows pages the program did not write itself
    // (saved copies of web pages): a local page may read neither other local
    // files nor remote addresses.
    virtual void setRestricted(bool on) = 0;
    // Page zoom as a factor (1.0 = 100 %).
    virtual void setZoom(double factor) = 0;
    virtual double zoom() const = 0;
    // Finds `text` in the page (the engine's own find); `done` gets whether it was found.
    virtual void findText(const QString &text, std::function<void(bool)> done = {}) = 0;
    // The page as HTML: with `live` the topmost element's outer HTML of the
    // page as it is now (after scripts and editing), else the page's source as
    // the engine holds it.  `done` gets false and an empty text on failure.
    virtual void pageHtml(bool live, std::function<void(bool, const QString &)> done) = 0;
    // The document's design mode (editing in the page).
    virtual void setDesignMode(bool on, std::function<void(bool)> done = {}) = 0;
    virtual void designMode(std::function<void(bool)> done) = 0;
    // Whether the page's selection is one whole element (a picture, a field).
    virtual void elementSelected(std::function<void(bool)> done) = 0;
    // The outer HTML of the element holding the selection.
    virtual void selectedElementHtml(std::function<void(bool, const QString &)> done) = 0;
    // Replaces that element's outer HTML (an empty text removes it).
    virtual void replaceSelectedElement(const QString &html, std::function<void(bool)> done = {}) = 0;
    virtual void editCommand(EditCommand c) = 0;
    // Reports every left click in the page through elementClicked() while on.
    virtual void setInspecting(bool on) = 0;
    // The page's scroll position, to keep it over a reload.
    virtual void scrollPosition(std::function<void(QPointF)> done) = 0;
    virtual void setScrollPosition(const QPointF &p) = 0;
    // Runs a script in a world of its own (the page's scripts do not see it).
    virtual void runScript(const QString &script, std::function<void(const QVariant &)> done = {}) = 0;

signals:
    void loadStarted();
    void loadProgress(int percent);
    void loadFinished(bool ok);
    void urlChanged(const QUrl &url);
    void titleChanged(const QString &title);
    // The page's status text (the address under the mouse); empty when none.
    void statusTextChanged(const QString &text);
    void elementClicked(const kalamo::ElementInfo &element);
    // The user asked for the context menu at `globalPos`.
    void contextMenuWanted(const QPoint &globalPos);
};

using BrowserMaker = Browser *(*)(QWidget *parent);

// The web library registers its maker here when it is loaded.
void setBrowserMaker(BrowserMaker maker);
// Whether browsers can be made (the web library is there, loaded or not).
bool browserAvailable();
// Whether the web library has been loaded in this run.
bool browserLoaded();
// A new browser, or nullptr when no web library is there.  The first call
// loads the web library.
Browser *makeBrowser(QWidget *parent);
// The folder where the web engine keeps its cache (empty before the first browser).
QString browserCacheFolder();
void setBrowserCacheFolder(const QString &folder);

// Whether a browser was ever made in this run (start-up makes none).
bool browserEverMade();

} // namespace kalamo
