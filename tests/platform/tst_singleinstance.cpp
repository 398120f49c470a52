#include "platform/singleinstance.h"
#include "tests/support/waiting.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <chrono>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kalamo;

namespace {

const QString kKey = QStringLiteral("kalamo-test");

// Exit codes of a child copy.
enum ChildExit {
    kDelivered = 10,   // first copy: the expected paths were delivered (printed)
    kHandedOver = 11,  // later copy: acknowledged
    kFailed = 12,
    kNothingCame = 13, // first copy: gave up waiting for hand-overs
    kNoAnswer = 14,    // later copy: the running copy did not answer
    kHandedOverWithProblem = 15,
    kNoGoFile = 16     // gave up waiting for the test's go file
};

// How long a child copy waits for the test's go file, and how long a first
// copy spends on its start-up work (events processed, nothing delivered): a
// fixed stretch on purpose, for hand-overs to arrive during it.
constexpr std::chrono::seconds kGoFileWait(60);
constexpr int kStartupWorkMs = 150;

// A connected raw client socket, or -1.  Plain C calls only: also used in a
// forked child.
int rawConnect(const char *path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path, sizeof(addr.sun_path) - 1);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

QByteArray u32(quint32 n)
{
    QByteArray f(4, '\0');
    f[0] = char(n >> 24);
    f[1] = char(n >> 16);
    f[2] = char(n >> 8);
    f[3] = char(n);
    return f;
}

QByteArray frame(const QByteArray &body)
{
    return u32(quint32(body.size())) + body;
}

// Leaves a socket file behind that no process listens on, as a crashed copy would.
bool makeStaleSocket(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray p = QFile::encodeName(path);
    std::memcpy(addr.sun_path, p.constData(), qMin<size_t>(p.size(), sizeof(addr.sun_path) - 1));
    const bool ok = ::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) == 0
        && ::listen(fd, 1) == 0;
    ::close(fd);
    return ok;
}

// A child copy waiting for its start signal, the file the test creates.
// Polled closely and without processing events: several copies waiting for
// the same file start nearly at once, and a hanging copy answers nothing.
bool waitForFile(const QByteArray &path)
{
    return kalamo::test::pollUntil([&path] { return ::access(path.constData(), F_OK) == 0; }, kGoFileWait);
}

// A copy of the program as far as the hand-over goes: the test executable
// started again as
//   --child <folder> <waitMs> <mode> <expected> <cwd> [files...]
// mode "start":  claim at once;
//      "hang:<go file>":  as the first copy, print "listening" and answer
//                         nothing (no events) until the go file exists;
//      "race:<ready file>:<go file>":  create the ready file, claim when the
//                         go file exists.
// As the first copy it processes events for a while without delivering (its
// start-up: splash, window), then delivers; every path delivered is printed
// as one line of hex, and it ends once <expected> paths came.
int childMain(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 7)
        return 2;
    const QString folder = QFile::decodeName(argv[2]);
    const int waitMs = std::atoi(argv[3]);
    const QList<QByteArray> mode = QByteArray(argv[4]).split(':');
    const int expected = std::atoi(argv[5]);
    const QByteArray cwd(argv[6]);
    QList<QByteArray> files;
    for (int i = 7; i < argc; ++i)
        files << QByteArray(argv[i]);

    if (mode.at(0) == "race" && mode.size() == 3) {
        const int fd = ::open(mode.at(1).constData(), O_WRONLY | O_CREAT, 0600);
        ::close(fd);
        if (!waitForFile(mode.at(2)))
            return kNoGoFile;
    }
    SingleInstance si(kKey, folder);
    switch (si.claim(files, cwd, waitMs)) {
    case SingleInstance::Outcome::HandedOver:
        if (!si.errorString().isEmpty()) {
            std::fprintf(stderr, "%s\n", si.errorString().toUtf8().constData());
            return kHandedOverWithProblem;
        }
        return kHandedOver;
    case SingleInstance::Outcome::NoAnswer:
        std::fprintf(stderr, "%s\n", si.errorString().toUtf8().constData());
        return kNoAnswer;
    case SingleInstance::Outcome::Failed:
        return kFailed;
    case SingleInstance::Outcome::First:
        break;
    }
    if (mode.at(0) == "hang" && mode.size() == 2) {
        std::printf("listening\n");
        std::fflush(stdout);
        if (!waitForFile(mode.at(1)))
            return kNoGoFile;
    }
    // Start-up work while hand-overs may already arrive.
    QElapsedTimer startup;
    startup.start();
    while (startup.elapsed() < kStartupWorkMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    int delivered = 0;
    QObject::connect(&si, &SingleInstance::pathHandedOver, &app, [&](const QString &path) {
        std::printf("%s\n", QFile::encodeName(path).toHex().constData());
        std::fflush(stdout);
        if (++delivered >= expected)
            app.exit(kDelivered);
    });
    si.startDelivery();
    if (delivered >= expected)
        return kDelivered;
    QTimer::singleShot(20000, &app, [&app] { app.exit(kNothingCame); });
    return app.exec();
}

QList<QByteArray> printedPaths(QProcess *p)
{
    QList<QByteArray> out;
    for (const QByteArray &line : p->readAllStandardOutput().split('\n')) {
        if (!line.isEmpty() && line != "listening")
            out << QByteArray::fromHex(line);
    }
    return out;
}

} // namespace

class TstSingleInstance : public QObject
{
    Q_OBJECT

    QProcess *startChild(const QString &folder, int waitMs, const QByteArray &mode, int expected,
                         const QByteArray &cwd, const QList<QByteArray> &files)
    {
        // The arguments go through exec as bytes; QProcess would convert
        // them from text, so the bytes are passed on by a small shell
        // wrapper reading them from the environment, hex-encoded.
        QStringList args{QStringLiteral("--child"), folder, QString::number(waitMs),
                         QString::fromLatin1(mode), QString::number(expected)};
        QByteArray env = cwd.toHex();
        for (const QByteArray &f : files)
            env += ' ' + f.toHex();
        auto *p = new QProcess(this);
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("KALAMO_TEST_RAW_ARGS"), QString::fromLatin1(env));
        p->setProcessEnvironment(e);
        p->setProgram(QCoreApplication::applicationFilePath());
        p->setArguments(args);
        p->start();
        return p;
    }

    static bool finished(QProcess *p) { return p->state() == QProcess::NotRunning; }

private slots:
    void absolutePath_data()
    {
        QTest::addColumn<QByteArray>("arg");
        QTest::addColumn<QByteArray>("cwd");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("relative") << QByteArray("page.html") << QByteArray("/home/u/work")
                                  << QByteArray("/home/u/work/page.html");
        QTest::newRow("dots cleaned") << QByteArray("../site/./a/../b.htm") << QByteArray("/home/u/work")
                                      << QByteArray("/home/u/site/b.htm");
        QTest::newRow("absolute kept") << QByteArray("/srv/www/index.php") << QByteArray("/home/u")
                                       << QByteArray("/srv/www/index.php");
        QTest::newRow("accents and blanks") << QByteArray("új mappa/árvíztűrő.html") << QByteArray("/tmp/x")
                                            << QByteArray("/tmp/x/új mappa/árvíztűrő.html");
        QTest::newRow("bar in the name") << QByteArray("a|b|.html") << QByteArray("/t")
                                         << QByteArray("/t/a|b|.html");
        QTest::newRow("bytes that are not UTF-8") << QByteArray("\xe9ke.html") << QByteArray("/t/\xf5")
                                                  << QByteArray("/t/\xf5/\xe9ke.html");
        QTest::newRow("no argument") << QByteArray() << QByteArray("/home/u") << QByteArray();
    }
    void absolutePath()
    {
        QFETCH(QByteArray, arg);
        QFETCH(QByteArray, cwd);
        QFETCH(QByteArray, expected);
        QCOMPARE(SingleInstance::absolutePath(arg, cwd), expected);
    }

    void requestRoundTrip()
    {
        const QList<QByteArray> paths{"/a|b.html", "/x/\xe9ke.html", "/new\nline", QByteArray("/") + QByteArray(4000, 'n')};
        const QByteArray f = SingleInstance::encodeRequest(paths);
        QCOMPARE(SingleInstance::decodeRequest(f.mid(4)), std::optional<QList<QByteArray>>(paths));
        QCOMPARE(SingleInstance::decodeRequest(SingleInstance::encodeRequest({}).mid(4)),
                 std::optional<QList<QByteArray>>(QList<QByteArray>{}));
    }

    void secondStartHandsFileToFirst_data()
    {
        QTest::addColumn<QByteArray>("arg");
        QTest::addColumn<QByteArray>("cwd");
        QTest::addColumn<QString>("expected");
        // The relative name is resolved against the second start's folder,
        // not against the first copy's.
        QTest::newRow("relative") << QByteArray("sub/page.html") << QByteArray("/some/where")
                                  << "/some/where/sub/page.html";
        QTest::newRow("bars survive") << QByteArray("a|b|.html") << QByteArray("/w")
                                      << "/w/a|b|.html";
        QTest::newRow("accents") << QByteArray("új/árvíztűrő tükörfúrógép.html") << QByteArray("/w")
                                 << "/w/új/árvíztűrő tükörfúrógép.html";
    }
    void secondStartHandsFileToFirst()
    {
        QFETCH(QByteArray, arg);
        QFETCH(QByteArray, cwd);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        SingleInstance first(kKey, dir.path());
        QVERIFY(first.listen());
        first.startDelivery();
        QSignalSpy files(&first, &SingleInstance::pathHandedOver);
        QSignalSpy activations(&first, &SingleInstance::activateRequested);

        QProcess *child = startChild(dir.path(), 30000, "start", 0, cwd, {arg});
        QTRY_VERIFY_WITH_TIMEOUT(finished(child), 30000);
        QCOMPARE(child->exitCode(), int(kHandedOver));
        QCOMPARE(files.size(), 1);
        QCOMPARE(files.at(0).at(0).toString(), expected);
        QCOMPARE(activations.size(), 1);
    }

    void secondStartWithoutArgumentOnlyActivates()
    {
        QTemporaryDir dir;
        SingleInstance first(kKey, dir.path());
        QVERIFY(first.listen());
        first.startDelivery();
        QSignalSpy files(&first, &SingleInstance::pathHandedOver);
        QSignalSpy activations(&first, &SingleInstance::activateRequested);

        QProcess *child = startChild(dir.path(), 30000, "start", 0, "/", {});
        QTRY_VERIFY_WITH_TIMEOUT(finished(child), 30000);
        QCOMPARE(child->exitCode(), int(kHandedOver));
        QCOMPARE(activations.size(), 1);
        QCOMPARE(files.size(), 0);
    }

    void nameThatIsNotUtf8IsReportedNotMangled()
    {
        // The program cannot name it: the second start says so instead of
        // handing over a different name; the running copy still comes forward.
        QTemporaryDir dir;
        SingleInstance first(kKey, dir.path());
        QVERIFY(first.listen());
        first.startDelivery();
        QSignalSpy files(&first, &SingleInstance::pathHandedOver);
        QSignalSpy activations(&first, &SingleInstance::activateRequested);

        QProcess *child = startChild(dir.path(), 30000, "start", 0, "/w", {"\xe9ke.html", "j\xc3\xb3.html"});
        QTRY_VERIFY_WITH_TIMEOUT(finished(child), 30000);
        QCOMPARE(child->exitCode(), int(kHandedOverWithProblem));
        QVERIFY(child->readAllStandardError().contains("UTF-8"));
        QCOMPARE(activations.size(), 1);
        QCOMPARE(files.size(), 1);
        QCOMPARE(files.at(0).at(0).toString(), QStringLiteral("/w/jó.html"));
    }

    void earlyHandOversWaitForDelivery()
    {
        // The first copy's own file, then what arrived while it started up.
        QTemporaryDir dir;
        SingleInstance first(kKey, dir.path());
        QCOMPARE(first.claim({"own.html"}, "/w", 1000), SingleInstance::Outcome::First);
        QSignalSpy files(&first, &SingleInstance::pathHandedOver);
        QSignalSpy activations(&first, &SingleInstance::activateRequested);

        QProcess *child = startChild(dir.path(), 30000, "start", 0, "/w", {"other.html"});
        QTRY_VERIFY_WITH_TIMEOUT(finished(child), 30000);
        QCOMPARE(child->exitCode(), int(kHandedOver)); // acknowledged while queued
        QCOMPARE(files.size(), 0);
        QCOMPARE(activations.size(), 0);

        first.startDelivery();
        QCOMPARE(files.size(), 2);
        QCOMPARE(files.at(0).at(0).toString(), QStringLiteral("/w/own.html"));
        QCOMPARE(files.at(1).at(0).toString(), QStringLiteral("/w/other.html"));
        QCOMPARE(activations.size(), 1);
    }

    void busyFirstCopyIsWaitedForNeverReplaced()
    {
        QTemporaryDir dir;
        const QByteArray go = QFile::encodeName(dir.filePath(QStringLiteral("go")));
        // The first copy's own file is delivered first: it expects that and one more.
        QProcess *first = startChild(dir.path(), 1000, "hang:" + go, 2, "/w", {"first.html"});
        QTRY_VERIFY_WITH_TIMEOUT(finished(first) || first->canReadLine(), 30000);
        QVERIFY(!finished(first));
        QCOMPARE(first->readLine(), QByteArray("listening\n"));

        // A start that waits less than the first copy is busy: told, no window.
        QProcess *impatient = startChild(dir.path(), 300, "start", 0, "/w", {"impatient.html"});
        QTRY_VERIFY_WITH_TIMEOUT(finished(impatient), 30000);
        QCOMPARE(impatient->exitCode(), int(kNoAnswer));
        QVERIFY(QString::fromUtf8(impatient->readAllStandardError()).contains(QStringLiteral("sem válaszolt")));

        // A start that waits long enough hands its file over once the first
        // copy comes back; the impatient one's file is not opened late.
        QProcess *patient = startChild(dir.path(), 60000, "start", 0, "/w", {"patient.html"});
        QFile goFile(QFile::decodeName(go));
        QVERIFY(goFile.open(QIODevice::WriteOnly));
        goFile.close();
        QTRY_VERIFY_WITH_TIMEOUT(finished(patient) && finished(first), 60000);
        QCOMPARE(patient->exitCode(), int(kHandedOver));
        QCOMPARE(first->exitCode(), int(kDelivered));
        QCOMPARE(printedPaths(first), (QList<QByteArray>{"/w/first.html", "/w/patient.html"}));
    }

    void noRunningCopyAndStaleSocket()
    {
        QTemporaryDir dir;
        SingleInstance si(kKey, dir.path());
        QVERIFY(!si.tryHandOver({"/a.html"}, 500));

        // A socket file left by a copy that crashed: nobody answers, and the
        // new copy can still become the first.
        QVERIFY(makeStaleSocket(si.socketPath()));
        QVERIFY(QFileInfo::exists(si.socketPath()));
        QVERIFY(!si.tryHandOver({"/a.html"}, 500));
        QVERIFY(si.listen());
        QVERIFY(si.isListening());
        const int fd = rawConnect(QFile::encodeName(si.socketPath()).constData());
        QVERIFY(fd >= 0);
        ::close(fd);
    }

    void socketPathThatIsNotASocket_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("empty folder") << "dir" << true;
        QTest::newRow("file") << "file" << true;
        QTest::newRow("dangling link") << "link" << true;
        QTest::newRow("folder with contents") << "full" << false;
    }
    void socketPathThatIsNotASocket()
    {
        QFETCH(QString, kind);
        QFETCH(bool, cleared);
        QTemporaryDir dir;
        SingleInstance first(kKey, dir.path());
        const QString path = first.socketPath();
        if (kind == QLatin1String("dir") || kind == QLatin1String("full"))
            QVERIFY(QDir().mkdir(path));
        if (kind == QLatin1String("full") || kind == QLatin1String("file")) {
            QFile f(kind == QLatin1String("full") ? path + QStringLiteral("/data.txt") : path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("x");
        }
        if (kind == QLatin1String("link"))
            QVERIFY(QFile::link(QStringLiteral("nowhere"), path));

        QCOMPARE(first.claim({}, "/", 1000), SingleInstance::Outcome::First);
        first.startDelivery();
        QCOMPARE(first.isListening(), cleared);
        QCOMPARE(first.errorString().isEmpty(), cleared);
        if (!cleared) {
            QVERIFY(first.errorString().contains(path));
            QVERIFY(QFile::exists(path + QStringLiteral("/data.txt"))); // nothing deleted
        }

        // A second start reaches the first copy, or is told it does not
        // answer; it never becomes a first copy of its own.
        QSignalSpy activations(&first, &SingleInstance::activateRequested);
        QProcess *child = startChild(dir.path(), 500, "start", 0, "/", {});
        QTRY_VERIFY_WITH_TIMEOUT(finished(child), 30000);
        QCOMPARE(child->exitCode(), int(cleared ? kHandedOver : kNoAnswer));
        QCOMPARE(activations.size(), cleared ? 1 : 0);
    }

    void onlyOneServerPerKey()
    {
        QTemporaryDir dir;
        SingleInstance a(kKey, dir.path());
        SingleInstance b(kKey, dir.path());
        QVERIFY(a.listen());
        QVERIFY(!b.listen());
        QVERIFY(!b.isListening());
        // A different program (other fingerprint) has its own instance.
        SingleInstance other(kKey + QStringLiteral("-other"), dir.path());
        QVERIFY(other.listen());
    }

    void firstCopyEndsAndNextBecomesFirst()
    {
        QTemporaryDir dir;
        {
            SingleInstance a(kKey, dir.path());
            QVERIFY(a.listen());
        }
        SingleInstance b(kKey, dir.path());
        QCOMPARE(b.claim({}, "/"), SingleInstance::Outcome::First);
    }

    void malformedMessagesAreDropped_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("garbage") << frame("Xwhatever|");
        QTest::newRow("old text form") << frame("F/tmp/a.html|");
        QTest::newRow("relative path") << frame(u32(1) + u32(6) + "a.html");
        QTest::newRow("path with NUL") << frame(u32(1) + u32(7) + QByteArray("/a\0.htm", 7));
        QTest::newRow("empty path") << frame(u32(1) + u32(0));
        QTest::newRow("path longer than its frame") << frame(u32(1) + u32(100) + "/a.html");
        QTest::newRow("bytes after the last path") << frame(u32(1) + u32(7) + "/a.html" + "junk");
        QTest::newRow("count too large") << frame(u32(100000));
        QTest::newRow("zero length") << frame(QByteArray());
        QTest::newRow("huge length") << QByteArray("\x7f\xff\xff\xff", 4);
    }
    void malformedMessagesAreDropped()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        SingleInstance first(kKey, dir.path());
        QVERIFY(first.listen());
        first.startDelivery();
        QSignalSpy files(&first, &SingleInstance::pathHandedOver);
        QSignalSpy activations(&first, &SingleInstance::activateRequested);

        const int fd = rawConnect(QFile::encodeName(first.socketPath()).constData());
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, bytes.constData(), bytes.size()), ssize_t(bytes.size()));
        ::fcntl(fd, F_SETFL, O_NONBLOCK);
        // The server closes the connection without answering '1'.
        QByteArray got;
        bool closed = false;
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                     char c;
                                     const ssize_t n = ::read(fd, &c, 1);
                                     if (n == 1)
                                         got += c;
                                     if (n == 0 || (n < 0 && errno != EAGAIN))
                                         closed = true;
                                     return closed;
                                 }()),
                                 10000);
        ::close(fd);
        QVERIFY(got.isEmpty());
        QCOMPARE(files.size(), 0);
        QCOMPARE(activations.size(), 0);
    }

    void otherUsersAreIgnored()
    {
        if (::geteuid() != 0)
            QSKIP("needs root to connect as another user");
        QTemporaryDir dir;
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                              | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                              | QFileDevice::WriteOther | QFileDevice::ExeOther);
        SingleInstance first(kKey, dir.path());
        QVERIFY(first.listen());
        // Open the socket file to everyone, so that only the peer check
        // stands between another user and the first copy.
        QCOMPARE(::chmod(QFile::encodeName(first.socketPath()).constData(), 0777), 0);
        QSignalSpy files(&first, &SingleInstance::pathHandedOver);
        QSignalSpy activations(&first, &SingleInstance::activateRequested);

        const QByteArray path = QFile::encodeName(first.socketPath());
        const QByteArray msg = SingleInstance::encodeRequest({"/tmp/evil.html"});
        const pid_t pid = ::fork();
        QVERIFY(pid >= 0);
        if (pid == 0) {
            // Result: 0 answered, 1 refused without answer, 2 could not try.
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(2);
            const int fd = rawConnect(path.constData());
            if (fd < 0)
                ::_exit(2);
            if (::write(fd, msg.constData(), msg.size()) != msg.size())
                ::_exit(1);
            pollfd pfd{fd, POLLIN, 0};
            if (::poll(&pfd, 1, 10000) <= 0)
                ::_exit(3);
            char c = 0;
            ::_exit(::read(fd, &c, 1) == 1 && c == '1' ? 0 : 1);
        }
        int status = 0;
        bool reaped = false;
        QTRY_VERIFY_WITH_TIMEOUT(reaped || (reaped = ::waitpid(pid, &status, WNOHANG) == pid), 20000);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 1);
        QCOMPARE(files.size(), 0);
        QCOMPARE(activations.size(), 0);
    }

    void serverOfAnotherUserGetsNothing()
    {
        if (::geteuid() != 0)
            QSKIP("needs root to listen as another user");
        QTemporaryDir dir;
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                              | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                              | QFileDevice::WriteOther | QFileDevice::ExeOther);
        SingleInstance si(kKey, dir.path());
        const QByteArray path = QFile::encodeName(si.socketPath());
        const QByteArray got = QFile::encodeName(dir.filePath(QStringLiteral("received")));

        // Another user's process squats the name and acknowledges anything.
        const pid_t pid = ::fork();
        QVERIFY(pid >= 0);
        if (pid == 0) {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(2);
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un addr{};
            addr.sun_family = AF_UNIX;
            std::strncpy(addr.sun_path, path.constData(), sizeof(addr.sun_path) - 1);
            if (::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) != 0
                || ::chmod(path.constData(), 0777) != 0 || ::listen(fd, 1) != 0)
                ::_exit(2);
            pollfd pfd{fd, POLLIN, 0};
            if (::poll(&pfd, 1, 20000) <= 0)
                ::_exit(3);
            const int c = ::accept(fd, nullptr, nullptr);
            char buf[256];
            const ssize_t n = ::read(c, buf, sizeof(buf));
            if (n > 0) {
                const int out = ::open(got.constData(), O_WRONLY | O_CREAT, 0666);
                (void)!::write(out, buf, n);
                ::close(out);
            }
            (void)!::write(c, "1", 1);
            ::_exit(0);
        }
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(si.socketPath()), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(si.socketPath()).permissions() & QFileDevice::WriteOther, 20000);
        QVERIFY(!si.tryHandOver({"/home/u/secret.html"}, 2000));
        int status = 0;
        bool reaped = false;
        QTRY_VERIFY_WITH_TIMEOUT(reaped || (reaped = ::waitpid(pid, &status, WNOHANG) == pid), 20000);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
        QVERIFY(!QFile::exists(QString::fromLocal8Bit(got)));
    }

    void simultaneousStartsLoseNothing()
    {
        // Two copies started at the same instant, each with a file: one
        // becomes the first copy, the other hands over; every file is
        // delivered exactly once, in the first copy.
        for (int round = 0; round < 50; ++round) {
            QTemporaryDir dir;
            const QByteArray base = QFile::encodeName(dir.path());
            const QByteArray go = base + "/go";
            const QByteArray one = "/w/one-" + QByteArray::number(round) + ".html";
            const QByteArray two = "/w/two|" + QByteArray::number(round) + ".html";
            QProcess *a = startChild(dir.path(), 30000, "race:" + base + "/ready-a:" + go, 2, "/", {one});
            QProcess *b = startChild(dir.path(), 30000, "race:" + base + "/ready-b:" + go, 2, "/", {two});
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(dir.filePath(QStringLiteral("ready-a")))
                                         && QFile::exists(dir.filePath(QStringLiteral("ready-b"))),
                                     30000);
            QFile goFile(QFile::decodeName(go));
            QVERIFY(goFile.open(QIODevice::WriteOnly));
            goFile.close();
            QTRY_VERIFY_WITH_TIMEOUT(finished(a) && finished(b), 60000);
            QList<int> codes{a->exitCode(), b->exitCode()};
            std::sort(codes.begin(), codes.end());
            QVERIFY2(codes == (QList<int>{kDelivered, kHandedOver}),
                     qPrintable(QStringLiteral("round %1: exit codes %2 %3").arg(round).arg(codes[0]).arg(codes[1])));
            QProcess *winner = a->exitCode() == kDelivered ? a : b;
            QList<QByteArray> got = printedPaths(winner);
            std::sort(got.begin(), got.end());
            QList<QByteArray> want{one, two};
            std::sort(want.begin(), want.end());
            QVERIFY2(got == want, qPrintable(QStringLiteral("round %1").arg(round)));
            a->deleteLater();
            b->deleteLater();
        }
    }
};

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0) {
        // The byte arguments (folder of the caller, files) come hex-encoded
        // in the environment: put them back as real arguments.
        const QList<QByteArray> raw = qgetenv("KALAMO_TEST_RAW_ARGS").split(' ');
        std::vector<QByteArray> keep;
        std::vector<char *> args(argv, argv + argc);
        for (const QByteArray &h : raw)
            keep.push_back(QByteArray::fromHex(h));
        for (QByteArray &k : keep)
            args.push_back(k.data());
        int n = int(args.size());
        args.push_back(nullptr);
        return childMain(n, args.data());
    }
    QCoreApplication app(argc, argv);
    TstSingleInstance t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_singleinstance.moc"
