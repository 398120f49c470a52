/*
 * Declares the web-engine implementation of Browser: a single view plus three flags that record
 * loading, a loaded document and inspect mode, which the inline accessors and the event filter
 * read.
 */
#pragma once
#include "core/browser.h"

class QWebEngineView;

namespace kalamo {

// The browser on the web engine.  Its scripts run in a world of their own, so
// the page's scripts neither see nor change them.
class EngineBrowser : public Browser
{
    Q_OBJECT
public:
    explicit EngineBrowser(QWidget *parent = nullptr);

    void navigate(const QUrl &url) override;
    void setHtml(const QString &html, const QUrl &base) override;
    void stop() override;
    void back() override;
    void forward() override;
    void reload() override;
    bool canGoBack() const override;
    bool canGoForward() const override;
    QUrl location() const override;
    QString title() const override;
    // True from the view's loadStarted until its loadFinished.
    bool busy() const override { return m_busy; }
    bool hasDocument() const override { return m_loaded; }
    void setDefaultEncoding(const QString &name) override;
    void setRestricted(bool on) override;
    void setZoom(double factor) override;
    double zoom() const override;
    void findText(const QString &text, std::function<void(bool)> done = {}) override;
    void pageHtml(bool live, std::function<void(bool, const QString &)> done) override;
    void setDesignMode(bool on, std::function<void(bool)> done = {}) override;
    void designMode(std::function<void(bool)> done) override;
    void elementSelected(std::function<void(bool)> done) override;
    void selectedElementHtml(std::function<void(bool, const QString &)> done) override;
    void replaceSelectedElement(const QString &html, std::function<void(bool)> done = {}) override;
    void editCommand(EditCommand c) override;
    void setInspecting(bool on) override;
    void scrollPosition(std::function<void(QPointF)> done) override;
    void setScrollPosition(const QPointF &p) override;
    void runScript(const QString &script, std::function<void(const QVariant &)> done = {}) override;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void watchRenderWidget();
    void inspectAt(const QPointF &p);

    // Created once in the constructor and owned as a child widget; every method works through it.
    QWebEngineView *m_view = nullptr;
    bool m_busy = false;
    // Set only by a successful loadFinished; navigate and setHtml clear it before loading.
    bool m_loaded = false;
    // Set by setInspecting; eventFilter reads it to turn left clicks into inspectAt calls.
    bool m_inspecting = false;
};

} // namespace kalamo
