#pragma once
// The help and the small web tools of the main window: F1, the help pages,
// the HTML tutorial, the tips, the look-up box of the help toolbar, the
// recommended programs and useful pages, feedback, ping, domain look-up, the
// download-time table and the about box.
#include "core/actions.h"

#include <QObject>
#include <QString>

class QComboBox;
class QMenu;
class QToolButton;

namespace kalamo {

class TfrmMain;
class TfrmNevjegy;
class TfrmSpeed;

const QList<ActionDef> &helpActionDefs();

class HelpCommands : public QObject
{
    Q_OBJECT
public:
    explicit HelpCommands(TfrmMain &window);

    // F1 in the main window (mi_openhelp).
    void mi_openhelpExecute();
    // The help page of `topic` in the help window; a missing page offers the download centre.
    void openHelpTopic(int topic, const QString &caption = QString());
    void mi_openhtmlhelpExecute();
    void mi_opentipExecute();
    // The tips once the window is up, when "Tippek induláskor" is on.
    void startupTips();
    // The look-up of the box's text on the current site (Algorithms of the look-up box).
    void lookUp(const QString &text);
    int lookUpSite() const { return m_site; }
    void setLookUpSite(int tag);
    QComboBox *lookUpBox() const { return m_box; }
    void feedbackMail(bool bug);
    void reportTemplate();
    void mi_pingExecute();
    void mi_domainExecute();
    void aNevjegyExecute();

    TfrmSpeed &speedWindow() const { return *m_speed; }
    TfrmNevjegy &aboutBox() const { return *m_about; }
    QMenu *programsMenu() const { return m_programs; }
    QMenu *pagesMenu() const { return m_pages; }

    // The last address a command opened (tests and the status line).
    QString lastAddress() const { return m_lastAddress; }

private:
    void buildLookUp();
    void buildMenus();
    void openAddress(const QString &address);
    // The editor's selected text, or what the user types into the box.
    bool askTarget(const QString &caption, const QString &prompt, QString &target);

    TfrmMain &m_w;
    TfrmSpeed *m_speed = nullptr;
    TfrmNevjegy *m_about = nullptr;
    QComboBox *m_box = nullptr;
    QToolButton *m_siteButton = nullptr;
    QMenu *m_siteMenu = nullptr;
    QMenu *m_programs = nullptr;
    QMenu *m_pages = nullptr;
    int m_site = 2;
    QString m_lastAddress;
};

} // namespace kalamo
