// The FTP command of the main window: the window it opens, what start-up put
// into it, and the disconnect when the main window closes.
#include "dialogs/host/dialoghost.h"
#include "tests/support/mainwindowtest.h"
#include "tests/support/servers.h"
#include "tests/support/waiting.h"
#include "tools/ftp/ftpwindow.h"

#include <QAction>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

using namespace kalamo;
using namespace kalamo::test;

class TstFtpCommand : public MainWindowTest
{
    Q_OBJECT

private slots:
    void cleanup() { stopWindow(); }

    void opensTheWindowWithTheFirstStartValues()
    {
        startWindow();
        FtpWindow &ftp = m_win->ftpWindow();
        QVERIFY(!ftp.isVisible());
        m_win->act(QStringLiteral("mi_openftp"))->trigger();
        QVERIFY(ftp.isVisible());
        QCOMPARE(TfBeker::helpPage, FtpWindow::kHelpTopic);
        QCOMPARE(ftp.windowTitle(), QStringLiteral("Állományok feltöltése webkiszolgálóra FTP kapcsolattal"));
        // No made-up server: the address waits for the user.
        QCOMPARE(ftp.findChild<QLineEdit *>(QStringLiteral("edit_ftpaddress"))->text(), QString());
        QCOMPARE(ftp.findChild<QLineEdit *>(QStringLiteral("edit_ftpusername"))->text(), QStringLiteral("anonymous"));
        QCOMPARE(ftp.findChild<QLineEdit *>(QStringLiteral("edit_ftppassword"))->echoMode(), QLineEdit::Password);
        // The local pane starts in the folder of the active document's previews.
        QCOMPARE(ftp.localFolder() + QLatin1Char('/'), docs().HtmlUt());
    }

    // Closing the main window ends a running FTP session.
    void closingDisconnects()
    {
        QTemporaryDir root;
        FtpTestServer server;
        QVERIFY2(server.start(root.path(), QStringLiteral("u"), QStringLiteral("jelszo-123")), qPrintable(server.error()));
        startWindow();
        FtpWindow &ftp = m_win->ftpWindow();
        m_win->act(QStringLiteral("mi_openftp"))->trigger();
        ftp.setServer(server.address(), QStringLiteral("u"));
        ftp.findChild<QLineEdit *>(QStringLiteral("edit_ftppassword"))->setText(QStringLiteral("jelszo-123"));
        ftp.connectClicked();
        QVERIFY(waitUntil([&] { return ftp.connected() && !ftp.busy(); }, 30000));
        {
            BoxAnswerer no;
            no.setDefault(MsgBox::No);
            QVERIFY(m_win->close());
        }
        QVERIFY(!ftp.connected());
        QVERIFY(ftp.findChild<QLineEdit *>(QStringLiteral("edit_ftppassword"))->text().isEmpty());
    }
};

QTEST_MAIN(TstFtpCommand)
#include "tst_ftpcommand.moc"
