/*
 * Builds the link checker's result panel in the splitter below the documents, then the LinkChecker
 * itself, and fills the checker's callback members with main-window behaviour. That behaviour
 * covers settings and download questions asked through the dialog host's panels, addresses opened
 * in browser tabs, the download centre, folders opened in the desktop file manager and a program
 * restart. The checker's network time-out follows the settings, and the panel's messages go to
 * status panel 3. The caller gets the checker as the return value and the panel through panelOut,
 * which must not be null. The callbacks capture the window by reference, so they must not run
 * after it is gone.
 */
#include "app/linkwiring.h"

#include "app/mainwindow.h"
#include "app/webtab.h"
#include "core/documentmanager.h"
#include "core/messages.h"
#include "core/msgbox.h"
#include "core/names.h"
#include "core/settings.h"
#include "dialogs/dialogcommands.h"
#include "dialogs/documentcommands.h"
#include "dialogs/download/downloadcentrepanel.h"
#include "dialogs/host/dialoghost.h"
#include "dialogs/panels/linkcheckpanel.h"
#include "dialogs/panels/linkdownloadpanel.h"
#include "editing/editinghub.h"
#include "tools/links/linkchecker.h"
#include "tools/links/resultpanel.h"
#include "tools/preview/testview.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QSplitter>
#include <QTimer>
#include <QUrl>

namespace kalamo {

LinkChecker *makeLinkChecker(TfrmMain &w, QSplitter *bottom, ResultPanel **panelOut)
{
    auto *panel = new ResultPanel(bottom);
    bottom->addWidget(panel);
    // Stretch 0 keeps the panel from taking extra height when the window grows.
    bottom->setStretchFactor(bottom->indexOf(panel), 0);
    panel->hide();
    w.testView().setResultPanel(panel);
    auto *checker = new LinkChecker(w.documents(), w.actions(), w.editing(), *panel, &w);
    checker->connectActions();
    // The read time-out follows option row 43.
    const auto applyTimeOut = [checker] {
        // The option counts seconds, with at least 1. A value of 0 or less gives 1000 ms, and 30
        // gives 30000 ms.
        checker->net().setTimeoutMs(qMax(1, Settings::instance().options().OKI(OptTimeOut)) * 1000);
    };
    applyTimeOut();
    // Re-applied on every settings change, with the checker as context so the connection ends with
    // it.
    QObject::connect(&Settings::instance(), &Settings::changed, checker, applyTimeOut);

    QObject::connect(panel, &ResultPanel::messageChanged, &w, [&w](const QString &text) {
        DocEditor *ed = w.documents().active();
        // An empty message brings back the active document's identity. With no document, the panel
        // is left empty.
        w.statusPanel(3)->setText(text.isEmpty() && ed ? ed->identity() : text);
    });
    QObject::connect(panel, &ResultPanel::shownChanged, &w, [bottom, panel](bool shown) {
        if (!shown)
            return;
        // Once the splitter has laid the panel out: about a third of the height, at least 170 pixels.
        QTimer::singleShot(0, panel, [bottom, panel] {
            QList<int> sizes = bottom->sizes();
            const int i = bottom->indexOf(panel);
            int total = 0;
            for (int v : sizes)
                total += v;
            // A third of the total, at least 170 and at most half. A total of 600 gives 200, and a
            // total of 300 gives max(170, 100)=170, capped to 150.
            const int want = qMin(qMax(170, total / 3), total / 2);
            // Nothing happens when the panel is the splitter's first widget, is missing, or is
            // already tall enough.
            if (i <= 0 || sizes[i] >= want)
                return;
            // The height the panel lacks is taken from the first widget, the documents, which
            // keeps at least 1 pixel.
            sizes[0] = qMax(1, sizes[0] - (want - sizes[i]));
            sizes[i] = want;
            bottom->setSizes(sizes);
        });
    });

    // Taken once, with '&' accelerators removed, and empty when the action is not found.
    const QString caption = w.act(QStringLiteral("mi_linkcontrol"))
                                ? w.act(QStringLiteral("mi_linkcontrol"))->text().remove(QLatin1Char('&'))
                                : QString();
    // The settings are filled only when the panel is answered. False means the check is not
    // started.
    checker->askSettings = [&w, caption](LinkCheckSettings &s) {
        DialogArea *area = DialogArea::of(&w);
        if (!area) {
            // Without a dialog area the user is told it failed. The download question below
            // returns false silently instead.
            MsgBox::info(mes(MesFailed));
            return false;
        }
        LinkCheckPanel *p = askLinkCheck(area->host(), caption);
        if (!p)
            return false;
        s.mode = p->mode();
        s.pairs = p->chosenPairs();
        s.localBase = p->localBaseChosen();
        s.base = p->base();
        s.sizes = p->sizes()->isChecked();
        s.originLine = p->originLine()->isChecked();
        return true;
    };
    checker->askDownload = [&w](DownloadChoice &c) {
        DialogArea *area = DialogArea::of(&w);
        if (!area)
            return false;
        LinkDownloadPanel *p = askLinkDownload(area->host(), c.folder);
        if (!p)
            return false;
        c.folder = p->folderField()->text();
        c.domainFolder = p->domainFolder()->isChecked();
        // Maps the panel's choice onto the checker's own enumeration, one to one.
        switch (p->openAfter()) {
        case LinkDownloadPanel::OpenNothing: c.openAfter = DownloadChoice::Nothing; break;
        case LinkDownloadPanel::OpenInFilePanel: c.openAfter = DownloadChoice::FilePanel; break;
        case LinkDownloadPanel::OpenInFileManager: c.openAfter = DownloadChoice::FileManager; break;
        }
        return true;
    };
    checker->openAddress = [&w](const QString &address) { w.webPages().OldaltNyit(address); };
    // Everyone below the window reaches the download centre through the host.
    TfBeker::Letoltes = [checker](int kind, const QString &name) { checker->openDownloadCentre(kind, name); };
    checker->downloadCentre = [&w](int kind, const QString &name, const QString &caption) -> std::optional<bool> {
        DialogArea *area = DialogArea::of(&w);
        // nullopt tells "no dialog host" apart from the answer the download centre gives.
        if (!area)
            return std::nullopt;
        return showDownloadCentre(area->host(), kind, name, caption);
    };
    // The folder opens in the desktop's file manager.
    checker->showFolder = [](const QString &folder, DownloadChoice::OpenAfter) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
    };
    checker->restartProgram = [&w] {
        // Only once the window really closed (the user may keep a document open).
        if (w.close())
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] {
                // The new process is started detached with no arguments, only as the application
                // quits.
                QProcess::startDetached(QCoreApplication::applicationFilePath(), {});
            });
    };
    *panelOut = panel;
    return checker;
}

} // namespace kalamo
