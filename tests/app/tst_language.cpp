// The language the user meets: the standard dialogs speak Hungarian whatever
// the system's language; the boxes shown before the main window speak the
// system's language, their buttons as well as their text.
#include "app/startup.h"
#include "core/filechooser.h"
#include "core/msgbox.h"
#include "tests/support/testsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

using namespace kalamo;
using namespace kalamo::test;

namespace {

// Words of Qt's English dialog texts, as they would show untranslated.
const QStringList &englishWords()
{
    // Built once on first use. The checks compare case-insensitively, so capitalisation in Qt's
    // texts makes no difference.
    static const QStringList words = {
        "Open", "Save", "Cancel", "Choose", "Look in", "File name", "Files of type", "Back", "Forward",
        "Parent Directory", "Create New Folder", "List View", "Detail View", "Directory", "Basic colors",
        "Custom colors", "Add to Custom Colors", "Pick Screen Color", "Hue", "Sat", "Val", "Red", "Green", "Blue",
        "Alpha channel", "Font", "Font style", "Size", "Effects", "Strikeout", "Underline", "Sample",
        "Writing System", "Yes", "No", "OK", "Close", "Apply", "Reset", "Help", "Select Color", "Select Font",
        "Name", "Type", "Date Modified", "Computer", "Recent Places"};
    return words;
}

// Reduces a widget text to what the eye reads. It removes '&' mnemonic markers, the surrounding
// spaces and any trailing colons, so "&File name:" becomes "File name".
QString shown(QString text)
{
    text.remove(QLatin1Char('&'));
    text = text.trimmed();
    while (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text;
}

// Every text the dialog shows on buttons, labels and as button hints.
QStringList textsOf(QWidget *dialog)
{
    // The window title comes first in the list.
    QStringList out{shown(dialog->windowTitle())};
    // isVisibleTo(dialog) keeps only the children that show together with the dialog and leaves
    // out the hidden ones.
    for (QAbstractButton *b : dialog->findChildren<QAbstractButton *>())
        if (b->isVisibleTo(dialog))
            out << shown(b->text()) << shown(b->toolTip());
    for (QLabel *l : dialog->findChildren<QLabel *>())
        if (l->isVisibleTo(dialog))
            out << shown(l->text());
    // Buttons with no text or no tooltip add empty strings. Dropping them means the size check in
    // standardDialogsAreHungarian counts only real texts.
    out.removeAll(QString());
    return out;
}

// Runs `open` (which shows a modal dialog) and hands the dialog to `look`
// while it is open; the dialog is then closed.
void whileOpen(const std::function<void()> &open, const std::function<void(QWidget *)> &look)
{
    // The flag makes the inspection happen once, although the timer keeps firing until whileOpen
    // returns.
    bool looked = false;
    QTimer poll;
    // The timer fires inside the modal dialog's own event loop. open() enters that loop and does
    // not return until the dialog is closed.
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Ticks that come before the dialog appears find no modal widget and wait for the next
        // tick.
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || looked)
            return;
        looked = true;
        look(modal);
        // A message box is answered with its escape button if it has one, otherwise with its last
        // button. Any other dialog is rejected. Either way the modal loop ends and open() returns.
        if (auto *box = qobject_cast<QMessageBox *>(modal); box && box->escapeButton())
            box->escapeButton()->click();
        else if (auto *box = qobject_cast<QMessageBox *>(modal))
            box->buttons().last()->click();
        else if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
    });
    poll.start();
    // Blocks until the timer above closes the dialog.
    open();
    // Fails if open() returned without a modal widget ever being seen.
    QVERIFY(looked);
}

} // namespace

class TstLanguage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Without Qt's Hungarian translation files the dialogs would show English, so the whole
        // case stops here with this message.
        QVERIFY2(installStandardDialogTranslations(), "Qt's Hungarian translations are not installed");
    }

    void standardDialogsAreHungarian_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("open") << "open";
        QTest::newRow("save") << "save";
        QTest::newRow("folder") << "folder";
        QTest::newRow("colour") << "colour";
        QTest::newRow("font") << "font";
    }
    void standardDialogsAreHungarian()
    {
        QFETCH(QString, dialog);
        TempProgramDir dir;
        QStringList texts;
        auto look = [&texts](QWidget *w) { texts = textsOf(w); };
        // Open and save go through the program's own chooser, with a Hungarian title and filter,
        // starting in a temporary folder. Folder, colour and font use Qt's static dialogs
        // directly.
        if (dialog == QLatin1String("open") || dialog == QLatin1String("save")) {
            FileChooserRequest r;
            r.title = QString::fromUtf8("Megnyitás");
            r.save = dialog == QLatin1String("save");
            r.filters = {QString::fromUtf8("Minden állomány (*.*)")};
            r.startDir = dir.path();
            whileOpen([&] { chooseFiles(nullptr, r); }, look);
        } else if (dialog == QLatin1String("folder")) {
            whileOpen([&] { QFileDialog::getExistingDirectory(nullptr, QString(), dir.path()); }, look);
        } else if (dialog == QLatin1String("colour")) {
            whileOpen([] { QColorDialog::getColor(Qt::red); }, look);
        } else {
            whileOpen([] {
                bool ok = false;
                QFontDialog::getFont(&ok);
            }, look);
        }
        // More than three texts shows that the dialog's content was really inspected, not only its
        // title.
        QVERIFY(texts.size() > 3);
        // A text fails if it equals an English word in any case, or starts with one followed by a
        // space, as "Save as" would.
        for (const QString &t : std::as_const(texts))
            for (const QString &english : englishWords())
                QVERIFY2(t.compare(english, Qt::CaseInsensitive) != 0 && !t.startsWith(english + QLatin1Char(' ')),
                         qPrintable(dialog + ": " + t));
    }

    void earlyBoxesSpeakTheSystemLanguage_data()
    {
        // Each box is shown once with the Hungarian flag and once without. The button texts must
        // follow the flag, in the order the box lists them.
        QTest::addColumn<bool>("hungarian");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("skins, Hungarian") << true << "skins" << QStringList{"Rendben"};
        QTest::newRow("skins, other") << false << "skins" << QStringList{"OK"};
        QTest::newRow("uninstall, Hungarian") << true << "uninstall" << QStringList{"Igen", "Nem"};
        QTest::newRow("uninstall, other") << false << "uninstall" << QStringList{"Yes", "No"};
    }
    void earlyBoxesSpeakTheSystemLanguage()
    {
        QFETCH(bool, hungarian);
        QFETCH(QString, box);
        QFETCH(QStringList, buttons);
        TempProgramDir dir;
        QStringList seen;
        QString text;
        // Records the box's text and its button texts in order.
        auto look = [&](QWidget *w) {
            auto *mb = qobject_cast<QMessageBox *>(w);
            QVERIFY(mb);
            text = mb->text();
            for (QAbstractButton *b : mb->buttons())
                seen << b->text();
        };
        // The skins box is given the temporary program folder. The uninstall box is answered by
        // whileOpen with its escape or last button, and runUninstall must then return false.
        if (box == QLatin1String("skins"))
            whileOpen([&] { reportMissingSkins(hungarian, dir.path()); }, look);
        else
            whileOpen([&] { QVERIFY(!runUninstall(hungarian)); }, look);
        QCOMPARE(seen, buttons);
        // The text speaks the same language.
        const bool hungarianText = text.contains(QString::fromUtf8("á")) || text.contains(QString::fromUtf8("é"));
        QCOMPARE(hungarianText, hungarian);
    }
};

QTEST_MAIN(TstLanguage)
#include "tst_language.moc"
