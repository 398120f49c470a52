// The small site and document panels: new web site, file templates,
// comment, line ends, accent conversion, document properties, link-check
// settings and the linked-file download; their file work as plain functions.
#include "core/doccodec.h"
#include "core/messages.h"
#include "core/names.h"
#include "dialogs/dialogcommands.h"
#include "dialogs/host/dialoghost.h"
#include "dialogs/panels/accentpanel.h"
#include "dialogs/panels/commentpanel.h"
#include "dialogs/panels/lineendspanel.h"
#include "dialogs/panels/linkcheckpanel.h"
#include "dialogs/panels/linkdownloadpanel.h"
#include "dialogs/panels/newsitepanel.h"
#include "dialogs/panels/propertiespanel.h"
#include "dialogs/panels/sitefiles.h"
#include "dialogs/panels/templatespanel.h"
#include "dialogs/propertiesdialog.h"
#include "editing/scripts/snippets.h"
#include "platform/programdir.h"
#include "tests/support/mainwindowtest.h"
#include "tests/support/markedtext.h"
#include "tools/links/resultpanel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace kalamo;
using namespace kalamo::test;

namespace {
using P = QFileDevice::Permissions;
constexpr P kOwnerAll = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// Maps the low nine bits of a Unix mode onto Qt's owner, group and other flags, bit i to bits[i];
// for example 0754 gives owner read, write and exec, group read and exec, other read. Higher bits
// are ignored, and the process-specific User flags are never set.
P octal(int mode)
{
    P p;
    const QFileDevice::Permission bits[] = {QFileDevice::ExeOther, QFileDevice::WriteOther, QFileDevice::ReadOther,
                                            QFileDevice::ExeGroup, QFileDevice::WriteGroup, QFileDevice::ReadGroup,
                                            QFileDevice::ExeOwner, QFileDevice::WriteOwner, QFileDevice::ReadOwner};
    for (int i = 0; i < 9; ++i)
        if (mode & (1 << i))
            p |= bits[i];
    return p;
}

// The file's own bits (not what the process may do).
P fileBits(const QString &path)
{
    // Qt also reports the User flags, which describe what this process may do; masking them out
    // leaves only the owner, group and other bits, so results compare with octal().
    return QFileInfo(path).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
}

// Encodes one byte per code point with the document codec's Windows-1250 table, so tests can write
// files in that encoding.
QByteArray cp1250(const QString &s)
{
    QByteArray out;
    // toUcs4 yields whole code points, so a surrogate pair becomes one byte, not two.
    for (const char32_t cp : s.toUcs4())
        out.append(char(docUnicodeToSingleByte(DocEncoding::Windows1250, cp)));
    return out;
}
} // namespace

// Same pattern as the modal tests: init installs a modalRunner that records each modal panel's
// name and calls m_user; modeless panels such as line ends are reached instead through m_host and
// visible().
class TstSmallPanels : public MainWindowTest
{
    Q_OBJECT

    TfBeker *m_host = nullptr;
    QStringList m_shown;
    // Filled by the showFolder hook installed in init, instead of opening a real file manager.
    QStringList m_folders; // folders shown in the file manager
    std::function<void(TfBeker &)> m_user;

    // Program-folder paths the panels work in; each test starts a new window, so files written
    // here are what the panels find.
    QString projects() const { return ProgramDir::path() + QStringLiteral("Projects"); }
    QString patterns() const { return ProgramDir::path() + QStringLiteral("Patterns"); }
    // The editor's bytes read as UTF-8, so checks see the stored line ends, such as "\r\n".
    QString text() const { return QString::fromUtf8(active()->bytes()); }

    // Returns the host's showing panel cast to T, or null when another panel type is showing.
    template<typename T>
    T *visible() const
    {
        return qobject_cast<T *>(m_host->visiblePanel());
    }

private slots:
    void init()
    {
        startWindow();
        DialogArea *area = DialogArea::of(m_win.get());
        QVERIFY(area);
        m_host = &area->host();
        m_shown.clear();
        m_folders.clear();
        m_user = {};
        // Replaces the hook so a request to show a folder is only recorded.
        showFolder = [this](const QString &f) { m_folders << f; };
        TfBeker::modalRunner = [this](TfBeker &h) {
            m_shown << h.visiblePanel()->panelName();
            if (m_user)
                m_user(h);
        };
    }
    void cleanup()
    {
        // A modeless panel left open by a test is closed here, before the window stops.
        if (m_host && m_host->isModeless())
            m_host->closeHost();
        TfBeker::modalRunner = {};
        stopWindow();
    }

    // ------------------------------------------------------ file work
    void childPathRefusesNamesLeavingTheFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("usable");
        QTest::newRow("plain") << QStringLiteral("honlap") << true;
        QTest::newRow("accents and inner blank") << QString::fromUtf8("új lap") << true;
        QTest::newRow("slash") << QStringLiteral("a/b") << false;
        QTest::newRow("parent") << QStringLiteral("..") << false;
        QTest::newRow("parent path") << QStringLiteral("../kint") << false;
        QTest::newRow("leading blank") << QStringLiteral(" lap") << false;
        QTest::newRow("leading dot") << QStringLiteral(".rejtett") << false;
        QTest::newRow("backslash") << QStringLiteral("a\\b") << false;
        QTest::newRow("empty") << QString() << false;
    }
    // childPath gives an empty string for a refused name and otherwise exactly the folder, a slash
    // and the name, as checked for each data row.
    void childPathRefusesNamesLeavingTheFolder()
    {
        QFETCH(QString, name);
        QFETCH(bool, usable);
        QTemporaryDir dir;
        const QString path = childPath(dir.path(), name);
        QCOMPARE(!path.isEmpty(), usable);
        if (usable)
            QCOMPARE(path, dir.path() + QLatin1Char('/') + name);
    }

    void readOnlyChangesOnlyWriteBits_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<int>("after");
        // Read-only clears every write bit and keeps the rest: 0775 becomes 0555.
        QTest::newRow("on keeps execute and read") << 0775 << true << 0555;
        QTest::newRow("on, private file") << 0600 << true << 0400;
        // Turning it off adds only the owner's write bit: 0555 becomes 0755, 0464 becomes 0664,
        // and 0644 stays.
        QTest::newRow("off gives the owner write") << 0555 << false << 0755;
        QTest::newRow("off keeps group and others") << 0464 << false << 0664;
        QTest::newRow("off when writable") << 0644 << false << 0644;
    }
    void readOnlyChangesOnlyWriteBits()
    {
        QFETCH(int, before);
        QFETCH(bool, readOnly);
        QFETCH(int, after);
        // Checks the pure function first, with the User flags masked out as in fileBits.
        QCOMPARE(withReadOnly(octal(before), readOnly) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
                 octal(after));
        // The same on a real file.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lap.html"));
        QVERIFY(writeFile(path, "x"));
        QVERIFY(QFile::setPermissions(path, octal(before)));
        // Then the same change on disk, read back through fileBits and isReadOnlyFile.
        QVERIFY(setReadOnlyFile(path, readOnly));
        QCOMPARE(fileBits(path), octal(after));
        QCOMPARE(isReadOnlyFile(path), readOnly);
    }

    void templatesAreTheUsableEntries()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(QStringLiteral("b.html")), "b"));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("A.css")), "a"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("mappa")));
        QVERIFY(writeFile(dir.filePath(QStringLiteral(".rejtett")), "r"));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("b.html")), dir.filePath(QStringLiteral("link.html"))));
        // The hidden file and the symbolic link are left out; the folder is listed.
        QCOMPARE(templateNames(dir.path()), (QStringList{"A.css", "b.html", "mappa"}));
        const QString longText(2500, QLatin1Char('x'));
        // A 2500-character text is cut to 2000 characters; a short one comes back unchanged.
        QCOMPARE(templatePreview(longText).size(), 2000);
        QCOMPARE(templatePreview(QStringLiteral("rövid")), QStringLiteral("rövid"));
    }

    // ------------------------------------------------------ new web site
    void newWebSiteAppearsUnderProjects()
    {
        m_user = [](TfBeker &h) {
            auto *p = qobject_cast<NewSitePanel *>(h.visiblePanel());
            QVERIFY(p);
            p->nameField()->setText(QString::fromUtf8("első_webhely"));
            // create is called inside the modal run; with a valid name it makes the folder under
            // Projects and raises no box.
            p->create();
        };
        BoxAnswerer boxes;
        m_win->act(QStringLiteral("mi_newspace"))->trigger();
        QCOMPARE(m_shown, QStringList{"pUjWebhely"});
        QCOMPARE(m_host->windowTitle(), QString::fromUtf8("Új webhely készítése"));
        QVERIFY(QFileInfo(projects() + QString::fromUtf8("/első_webhely")).isDir());
        QVERIFY(boxes.requests.isEmpty());
        // The panel leaves TfBeker::helpPage at 7.
        QCOMPARE(TfBeker::helpPage, 7);
    }

    void invalidWebSiteNamesAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("slash") << QStringLiteral("a/b");
        QTest::newRow("parent") << QStringLiteral("..");
        QTest::newRow("leading blank") << QStringLiteral(" lap");
        QTest::newRow("empty") << QString();
    }
    void invalidWebSiteNamesAreRefused()
    {
        QFETCH(QString, name);
        // Snapshots Projects and the program folder, so the checks after the run prove nothing was
        // created anywhere, including by "a/b" or "..".
        const QStringList before = QDir(projects()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        const QStringList parentBefore = QDir(ProgramDir::path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        NewSitePanel *p = nullptr;
        m_user = [&](TfBeker &h) {
            p = qobject_cast<NewSitePanel *>(h.visiblePanel());
            p->nameField()->setText(name);
            p->create();
            QVERIFY(p->createdSite().isEmpty());
            // The refused create leaves the panel open, so it is closed here to end the modal run.
            p->cancel();
        };
        BoxAnswerer boxes;
        m_win->act(QStringLiteral("mi_newspace"))->trigger();
        QCOMPARE(boxes.requests.size(), 1);
        QCOMPARE(boxes.requests[0].text, QString::fromUtf8("A megadott név érvénytelen!"));
        QCOMPARE(boxes.requests[0].kind, MsgBox::Critical);
        QCOMPARE(QDir(projects()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
        QCOMPARE(QDir(ProgramDir::path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), parentBefore);
        // Guards the "a/b" row: no folder "a" may appear in the program folder.
        QVERIFY(!QFileInfo::exists(ProgramDir::path() + QStringLiteral("a")));
    }

    void existingWebSiteAsksToShowTheSites()
    {
        // The site folder exists before the panel runs, so create must refuse the name.
        QVERIFY(QDir().mkpath(projects() + QStringLiteral("/meglevo")));
        m_user = [](TfBeker &h) {
            auto *p = qobject_cast<NewSitePanel *>(h.visiblePanel());
            p->nameField()->setText(QStringLiteral("meglevo"));
            p->create();
            QVERIFY(p->createdSite().isEmpty());
            p->cancel();
        };
        BoxAnswerer boxes;
        // Yes to the offer makes the panel ask showFolder for the Projects folder, recorded in
        // m_folders.
        boxes.push(MsgBox::Yes);
        m_win->act(QStringLiteral("mi_newspace"))->trigger();
        QCOMPARE(boxes.requests.size(), 1);
        QCOMPARE(boxes.requests[0].text,
                 QString::fromUtf8("Ilyen nevű webhely már létezik, így egy másik nevet kell választanod!\r\n\r\n"
                                   "Szeretnéd megtekinteni az eddig létrehozott webhelyeket?"));
        QCOMPARE(boxes.requests[0].kind, MsgBox::Information);
        // The offer is an information box with Yes and No buttons only.
        QCOMPARE(boxes.requests[0].buttons, MsgBox::Buttons(MsgBox::Yes) | MsgBox::No);
        QCOMPARE(m_folders, QStringList{projects()});
    }

    // ------------------------------------------------------ file templates
    void templateOpensWithItsBytesExactly()
    {
        // Windows-1250 letters, mixed line ends and no final line break.
        const QByteArray bytes = "<p>" + cp1250(QString::fromUtf8("árvíztűrő tükörfúrógép")) + "</p>\r\nx\ny\r\n\tz";
        // The second file gives the list two entries; row 1 is the HTML template, as the preview
        // check shows.
        QVERIFY(writeFile(patterns() + QStringLiteral("/minta.html"), bytes));
        QVERIFY(writeFile(patterns() + QStringLiteral("/egyeb.txt"), "e"));
        m_user = [](TfBeker &h) {
            auto *p = qobject_cast<TemplatesPanel *>(h.visiblePanel());
            QVERIFY(p);
            QCOMPARE(p->list()->count(), 2);
            p->list()->setCurrentRow(1);
            // The preview shows the Windows-1250 bytes decoded to the right letters.
            QVERIFY(p->preview()->toPlainText().startsWith(QString::fromUtf8("<p>árvíztűrő")));
            p->openChosen();
        };
        const int before = docs().count();
        m_win->act(QStringLiteral("mi_otherpatterns"))->trigger();
        QCOMPARE(m_shown, QStringList{"pPatterns"});
        QCOMPARE(m_host->windowTitle(), QString::fromUtf8("Egyéb sablontípus"));
        QCOMPARE(docs().count(), before + 1);
        DocEditor *ed = active();
        // The template opens as a new, modified document with no file behind it.
        QVERIFY(!ed->fileBacked());
        QVERIFY(ed->docModified());
        QByteArray saved;
        // Encoding the document in its own format gives back the template's bytes unchanged, mixed
        // line ends and missing final break included.
        QVERIFY(encodeDocument(ed->bytes(), ed->format(), &saved));
        QCOMPARE(saved, bytes);
        QCOMPARE(docs().activePage()->highlighterIndex(), 0);
    }

    // The preview reads only the beginning it shows, even of a huge template,
    // without breaking a character at the cut; program files that are FIFOs
    // (a template, the snippet file) are refused at once with the real reason.
    void programFilesAreReadSafely()
    {
        const QString big = patterns() + QStringLiteral("/nagy.html");
        const QString unit = QString::fromUtf8("aő\u20ac");
        // Each unit is 1 + 2 + 3 = 6 bytes in UTF-8, so 400000 units make 2.4 MB, with characters
        // of every length where a byte cut could fall.
        QVERIFY(writeFile(big, unit.repeated(400000).toUtf8())); // 2.4 MB
        QString reason;
        const std::optional<QString> preview = readTemplatePreview(big, &reason);
        QVERIFY2(preview, qPrintable(reason));
        // The preview must equal the first kTemplatePreviewLength characters, each whole.
        QCOMPARE(*preview, unit.repeated(1000).left(kTemplatePreviewLength));

        const QString fifo = patterns() + QStringLiteral("/cso.html");
        // A named pipe in the template folder; mkfifo returns 0 on success.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // The preview refuses the pipe with a reason instead of blocking on a read.
        QVERIFY(!readTemplatePreview(fifo, &reason));
        QVERIFY2(reason.contains(QString::fromUtf8("nem közönséges állomány")), qPrintable(reason));
        QVERIFY2(templateProblem(fifo).contains(QString::fromUtf8("nem közönséges állomány")),
                 qPrintable(templateProblem(fifo)));
        QVERIFY(templateProblem(big).isEmpty());
        // A missing template gives a problem text starting with the not-found message.
        QVERIFY(templateProblem(patterns() + QStringLiteral("/nincs.html")).startsWith(mes(MesNotFoundAt)));

        const QString snippets = ProgramDir::file(QStringLiteral("Snippets/javascript.txt"));
        QFile::remove(snippets);
        QVERIFY(QDir().mkpath(QFileInfo(snippets).path()));
        // The snippet file is replaced by a pipe so loadSnippets must refuse it.
        QCOMPARE(::mkfifo(QFile::encodeName(snippets).constData(), 0600), 0);
        QString refused;
        QVERIFY(loadSnippets(&refused).isEmpty());
        QVERIFY2(refused.contains(QString::fromUtf8("nem közönséges állomány")), qPrintable(refused));
        // Both pipes are removed at the end.
        QFile::remove(snippets);
        QFile::remove(fifo);
    }

    void templatePreviewDeleteAndMissingFile()
    {
        // A 2500-byte template sorts first and previews as 2000 characters; the second file is the
        // one deleted.
        QVERIFY(writeFile(patterns() + QStringLiteral("/hosszu.html"), QByteArray(2500, 'h')));
        QVERIFY(writeFile(patterns() + QStringLiteral("/torlendo.html"), "t"));
        BoxAnswerer boxes;
        // Yes confirms the deletion.
        boxes.push(MsgBox::Yes);
        m_user = [this](TfBeker &h) {
            auto *p = qobject_cast<TemplatesPanel *>(h.visiblePanel());
            p->list()->setCurrentRow(0);
            QCOMPARE(p->preview()->toPlainText(), QString(2000, QLatin1Char('h')));
            // Turning the preview switch off hides the preview.
            p->previewSwitch()->setChecked(false);
            QVERIFY(p->preview()->isHidden());
            p->list()->setCurrentRow(1);
            p->deleteChosen();
            QVERIFY(!QFileInfo::exists(patterns() + QStringLiteral("/torlendo.html")));
            QCOMPARE(p->list()->count(), 1);
            // Removed behind the panel's back: nothing opens.
            p->list()->setCurrentRow(0);
            QVERIFY(QFile::remove(patterns() + QStringLiteral("/hosszu.html")));
            p->openChosen();
            // Opening a template that is gone leaves openRequest empty and raises a warning,
            // checked as the second box.
            QVERIFY(p->openRequest().isEmpty());
            p->cancel();
        };
        const int before = docs().count();
        m_win->act(QStringLiteral("mi_otherpatterns"))->trigger();
        QCOMPARE(docs().count(), before);
        QCOMPARE(boxes.requests.size(), 2);
        QCOMPARE(boxes.requests[0].text, QString::fromUtf8("Valóban törölni szeretnéd a kijelölt elemet?"));
        QCOMPARE(boxes.requests[1].kind, MsgBox::Warning);
        QCOMPARE(boxes.requests[1].text, QString::fromUtf8("Az állomány(ok) nem található(ak) a következő helyen:\r\n")
                                              + patterns() + QStringLiteral("/hosszu.html"));
    }

    // ------------------------------------------------------ comment
    void commentPanel_data()
    {
        QTest::addColumn<QChar>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        // "|" marks the caret: empty text leaves it inside the comment markers, typed text leaves
        // it after them.
        QTest::newRow("empty in HTML") << QChar('h') << QString() << QStringLiteral("x<!--|-->y");
        QTest::newRow("text in HTML") << QChar('h') << QStringLiteral("ab") << QStringLiteral("x<!--ab-->|y");
        QTest::newRow("two lines") << QChar('h') << QStringLiteral("a\nb") << QStringLiteral("x<!--a\nb-->|y");
        // A 'c' document gets CSS comment markers instead of HTML ones.
        QTest::newRow("text in CSS") << QChar('c') << QStringLiteral("ab") << QStringLiteral("x/*ab*/|y");
    }
    void commentPanel()
    {
        QFETCH(QChar, kind);
        QFETCH(QString, typed);
        QFETCH(QString, result);
        docs().UjBetolt(QString(), kind);
        loadMarked(active(), QStringLiteral("x|y"));
        m_user = [&](TfBeker &h) {
            auto *p = qobject_cast<CommentPanel *>(h.visiblePanel());
            QVERIFY(p);
            // The comment field starts empty each time the panel opens.
            QVERIFY(p->textField()->toPlainText().isEmpty());
            p->textField()->setPlainText(typed);
            p->insert();
        };
        m_win->act(QStringLiteral("mi_comment"))->trigger();
        QCOMPARE(m_shown, QStringList{"pMegjegyzes"});
        // The expected text is converted to CRLF line ends, which the editor uses for the inserted
        // lines.
        QCOMPARE(markedText(active()), QString::fromUtf8(expectedBytes(result, DocEol::CrLf)));
    }

    void commentDownOnTheLastLineOpensALine()
    {
        docs().UjBetolt(QString(), QLatin1Char('h'));
        m_user = [](TfBeker &h) {
            auto *p = qobject_cast<CommentPanel *>(h.visiblePanel());
            // Down on an empty one-line field adds no line.
            QTest::keyClick(p->textField(), Qt::Key_Down);
            QCOMPARE(p->textField()->blockCount(), 1);
            p->textField()->setPlainText(QStringLiteral("a"));
            p->textField()->moveCursor(QTextCursor::End);
            // Down at the end of the last line that has text opens a new line.
            QTest::keyClick(p->textField(), Qt::Key_Down);
            QCOMPARE(p->textField()->toPlainText(), QStringLiteral("a\n"));
            p->cancel();
        };
        m_win->act(QStringLiteral("mi_comment"))->trigger();
        QCOMPARE(m_shown, QStringList{"pMegjegyzes"});
    }

    // ------------------------------------------------------ line ends
    void lineEndsStaysOpenAndSelectsTheResult()
    {
        docs().UjBetolt(QString(), QLatin1Char('t'));
        loadMarked(active(), QStringLiteral("{a\nbb\nccc}"));
        m_win->act(QStringLiteral("mi_stringother"))->trigger();
        // The line-ends command opens a modeless host that stays visible and above other windows,
        // and sets helpPage to 21.
        QVERIFY(m_host->isModeless());
        QVERIFY(m_host->isVisible());
        QVERIFY(m_host->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(TfBeker::helpPage, 21);
        auto *p = visible<LineEndsPanel>();
        QVERIFY(p);
        // Letters from offset 25: only the first line gets one.
        p->letterChoice()->setChecked(true);
        // The first line gets "z" in front; the other lines get nothing, and the line ends become
        // CRLF.
        p->offsetField()->setText(QStringLiteral("25"));
        // The result stays selected, so the next run works on the same lines.
        QVERIFY(p->run());
        QCOMPARE(markedText(active()), QStringLiteral("{za\r\nbb\r\nccc}"));
        QVERIFY(m_host->isVisible());
        // Again on the selected result: numbers with the text appended, at the end.
        p->numberChoice()->setChecked(true);
        p->offsetField()->setText(QStringLiteral("0"));
        p->atEnd()->setChecked(true);
        p->textBox()->setEditText(QStringLiteral("."));
        p->appendText()->setChecked(true);
        QVERIFY(p->run());
        // Numbers start at 1 with an offset of 0 and go at the line ends, followed by the appended
        // text: "za1.", "bb2.", "ccc3.".
        QCOMPARE(markedText(active()), QStringLiteral("{za1.\r\nbb2.\r\nccc3.}"));
        // The text box keeps the used text once in its list.
        QCOMPARE(p->textBox()->count(), 1);
        // A cut longer than a line empties it; without jumping back the host closes.
        p->cutField()->setText(QStringLiteral("4"));
        p->cutChoice()->setChecked(true);
        QVERIFY(!p->extendGroup()->isChecked());
        p->jumpBack()->setChecked(false);
        // With atEnd still on, 4 characters are cut from each line end: "za1." and "bb2." become
        // empty, "ccc3." becomes "c".
        QVERIFY(p->run());
        QCOMPARE(text(), QStringLiteral("\r\n\r\nc"));
        // With jumping back off, a successful run closes the host and ends its modeless state.
        QVERIFY(!m_host->isVisible());
        QVERIFY(!m_host->isModeless());
    }

    void lineEndsInvalidNumberChangesNothing()
    {
        docs().UjBetolt(QString(), QLatin1Char('t'));
        loadMarked(active(), QStringLiteral("{a\nb}"));
        m_win->act(QStringLiteral("mi_stringother"))->trigger();
        auto *p = visible<LineEndsPanel>();
        QVERIFY(p);
        p->numberChoice()->setChecked(true);
        // A non-number offset makes run return false with one box naming the field, and changes no
        // text.
        p->offsetField()->setText(QStringLiteral("x"));
        BoxAnswerer boxes;
        QVERIFY(!p->run());
        QCOMPARE(boxes.requests.size(), 1);
        QVERIFY(boxes.requests[0].text.contains(QString::fromUtf8("A sorszámozás kezdőértékének eltolása")));
        QCOMPARE(text(), QStringLiteral("a\r\nb"));
        QVERIFY(m_host->isVisible());
        // Esc closes it like any panel.
        QTest::keyClick(p->textBox(), Qt::Key_Escape);
        QVERIFY(!m_host->isVisible());
        QVERIFY(!m_host->isModeless());
        QVERIFY(!m_host->isShowing());
    }

    void anotherCommandClosesTheLineEndsPanel()
    {
        docs().UjBetolt(QString(), QLatin1Char('h'));
        m_win->act(QStringLiteral("mi_stringother"))->trigger();
        QVERIFY(m_host->isModeless());
        // The modal panel is cancelled at once; only its name is recorded, since the modeless
        // line-ends panel never goes through the modal runner.
        m_user = [](TfBeker &h) { h.visiblePanel()->cancel(); };
        m_win->act(QStringLiteral("mi_newspace"))->trigger();
        QCOMPARE(m_shown, QStringList{"pUjWebhely"});
        // Opening another command's panel ends the line-ends panel's modeless state.
        QVERIFY(!m_host->isModeless());
    }

    // ------------------------------------------------------ accent conversion
    void accentConversion_data()
    {
        QTest::addColumn<QString>("marked");
        QTest::addColumn<bool>("selectionScope");
        QTest::addColumn<bool>("toLetters");
        QTest::addColumn<QString>("result");
        // With no selection, the scope is disabled and unchecked, and letters in the whole
        // document become entities.
        QTest::newRow("whole document to entities")
            << QString::fromUtf8("Ős|fű") << false << false << QStringLiteral("&Otilde;sf&ucirc;");
        // A selection with entities opens with toLetters checked; the upper-case entity is left as
        // it is.
        QTest::newRow("selection back to letters, upper case entity kept")
            << QString::fromUtf8("x{&aacute;&AACUTE;&Aacute;}y") << true << true << QString::fromUtf8("xá&AACUTE;Áy");
        // With a selection of letters, toLetters stays unchecked and only the selected "é" is
        // converted.
        QTest::newRow("selection to entities") << QString::fromUtf8("é{é}") << true << false
                                               << QStringLiteral("é&eacute;");
    }
    void accentConversion()
    {
        QFETCH(QString, marked);
        QFETCH(bool, selectionScope);
        QFETCH(bool, toLetters);
        QFETCH(QString, result);
        docs().UjBetolt(QString(), QLatin1Char('h'));
        loadMarked(active(), marked);
        m_user = [&](TfBeker &h) {
            auto *p = qobject_cast<AccentPanel *>(h.visiblePanel());
            QVERIFY(p);
            QCOMPARE(p->selectionScope()->isEnabled(), selectionScope);
            QCOMPARE(p->selectionScope()->isChecked(), selectionScope);
            QCOMPARE(p->toLetters()->isChecked(), toLetters);
            p->convert();
        };
        m_win->act(QStringLiteral("mi_specchars"))->trigger();
        QCOMPARE(m_shown, QStringList{"pEkezetatiras"});
        QCOMPARE(text(), result);
    }

    // ------------------------------------------------------ document properties
    void propertiesSaveChangesOnlyWriteBits()
    {
        const QString path = ProgramDir::path() + QStringLiteral("Projects/lap.html");
        QVERIFY(writeFile(path, "<p>1234</p>"));
        // Starting at 0754 shows that only the write bits change: on gives 0554, off gives back
        // 0754.
        QVERIFY(QFile::setPermissions(path, octal(0754)));
        docs().UjBetolt(path);
        BoxAnswerer boxes;
        // Every box is answered with No.
        boxes.setDefault(MsgBox::No);
        QList<FileProperties> sheets;
        // Records the sheet that more() shows, instead of opening a real dialog; reset at the end
        // of the test.
        PropertiesDialog::show = [&](const FileProperties &p) { sheets << p; };
        m_user = [&](TfBeker &h) {
            auto *p = qobject_cast<PropertiesPanel *>(h.visiblePanel());
            QVERIFY(p);
            QCOMPARE(p->pathField()->text(), QFileInfo(path).absoluteFilePath());
            // The path field's cursor sits at the end of the text.
            QCOMPARE(p->pathField()->cursorPosition(), int(p->pathField()->text().size()));
            QVERIFY(!p->readOnly()->isChecked());
            QVERIFY(!p->hidden()->isEnabled());
            QVERIFY(!p->archive()->isEnabled());
            QVERIFY(!p->hidden()->toolTip().isEmpty());
            QVERIFY(!p->archive()->toolTip().isEmpty());
            // "<p>1234</p>" is 11 bytes.
            QCOMPARE(p->sizeLabel()->text(), sizeWithUnit(11));
            p->more();
            p->readOnly()->setChecked(true);
            p->save();
        };
        m_win->act(QStringLiteral("mi_properties"))->trigger();
        QCOMPARE(m_shown, QStringList{"pTulaj"});
        QCOMPARE(m_host->windowTitle(), QString::fromUtf8("A dokumentum tulajdonságai"));
        QCOMPARE(sheets.size(), 1);
        QCOMPARE(fileBits(path), octal(0554));
        // Saving the properties changes the file's bits only, not its content.
        QCOMPARE(readFile(path), QByteArray("<p>1234</p>"));
        // And back: the owner may write again, nothing else changes.
        m_shown.clear();
        m_user = [](TfBeker &h) {
            auto *p = qobject_cast<PropertiesPanel *>(h.visiblePanel());
            QVERIFY(p->readOnly()->isChecked());
            p->readOnly()->setChecked(false);
            p->save();
        };
        m_win->act(QStringLiteral("mi_properties"))->trigger();
        QCOMPARE(fileBits(path), octal(0754));
        PropertiesDialog::show = {};
    }

    void propertiesSaveFailureWarns()
    {
        const QString path = ProgramDir::path() + QStringLiteral("Projects/lap.html");
        QVERIFY(writeFile(path, "x"));
        docs().UjBetolt(path);
        BoxAnswerer boxes;
        boxes.setDefault(MsgBox::No);
        m_user = [&](TfBeker &h) {
            auto *p = qobject_cast<PropertiesPanel *>(h.visiblePanel());
            // Gone behind the panel's back: nothing can be changed.
            QVERIFY(QFile::remove(path));
            p->readOnly()->setChecked(true);
            p->save();
        };
        m_win->act(QStringLiteral("mi_properties"))->trigger();
        // Other boxes may come as well, so the test looks for the failure warning among all
        // requests.
        const bool warned = std::any_of(boxes.requests.cbegin(), boxes.requests.cend(), [](const MsgBox::Request &r) {
            return r.kind == MsgBox::Warning && r.text == QString::fromUtf8("A művelet nem sikerült!");
        });
        QVERIFY(warned);
    }

    void propertiesDownloadSizeAsksForTheLinkCheck()
    {
        const QString path = ProgramDir::path() + QStringLiteral("Projects/lap.html");
        QVERIFY(writeFile(path, "<img src=\"a.png\">"));
        docs().UjBetolt(path);
        m_user = [](TfBeker &h) {
            if (auto *p = qobject_cast<PropertiesPanel *>(h.visiblePanel()))
                p->requestLinkCheck();
            else
                h.visiblePanel()->cancel();
        };
        m_win->act(QStringLiteral("mi_properties"))->trigger();
        QCOMPARE(m_shown, (QStringList{"pTulaj", "pLinkcontrol"}));
        QCOMPARE(TfBeker::helpPage, 28);
    }

    // ------------------------------------------------------ link-check settings
    void linkCheckSettingsAreChecked()
    {
        docs().UjBetolt(QString(), QLatin1Char('h'));
        loadMarked(active(), QStringLiteral("{http://pelda.hu/}"));
        BoxAnswerer boxes;
        LinkCheckPanel *panel = nullptr;
        m_user = [&](TfBeker &h) {
            auto *p = qobject_cast<LinkCheckPanel *>(h.visiblePanel());
            panel = p;
            // The panel opens with list-only on, the program folder as local base and the selected
            // URL as web base.
            QVERIFY(p->listOnly()->isChecked());
            QCOMPARE(p->localField()->text(), ProgramDir::path());
            QCOMPARE(p->webField()->text(), QStringLiteral("http://pelda.hu/"));
            QVERIFY(p->pairs()->count() > 5);
            QCOMPARE(p->pairs()->item(0)->text(), QStringLiteral("a > href"));
            // The chosen base must not be empty.
            p->webBase()->setChecked(true);
            p->webField()->clear();
            // An empty chosen base is refused with a box, and mode stays 0.
            p->save();
            QCOMPARE(p->mode(), 0);
            // At least one pair.
            p->webField()->setText(QStringLiteral("http://pelda.hu/"));
            for (int i = 0; i < p->pairs()->count(); ++i)
                p->pairs()->item(i)->setCheckState(Qt::Unchecked);
            // With no pair checked, save is refused with a second box.
            p->save();
            QCOMPARE(p->mode(), 0);
            // Double-clicking the second pair checks it, which gives chosenPairs "img|src" below.
            emit p->pairs()->itemDoubleClicked(p->pairs()->item(1));
            p->checkGroup()->setChecked(true);
            // Checking the check group turns list-only off, so save then gives mode 2.
            QVERIFY(!p->listOnly()->isChecked());
            p->save();
        };
        m_win->act(QStringLiteral("mi_linkcontrol"))->trigger();
        QCOMPARE(m_shown, QStringList{"pLinkcontrol"});
        QVERIFY(panel);
        QCOMPARE(panel->mode(), 2);
        // The saved base has no trailing slash.
        QCOMPARE(panel->base(), QStringLiteral("http://pelda.hu"));
        QCOMPARE(panel->chosenPairs(), QStringList{"img|src"});
        QCOMPARE(boxes.requests.size(), 2);
        QCOMPARE(boxes.requests[0].text,
                 QString::fromUtf8("A következő mezőnek mindenféleképp érvényes értéket kell adnod:\r\neredeti forrás a weben"));
        QCOMPARE(boxes.requests[1].text, QString::fromUtf8("Legalább egy elemet válassz ki a listából."));
        // The checker ran with these settings: the page has no picture.
        QCOMPARE(m_win->resultPanel().messageText(),
                 QString::fromUtf8("Nem találhatóak -a bejelölt tulajdonsággal rendelkező- hivatkozások."));
    }

    // ------------------------------------------------------ linked-file download
    void downloadPanelConfirms()
    {
        // The panel is opened on the host directly, without a menu action; showModal below runs it
        // through the modal runner.
        auto *p = qobject_cast<LinkDownloadPanel *>(m_host->open(QStringLiteral("pDownload"), words(WordsDownload)));
        QVERIFY(p);
        p->setDefaultFolder(QStringLiteral("/tmp/Downloaded"));
        QCOMPARE(p->folderField()->text(), QStringLiteral("/tmp/Downloaded"));
        QVERIFY(p->domainFolder()->isChecked());
        QCOMPARE(p->openAfter(), LinkDownloadPanel::OpenInFilePanel);
        const auto realChooser = LinkDownloadPanel::chooseFolder;
        // Stands in for the folder chooser: it returns the start folder plus "/masik", without a
        // dialog.
        LinkDownloadPanel::chooseFolder = [](QWidget *, const QString &start) {
            return start + QStringLiteral("/masik");
        };
        m_user = [](TfBeker &h) {
            auto *p = qobject_cast<LinkDownloadPanel *>(h.visiblePanel());
            p->browse();
            p->setOpenAfter(LinkDownloadPanel::OpenNothing);
            p->save();
        };
        m_host->showModal();
        // Saving confirms the panel and keeps the browsed folder and the chosen open-after value.
        QVERIFY(p->confirmed());
        QCOMPARE(p->folderField()->text(), QStringLiteral("/tmp/Downloaded/masik"));
        QCOMPARE(p->openAfter(), LinkDownloadPanel::OpenNothing);
        QCOMPARE(m_host->windowTitle(), QStringLiteral("Letöltés"));
        LinkDownloadPanel::chooseFolder = realChooser;
    }
};

QTEST_MAIN(TstSmallPanels)
#include "tst_smallpanels.moc"
