// Opening and saving a 10 MB HTML page through the main window.
//
// The page is generated (accented text, tags, entities, CR LF lines) into a
// temporary program directory.  Timed:
//  (a) TfrmMain::UjBetolt of the file until the editor is idle (the pending
//      events processed, so the first paint and any styling queued by the
//      highlighter are included);
//  (b) Save of the unchanged document (encode + atomic write), and after one
//      inserted character;
//  (c) the same for a Windows-1250 copy of the page (single-byte tables both ways);
//  (d) the coloured HTML and RTF export of the UTF-8 page (one style run per
//      tag/text change), after styling the whole page once, which is timed
//      on its own.
// Each step is run 3 times; the best and the median are printed.
#include "core/doceditor.h"
#include "core/exporter.h"
#include "app/mainwindow.h"
#include "core/documentmanager.h"
#include "core/messages.h"
#include "core/msgbox.h"
#include "platform/programdir.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace kalamo;

static QByteArray generatePage(qsizetype target, bool latin2)
{
    QRandomGenerator rng(7);
    const char *utf8[] = {"árvíztűrő", "tükörfúrógép", "weboldal", "szerkesztő", "&nbsp;", "<b>kalamáris</b>",
                          "<a href=\"x.html\">link</a>", "őszi"};
    const char *cp1250[] = {"\xE1rv\xEDzt\xFBr\xF5", "t\xFCk\xF6rf\xFAr\xF3g\xE9p", "weboldal", "&nbsp;",
                            "<b>kalam\xE1ris</b>", "<a href=\"x.html\">link</a>", "\xF5szi", "sz\xF6veg"};
    QByteArray out = latin2 ? "<HTML><HEAD><META http-equiv=\"Content-Type\" content=\"text/html; "
                              "charset=windows-1250\"></HEAD><BODY>\r\n"
                            : "<HTML><HEAD><META charset=\"utf-8\"></HEAD><BODY>\r\n";
    while (out.size() < target) {
        out += "<P class=\"p\">";
        for (int i = 0; i < 12; ++i) {
            out += (latin2 ? cp1250 : utf8)[rng.bounded(8)];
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
    std::printf("%-44s best %8.1f ms   median %8.1f ms\n", what, ms.first(), ms.at(ms.size() / 2));
}

static void measure(TfrmMain &win, const QString &path, const char *label)
{
    QList<double> open, save, saveEdited;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer t;
        t.start();
        win.documents().UjBetolt(path, ' ');
        QCoreApplication::processEvents();
        open << t.nsecsElapsed() / 1e6;

        t.restart();
        if (!win.documents().saveActive())
            std::printf("save failed\n");
        save << t.nsecsElapsed() / 1e6;

        win.documents().active()->insert(QStringLiteral("x"));
        t.restart();
        if (!win.documents().saveActive())
            std::printf("save failed\n");
        saveEdited << t.nsecsElapsed() / 1e6;
        win.documents().active()->undo();
        win.documents().saveActive();
        win.documents().active()->setDocModified(false);
        win.documents().closeActive();
        QCoreApplication::processEvents();
    }
    report((QByteArray(label) + " open (UjBetolt, until idle)").constData(), open);
    report((QByteArray(label) + " save unchanged").constData(), save);
    report((QByteArray(label) + " save after one insertion").constData(), saveEdited);
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString prog = dir.path() + QLatin1Char('/');
    // The message tables of the built program.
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
    const QString utf8Path = prog + QStringLiteral("Projects/big.html");
    const QString latinPath = prog + QStringLiteral("Projects/big1250.html");
    for (auto [path, latin] : {std::pair{utf8Path, false}, std::pair{latinPath, true}}) {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(generatePage(10 << 20, latin));
    }
    TfrmMain win;
    win.show();
    QCoreApplication::processEvents();
    std::printf("page: %.1f MB UTF-8, %.1f MB Windows-1250\n", QFileInfo(utf8Path).size() / 1048576.0,
                QFileInfo(latinPath).size() / 1048576.0);
    measure(win, utf8Path, "UTF-8");
    measure(win, latinPath, "Windows-1250");
    win.documents().UjBetolt(utf8Path, ' ');
    QElapsedTimer t;
    t.start();
    win.documents().active()->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, long(-1));
    std::printf("%-44s %8.1f ms\n", "styling the whole page (before export)", t.nsecsElapsed() / 1e6);
    t.restart();
    QByteArray text;
    const qsizetype runs = styledRuns(win.documents().active(), &text).size();
    std::printf("%-44s %8.1f ms (%lld runs)\n", "style runs", t.nsecsElapsed() / 1e6, (long long)runs);
    t.restart();
    const qsizetype html = exportHtml(win.documents().active(), utf8Path).size();
    std::printf("%-44s %8.1f ms (%lld bytes)\n", "HTML export", t.nsecsElapsed() / 1e6, (long long)html);
    t.restart();
    const qsizetype rtf = exportRtf(win.documents().active(), utf8Path).size();
    std::printf("%-44s %8.1f ms (%lld bytes)\n", "RTF export", t.nsecsElapsed() / 1e6, (long long)rtf);
    MsgBox::setResponder({});
    return 0;
}
