#pragma once
#include <QUrl>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QToolButton;

// A document tab that shows a web page: an address box and mode button on
// top (for real addresses), the browser, and a status line.

namespace kalamo {

class Browser;

// The address of an external page (validators and the like) on its host: the
// host set here for that page, else the built-in one.
void setExternalPageHost(unsigned page, const QString &host);
QString externalPageAddress(unsigned page);

// What "Felvitel a Kedvencekbe" of an address box's menu does with the address.
void setFavouriteAdder(std::function<void(const QString &)> adder);

class WebTab : public QWidget
{
    Q_OBJECT
public:
    // `number`: the running web-tab number N that names the parts ("et"+N, ...).
    WebTab(int number, const QString &displayName, bool withAddressBar, QWidget *parent = nullptr);

    int number() const { return m_number; }
    QString displayName() const { return m_displayName; }
    Browser *view() const { return m_view; }
    QComboBox *addressBox() const { return m_address; }
    // The navigation buttons beside the address box (null without one).
    QToolButton *backButton() const { return m_back; }
    QToolButton *forwardButton() const { return m_forward; }
    QToolButton *reloadButton() const { return m_reload; }
    QToolButton *stopButton() const { return m_stop; }

    void navigate(const QString &address);
    // "Felvitel a Kedvencekbe": the address box's text joins the favourite addresses.
    void addToFavourites();
    // Loads `url` and waits (keeping the window responsive) until the page
    // has loaded, at most `timeoutSeconds`.  False when it could not be loaded.
    bool loadAndWait(const QUrl &url, int timeoutSeconds);
    // Puts `source` into the element "fragment" of the page's first form and
    // submits it; false when the page has no such form.
    bool submitFragment(const QString &source, int timeoutSeconds, const QString &field = QStringLiteral("fragment"));

    // Link from an address to the tab caption: the host part, or empty.
    static QString hostPart(const QString &address);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    int m_number;
    QString m_displayName;
    // The navigation buttons follow the browser's history and loading.
    void updateButtons();

    Browser *m_view = nullptr;
    QComboBox *m_address = nullptr;
    QToolButton *m_back = nullptr;
    QToolButton *m_forward = nullptr;
    QToolButton *m_reload = nullptr;
    QToolButton *m_stop = nullptr;
    QLabel *m_status = nullptr;
};

class ActionTable;
class DocumentManager;

// Web pages in browser tabs: the browser-tab command and OldaltNyit.
class WebPages : public QObject
{
    Q_OBJECT
public:
    WebPages(DocumentManager &docs, ActionTable &actions, QObject *parent);
    // Opens a web address in a browser tab (or with the desktop when program
    // option byte 19 is 0); "|" opens an empty browser tab.  `mode` "2" opens
    // the on-line help tab without loading.  Returns the tab, or -1.
    int OldaltNyit(const QString &address, const QString &mode = QString());

private:
    DocumentManager &m_docs;
    ActionTable &m_actions;
    int m_webTabCount = 0;
};

} // namespace kalamo
