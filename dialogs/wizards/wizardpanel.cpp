/*
 * Gives each page wizard a combo box of site names and the steps for writing a new page into the
 * chosen site's folder. A wizard checks the target with checkedTarget, writes the page with
 * writePage, may write a preview with showTest, and ends with finish. finish records the site and
 * the path to open before it closes the host. closed then removes the preview file and passes the
 * recorded path to host().documents(). finish calls closed itself when the host is not showing.
 */
#include "dialogs/wizards/wizardpanel.h"

#include "core/documentmanager.h"
#include "core/format.h"
#include "core/messages.h"
#include "core/msgbox.h"
#include "core/names.h"
#include "dialogs/host/dialoghost.h"
#include "dialogs/panels/sitefiles.h"
#include "dialogs/wizards/wizardpages.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QUrl>

namespace kalamo {

// A static std::function so tests can replace it; showTest calls it only when it is not empty.
std::function<void(const QString &)> WizardPanel::openFile = [](const QString &path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
};

WizardPanel::WizardPanel(TfBeker &host, const QString &name, const QString &siteListName)
    : HostPanel(host, name)
{
    m_sites = new QComboBox(this);
    m_sites->setObjectName(siteListName);
}

QString WizardPanel::siteFolder() const
{
    const QString site = m_sites->currentText();
    if (site.isEmpty())
        return QString();
    return childPath(projectsFolder(), site);
}

void WizardPanel::clearSites()
{
    m_sites->clear();
}

void WizardPanel::addSite(const QString &name)
{
    m_sites->addItem(name);
}

int WizardPanel::siteCount() const
{
    return m_sites->count();
}

void WizardPanel::selectSite()
{
    // findText gives -1 for a name no longer listed, so both that case and an empty m_lastSite
    // fall back to index 0. With sites "a" and "b", a last site of "b" selects index 1 and a last
    // site of "c" selects 0.
    const int i = m_lastSite.isEmpty() ? -1 : m_sites->findText(m_lastSite);
    m_sites->setCurrentIndex(i >= 0 ? i : 0);
}

void WizardPanel::closed()
{
    if (!m_testFile.isEmpty()) {
        QFile::remove(m_testFile);
        m_testFile.clear();
    }
    // The path is copied and cleared before it is used, so a second call to closed opens nothing.
    const QString open = m_openAfter;
    m_openAfter.clear();
    if (!open.isEmpty())
        host().documents().UjBetolt(open);
}

QString WizardPanel::checkedTarget(const QString &name)
{
    const QString folder = siteFolder();
    // With no site chosen, wizardTargetPath is skipped and the empty path leads to the same
    // invalid-name message.
    const QString path = folder.isEmpty() ? QString() : wizardTargetPath(folder, name);
    if (path.isEmpty()) {
        MsgBox::info(mes(MesInvalidName) + QStringLiteral("\r\n") + name);
        return QString();
    }
    // A non-negative result from BevanToltve stops the wizard with this message.
    if (host().documents().BevanToltve(path) >= 0) {
        MsgBox::info(fmt(QStringLiteral("Ilyen nevű állomány be van töltve ebbe a programba!%sLétrehozás előtt zárd be "
                                        "ezt az állományt, vagy válassz másik nevet."),
                         {QStringLiteral("\r\n")}));
        return QString();
    }
    if (QFileInfo::exists(path)) {
        // Only a No answer goes on to return the path of the existing file; Yes or any other
        // result stops the wizard.
        if (MsgBox::show(MsgBox::Warning, fmt(mes(MesKeepExisting), {QStringLiteral("\r\n\r\n"), QStringLiteral("\r\n")}),
                         MsgBox::Buttons(MsgBox::Yes) | MsgBox::No)
            != MsgBox::No)
            return QString();
    }
    return path;
}

bool WizardPanel::writePage(const QString &path, const QString &text)
{
    // QSaveFile replaces the file only on commit, so a failed open, a short write or a failed
    // commit leaves any old file as it was; cancelWriting discards the partial data.
    QSaveFile f(path);
    const QByteArray bytes = pageBytes(text);
    if (f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit())
        return true;
    f.cancelWriting();
    MsgBox::error(fmt(mes(46), {QStringLiteral("\r\n(") + path + QStringLiteral(")\r\n\r\n")}) + QStringLiteral("\r\n\r\n")
                  + mes(MesFailed));
    return false;
}

void WizardPanel::showTest(const QString &text)
{
    // At most one test file is tracked: the previous one is removed before a new one is made.
    if (!m_testFile.isEmpty()) {
        QFile::remove(m_testFile);
        m_testFile.clear();
    }
    const QString folder = siteFolder();
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return;
    // A name of its own in the site folder, so that the page's relative
    // addresses work; a file of the user's is never overwritten.
    QTemporaryFile file(folder + QStringLiteral("/.kalamo-teszt-XXXXXX.html"));
    // Without this the file would be deleted when `file` goes out of scope. Removal happens in
    // closed or in the next showTest instead.
    file.setAutoRemove(false);
    const QByteArray bytes = pageBytes(text);
    // On failure the partly written file is removed, and the error message names its path.
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush()) {
        const QString path = file.fileName();
        file.remove();
        MsgBox::error(fmt(mes(46), {QStringLiteral("\r\n(") + path + QStringLiteral(")\r\n\r\n")})
                      + QStringLiteral("\r\n\r\n") + mes(MesFailed));
        return;
    }
    file.close();
    // Stored as an absolute path so that the later QFile::remove and the preview registration do
    // not depend on the working directory.
    m_testFile = QFileInfo(file.fileName()).absoluteFilePath();
    host().addPreviewFile(m_testFile);
    if (openFile)
        openFile(m_testFile);
}

void WizardPanel::finish(const QString &path)
{
    // m_openAfter must be set before closeHost, because closed reads it once the host is gone.
    m_lastSite = m_sites->currentText();
    m_openAfter = path;
    host().closeHost();
    // Not shown (a test drives the panel): open at once.
    if (!host().isShowing() && !m_openAfter.isEmpty())
        closed();
}

} // namespace kalamo
