#pragma once
// The help window: the dialog host's help sections (local help), the
// reference pages of an element kept in Data/webhelp.ini (web help) and the
// program's help pages Data/help/<n>.html (a help topic).
#include "core/workspace.h"

#include <QDialog>
#include <QRect>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTextBrowser;
class QToolButton;

namespace kalamo {

class Browser;

class TfrmHelp : public QDialog
{
    Q_OBJECT
public:
    enum Mode { Local, Web, Topic };

    explicit TfrmHelp(QWidget *parent = nullptr);
    ~TfrmHelp() override;

    Mode mode() const { return m_mode; }

    // --- local help ---
    // Shows a help section's page; `saveable` enables "Témakör mentése",
    // which writes it as Help/help_<section>.html.
    void showPage(const QString &html, bool saveable, int section = -1);
    QString page() const { return m_html; }
    bool coloured() const;
    bool saveEnabled() const;
    // "Témakör mentése".
    void saveTopic();

    // --- web help ---
    // The pages of `element` (a section of Data/webhelp.ini); without any,
    // the reference sites.  The first is opened.
    void showWebHelp(const QString &element);
    QString section() const { return m_section; }
    // The list in the address box.
    QStringList entries() const;
    QComboBox *addressBox() const { return m_address; }
    // Enter in the address box: an address, or the name of a saved page.
    void navigateTo(const QString &text);
    // The page menu.
    void addPage();
    void removePage();
    void savePage();
    QString savedMarker() const { return m_savedMarker; }
    QString statusText() const;

    // --- a help page of the program ---
    void showTopic(const QString &path, const QString &caption);

    // The web browser (made when web help or a help page is first shown).
    Browser *browser() const { return m_browser; }

    // "Színes súgó", "Mindig legfelül" and the bounds in the workspace's
    // Help section; the window takes them the first time it is shown.
    WorkspaceSection workspaceSection();
    void setStayOnTop(bool on);
    bool stayOnTop() const;

signals:
    // "Színes súgó" was switched while local help is shown: the page should be built again.
    void styleChanged();
    // A web page finished loading (true) or failed.
    void pageLoaded(bool ok);

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void build();
    QWidget *buildWebPage();
    void setMode(Mode m);
    bool ensureBrowser();
    void openUrl(const QUrl &url);
    void pageFinished(bool ok);
    void browserCommand(void (Browser::*command)(), bool needsBack = false, bool needsForward = false);
    void setEntries(const QStringList &list);
    // Algorithm of the closing: the web help list written back; the browser blanked.
    void closing();

    Mode m_mode = Local;
    QStackedWidget *m_stack = nullptr;
    QTextBrowser *m_local = nullptr;
    QWidget *m_webPage = nullptr;
    QWidget *m_browserHolder = nullptr;
    Browser *m_browser = nullptr;
    QComboBox *m_address = nullptr;
    QToolButton *m_pageButton = nullptr;
    QMenu *m_pageMenu = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_info = nullptr;
    QCheckBox *m_colour = nullptr;
    QCheckBox *m_onTop = nullptr;
    QPushButton *m_saveTopic = nullptr;
    QString m_html;
    int m_localSection = -1;
    QString m_section;
    QString m_savedMarker;
    bool m_shownOnce = false;
    bool m_stored = false;
    bool m_storedColour = false;
    bool m_storedStay = false;
    QRect m_storedBounds{300, 300, 450, 400};
};

} // namespace kalamo
