// FTP publishing against real servers started here on 127.0.0.1: pyftpdlib
// (plain, with explicit TLS, and one with a hostile listing) and OpenSSH's
// sshd for SFTP.  The client is driven directly and through the window.
#include "core/documentmanager.h"
#include "core/editordisplay.h"
#include "core/msgbox.h"
#include "tests/support/servers.h"
#include "tests/support/testsupport.h"
#include "tests/support/waiting.h"
#include "tools/ftp/ftpclient.h"
#include "tools/ftp/ftplisting.h"
#include "tools/ftp/ftpwindow.h"

#include <QDir>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <unistd.h>

using namespace kalamo;
using kalamo::test::BoxAnswerer;
using kalamo::test::FtpTestServer;
using kalamo::test::readFile;
using kalamo::test::SshTestServer;
using kalamo::test::TempProgramDir;
using kalamo::test::waitUntil;
using kalamo::test::writeFile;

namespace {

// Both the test servers and every client use this user and password, so the servers accept the
// login. The password is distinctive enough that the tests can search the session logs and error
// texts for it as a plain substring to prove it never leaks.
const char *const kUser = "kalamo";
const char *const kPassword = "Titok-9876";

// Fills n bytes with values from the global generator. bounded(256) yields 0 to 255, so zero
// bytes, CR and LF all occur, and a transfer that rewrote line endings or stopped at a zero byte
// would not compare equal.
QByteArray randomBytes(int n)
{
    // Qt::Uninitialized skips zero-filling, since the loop writes every one of the n bytes anyway.
    QByteArray b(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        b[i] = char(QRandomGenerator::global()->bounded(256));
    return b;
}

// Runs one operation of the client and waits for its result.
FtpClient::Result run(FtpClient &c, const std::function<void()> &op)
{
    // If done never arrives within 60 s, only error is set to "no answer". The other fields keep
    // the values a default-constructed Result has.
    FtpClient::Result out;
    bool got = false;
    // The slot is connected before op runs, so a result emitted while op is still executing is
    // caught too. It captures out and got by reference, so it must be disconnected before
    // returning; otherwise a later done signal would write into a dead stack frame.
    const QMetaObject::Connection conn = QObject::connect(&c, &FtpClient::done, [&](const FtpClient::Result &r) {
        out = r;
        got = true;
    });
    op();
    // The 60000 ms wait is far longer than the 10000 ms timeout that site() gives the client, so a
    // stuck connection normally comes back as the client's own error rather than "no answer".
    if (!waitUntil([&] { return got; }, 60000))
        out.error = QStringLiteral("no answer");
    QObject::disconnect(conn);
    return out;
}

// Builds connection settings for the test user against one server. The password can be overridden
// for the wrong-password case. The 10000 ms timeout keeps failures well inside run()'s 60 s wait.
FtpSite site(const FtpTestServer &server, const QString &password = QString::fromLatin1(kPassword))
{
    FtpSite s;
    s.address = server.address();
    s.user = QString::fromLatin1(kUser);
    s.password = password;
    s.timeoutMs = 10000;
    return s;
}

// The FTP window connected to a test server, with boxes answered.
struct ConnectedWindow
{
    // Members are initialised in declaration order: docs is built from display and w from docs.
    // Therefore display must stay declared before docs, and docs before w. boxes comes first, so
    // it already exists when the window asks anything and outlives it.
    explicit ConnectedWindow(const FtpTestServer &server, const QString &password = QString::fromLatin1(kPassword))
        : docs(display)
        , w(docs)
    {
        w.setServer(server.address(), QString::fromLatin1(kUser));
        // The password goes into the window's own field, found by object name, so connectClicked()
        // takes it the way a user's typing would.
        w.findChild<QLineEdit *>(QStringLiteral("edit_ftppassword"))->setText(password);
        w.show();
        w.activateWindow();
        w.connectClicked();
        // The window is the connection context, so the slot goes away with w. The report text is
        // kept for the test to inspect; the tests expect it empty after a batch with no failures.
        QObject::connect(&w, &FtpWindow::batchEnded, &w, [this](const QString &r) {
            report = r;
            ended = true;
        });
    }
    // True once the window reports a connection and no running operation within 30 s. Every window
    // test checks this before touching the lists.
    bool ready() { return waitUntil([&] { return w.connected() && !w.busy(); }, 30000); }
    // Runs F5 on the marked rows of `list` and waits for the batch's end.
    bool transfer(QTreeWidget *list)
    {
        // Cleared first so that the end of an earlier batch cannot satisfy the wait below.
        ended = false;
        // The active pane chooses the direction: the tests upload from the local list and download
        // from the remote list.
        w.setActivePane(list);
        w.transfer();
        return waitUntil([&] { return ended && !w.busy(); }, 60000);
    }

    // Tests queue answers here (MsgBox::Yes) before a batch and read the recorded requests
    // afterwards.
    BoxAnswerer boxes;
    EditorDisplay display;
    DocumentManager docs;
    FtpWindow w;
    // Text of the last batchEnded signal; empty when the batch had no failures.
    QString report;
    bool ended = false;
};

// Sorted so that comparisons do not depend on the order in which the server lists entries.
// Duplicates are kept.
QStringList names(const QList<RemoteEntry> &entries)
{
    QStringList out;
    for (const RemoteEntry &e : entries)
        out << e.name;
    out.sort();
    return out;
}

} // namespace

// Each slot starts its own server on fresh temporary folders, so no test sees another's files or
// connection state.
class TestFtp : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // If the program folder cannot be set up, initTestCase fails and QtTest runs none of the
        // test slots.
        QVERIFY(m_program.isValid());
    }

    // Upload a folder's files, list them, download them again byte for byte.
    void uploadListDownload()
    {
        // root is the folder the server serves, src holds the files to upload, and back receives
        // the downloads.
        QTemporaryDir root, src, back;
        FtpTestServer server;
        QVERIFY2(server.start(root.path(), QString::fromLatin1(kUser), QString::fromLatin1(kPassword)),
                 qPrintable(server.error()));
        // The files cover a CRLF line ending, a name with a space and accented letters, and 300
        // KiB of random binary. QHash iteration order is unspecified, which is why the names are
        // compared sorted.
        const QHash<QString, QByteArray> files{{QStringLiteral("index.html"), "<p>szia</p>\r\n"},
                                               {QStringLiteral("új oldal.html"), "<p>árvíztűrő</p>"},
                                               {QStringLiteral("kep.bin"), randomBytes(300 * 1024)}};
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            QVERIFY(writeFile(src.filePath(it.key()), it.value()));

        FtpClient c;
        // The server was started without TLS, so the client must end up connected in plain mode
        // (checked below).
        FtpClient::Result r = run(c, [&] { c.connectTo(site(server)); });
        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY(c.connected());
        QVERIFY(!c.tls());
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            r = run(c, [&] { c.upload(src.filePath(it.key()), QStringLiteral("/") + it.key()); });
            QVERIFY2(r.ok, qPrintable(r.error));
            // The uploaded file is compared directly on the server's disk, so any change to its
            // bytes in transit fails the test.
            QCOMPARE(readFile(root.filePath(it.key())), it.value());
        }
        r = run(c, [&] { c.list(QStringLiteral("/")); });
        QVERIFY2(r.ok, qPrintable(r.error));
        // parseListing turns the raw listing text into entries. Each size must match what was
        // written, e.g. 307200 bytes for kep.bin (300 × 1024).
        const QList<RemoteEntry> entries = parseListing(r.data);
        QStringList expected = files.keys();
        expected.sort();
        QCOMPARE(names(entries), expected);
        for (const RemoteEntry &e : entries)
            QCOMPARE(e.size, qint64(files.value(e.name).size()));
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            // The third argument is the resume offset; 0 asks for a fresh download of the whole
            // file.
            r = run(c, [&] { c.download(QStringLiteral("/") + it.key(), back.filePath(it.key()), 0); });
            QVERIFY2(r.ok, qPrintable(r.error));
            QCOMPARE(readFile(back.filePath(it.key())), it.value());
        }
        // Nothing but the downloaded files was left in the folder.
        QCOMPARE(QDir(back.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
    }

    // A download cut in the middle goes on after the local file's length:
    // only the missing part crosses the wire.
    void resumeTransfersOnlyTheRest()
    {
        QTemporaryDir root, local;
        FtpTestServer server;
        QVERIFY2(server.start(root.path(), QString::fromLatin1(kUser), QString::fromLatin1(kPassword)),
                 qPrintable(server.error()));
        // whole is 204800 bytes. cut is 78853, deliberately not a multiple of 1024, so a client
        // that rounded the offset to a block would produce a different file.
        const QByteArray whole = randomBytes(200 * 1024);
        const int cut = 77 * 1024 + 5;
        QVERIFY(writeFile(root.filePath(QStringLiteral("nagy.zip")), whole));
        // The local copy holds only the first cut bytes, as if an earlier download had been
        // interrupted.
        QVERIFY(writeFile(local.filePath(QStringLiteral("nagy.zip")), whole.left(cut)));
        FtpClient c;
        QVERIFY(run(c, [&] { c.connectTo(site(server)); }).ok);
        const FtpClient::Result r = run(c, [&] {
            c.download(QStringLiteral("/nagy.zip"), local.filePath(QStringLiteral("nagy.zip")), cut);
        });
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(readFile(local.filePath(QStringLiteral("nagy.zip"))), whole);
        // Only 204800 − 78853 = 125947 bytes may be counted as transferred.
        QCOMPARE(r.bytes, qint64(whole.size() - cut));
        // The server may record the finished retrieval only after the client has its result, so
        // the test waits; a negative value is taken here as not yet recorded.
        QVERIFY(waitUntil([&] { return server.lastRetrBytes(QStringLiteral("/nagy.zip")) >= 0; }, 10000));
        // The server side must also show that only 125947 bytes were sent. This proves the offset
        // reached the server instead of the whole file being fetched and cut locally.
        QCOMPARE(server.lastRetrBytes(QStringLiteral("/nagy.zip")), qint64(whole.size() - cut));
    }

    // A failed fresh download leaves no file behind, and an existing file
    // is left as it was.
    void failedDownloadLeavesNothing()
    {
        QTemporaryDir root, local;
        FtpTestServer server;
        QVERIFY2(server.start(root.path(), QString::fromLatin1(kUser), QString::fromLatin1(kPassword)),
                 qPrintable(server.error()));
        FtpClient c;
        QVERIFY(run(c, [&] { c.connectTo(site(server)); }).ok);
        // The file does not exist on the server; offset 0 makes this a fresh download, which must
        // not leave an empty local file.
        const FtpClient::Result r = run(c, [&] {
            c.download(QStringLiteral("/nincs.html"), local.filePath(QStringLiteral("nincs.html")), 0);
        });
        QVERIFY(!r.ok);
        QVERIFY(!r.error.isEmpty());
        // Hidden files are listed too, so a leftover temporary or partial file would also fail the
        // comparison.
        QCOMPARE(QDir(local.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void deleteAndFolders()
    {
        QTemporaryDir root;
        FtpTestServer server;
        QVERIFY2(server.start(root.path(), QString::fromLatin1(kUser), QString::fromLatin1(kPassword)),
                 qPrintable(server.error()));
        QVERIFY(writeFile(root.filePath(QStringLiteral("régi lap.html")), "x"));
        FtpClient c;
        QVERIFY(run(c, [&] { c.connectTo(site(server)); }).ok);
        // The folder name has accented letters and a space; it must reach the server's disk under
        // exactly that name.
        FtpClient::Result r = run(c, [&] { c.makeDir(QStringLiteral("/új mappa")); });
        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY(QFileInfo(root.filePath(QStringLiteral("új mappa"))).isDir());
        r = run(c, [&] { c.list(QStringLiteral("/új mappa")); });
        QVERIFY2(r.ok, qPrintable(r.error));
        // A freshly made folder must list as empty.
        QVERIFY(parseListing(r.data).isEmpty());
        r = run(c, [&] { c.remove(QStringLiteral("/régi lap.html")); });
        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY(!QFileInfo::exists(root.filePath(QStringLiteral("régi lap.html"))));
        r = run(c, [&] { c.removeDir(QStringLiteral("/új mappa")); });
        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY(!QFileInfo::exists(root.filePath(QStringLiteral("új mappa"))));
        // A failing command says why.
        r = run(c, [&] { c.remove(QStringLiteral("/nincs ilyen")); });
        QVERIFY(!r.ok);
        // 550 is the FTP reply code for an unavailable file; the client's error text must carry
        // the server's reply.
        QVERIFY2(r.error.contains(QLatin1String("550")), qPrintable(r.error));
    }

    void wrongPassword()
    {
        QTemporaryDir root;
        FtpTestServer server;
        QVERIFY2(server.start(root.path(), QString::fromLatin1(kUser), QString::fromLatin1(kPassword)),
                 qPrintable(server.error()));
        FtpClient c;
        QStringList log;
        // Every log line is collected so the masking of the password can be checked across the
        // whole session.
        connect(&c, &FtpClient::logLine, this, [&](const QString &l) { log << l; });
        const FtpClient::Result r = run(c, [&] { c.connectTo(site(server, QStringLiteral("rossz-jelszo-1"))); });
        QVERIFY(!r.ok);
        QVERIFY(!c.connected());
        // The client's own message for a rejected login must appear in the error.
        QVERIFY2(r.error.contains(QStringLiteral("nem fogadta el a felhasználónevet vagy a jelszót")), qPrintable(r.error));
        const QString all = log.join(QLatin1Char('\n'));
        // The PASS command is logged with its argument masked; neither the log nor the error may
        // contain the wrong password itself.
        QVERIFY2(all.contains(QLatin1String("PASS ****")), qPrintable(all));
        QVERIFY(!all.contains(QLatin1String("rossz-jelszo-1")));
        QVERIFY(!r.error.contains(QLatin1String("rossz-jelszo-1")));
    }

    // The server offers TLS: it is used, with the certificate checked; a
    // certificate nobody vouches for stops the connection.
    void tlsWhenOffered()
    {
        QTemporaryDir root, local;
        FtpTestServer server;
        // The fourth argument starts the server with explicit TLS.
        QVERIFY2(server.start(root.path(), QString::fromLatin1(kUser), QString::fromLatin1(kPassword), true),
                 qPrintable(server.error()));
        QVERIFY(writeFile(root.filePath(QStringLiteral("a.html")), "titkos tartalom"));
        {
            // Without a CA file the server's certificate cannot be verified, so this first
            // connection must fail and its error must name the certificate. The inner block
            // destroys this client before the next one connects.
            FtpClient c;
            const FtpClient::Result r = run(c, [&] { c.connectTo(site(server)); });
            QVERIFY(!r.ok);
            QVERIFY2(r.error.contains(QStringLiteral("tanúsítvány")), qPrintable(r.error));
        }
        FtpClient c;
        QStringList log;
        connect(&c, &FtpClient::logLine, this, [&](const QString &l) { log << l; });
        FtpSite s = site(server);
        // Trusting the server's own certificate lets verification succeed.
        s.caFile = server.certificate();
        FtpClient::Result r = run(c, [&] { c.connectTo(s); });
        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY(c.tls());
        // The log must announce the encrypted connection and must not contain the real password.
        QVERIFY(log.join(QLatin1Char('\n')).contains(QStringLiteral("Titkosított kapcsolat (TLS)")));
        QVERIFY(!log.join(QLatin1Char('\n')).contains(QString::fromLatin1(kPassword)));
        r = run(c, [&] { c.list(QStringLiteral("/")); });
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(names(parseListing(r.data)), QStringList{QStringLiteral("a.html")});
        r = run(c, [&] { c.download(QStringLiteral("/a.html"), local.filePath(QStringLiteral("a.html")), 0); });
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(readFile(local.filePath(QStringLiteral("a.html"))), QByteArray("titkos tartalom"));
    }

    // The window: connect, upload marked files, download them into another
    // folder, resume after "Yes", and a failure reported at the end.
    void windowBatches()
    {
        QTemporaryDir root, src, dst;
        FtpTestServer server;
        QVERIFY2(server.start(root.path(), QString::fromLatin1(kUser), QString::fromLatin1(kPassword)),
                 qPrintable(server.error()));
        const QByteArray big = randomBytes(150 * 1024);
        QVERIFY(writeFile(src.filePath(QStringLiteral("a.html")), "aaa"));
        QVERIFY(writeFile(src.filePath(QStringLiteral("b c.css")), "body{}"));
        QVERIFY(writeFile(src.filePath(QStringLiteral("nagy.bin")), big));
        // marad.txt is never marked, so it must stay local (checked after the upload).
        QVERIFY(writeFile(src.filePath(QStringLiteral("marad.txt")), "not marked"));

        ConnectedWindow cw(server);
        FtpWindow &w = cw.w;
        QVERIFY(cw.ready());
        // The window's session log masks the password the same way the client log does.
        QVERIFY(w.sessionLog().contains(QLatin1String("PASS ****")));
        QVERIFY(!w.sessionLog().contains(QString::fromLatin1(kPassword)));

        w.setLocalFolder(src.path());
        // markRows selects the named rows; the batch works only on those.
        w.markRows(w.localList(), {QStringLiteral("a.html"), QStringLiteral("b c.css"), QStringLiteral("nagy.bin")});
        QVERIFY(cw.transfer(w.localList()));
        // An empty report together with the status text checked next means every marked file went
        // through.
        QCOMPARE(cw.report, QString());
        QCOMPARE(w.statusText(), QStringLiteral("Művelet kész!"));
        QCOMPARE(readFile(root.filePath(QStringLiteral("nagy.bin"))), big);
        QVERIFY(!QFileInfo::exists(root.filePath(QStringLiteral("marad.txt"))));
        // After the batch the remote list is refreshed and shows exactly the three uploaded files.
        QCOMPARE(names(w.remoteEntries()),
                 (QStringList{QStringLiteral("a.html"), QStringLiteral("b c.css"), QStringLiteral("nagy.bin")}));

        // Download into another folder: one file is there cut short (resumed
        // after "Yes"), one vanished from the server (reported at the end).
        QVERIFY(writeFile(dst.filePath(QStringLiteral("nagy.bin")), big.left(1000)));
        // The file is removed on the server after the remote list was filled, so it is still a row
        // and its download fails.
        QVERIFY(QFile::remove(root.filePath(QStringLiteral("b c.css"))));
        w.setLocalFolder(dst.path());
        w.markRows(w.remoteList(), {QStringLiteral("a.html"), QStringLiteral("b c.css"), QStringLiteral("nagy.bin")});
        // NoUpdate moves the current item without changing the selection, so the three marked rows
        // stay marked.
        w.remoteList()->setCurrentItem(w.remoteList()->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
        // dst already holds the first 1000 bytes of nagy.bin, so the window asks whether to
        // resume. This queued answer says yes.
        cw.boxes.push(MsgBox::Yes); // resume nagy.bin
        QVERIFY(cw.transfer(w.remoteList()));
        QCOMPARE(readFile(dst.filePath(QStringLiteral("a.html"))), QByteArray("aaa"));
        QCOMPARE(readFile(dst.filePath(QStringLiteral("nagy.bin"))), big);
        // The failed download leaves no file behind, and the status text must not be the success
        // one.
        QVERIFY(!QFileInfo::exists(dst.filePath(QStringLiteral("b c.css"))));
        QVERIFY2(cw.report.contains(QStringLiteral("b c.css")), qPrintable(cw.report));
        QVERIFY(w.statusText() != QStringLiteral("Művelet kész!"));
        QVERIFY(waitUntil([&] { return server.lastRetrBytes(QStringLiteral("/nagy.bin")) >= 0; }, 10000));
        // The server sent only 153600 − 1000 = 152600 bytes, so the resume used the local length.
        QCOMPARE(server.lastRetrBytes(QStringLiteral("/nagy.bin")), qint64(big.size() - 1000));
        bool askedResume = false, reported = false;
        // Among the recorded boxes there must be the exact resume question and a warning that
        // names the file that failed.
        for (const MsgBox::Request &q : cw.boxes.requests) {
            askedResume |= q.text == QStringLiteral("Az állomány már létezik! Valóban folytatod a letöltést?");
            reported |= q.kind == MsgBox::Warning && q.text.contains(QStringLiteral("b c.css"));
        }
        QVERIFY(askedResume);
        QVERIFY(reported);

        // Disconnecting forgets the password.
        w.connectClicked();
        // connectClicked() while connected disconnects, and the password field must be emptied.
        QVERIFY(!w.connected());
        QVERIFY(w.findChild<QLineEdit *>(QStringLiteral("edit_ftppassword"))->text().isEmpty());
    }

    // The log hides the password where it is sent (PASS) and nowhere else:
    // a password that is a piece of common words leaves those words whole.
    void logMasksOnlyThePassCommand()
    {
        QTemporaryDir root;
        FtpTestServer server;
        // The password "pass" is a piece of "password", which the server's reply contains. A mask
        // applied by plain substring would turn that reply into "****word".
        QVERIFY2(server.start(root.path(), QString::fromLatin1(kUser), QStringLiteral("pass")), qPrintable(server.error()));
        ConnectedWindow cw(server, QStringLiteral("pass"));
        QVERIFY(cw.ready());
        const QString log = cw.w.sessionLog();
        QVERIFY2(log.contains(QLatin1String("> PASS ****")), qPrintable(log));
        // The server's "send password" answer comes through as it was sent.
        QVERIFY2(log.contains(QLatin1String("password"), Qt::CaseInsensitive), qPrintable(log));
        QVERIFY2(!log.contains(QLatin1String("****word")), qPrintable(log));
        // Exactly one masked spot in the whole log: the PASS command.
        QCOMPARE(log.count(QLatin1String("****")), 1);
        // The password field echoes in password mode.
        QCOMPARE(cw.w.findChild<QLineEdit *>(QStringLiteral("edit_ftppassword"))->echoMode(), QLineEdit::Password);
    }

    // Each row gives a command line as sent and as it must appear in the log. Masking is decided
    // by the command word only, whatever its case or whether an argument follows; arguments of
    // other commands are left whole even when they contain "pass".
    void loggedCommands_data()
    {
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("logged");
        QTest::newRow("PASS") << "PASS Titok-9876" << "PASS ****";
        QTest::newRow("lower case") << "pass titok" << "PASS ****";
        QTest::newRow("empty password") << "PASS" << "PASS ****";
        QTest::newRow("USER") << "USER pass" << "USER pass";
        QTest::newRow("a word beginning with PASS") << "PASV" << "PASV";
        QTest::newRow("a name holding the password") << "STOR password.txt" << "STOR password.txt";
    }

    void loggedCommands()
    {
        QFETCH(QString, sent);
        QFETCH(QString, logged);
        // loggedCommand() is tested on its own here, without any connection.
        QCOMPARE(loggedCommand(sent), logged);
    }

    // F5 in either list works as the button does: on the marked files, or
    // on the highlighted one when nothing is marked.
    void f5TakesTheHighlightedFile()
    {
        QTemporaryDir root, src, dst;
        FtpTestServer server;
        QVERIFY2(server.start(root.path(), QString::fromLatin1(kUser), QString::fromLatin1(kPassword)),
                 qPrintable(server.error()));
        QVERIFY(writeFile(src.filePath(QStringLiteral("a.html")), "első"));
        QVERIFY(writeFile(src.filePath(QStringLiteral("b.html")), "második"));
        QVERIFY(writeFile(root.filePath(QStringLiteral("lent.css")), "body{}"));
        QVERIFY(writeFile(root.filePath(QStringLiteral("marad.css")), "p{}"));
        ConnectedWindow cw(server);
        FtpWindow &w = cw.w;
        QVERIFY(cw.ready());
        w.setLocalFolder(src.path());
        // list is the pane that gets F5, name is the row to highlight there, and arrived is where
        // the file must appear afterwards.
        struct Case
        {
            QTreeWidget *list;
            QString name;
            QString arrived;
        };
        // The local folder is src, so the downloaded lent.css lands in src and the uploaded b.html
        // lands in the server's root.
        const QList<Case> cases = {
            {w.localList(), QStringLiteral("b.html"), root.filePath(QStringLiteral("b.html"))},
            {w.remoteList(), QStringLiteral("lent.css"), src.filePath(QStringLiteral("lent.css"))},
        };
        for (const Case &c : cases) {
            QTreeWidgetItem *item = nullptr;
            // Every row is deselected while the target is found, so nothing is marked and F5 must
            // fall back to the current row.
            for (int i = 0; i < c.list->topLevelItemCount(); ++i) {
                c.list->topLevelItem(i)->setSelected(false);
                if (c.list->topLevelItem(i)->text(0) == c.name)
                    item = c.list->topLevelItem(i);
            }
            QVERIFY2(item, qPrintable(c.name));
            // The list gets focus and then the key click, as when a user presses F5 in it.
            c.list->setFocus();
            // NoUpdate makes the row current without selecting it, which the next check confirms.
            c.list->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
            QVERIFY(c.list->selectedItems().isEmpty());
            // Reset by hand here, since this test presses F5 itself instead of calling
            // ConnectedWindow::transfer().
            cw.ended = false;
            QTest::keyClick(c.list, Qt::Key_F5);
            QVERIFY2(waitUntil([&] { return cw.ended && !w.busy(); }, 60000), qPrintable(c.name));
            QVERIFY2(QFileInfo::exists(c.arrived), qPrintable(c.arrived));
        }
        // Only the highlighted files went.
        QVERIFY(!QFileInfo::exists(root.filePath(QStringLiteral("a.html"))));
        // marad.css on the server was neither marked nor current, so it must not have been
        // downloaded.
        QVERIFY(!QFileInfo::exists(src.filePath(QStringLiteral("marad.css"))));
        QCOMPARE(readFile(src.filePath(QStringLiteral("lent.css"))), QByteArray("body{}"));
    }

    // A folder typed into the local path field is followed; a path that is
    // no folder leaves the current one.
    void typedLocalFolderIsFollowed()
    {
        // No server is needed: only the local side of an unconnected window is exercised.
        QTemporaryDir a, b;
        QVERIFY(writeFile(b.filePath(QStringLiteral("itt.html")), "x"));
        EditorDisplay display;
        DocumentManager docs(display);
        FtpWindow w(docs);
        w.show();
        w.setLocalFolder(a.path());
        auto *field = w.findChild<QLineEdit *>(QStringLiteral("edit_ftplocalcurrent"));
        // The field must be editable and carry an accessible name.
        QVERIFY(!field->isReadOnly());
        QVERIFY(!field->accessibleName().isEmpty());
        // Typing replaces the selected text, and Return commits the new path.
        const auto typeInto = [field](const QString &text) {
            field->setFocus();
            field->selectAll();
            QTest::keyClicks(field, text);
            QTest::keyClick(field, Qt::Key_Return);
        };
        typeInto(b.path());
        // The window stores the folder in QDir::cleanPath form, so the comparison uses the same
        // form.
        QCOMPARE(w.localFolder(), QDir::cleanPath(b.path()));
        QCOMPARE(w.localList()->topLevelItemCount(), 1);
        QCOMPARE(w.localList()->topLevelItem(0)->text(0), QStringLiteral("itt.html"));
        // A path to a file is not followed: the folder stays b, and the field shows b's path
        // again.
        typeInto(b.filePath(QStringLiteral("itt.html")));
        QCOMPARE(w.localFolder(), QDir::cleanPath(b.path()));
        QCOMPARE(field->text(), QDir::cleanPath(b.path()));
        // A folder that does not exist leaves the current folder unchanged.
        typeInto(a.path() + QStringLiteral("/nincs"));
        QCOMPARE(w.localFolder(), QDir::cleanPath(b.path()));
    }

    // F5 again while a download runs: the transfer stops, the rest of the
    // batch is skipped, and no half-written file is left.
    void abortDuringDownload()
    {
        QTemporaryDir root, dst;
        FtpTestServer server;
        QVERIFY2(server.start(root.path(), QString::fromLatin1(kUser), QString::fromLatin1(kPassword)),
                 qPrintable(server.error()));
        // 8 MiB makes it likely that the download is still running when the second press arrives.
        const QByteArray big = randomBytes(8 * 1024 * 1024);
        QVERIFY(writeFile(root.filePath(QStringLiteral("a.bin")), big));
        QVERIFY(writeFile(root.filePath(QStringLiteral("b.bin")), "második"));
        ConnectedWindow cw(server);
        FtpWindow &w = cw.w;
        QVERIFY(cw.ready());
        w.setLocalFolder(dst.path());
        w.markRows(w.remoteList(), {QStringLiteral("a.bin"), QStringLiteral("b.bin")});
        // Only the current row moves; both files stay marked.
        w.remoteList()->setCurrentItem(w.remoteList()->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
        bool panels = false;
        QString caption;
        // On the first transferBegins the slot records whether the progress bar is visible and the
        // button's caption, then presses transfer again. The caption check ignores any later
        // transferBegins, so the abort is pressed only once.
        connect(&w.client(), &FtpClient::transferBegins, &w, [&] {
            if (!caption.isEmpty())
                return;
            panels = w.findChild<QProgressBar *>(QStringLiteral("Folyamatjelzo"))->isVisible();
            caption = w.findChild<QPushButton *>(QStringLiteral("button_ftpupdownload"))->text();
            w.transfer(); // the second press
        });
        // Waits for the end of the whole batch, which the abort must bring about.
        QVERIFY(cw.transfer(w.remoteList()));
        QVERIFY(panels);
        // While running, the button shows the abort caption; once the batch ends it returns to the
        // normal caption.
        QCOMPARE(caption, QStringLiteral("Megszakít (F5)"));
        QCOMPARE(w.findChild<QPushButton *>(QStringLiteral("button_ftpupdownload"))->text(),
                 QStringLiteral("Feltöltés / Letöltés (F5)"));
        // An aborted batch reports no failures.
        QCOMPARE(cw.report, QString());
        // Only the first file was started; whatever of it is here is whole.
        const QStringList left = QDir(dst.path()).entryList(QDir::Files | QDir::Hidden);
        // b.bin never started. a.bin is either absent or complete; a truncated copy fails the
        // comparison below.
        QVERIFY2(left.isEmpty() || left == QStringList{QStringLiteral("a.bin")}, qPrintable(left.join(u',')));
        if (!left.isEmpty())
            QCOMPARE(readFile(dst.filePath(QStringLiteral("a.bin"))), big);
    }

    // A listing with names that climb out of the folder downloads nothing
    // outside it.
    void hostileListing()
    {
        QTemporaryDir root, outer;
        // The download folder is a subfolder of outer, so a name such as "../x" would land
        // directly in outer.
        const QString local = outer.filePath(QStringLiteral("site"));
        QVERIFY(QDir().mkpath(local));
        FtpTestServer server;
        // The fifth argument starts the server that sends the hostile listing.
        QVERIFY2(server.start(root.path(), QString::fromLatin1(kUser), QString::fromLatin1(kPassword), false, true),
                 qPrintable(server.error()));
        QVERIFY(writeFile(root.filePath(QStringLiteral("good.txt")), "jó"));
        // The files behind the hostile names really exist on the server. Their retrieval could
        // therefore succeed, and only the client's refusal keeps them off the local disk.
        QVERIFY(writeFile(root.filePath(QStringLiteral("x")), "rossz"));
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("a")));
        QVERIFY(writeFile(root.filePath(QStringLiteral("a/b")), "rossz"));

        ConnectedWindow cw(server);
        FtpWindow &w = cw.w;
        QVERIFY(cw.ready());
        // The listing's four other names, hostile ones included, all become rows.
        QCOMPARE(w.remoteEntries().size(), 4); // "." is never a row
        w.setLocalFolder(local);
        QStringList all;
        for (const RemoteEntry &e : w.remoteEntries())
            all << e.name;
        // Every row is marked, so the hostile names are part of the batch.
        w.markRows(w.remoteList(), all);
        w.remoteList()->setCurrentItem(w.remoteList()->topLevelItem(3), 0, QItemSelectionModel::NoUpdate);
        QVERIFY(cw.transfer(w.remoteList()));
        // Only good.txt may appear under site, and outer must contain nothing but site.
        QCOMPARE(QDir(local).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QStringLiteral("good.txt")});
        QCOMPARE(QDir(outer.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QStringLiteral("site")});
        // Both refused names must be named in the end-of-batch report.
        QVERIFY2(cw.report.contains(QLatin1String("../x")) && cw.report.contains(QLatin1String("a/b")),
                 qPrintable(cw.report));
    }

    // SFTP through the same client: sshd with internal-sftp, its own host
    // key (accepted once, kept in the known-hosts file) and a test key pair.
    void sftp()
    {
        QTemporaryDir root, local;
        // sshd running as root wants its privilege separation folder.
        if (getuid() == 0 && !QFileInfo::exists(QStringLiteral("/run/sshd")))
            QDir().mkpath(QStringLiteral("/run/sshd"));
        SshTestServer server;
        // Skips instead of failing where sshd cannot be started.
        if (!server.start(root.path()))
            QSKIP(qPrintable(QStringLiteral("sshd cannot run here: ") + server.error()));
        const QByteArray whole = randomBytes(120 * 1024);
        QVERIFY(writeFile(local.filePath(QStringLiteral("lap.html")), whole));

        FtpSite s;
        s.address = QStringLiteral("sftp://127.0.0.1:%1").arg(server.port());
        s.user = server.user();
        s.password = QStringLiteral("nem-kell");
        s.privateKeyFile = server.privateKey();
        // The known-hosts file starts absent in a fresh folder, so the first connection meets an
        // unknown host key.
        s.knownHostsFile = local.filePath(QStringLiteral("known_hosts"));
        s.timeoutMs = 10000;
        FtpClient c;
        int asked = 0;
        // Counts questions and accepts only a fingerprint in SHA256: form; the return value
        // decides whether the key is accepted.
        c.hostKeyQuestion = [&](const QString &, const QString &fingerprint) {
            ++asked;
            return fingerprint.startsWith(QLatin1String("SHA256:"));
        };
        FtpClient::Result r = run(c, [&] { c.connectTo(s); });
        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY(c.sftp());
        QCOMPARE(asked, 1);
        // The entry path is the server root in canonical form, with symlinks resolved.
        QCOMPARE(c.entryPath(), QDir(root.path()).canonicalPath());
        // The remote path is built under the entry path, since an SFTP session starts in the
        // server's folder and not at "/".
        const QString remote = remoteChild(c.entryPath(), QStringLiteral("lap.html"));
        r = run(c, [&] { c.upload(local.filePath(QStringLiteral("lap.html")), remote); });
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(readFile(root.filePath(QStringLiteral("lap.html"))), whole);
        r = run(c, [&] { c.list(c.entryPath()); });
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(names(parseListing(r.data)), QStringList{QStringLiteral("lap.html")});
        // Resume: the local copy cut short gets the rest.
        QVERIFY(writeFile(local.filePath(QStringLiteral("vissza.html")), whole.left(5000)));
        // whole is 122880 bytes; starting at offset 5000 must transfer 117880.
        r = run(c, [&] { c.download(remote, local.filePath(QStringLiteral("vissza.html")), 5000); });
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(readFile(local.filePath(QStringLiteral("vissza.html"))), whole);
        QCOMPARE(r.bytes, qint64(whole.size() - 5000));
        // The name holds a space, accented letters and double quotes, and must arrive on disk
        // unchanged.
        r = run(c, [&] { c.makeDir(remoteChild(c.entryPath(), QStringLiteral("új \"mappa\""))); });
        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY(QFileInfo(root.filePath(QStringLiteral("új \"mappa\""))).isDir());
        r = run(c, [&] { c.remove(remote); });
        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY(!QFileInfo::exists(root.filePath(QStringLiteral("lap.html"))));

        // The key is known now: a second session asks nothing.
        FtpClient again;
        // This callback refuses any key, so the connection succeeds only if the key saved by the
        // first session is found in the known-hosts file without asking.
        again.hostKeyQuestion = [&](const QString &, const QString &) {
            ++asked;
            return false;
        };
        r = run(again, [&] { again.connectTo(s); });
        QVERIFY2(r.ok, qPrintable(r.error));
        // asked still being 1 proves the second session asked nothing.
        QCOMPARE(asked, 1);
    }

private:
    // Built with the test object, before initTestCase checks it.
    TempProgramDir m_program;
};

// The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestFtp)
#include "tst_ftp.moc"
