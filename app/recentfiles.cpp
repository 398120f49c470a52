/*
 * Keeps the recently opened files in Settings and mirrors them into two menus, m_mireopen and
 * m_pReopen. addRecentFile updates the list through recentFilesAdd and then rebuilds both menus
 * with UjranyitFrissit. Each entry's trigger calls UjranyitBetolt with the entry's unescaped
 * caption. Each entry also stores recentFileImage's number as its "imageIndex" property;
 * recentFileIcon turns the same numbers into icons.
 */
#include "app/recentfiles.h"

#include "app/eventlog.h"
#include "app/format.h"
#include "app/mainwindow.h"
#include "app/messages.h"
#include "app/msgbox.h"
#include "app/settings.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QToolButton>

namespace kalamo {

// Moves the path to the front without duplicates and trims the list to the limit; a negative limit
// empties it. Example: [a, b, c] plus b with limit 2 gives [b, a].
void recentFilesAdd(QStringList &list, const QString &path, int limit)
{
    list.removeAll(path);
    list.prepend(path);
    while (list.size() > qMax(0, limit))
        list.removeLast();
}

int recentFileImage(const QString &path)
{
    // A missing file gets 96, whatever its extension.
    if (!QFileInfo::exists(path))
        return 96;
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    // The extension counts only after the last slash and is compared in upper case, so an existing
    // "site/x.v2/readme" falls through to 48.
    const QString ext = dot > slash ? path.mid(dot).toUpper() : QString();
    if (ext == QLatin1String(".HTML") || ext == QLatin1String(".HTM"))
        return 0;
    if (ext == QLatin1String(".JSS"))
        return 91;
    if (ext == QLatin1String(".CSS"))
        return 92;
    if (ext == QLatin1String(".XML"))
        return 93;
    if (ext == QLatin1String(".PHP") || ext == QLatin1String(".PHP3") || ext == QLatin1String(".PHTML")
        || ext == QLatin1String(".INC"))
        return 77;
    return 48;
}

void TfrmMain::addRecentFile(const QString &path)
{
    Settings &s = Settings::instance();
    recentFilesAdd(s.recentFiles, path, s.fileCount);
    UjranyitFrissit();
}

void TfrmMain::UjranyitFrissit()
{
    // Both menus must exist, otherwise nothing is rebuilt.
    if (!m_mireopen || !m_pReopen)
        return;
    m_mireopen->clear();
    m_pReopen->clear();
    const QStringList &list = Settings::instance().recentFiles;
    bool missing = false;
    auto addEntry = [this](QMenu *menu, const QString &caption, int image) {
        QString shown = caption;
        // Doubling each ampersand shows it literally instead of as an accelerator, while the hint
        // and the trigger keep the original caption.
        QAction *a = menu->addAction(shown.replace(QLatin1Char('&'), QStringLiteral("&&")));
        a->setProperty("imageIndex", image);
        const QString hint = words(34) + QStringLiteral(": ") + caption;
        a->setStatusTip(hint);
        a->setToolTip(hint);
        connect(a, &QAction::triggered, this, [this, caption] { UjranyitBetolt(caption); });
        return a;
    };
    for (const QString &path : list) {
        const int image = recentFileImage(path);
        // A missing file still gets its entries and is logged. It also makes both menus end with a
        // separator and the management entry.
        if (image == 96) {
            missing = true;
            EventsBe(fmt(egy(155), {QStringLiteral("(") + egy(157) + QLatin1Char(')')}) + QLatin1Char(' ') + path,
                     false);
        }
        addEntry(m_mireopen, path, image);
        addEntry(m_pReopen, path, image);
    }
    if (missing) {
        for (QMenu *m : {m_mireopen, m_pReopen}) {
            m->addSeparator();
            // Image 42 gives this entry the configure icon; UjranyitBetolt recognises it by its
            // caption.
            QAction *a = addEntry(m, egy(215), 42);
            a->setProperty("management", true);
            a->setStatusTip(egy(215));
            a->setToolTip(egy(215));
        }
    }
    // Only m_mireopen is tested, since both menus are filled alike.
    const bool any = !m_mireopen->isEmpty();
    m_mireopen->setEnabled(any);
    m_mireopen->menuAction()->setEnabled(any);
    // The Open button has its drop-down arrow only while there is something to show.
    if (auto *b = findChild<QToolButton *>(QStringLiteral("tbMegnyit"))) {
        // tbMegnyit is the name Toolbars::setUpButtons gives the Open button.
        b->setMenu(any ? m_pReopen : nullptr);
        b->setPopupMode(QToolButton::MenuButtonPopup);
    }
}

void TfrmMain::UjranyitBetolt(const QString &entryCaption)
{
    // Menus may have put an accelerator "&" into a caption.
    QString path = entryCaption;
    const int amp = path.indexOf(QLatin1Char('&'));
    // Only the first ampersand is dropped, and only when the caption as given names no existing
    // path, so real file names containing an ampersand still open.
    if (amp >= 0 && !QFileInfo::exists(path))
        path.remove(amp, 1);
    const bool management = path == egy(215);
    // A path that is a regular file opens after the forced highlighter is reset with -1.
    if (!management && QFileInfo(path).isFile()) {
        setForcedHighlighter(-1);
        UjBetolt(path, QLatin1Char(' '));
        return;
    }
    if (!management) {
        QString optionsCaption = QString::fromUtf8("Programbeállítások");
        // For a path that is gone or not a regular file the user is asked first; only Yes goes on,
        // to the same event-log line the management entry reaches.
        const auto answer = MsgBox::show(
            MsgBox::Critical,
            fmt(mes(21), {QStringLiteral("\r\n") + path + QStringLiteral("\r\n\r\n"), optionsCaption, words(91)}),
            MsgBox::Yes | MsgBox::No);
        if (answer != MsgBox::Yes)
            return;
    }
    // The options dialog's page for the list is not available in this build.
    EventsBe(egy(215) + QStringLiteral(": ") + words(91) + QStringLiteral(" - ")
                 + QString::fromUtf8("a beállítások ablaka még nem érhető el."),
             false);
}

} // namespace kalamo
