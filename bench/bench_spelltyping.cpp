// Typing in a 10 MB page with spelling as you type switched on.
//
// The page (the open-and-save benchmark's kind: accented Hungarian words,
// tags, entities, CR LF lines) is opened in the main window, the option is
// switched on, and 100 keystrokes are typed in the middle of the page, each
// a real key event handled to idle.  After every tenth keystroke the typing
// pauses until the shown lines have been checked, so keystrokes land both
// while a check is pending and right after one.  Printed: the keystroke
// median and worst, and the cost of one check of the shown lines (the work
// that runs when typing pauses), with the word cache cold and warm.
#include "app/mainwindow.h"
#include "core/doceditor.h"
#include "core/documentmanager.h"
#include "core/messages.h"
#include "core/msgbox.h"
#include "core/names.h"
#include "core/settings.h"
#include "editing/spell/livespelling.h"
#include "platform/programdir.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace kalamo;

static QByteArray generatePage(qsizetype target)
{
    QRandomGenerator rng(7);
    const char *words[] = {"árvíztűrő", "tükörfúrógép", "weboldal", "szerkesztő", "&nbsp;", "<b>kalamáris</b>",
                           "<a href=\"x.html\">link</a>", "őszi", "szövegg", "hellyo"};
    QByteArray out = "<HTML><HEAD><META charset=\"utf-8\"></HEAD><BODY>\r\n";
    while (out.size() < target) {
        out += "<P class=\"p\">";
        for (int i = 0; i < 12; ++i) {
            out += words[rng.bounded(10)];
            out += ' ';
        }
        out += "</P>\r\n";
    }
    out += "</BODY></HTML>\r\n";
    return out;
}

static void report(const char *what, QList<double> ms)
{
    std::sort(ms.begin(), ms.end());
    std::printf("%-46s median %7.2f ms   worst %7.2f ms   (%lld)\n", what, ms.at(ms.size() / 2), ms.last(),
                (long long)ms.size());
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString prog = dir.path() + QLatin1Char('/');
    QDir().mkpath(prog + QStringLiteral("Lang"));
    for (const QString &f : QDir(QStringLiteral(KALAMO_BIN_DIR "/Lang")).entryList(QDir::Files))
        QFile::copy(QStringLiteral(KALAMO_BIN_DIR "/Lang/") + f, prog + QStringLiteral("Lang/") + f);
    ProgramDir::setPath(prog);
    Messages::load(prog);
    MsgBox::setResponder([](const MsgBox::Request &r) {
        std::printf("box: %s\n", qPrintable(r.text.left(120)));
        return MsgBox::Answer{MsgBox::No, {}};
    });
    QDir().mkpath(prog + QStringLiteral("Projects"));
    const QString path = prog + QStringLiteral("Projects/big.html");
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(generatePage(10 << 20));
    }

    TfrmMain win;
    win.resize(1000, 700);
    win.show();
    QCoreApplication::processEvents();
    win.documents().UjBetolt(path, ' ');
    QCoreApplication::processEvents();
    DocEditor *ed = win.documents().active();
    auto *live = win.findChild<LiveSpelling *>();
    if (!ed || !live) {
        std::printf("no editor or no spelling as you type\n");
        return 1;
    }
    Settings::instance().options().OBS(OptSpellAsYouType, QStringLiteral("1"));
    Settings::instance().announceChange();
    QCoreApplication::processEvents();

    const int middle = ed->lines() / 2;
    ed->setCursorPosition(middle, 0);
    ed->ensureLineVisible(middle);
    ed->setFocus();
    QCoreApplication::processEvents();

    // The check alone: cold (cache emptied by a settings change), then warm.
    QList<double> cold, warm;
    for (int i = 0; i < 10; ++i) {
        Settings::instance().announceChange();
        QElapsedTimer t;
        t.start();
        live->checkShown(ed);
        cold << t.nsecsElapsed() / 1e6;
        t.restart();
        live->checkShown(ed);
        warm << t.nsecsElapsed() / 1e6;
    }

    QList<double> keys;
    for (int i = 0; i < 100; ++i) {
        const QChar c = QChar(u"árvíztűrő "[i % 10]);
        QElapsedTimer t;
        t.start();
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(ed, &press);
        QApplication::sendEvent(ed, &release);
        QCoreApplication::processEvents();
        keys << t.nsecsElapsed() / 1e6;
        if (i % 10 == 9) {
            // Typing pauses: the check of the shown lines runs.
            QElapsedTimer pause;
            pause.start();
            while (pause.elapsed() < LiveSpelling::Delay + 150)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }
    std::printf("10 MB page, %d lines, spelling as you type on, %lld words underlined on screen\n", ed->lines(),
                (long long)LiveSpelling::underlined(ed).size());
    report("keystroke (key event to idle)", keys);
    report("check of the shown lines, cold word cache", cold);
    report("check of the shown lines, warm word cache", warm);
    win.documents().active()->setDocModified(false);
    return 0;
}
