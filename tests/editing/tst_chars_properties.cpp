// The document properties command: the questions for an unsaved or a
// modified document, then the properties panel, whose "Bővebb" shows the
// program's own properties sheet.
#include "core/doceditor.h"
#include "app/mainwindow.h"
#include "dialogs/host/dialoghost.h"
#include "dialogs/panels/propertiespanel.h"
#include "dialogs/propertiesdialog.h"
#include "tests/support/mainwindowtest.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kalamo;
using namespace kalamo::test;

// Fixture for the properties command run through the main window. Both hooks are replaced, so no
// real dialog opens and every sheet the command asks for lands in m_shown.
class TstCharsProperties : public MainWindowTest
{
    Q_OBJECT

    QList<FileProperties> m_shown;

private slots:
    // The hooks are static, so each case sets them again. cleanup resets modalRunner but leaves
    // PropertiesDialog::show set to this lambda.
    void init()
    {
        startWindow();
        m_shown.clear();
        // Records each FileProperties instead of showing it; the tests count m_shown to see
        // whether the sheet was reached.
        PropertiesDialog::show = [this](const FileProperties &p) { m_shown << p; };
        // The panel's "Bővebb", then cancel.
        TfBeker::modalRunner = [](TfBeker &h) {
            // Only a PropertiesPanel gets more(), which is the step that reaches
            // PropertiesDialog::show. Any other panel is cancelled straight away.
            if (auto *p = qobject_cast<PropertiesPanel *>(h.visiblePanel()))
                p->more();
            // Cancelling after more() closes the panel, so the modal run returns to the command.
            h.visiblePanel()->cancel();
        };
    }
    void cleanup()
    {
        TfBeker::modalRunner = {};
        stopWindow();
    }

    // A document with an empty path gets exactly one Yes/No question, and answering No must not
    // reach the properties sheet.
    void unsavedDocumentAsksToSave()
    {
        m_win->documents().UjBetolt(QString(), QLatin1Char('h'));
        BoxAnswerer boxes;
        boxes.push(MsgBox::No);
        m_win->act(QStringLiteral("mi_properties"))->trigger();
        QCOMPARE(boxes.requests.size(), 1);
        // Only the start of the message is compared, so the rest of the wording can change.
        QVERIFY(boxes.requests.first().text.startsWith(QString::fromUtf8("Csak mentett állománynak")));
        QCOMPARE(boxes.requests.first().buttons, MsgBox::Buttons(MsgBox::Yes) | MsgBox::No);
        QVERIFY(m_shown.isEmpty());
    }

    // Each row gives whether the document is changed, the answer pushed, whether the sheet must
    // appear and the file's bytes afterwards. Only Yes writes "x<p>12</p>"; Cancel and Yes both
    // end without a sheet.
    void savedDocument_data()
    {
        QTest::addColumn<bool>("modify");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QByteArray>("onDisk");
        // MsgBox::None means no answer is pushed, because an unmodified document is asked nothing.
        QTest::newRow("unmodified") << false << int(MsgBox::None) << true << QByteArray("<p>12</p>");
        QTest::newRow("modified, No") << true << int(MsgBox::No) << true << QByteArray("<p>12</p>");
        QTest::newRow("modified, Cancel") << true << int(MsgBox::Cancel) << false << QByteArray("<p>12</p>");
        QTest::newRow("modified, Yes saves") << true << int(MsgBox::Yes) << false << QByteArray("x<p>12</p>");
    }
    void savedDocument()
    {
        QFETCH(bool, modify);
        QFETCH(int, answer);
        QFETCH(bool, shown);
        QFETCH(QByteArray, onDisk);
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/lap.html");
        writeFile(path, "<p>12</p>");
        m_win->documents().UjBetolt(path, QLatin1Char('h'));
        DocEditor *ed = m_win->documents().active();
        QVERIFY(ed);
        if (modify)
            ed->insertAt(QStringLiteral("x"), 0, 0);
        BoxAnswerer boxes;
        // Any box beyond the pushed answer is answered No.
        boxes.setDefault(MsgBox::No);
        if (answer != MsgBox::None)
            boxes.push(MsgBox::Button(answer));
        m_win->act(QStringLiteral("mi_properties"))->trigger();
        QCOMPARE(boxes.requests.size(), modify ? 1 : 0);
        if (modify)
            QCOMPARE(boxes.requests.first().buttons, MsgBox::Buttons(MsgBox::Yes) | MsgBox::No | MsgBox::Cancel);
        QCOMPARE(m_shown.size(), shown ? 1 : 0);
        if (shown) {
            QCOMPARE(m_shown.first().path, QFileInfo(path).absoluteFilePath());
            // 9 is the byte length of "<p>12</p>" on disk. In the "modified, No" row the editor
            // holds 10 characters, so the size comes from the file, not the editor.
            QCOMPARE(m_shown.first().size, 9);
            QCOMPARE(m_shown.first().sizeText, QString::fromUtf8("9 Bájt"));
            QVERIFY(m_shown.first().modified.isValid());
            QCOMPARE(m_shown.first().permissions.size(), 9);
        }
        QCOMPARE(readFile(path), onDisk);
    }

    // The grouping characters are turned into plain spaces before comparing, so the check holds
    // whichever of the two space characters the grouping uses.
    void sizeGrouping()
    {
        QString s = sizeWithUnit(1234567);
        s.replace(QChar(0xA0), QLatin1Char(' ')).replace(QChar(0x202F), QLatin1Char(' '));
        QCOMPARE(s, QString::fromUtf8("1 234 567 Bájt"));
    }
};

// QTEST_MAIN, not the GUI-less form, because the fixture starts a main window.
QTEST_MAIN(TstCharsProperties)
#include "tst_chars_properties.moc"
