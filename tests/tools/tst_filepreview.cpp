// The file preview pane under the left panel's file list: what a file shows
// (the beginning of a text, a picture scaled down), its switch and height
// kept in the workspace and the configuration, and the reading rules.
#include "core/browser.h"
#include "core/kinds.h"
#include "core/profilefile.h"
#include "core/settings.h"
#include "core/workspace.h"
#include "tests/support/mainwindowtest.h"
#include "tests/support/waiting.h"
#include "tools/files/filepanel.h"
#include "tools/files/filepreview.h"
#include "tools/files/previewread.h"

#include <Qsci/qsciscintilla.h>

#include <QAbstractItemView>
#include <QAction>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QSplitter>
#include <QTemporaryDir>
#include <QtTest>

using namespace kalamo;
using namespace kalamo::test;

class TstFilePreview : public MainWindowTest
{
    Q_OBJECT

    FilePanel &panel() const { return m_win->filePanel(); }
    QAction *act(const char *name) const { return m_win->findChild<QAction *>(QString::fromLatin1(name)); }

    // The panel on its file page showing `dir`, the preview switched on.
    bool showFolder(const QString &dir, int expected)
    {
        act("mi_store")->setChecked(true);
        act("mi_leftbar")->setChecked(true);
        panel().setCurrentIndex(FilePanel::PageFiles);
        act("mi_preview")->setChecked(true);
        if (!panel().showFolder(dir))
            return false;
        QAbstractItemView *v = panel().fileList();
        return waitUntil([&] { return v->model()->rowCount(v->rootIndex()) == expected; }, 10000);
    }

    // Selects the entry named `name` as a click does and waits for the pane.
    bool select(const QString &name, bool *ok = nullptr)
    {
        QSignalSpy shown(panel().previewPane(), &FilePreviewPane::shown);
        QAbstractItemView *v = panel().fileList();
        const QModelIndex root = v->rootIndex();
        for (int r = 0; r < v->model()->rowCount(root); ++r) {
            const QModelIndex i = v->model()->index(r, 0, root);
            if (i.data().toString() == name) {
                v->setCurrentIndex(i);
                if (!waitUntil([&] { return !shown.isEmpty(); }, 10000))
                    return false;
                if (ok)
                    *ok = shown.last().at(1).toBool();
                return shown.last().at(0).toString().endsWith(QLatin1Char('/') + name);
            }
        }
        return false;
    }

private slots:
    // --- the reading rules ---

    void choiceByType_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("code");
        QTest::newRow("page") << "index.HTM" << int(FilePreviewKind::Page) << int(KindHtml);
        QTest::newRow("picture") << "a.jpeg" << int(FilePreviewKind::Picture) << 0;
        QTest::newRow("style") << "s.css" << int(FilePreviewKind::Text) << int(KindCss);
        QTest::newRow("php") << "x.inc" << int(FilePreviewKind::Text) << int(KindPhp);
        QTest::newRow("java") << "A.java" << int(FilePreviewKind::Text) << int(KindJava);
        QTest::newRow("no extension") << "README" << int(FilePreviewKind::Text) << int(KindOther);
    }
    void choiceByType()
    {
        QFETCH(QString, name);
        const FilePreviewChoice c = filePreviewChoice("/w/" + name);
        QTEST(int(c.kind), "kind");
        QTEST(c.kindCode, "code");
    }

    // A big text gives whole lines of its beginning, a short one all of it;
    // a cut never splits a character.
    void textBeginning()
    {
        QTemporaryDir dir;
        QByteArray big;
        for (int i = 0; big.size() < 200 * 1024; ++i)
            big += "sor " + QByteArray::number(i) + " árvíztűrő\n";
        QVERIFY(writeFile(dir.filePath("big.txt"), big));
        const PreviewText t = readPreviewText(dir.filePath("big.txt"), 1000);
        QVERIFY(t.ok);
        QVERIFY(t.cut);
        QVERIFY(t.text.size() < 1000);
        QVERIFY(t.text.endsWith("árvíztűrő\n"));
        QVERIFY(QString::fromUtf8(big).startsWith(t.text));

        // One long line: cut inside it, at a whole character.
        QByteArray line(999, 'a');
        line += "ő and more";
        QVERIFY(writeFile(dir.filePath("line.txt"), line));
        const PreviewText l = readPreviewText(dir.filePath("line.txt"), 1000);
        QVERIFY(l.cut);
        QCOMPARE(l.text, QString(999, 'a'));

        // A Windows-1250 text decodes like a document.
        QVERIFY(writeFile(dir.filePath("old.txt"), "\xE1rv\xEDzt\xFBr\xF5"));
        const PreviewText o = readPreviewText(dir.filePath("old.txt"));
        QVERIFY(!o.cut);
        QCOMPARE(o.text, QString::fromUtf8("árvíztűrő"));
        QVERIFY(!readPreviewText(dir.filePath("missing.txt")).ok);
    }

    void pictureFitsItsBox()
    {
        QCOMPARE(fittedSize(QSize(100, 50), QSize(300, 300)), QSize(100, 50));
        QCOMPARE(fittedSize(QSize(1000, 500), QSize(200, 200)), QSize(200, 100));
        QCOMPARE(fittedSize(QSize(10, 4000), QSize(100, 100)), QSize(1, 100));
        QTemporaryDir dir;
        QImage pic(1600, 800, QImage::Format_RGB32);
        pic.fill(Qt::blue);
        QVERIFY(pic.save(dir.filePath("p.jpg")));
        QSize natural;
        const QImage small = readPreviewPicture(dir.filePath("p.jpg"), QSize(400, 400), &natural);
        QCOMPARE(natural, QSize(1600, 800));
        QCOMPARE(small.size(), QSize(400, 200));
        QVERIFY(writeFile(dir.filePath("bad.png"), "not a picture"));
        QVERIFY(readPreviewPicture(dir.filePath("bad.png"), QSize(100, 100)).isNull());
    }

    // --- the pane in the window ---

    void init() { startWindow(); }
    void cleanup() { stopWindow(); }

    // The pane shows a picture scaled to it and a text's beginning
    // highlighted by its kind; a damaged picture says so in the pane; no
    // browser is made for any of them.
    void selectionShowsTheFile()
    {
        QTemporaryDir dir;
        QImage pic(900, 600, QImage::Format_RGB32);
        pic.fill(Qt::green);
        QVERIFY(pic.save(dir.filePath("kep.png")));
        QVERIFY(writeFile(dir.filePath("style.css"), "p { color: red; }\n"));
        QVERIFY(writeFile(dir.filePath("torott.png"), "no picture here"));
        QVERIFY(showFolder(dir.path(), 3));
        FilePreviewPane *pane = panel().previewPane();
        QVERIFY(pane->isVisible());

        bool ok = false;
        QVERIFY(select("kep.png", &ok));
        QVERIFY(ok);
        QCOMPARE(pane->currentIndex(), int(FilePreviewPane::PanePicture));
        QVERIFY(!pane->picture()->pixmap().isNull());
        const QSize shown = pane->picture()->pixmap().deviceIndependentSize().toSize();
        QVERIFY(shown.width() <= pane->picture()->width() && shown.height() <= pane->picture()->height());
        QVERIFY(qAbs(shown.width() * 2 - shown.height() * 3) <= 3); // proportions kept
        QVERIFY(shown.width() > pane->width() / 2 || shown.height() > pane->height() / 2); // and it fills the pane

        QVERIFY(select("style.css", &ok));
        QVERIFY(ok);
        QCOMPARE(pane->currentIndex(), int(FilePreviewPane::PaneText));
        QCOMPARE(pane->textView()->text(), QString("p { color: red; }\n"));
        QVERIFY(pane->textView()->lexer());
        QVERIFY(pane->textView()->isReadOnly());

        QVERIFY(select("torott.png", &ok));
        QVERIFY(!ok);
        QCOMPARE(pane->currentIndex(), int(FilePreviewPane::PaneMessage));
        QCOMPARE(pane->message()->text(), QString::fromUtf8("A művelet nem sikerült!"));
        QVERIFY(!browserEverMade());
    }

    // Off, the pane goes and lets go of its content; on again, it comes
    // back at the height it had and shows the selection.
    void switchAndHeight()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("a.txt"), "alma\n"));
        QVERIFY(showFolder(dir.path(), 1));
        QVERIFY(select("a.txt"));
        FilePreviewPane *pane = panel().previewPane();
        auto *split = qobject_cast<QSplitter *>(pane->parentWidget());
        QVERIFY(split);
        const int total = split->sizes().at(0) + split->sizes().at(1);
        split->setSizes({total - 90, 90});
        emit split->splitterMoved(total - 90, 1);
        QCOMPARE(panel().previewHeight(), 90);
        act("mi_preview")->setChecked(false);
        QVERIFY(!pane->isVisible());
        QVERIFY(pane->textView()->text().isEmpty());
        QCOMPARE(panel().previewHeight(), 90);
        act("mi_preview")->setChecked(true);
        QVERIFY(pane->isVisible());
        QCOMPARE(pane->height(), 90);
        QVERIFY(waitUntil([&] { return pane->textView()->text() == "alma\n"; }, 10000));
        // A command level change leaves the switch as it is.
        m_win->ToolFalse(1);
        QVERIFY(act("mi_preview")->isChecked());
    }

    // The switch and the height travel in the workspace's Left section and
    // in the configuration file from run to run.
    void keptInWorkspaceAndConfiguration()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("a.txt"), "alma\n"));
        QVERIFY(showFolder(dir.path(), 1));
        const WorkspaceSection section = panel().workspaceSection();
        ProfileFile f(dir.filePath("space.ini"));
        section.write(f, WorkspaceFlags());
        QCOMPARE(f.readString("Left", "PreView"), QString("1"));
        QVERIFY(f.readInt("Left", "PreViewSize", 0) >= 40);
        f.writeString("Left", "PreView", "0");
        f.writeString("Left", "PreViewSize", "77");
        section.read(f, WorkspaceLoad());
        QVERIFY(!act("mi_preview")->isChecked());
        QCOMPARE(panel().previewHeight(), 77);
        f.writeString("Left", "PreView", "1");
        section.read(f, WorkspaceLoad());
        QVERIFY(act("mi_preview")->isChecked());
        QTRY_COMPARE(panel().previewPane()->height(), 77);

        restartWindow();
        QVERIFY(act("mi_preview")->isChecked());
        QTRY_COMPARE(panel().previewHeight(), 77);
        QVERIFY(!browserEverMade());
    }

    // A file deleted behind the list's back shows nothing; the list is read again.
    void vanishedFileRefreshesTheList()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("a.txt"), "alma\n"));
        QVERIFY(writeFile(dir.filePath("b.txt"), "korte\n"));
        QVERIFY(showFolder(dir.path(), 2));
        QVERIFY(select("a.txt"));
        QVERIFY(QFile::remove(dir.filePath("b.txt")));
        QAbstractItemView *v = panel().fileList();
        const QModelIndex root = v->rootIndex();
        QSignalSpy shown(panel().previewPane(), &FilePreviewPane::shown);
        bool listed = false;
        for (int r = 0; r < v->model()->rowCount(root); ++r)
            if (v->model()->index(r, 0, root).data().toString() == "b.txt") {
                v->setCurrentIndex(v->model()->index(r, 0, root));
                listed = true;
            }
        QVERIFY(listed);
        // Before the list has heard of the deletion.
        panel().previewSelected();
        QVERIFY(waitUntil([&] { return v->model()->rowCount(v->rootIndex()) == 1; }, 10000));
        QVERIFY(shown.isEmpty());
        QCOMPARE(panel().previewPane()->textView()->text(), QString("alma\n"));
    }
};

QTEST_MAIN(TstFilePreview)
#include "tst_filepreview.moc"
