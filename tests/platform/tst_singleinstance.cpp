#include "platform/singleinstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cerrno>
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

QByteArray frame(const QByteArray &body)
{
    QByteArray f(4, '\0');
    const quint32 n = static_cast<quint32>(body.size());
    f[0] = char(n >> 24);
    f[1] = char(n >> 16);
    f[2] = char(n >> 8);
    f[3] = char(n);
    return f + body;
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

// Child process modes (the test executable started again):
//   --child handover <folder> <arg> <cwd>   exit 0 handed over, 1 not
//   --child claim <folder> <arg> <cwd>      exit 11 handed over, 12 failed;
//        as the first copy: waits for one hand-over, prints it, exit 10
int childMain(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 6)
        return 2;
    SingleInstance si(kKey, a.at(3));
    if (a.at(2) == QLatin1String("handover"))
        return si.tryHandOver(a.at(4), a.at(5)) ? 0 : 1;

    switch (si.claim(a.at(4), a.at(5))) {
    case SingleInstance::Outcome::HandedOver:
        return 11;
    case SingleInstance::Outcome::Failed:
        return 12;
    case SingleInstance::Outcome::First:
        break;
    }
    QObject::connect(&si, &SingleInstance::fileHandedOver, &app, [&app](const QString &d) {
        QFile out;
        (void)out.open(stdout, QIODevice::WriteOnly);
        out.write(d.toUtf8() + '\n');
        out.flush();
        app.exit(10);
    });
    QTimer::singleShot(20000, &app, [&app] { app.exit(13); });
    return app.exec();
}

} // namespace

class TstSingleInstance : public QObject
{
    Q_OBJECT

    QProcess *startChild(const QStringList &args)
    {
        auto *p = new QProcess(this);
        p->setProgram(QCoreApplication::applicationFilePath());
        p->setArguments(QStringList{QStringLiteral("--child")} + args);
        p->start();
        return p;
    }

    static bool finished(QProcess *p)
    {
        return p->state() == QProcess::NotRunning;
    }

private slots:
    void handOverText_data()
    {
        QTest::addColumn<QString>("arg");
        QTest::addColumn<QString>("cwd");
        QTest::addColumn<QString>("expected");
        QTest::newRow("relative") << "page.html" << "/home/u/work" << "/home/u/work/page.html|";
        QTest::newRow("dots cleaned") << "../site/./a/../b.htm" << "/home/u/work"
                                      << "/home/u/site/b.htm|";
        QTest::newRow("absolute kept") << "/srv/www/index.php" << "/home/u" << "/srv/www/index.php|";
        QTest::newRow("accents and blanks") << "új mappa/árvíztűrő.html" << "/tmp/x"
                                            << "/tmp/x/új mappa/árvíztűrő.html|";
        QTest::newRow("no argument") << "" << "/home/u" << "";
    }
    void handOverText()
    {
        QFETCH(QString, arg);
        QFETCH(QString, cwd);
        QFETCH(QString, expected);
        QCOMPARE(SingleInstance::handOverText(arg, cwd), expected);
    }

    void secondStartHandsFileToFirst()
    {
        QTemporaryDir dir;
        SingleInstance first(kKey, dir.path());
        QVERIFY(first.listen());
        QSignalSpy files(&first, &SingleInstance::fileHandedOver);
        QSignalSpy activations(&first, &SingleInstance::activateRequested);

        // The relative name is resolved against the second start's folder,
        // not against the first copy's.
        QProcess *child = startChild({QStringLiteral("handover"), dir.path(),
                                      QStringLiteral("sub/page.html"),
                                      QStringLiteral("/some/where")});
        QTRY_VERIFY_WITH_TIMEOUT(finished(child), 30000);
        QCOMPARE(child->exitCode(), 0);
        QCOMPARE(files.size(), 1);
        QCOMPARE(files.at(0).at(0).toString(), QStringLiteral("/some/where/sub/page.html|"));
        QCOMPARE(activations.size(), 1);
    }

    void secondStartWithoutArgumentOnlyActivates()
    {
        QTemporaryDir dir;
        SingleInstance first(kKey, dir.path());
        QVERIFY(first.listen());
        QSignalSpy files(&first, &SingleInstance::fileHandedOver);
        QSignalSpy activations(&first, &SingleInstance::activateRequested);

        QProcess *child = startChild({QStringLiteral("handover"), dir.path(), QString(),
                                      QStringLiteral("/")});
        QTRY_VERIFY_WITH_TIMEOUT(finished(child), 30000);
        QCOMPARE(child->exitCode(), 0);
        QCOMPARE(activations.size(), 1);
        QCOMPARE(files.size(), 0);
    }

    void noRunningCopyAndStaleSocket()
    {
        QTemporaryDir dir;
        SingleInstance si(kKey, dir.path());
        QVERIFY(!si.tryHandOver(QStringLiteral("a.html"), QStringLiteral("/"), 500));

        // A socket file left by a copy that crashed: nobody answers, and the
        // new copy can still become the first.
        QVERIFY(makeStaleSocket(si.socketPath()));
        QVERIFY(QFileInfo::exists(si.socketPath()));
        QVERIFY(!si.tryHandOver(QStringLiteral("a.html"), QStringLiteral("/"), 500));
        QVERIFY(si.listen());
        QVERIFY(si.isListening());
        const int fd = rawConnect(QFile::encodeName(si.socketPath()).constData());
        QVERIFY(fd >= 0);
        ::close(fd);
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
        QCOMPARE(b.claim(QString(), QStringLiteral("/")), SingleInstance::Outcome::First);
    }

    void malformedMessagesAreDropped_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("unknown kind") << frame("Xwhatever|");
        QTest::newRow("file without bar") << frame("F/tmp/a.html");
        QTest::newRow("activate with payload") << frame("Ajunk");
        QTest::newRow("zero length") << frame(QByteArray());
        QTest::newRow("huge length") << QByteArray("\x7f\xff\xff\xff", 4);
    }
    void malformedMessagesAreDropped()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        SingleInstance first(kKey, dir.path());
        QVERIFY(first.listen());
        QSignalSpy files(&first, &SingleInstance::fileHandedOver);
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
        QSignalSpy files(&first, &SingleInstance::fileHandedOver);
        QSignalSpy activations(&first, &SingleInstance::activateRequested);

        const QByteArray path = QFile::encodeName(first.socketPath());
        const QByteArray msg = frame("F/tmp/evil.html|");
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
        QVERIFY(!si.tryHandOver(QStringLiteral("secret.html"), QStringLiteral("/home/u"), 2000));
        int status = 0;
        bool reaped = false;
        QTRY_VERIFY_WITH_TIMEOUT(reaped || (reaped = ::waitpid(pid, &status, WNOHANG) == pid), 20000);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
        QVERIFY(!QFile::exists(QString::fromLocal8Bit(got)));
    }

    void twoCopiesStartingTogether()
    {
        QTemporaryDir dir;
        QProcess *one = startChild({QStringLiteral("claim"), dir.path(), QStringLiteral("one.html"),
                                    QStringLiteral("/w")});
        QProcess *two = startChild({QStringLiteral("claim"), dir.path(), QStringLiteral("two.html"),
                                    QStringLiteral("/w")});
        QTRY_VERIFY_WITH_TIMEOUT(finished(one) && finished(two), 60000);
        QList<int> codes{one->exitCode(), two->exitCode()};
        std::sort(codes.begin(), codes.end());
        QCOMPARE(codes, (QList<int>{10, 11}));
        QProcess *winner = one->exitCode() == 10 ? one : two;
        const QString loserFile = winner == one ? QStringLiteral("/w/two.html|")
                                                : QStringLiteral("/w/one.html|");
        QCOMPARE(QString::fromUtf8(winner->readAllStandardOutput()).trimmed(), loserFile);
    }
};

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0)
        return childMain(argc, argv);
    QCoreApplication app(argc, argv);
    TstSingleInstance t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_singleinstance.moc"
