// The file preview pane with the real browser (under Xvfb): a start with the
// pane on makes no browser; the first web page selected makes it and is
// rendered, with its pictures, while the file list keeps the keyboard.
#include "core/browser.h"
#include "core/settings.h"
#include "tests/support/e2e.h"
#include "tests/support/mainwindowtest.h"
#include "tests/support/waiting.h"
#include "tools/files/filepanel.h"
#include "tools/files/filepreview.h"

#include <QAbstractItemView>
#include <QAction>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace kalamo;
using namespace kalamo::test;
using kalamo::test::e2e::Needs;
using kalamo::test::e2e::unavailable;

// Drives a main window run inside this process with the preview action switched on, restarts it to
// check that the setting is kept while browserEverMade stays false, and then fills a temporary
// folder with a picture and a web page. Each file is selected in the file list, and the pane's
// shown signal is counted. The picture is shown without a browser being made. The page brings a
// browser, and `script` reads the rendered text and the picture's width from it. Focus must stay
// outside the pane.
class TstFilePreviewWindow : public MainWindowTest
{
    Q_OBJECT

    FilePanel &panel() const { return m_win->filePanel(); }
    QAction *act(const char *name) const { return m_win->findChild<QAction *>(QString::fromLatin1(name)); }

    // Runs js and waits up to 20 seconds for its callback to set `done`. On a timeout it returns
    // the text "no answer", so the caller's comparison fails with a readable value.
    QVariant script(Browser *b, const QString &js)
    {
        QVariant result;
        bool done = false;
        b->runScript(js, [&](const QVariant &v) {
            result = v;
            done = true;
        });
        if (!waitUntil([&] { return done; }, 20000))
            return QStringLiteral("no answer");
        return result;
    }

private slots:
    void initTestCase()
    {
        if (const QString why = unavailable(Needs::Display); !why.isEmpty())
            QSKIP(qPrintable(why));
    }
    void cleanup() { stopWindow(); }

    void pageRenderedWhenFirstSelected()
    {
        startWindow();
        // Switched on and kept; the next start has it on and still no browser.
        act("mi_preview")->setChecked(true);
        restartWindow();
        QVERIFY(act("mi_preview")->isChecked());
        QVERIFY(!browserEverMade());

        QTemporaryDir dir;
        QImage pic(60, 40, QImage::Format_RGB32);
        pic.fill(Qt::red);
        QVERIFY(pic.save(dir.filePath("kep.png")));
        QVERIFY(writeFile(dir.filePath("oldal.html"),
                          "<html><body><p id=\"p\">Előnézet</p><img id=\"i\" src=\"kep.png\"></body></html>"));
        act("mi_store")->setChecked(true);
        act("mi_leftbar")->setChecked(true);
        panel().setCurrentIndex(FilePanel::PageFiles);
        QVERIFY(panel().showFolder(dir.path()));
        QAbstractItemView *v = panel().fileList();
        // The list fills asynchronously; two rows are the two files written above.
        QVERIFY(waitUntil([&] { return v->model()->rowCount(v->rootIndex()) == 2; }, 10000));
        v->setFocus();
        QSignalSpy shown(panel().previewPane(), &FilePreviewPane::shown);
        // Makes the row whose first column equals `name` current; if none matches, nothing changes
        // and the next wait times out.
        auto selectRow = [&](const QString &name) {
            const QModelIndex root = v->rootIndex();
            for (int r = 0; r < v->model()->rowCount(root); ++r)
                if (v->model()->index(r, 0, root).data().toString() == name)
                    v->setCurrentIndex(v->model()->index(r, 0, root));
        };
        selectRow("kep.png");
        QVERIFY(waitUntil([&] { return shown.size() == 1; }, 20000));
        QVERIFY(!browserEverMade());

        selectRow("oldal.html");
        // Allows 60 seconds, three times the picture's wait.
        QVERIFY(waitUntil([&] { return shown.size() == 2; }, 60000));
        QVERIFY(shown.last().at(1).toBool());
        Browser *b = panel().previewPane()->browser();
        QVERIFY(b);
        QVERIFY(b->isVisible());
        QCOMPARE(panel().previewPane()->currentIndex(), int(FilePreviewPane::PanePage));
        QCOMPARE(script(b, "document.getElementById('p').textContent").toString(), QString::fromUtf8("Előnézet"));
        // 60 is the width saved for kep.png, so the picture was loaded relative to oldal.html.
        QCOMPARE(script(b, "document.getElementById('i').naturalWidth").toInt(), 60);
        // The file list, not the pane, keeps the keyboard.
        QVERIFY(!panel().previewPane()->isAncestorOf(QApplication::focusWidget()));
    }
};

QTEST_MAIN(TstFilePreviewWindow)
#include "tst_filepreview_window.moc"
