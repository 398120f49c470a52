#pragma once
// What the three page wizards share: the web-site list filled by the host's
// folder search, the checks of the new file's name and place, the writing of
// the page and of its test file, and the opening of the new document.
#include "dialogs/host/hostpanel.h"

#include <QString>

#include <functional>

class QComboBox;

namespace kalamo {

class WizardPanel : public HostPanel
{
    Q_OBJECT
public:
    WizardPanel(TfBeker &host, const QString &name, const QString &siteListName);

    QComboBox *siteList() const { return m_sites; }
    // The chosen site's folder <program>/Projects/<site> (empty: none chosen).
    QString siteFolder() const;

    bool isWizard() const override { return true; }
    void clearSites() override;
    void addSite(const QString &name) override;
    int siteCount() const override;
    void selectSite() override;
    // The site the next showing chooses (one just made for the wizard).
    void chooseSiteNext(const QString &site) { m_lastSite = site; }
    void closed() override;

    // Shows a test page with the system's default program; tests replace it.
    static std::function<void(const QString &path)> openFile;
    // The test page shown last (removed when the host closes).
    QString testFile() const { return m_testFile; }

protected:
    // The path of the new file `name` in the chosen site, after the checks:
    // a usable name that stays inside the folder (else the invalid-name
    // message), not open in a tab, and when it exists the user chose to
    // overwrite it.  Empty when the wizard stops.
    QString checkedTarget(const QString &name);
    // Writes a page; on failure the save message with the path.
    bool writePage(const QString &path, const QString &text);
    // A test page: a new file of a unique name in the site folder, shown with
    // the default program and removed when the host closes (or before the
    // next test).  Never a file the user has.
    void showTest(const QString &text);
    // Closes the host; the file opens in a new tab once the host is gone.
    void finish(const QString &path);
    // The site chosen last time (selected again on the next showing).
    QString m_lastSite;

private:
    QComboBox *m_sites;
    QString m_openAfter;
    QString m_testFile;
};

} // namespace kalamo
