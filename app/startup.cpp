#include "app/startup.h"

#include "core/accessiblenames.h"
#include "core/accessibleviews.h"
#include "core/eventlog.h"
#include "core/startupmarks.h"
#include "app/helpcommands.h"
#include "app/mainwindow.h"
#include "core/messages.h"
#include "core/msgbox.h"
#include "app/splash.h"
#include "platform/desktopentry.h"
#include "platform/programdir.h"
#include "platform/singleinstance.h"
#include "platform/skins.h"
#include "platform/systemlanguage.h"
#include "platform/termsignals.h"
#include "platform/uninstall.h"
#include "platform/updatescript.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QPalette>
#include <QTextStream>
#include <QTimer>
#include <QToolTip>
#include <QTranslator>

namespace kalamo {

namespace {

// The address of the program's home page named in the skins message.
const char *const kHomePage = "https://htmlkalamo.hu/letoltes";

// For measuring start-up: report the time to an idle main window and end.
void armIdleProbe(const QElapsedTimer &clock)
{
    if (qEnvironmentVariableIsEmpty("KALAMO_BENCH_IDLE"))
        return;
    QTimer::singleShot(0, qApp, [clock] {
        startupMark("idle");
        QTextStream(stdout) << "idle_ms=" << clock.elapsed() << Qt::endl;
        QCoreApplication::exit(0);
    });
}

// A start that cannot go on: the reason on standard error and in a box.
void reportStartProblem(const QString &text)
{
    QTextStream(stderr) << text << Qt::endl;
    MsgBox::error(text);
}

// The standard buttons' captions the program uses in its own boxes, where
// Qt's Hungarian texts keep the English one.
class ProgramButtonWords : public QTranslator
{
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        if (qstrcmp(context, "QPlatformTheme") == 0 && qstrcmp(source, "OK") == 0)
            return MsgBox::buttonCaption(MsgBox::Ok);
        return QString();
    }
};

} // namespace

bool installStandardDialogTranslations()
{
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    static QTranslator *translator = nullptr;
    if (translator)
        return true;
    auto *t = new QTranslator(qApp);
    if (!t->load(QLocale(QLocale::Hungarian, QLocale::Hungary), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    // Installed last, asked first.
    QCoreApplication::installTranslator(new ProgramButtonWords(qApp));
    translator = t;
    return true;
}

void reportMissingSkins(bool hungarian, const QString &programDir)
{
    MsgBox::showIn(hungarian, MsgBox::Critical,
                   Skins::missingMessage(hungarian, QString::fromLatin1(kHomePage), programDir), MsgBox::Ok);
}

bool runUninstall(bool hungarian)
{
    if (MsgBox::showIn(hungarian, MsgBox::Question, UninstallScript::question(hungarian),
                       MsgBox::Buttons(MsgBox::Yes) | MsgBox::No)
        != MsgBox::Yes)
        return false;
    DesktopEntry::registerProgram(false, QCoreApplication::applicationFilePath());
    if (UninstallScript::write(ProgramDir::path(), QCoreApplication::applicationFilePath()))
        MsgBox::showIn(hungarian, MsgBox::Information, UninstallScript::doneMessage(hungarian, ProgramDir::path()),
                       MsgBox::Ok);
    else
        MsgBox::showIn(hungarian, MsgBox::Critical, UninstallScript::failedMessage(hungarian), MsgBox::Ok);
    return true;
}

int runProgram(int argc, char *argv[])
{
    QElapsedTimer clock;
    clock.start();
    startupMark("main");
    QApplication app(argc, argv);
    startupMark("application");
    AccessibleNaming accessibleNaming; // every window's controls read by their own labels
    app.installEventFilter(&accessibleNaming);
    ItemViewGuard itemViewGuard; // no reader ever meets a list's stale rows
    app.installEventFilter(&itemViewGuard);
    QApplication::setApplicationName(QStringLiteral("HTML-Kalamo"));
    QApplication::setApplicationVersion(QStringLiteral(KALAMO_VERSION));
    installStandardDialogTranslations();

    // 1. Language of the early messages; the program directory.
    const bool hungarian = systemLanguageIsHungarian();
    const QString dir = ProgramDir::path();

    // 2. Without the skins the program cannot show its windows.
    if (!Skins::present(dir)) {
        reportMissingSkins(hungarian, dir);
        return 1;
    }
    Messages::load(dir);
    startupMark("messages");

    // 3. A pending update is applied by the program itself, then it starts normally.
    //    Its log is written in one go; an update that did not finish is told.
    const UpdateScript::Result update = UpdateScript::applyPending(dir);
    if (!update.log.isEmpty())
        EventsBe(update.log.join(QStringLiteral("\r\n")), false);
    if (!update.notice.isEmpty())
        MsgBox::warning(update.notice);

    // 4. The restart hand-over of an update is not needed any more.
    QFile::remove(dir + QStringLiteral("Data/restart.bat"));

    const QStringList args = QCoreApplication::arguments();
    const QString firstArg = args.size() > 1 ? args.at(1) : QString();

    // 5. Uninstall.
    if (firstArg.toLower() == QLatin1String("/uninstall")) {
        runUninstall(hungarian);
        return 0;
    }

    // 6. One running copy per user: a later start hands its file over and ends
    //    once the running copy has taken it.  The file name goes over as the
    //    bytes it was given.
    SingleInstance instance;
    const QList<QByteArray> ownFiles = argc > 1 ? QList<QByteArray>{QByteArray(argv[1])} : QList<QByteArray>();
    switch (instance.claim(ownFiles)) {
    case SingleInstance::Outcome::HandedOver:
        if (instance.errorString().isEmpty())
            return 0;
        reportStartProblem(instance.errorString());
        return 1;
    case SingleInstance::Outcome::NoAnswer:
        reportStartProblem(instance.errorString());
        return 1;
    case SingleInstance::Outcome::First:
    case SingleInstance::Outcome::Failed:
        if (!instance.errorString().isEmpty()) {
            QTextStream(stderr) << instance.errorString() << Qt::endl;
            EventsBe(instance.errorString(), true);
        }
        break;
    }

    // 7. Hints, title and the splash.
    QPalette tipPalette = QToolTip::palette();
    tipPalette.setColor(QPalette::ToolTipBase, QColor(0xC7, 0xC7, 0xC9));
    QToolTip::setPalette(tipPalette);
    TfrmLogo splash(hungarian);
    splash.show();
    splash.repaint();
    QCoreApplication::processEvents();
    startupMark("splash shown");

    QStringList skinLog;
    app.setStyleSheet(Skins::loadStyleSheet(dir, Skins::cacheDir(), &skinLog));
    if (!skinLog.isEmpty())
        EventsBe(skinLog.join(QStringLiteral("\r\n")), false);

    startupMark("skin");
    // 8. The windows, in order.
    TfrmMain main;
    startupMark("main window made");
    main.setSplash(&splash);
    QObject::connect(&instance, &SingleInstance::activateRequested, &main, &TfrmMain::bringToFront);
    QObject::connect(&instance, &SingleInstance::pathHandedOver, &main, &TfrmMain::handOver);
    TerminationSignals endRequests;
    QObject::connect(&endRequests, &TerminationSignals::received, &main, &TfrmMain::endBySignal);

    // 9. Show the main window (its FormShow runs now).
    main.show();
    main.setSplash(nullptr);
    splash.close();
    startupMark("main window shown");

    // 10. The own command-line file (resolved against the caller's folder),
    //     then whatever later starts handed over while the window was made.
    instance.startDelivery();
    // The tips, when they are wanted at start-up, once the window settled.
    QTimer::singleShot(0, &main, [&main] { main.helpCommands().startupTips(); });

    armIdleProbe(clock);
    // A signal that arrived while a start-up box was open has ended that
    // box's loop; the main loop is not entered then.
    if (main.endCode())
        return *main.endCode();
    // 11. The message loop.
    return app.exec();
}

QRect firstStartGeometry(const QRect &available)
{
    const QSize size(available.width() * 4 / 5, available.height() * 4 / 5);
    QRect r(QPoint(0, 0), size);
    r.moveCenter(available.center());
    return r;
}

} // namespace kalamo
