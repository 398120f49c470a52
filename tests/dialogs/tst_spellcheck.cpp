// The spelling check with Debian's Hungarian dictionary: on a page with five
// planted misspellings (one the dictionary has no suggestion for) the check
// stops at exactly those, in order, and finds what the command-line checker
// finds in the same text without its markup.  The personal list takes a
// word, is written to dict/<language>.cus, and is not carried to another
// language.
#include "dialogs/host/dialoghost.h"
#include "dialogs/spell/spellpanel.h"
#include "core/names.h"
#include "core/settings.h"
#include "editing/spell/livespelling.h"
#include "editing/spell/spellservice.h"
#include "tests/support/mainwindowtest.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace kalamo;
using namespace kalamo::test;

namespace {

const QStringList kParagraphs = {
    QStringLiteral("A kertben egy nagy almafe áll."),
    QStringLiteral("A kutyya a házbann alszik, a macska pedig az ablakban."),
    QStringLiteral("Nyáron a virágokk szépen nyílnak, és qxzqxwv a madár."),
};
const QStringList kPlanted = {"almafe", "kutyya", "házbann", "virágokk", "qxzqxwv"};

// The page: the paragraphs in markup, with a comment, a script and a style
// whose words are no text.
QString page()
{
    return QStringLiteral("<html>\n<head><title>Kert</title>\n<style>p { colr: red }</style></head>\n<body>\n") +
           QStringLiteral("<p>") + kParagraphs[0] + QStringLiteral("</p>\n<!-- megjegyzés: rosszz szavakk -->\n") +
           QStringLiteral("<p class=\"hossszu\">") + kParagraphs[1] + QStringLiteral("</p>\n") +
           QStringLiteral("<script>var hibbas = 1;</script>\n<p><b>") + kParagraphs[2] +
           QStringLiteral("</b></p>\n</body>\n</html>\n");
}

// The text a reader sees.
QString plainText()
{
    return QStringLiteral("Kert\n") + kParagraphs.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace

class TstSpellCheck : public MainWindowTest
{
    Q_OBJECT

    std::function<void(SpellPanel &)> m_user;

private slots:
    void initTestCase()
    {
        SpellDictionaries::setSystemFolders({QStringLiteral("/usr/share/hunspell")});
        if (!QFileInfo(QStringLiteral("/usr/share/hunspell/hu_HU.aff")).isFile())
            QSKIP("the Hungarian dictionary (hunspell-hu) is not installed");
    }

    void init()
    {
        startWindow();
        Settings::instance().spellLanguage = QStringLiteral("hu_HU");
        Settings::instance().options().OBS(OptAlert, QStringLiteral("1"));
        SpellService::instance().forgetLanguage();
        TfBeker::modalRunner = [this](TfBeker &h) {
            auto *p = qobject_cast<SpellPanel *>(h.visiblePanel());
            QVERIFY(p);
            if (m_user)
                m_user(*p);
        };
        docs().UjBetolt(QString(), QLatin1Char('h'));
        QVERIFY(active());
        active()->setText(page());
        active()->setCursorPosition(0, 0);
    }
    void cleanup()
    {
        TfBeker::modalRunner = {};
        m_user = {};
        SpellService::instance().forgetLanguage();
        stopWindow();
    }

    void stopsAtThePlantedWordsInOrder()
    {
        BoxAnswerer boxes;
        QStringList stopped;
        QStringList noSuggestion;
        m_user = [&](SpellPanel &p) {
            for (int i = 0; i < 10; ++i) {
                p.next();
                if (!active()->hasSelectedText())
                    break;
                stopped << active()->selectedText();
                QCOMPARE(p.findChild<QLineEdit *>(QStringLiteral("edt_spellwrite"))->text(), stopped.last());
                if (p.findChild<QListWidget *>(QStringLiteral("lst_spellwrite"))->count() == 0)
                    noSuggestion << stopped.last();
            }
        };
        m_win->act(QStringLiteral("mi_spell"))->trigger();
        QCOMPARE(stopped, kPlanted);
        QCOMPARE(noSuggestion, QStringList{"qxzqxwv"});
        // The end of the check is told once.
        QCOMPARE(boxes.requests.size(), 1);
        QCOMPARE(boxes.requests[0].text, QStringLiteral("A művelet befejeződött."));

        // The command-line checker finds the same words in the text without markup.
        const QString hunspell = QStandardPaths::findExecutable(QStringLiteral("hunspell"));
        if (hunspell.isEmpty())
            QSKIP("the hunspell command is not installed");
        QProcess cli;
        cli.start(hunspell, {QStringLiteral("-l"), QStringLiteral("-d"), QStringLiteral("hu_HU")});
        QVERIFY(cli.waitForStarted());
        cli.write(plainText().toUtf8());
        cli.closeWriteChannel();
        QVERIFY(cli.waitForFinished(60000));
        const QStringList reported =
            QString::fromUtf8(cli.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(stopped, reported);
    }

    void correctionReplacesTheWord()
    {
        BoxAnswerer boxes;
        m_user = [&](SpellPanel &p) {
            p.next();
            QCOMPARE(active()->selectedText(), QStringLiteral("almafe"));
            auto *list = p.findChild<QListWidget *>(QStringLiteral("lst_spellwrite"));
            QVERIFY(list->count() > 0);
            QCOMPARE(list->item(0)->text(), QStringLiteral("almafa"));
            list->setCurrentRow(0);
            p.correct();
            // Stepping after a correction goes on to the next word.
            QCOMPARE(active()->selectedText(), QStringLiteral("kutyya"));
            p.cancel();
        };
        m_win->act(QStringLiteral("mi_spell"))->trigger();
        QVERIFY(active()->text().contains(QStringLiteral("egy nagy almafa áll.")));
    }

    void personalListTakesAWord()
    {
        BoxAnswerer boxes;
        m_user = [&](SpellPanel &p) {
            p.next();
            QCOMPARE(active()->selectedText(), QStringLiteral("almafe"));
            p.addWord();
            QCOMPARE(active()->selectedText(), QStringLiteral("kutyya"));
            p.cancel();
        };
        m_win->act(QStringLiteral("mi_spell"))->trigger();
        // Written when the dialog closed.
        QCOMPARE(readFile(m_dir->file("dict/hu_HU.cus")), QByteArray("almafe\r\n"));
        QVERIFY(!SpellService::instance().test(QStringLiteral("almafe")));

        // A new check from the start passes over it.
        active()->setCursorPosition(0, 0);
        m_user = [&](SpellPanel &p) {
            p.next();
            QCOMPARE(active()->selectedText(), QStringLiteral("kutyya"));
            p.cancel();
        };
        m_win->act(QStringLiteral("mi_spell"))->trigger();

        // Another language starts with its own (empty) list.
        if (!QFileInfo(QStringLiteral("/usr/share/hunspell/en_US.aff")).isFile())
            QSKIP("the English dictionary is not installed");
        QVERIFY(SpellService::instance().setLanguage(QStringLiteral("en_US")));
        QVERIFY(SpellService::instance().personal().words().isEmpty());
        QVERIFY(SpellService::instance().test(QStringLiteral("almafe")));
        QVERIFY(SpellService::instance().setLanguage(QStringLiteral("hu_HU")));
        QCOMPARE(SpellService::instance().personal().words(), QStringList{"almafe"});
    }

    // The personal list's file edited in a tab: saving it there is what the
    // checker knows from then on, and a later write of the checker keeps the
    // file's words, also those written by another program.
    void personalListEditedInATab()
    {
        BoxAnswerer boxes;
        SpellService &spell = SpellService::instance();
        QVERIFY(spell.setLanguage(QStringLiteral("hu_HU")));
        spell.addPersonal(QStringLiteral("almafe"));
        QVERIFY(spell.savePersonal());
        const QString path = m_dir->file("dict/hu_HU.cus");
        docs().UjBetolt(path);
        DocEditor *tab = active();
        QVERIFY(tab);
        QCOMPARE(tab->text(), QStringLiteral("almafe\r\n"));
        // "almafe" is taken out, "kutyya" put in.
        tab->setText(QStringLiteral("kutyya\r\n"));
        QVERIFY(docs().save(tab));
        QVERIFY(!spell.test(QStringLiteral("kutyya")));
        QVERIFY(spell.test(QStringLiteral("almafe")));

        // Another program adds a word to the file; the checker's next write keeps it.
        QVERIFY(writeFile(path, "kutyya\r\nvirágokk\r\n"));
        spell.addPersonal(QStringLiteral("házbann"));
        QVERIFY(spell.savePersonal());
        QCOMPARE(readFile(path), QByteArray("kutyya\r\nvir\xc3\xa1gokk\r\nh\xc3\xa1zbann\r\n"));
        QVERIFY(!spell.test(QStringLiteral("virágokk")));
    }

    // As you type: the misspelt words of the shown lines are underlined,
    // markup and comments are not, and lines out of view are not read.
    void underlinesShownLinesOnly()
    {
        Settings::instance().options().OBS(OptSpellAsYouType, QStringLiteral("1"));
        QString text = QStringLiteral("<p class=\"hossszu\">A kutyya alszik.</p> <!-- rosszz -->\n");
        for (int i = 0; i < 3000; ++i)
            text += QStringLiteral("<p>Szép nap van.</p>\n");
        text += QStringLiteral("<p>Lent egy almafe.</p>\n");
        DocEditor *ed = active();
        ed->setText(text);
        ed->setFirstVisibleLine(0);
        auto *live = m_win->findChild<LiveSpelling *>(QStringLiteral("liveSpelling"));
        QVERIFY(live);
        live->checkShown(ed);
        const QList<QPair<int, int>> marks = LiveSpelling::underlined(ed);
        QCOMPARE(marks.size(), 1);
        const QByteArray bytes = ed->bytes();
        QCOMPARE(bytes.mid(marks[0].first, marks[0].second), QByteArray("kutyya"));

        // Scrolled to the end: the last line's word, and the first is no longer checked here.
        ed->setFirstVisibleLine(ed->lines() - 1);
        live->checkShown(ed);
        const QList<QPair<int, int>> end = LiveSpelling::underlined(ed);
        QVERIFY(!end.isEmpty());
        QCOMPARE(bytes.mid(end.last().first, end.last().second), QByteArray("almafe"));

        // Switched off: nothing stays underlined.
        Settings::instance().options().OBS(OptSpellAsYouType, QStringLiteral("0"));
        live->checkShown(ed);
        QVERIFY(LiveSpelling::underlined(ed).isEmpty());
    }

    // The first check with no language chosen yet: with the interface
    // language's dictionary installed it is chosen and the check starts at
    // once; without it the settings page asks for a language.
    void firstStartPicksTheInterfaceLanguage_data()
    {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("stoppedAt");
        QTest::newRow("Hungarian installed") << QStringList{"hu_HU", "en_US"} << "hu_HU" << "almafe";
        QTest::newRow("only English") << QStringList{"en_US"} << "" << "";
    }
    void firstStartPicksTheInterfaceLanguage()
    {
        QFETCH(QStringList, installed);
        QFETCH(QString, language);
        QFETCH(QString, stoppedAt);
        for (const QString &name : installed)
            if (!QFileInfo(QStringLiteral("/usr/share/hunspell/%1.aff").arg(name)).isFile())
                QSKIP("a dictionary of the case is not installed");
        // A folder holding just the installed dictionaries of the case.
        QTemporaryDir dicts;
        for (const QString &name : installed)
            for (const char *ext : {".aff", ".dic"})
                QVERIFY(QFile::copy(QStringLiteral("/usr/share/hunspell/") + name + QLatin1String(ext),
                                    dicts.filePath(name + QLatin1String(ext))));
        SpellDictionaries::setSystemFolders({dicts.path()});
        Settings::instance().spellLanguage.clear();
        BoxAnswerer boxes;
        SpellPanel::Page shown = SpellPanel::WaitPage;
        QString caption;
        m_user = [&](SpellPanel &p) {
            // Started by itself: the first misspelt word is selected.
            if (!stoppedAt.isEmpty())
                QTRY_COMPARE(active()->selectedText(), stoppedAt);
            shown = p.page();
            caption = p.host().windowTitle();
            p.cancel();
        };
        m_win->act(QStringLiteral("mi_spell"))->trigger();
        SpellDictionaries::setSystemFolders({QStringLiteral("/usr/share/hunspell")});
        QCOMPARE(Settings::instance().spellLanguage, language);
        if (language.isEmpty()) {
            QCOMPARE(shown, SpellPanel::SettingsPage);
            QVERIFY(!active()->hasSelectedText());
        } else {
            QCOMPARE(shown, SpellPanel::WordPage);
            QCOMPARE(caption, QStringLiteral("Szóellenőrzés (%1)").arg(language));
            QCOMPARE(SpellService::instance().language(), language);
        }
        QVERIFY(boxes.requests.isEmpty());
    }

    void missingLanguageOpensSettings()
    {
        BoxAnswerer boxes;
        Settings::instance().spellLanguage = QStringLiteral("xx_XX");
        SpellPanel::Page shown = SpellPanel::WordPage;
        m_user = [&](SpellPanel &p) {
            shown = p.page();
            p.cancel();
        };
        m_win->act(QStringLiteral("mi_spell"))->trigger();
        QCOMPARE(shown, SpellPanel::SettingsPage);
        QCOMPARE(boxes.requests.size(), 1);
        QVERIFY(boxes.requests[0].text.startsWith(
            QStringLiteral("Nem találhatóak nyelvi állományok (xx_XX.dic és xx_XX.aff)")));
        QVERIFY(Settings::instance().spellLanguage.isEmpty());
    }

    // Yes to the download question opens the download centre for the
    // language files instead of the panel.
    void missingLanguageOffersTheDownloadCentre()
    {
        BoxAnswerer boxes;
        boxes.push(MsgBox::Yes);
        Settings::instance().spellLanguage = QStringLiteral("xx_XX");
        bool panelShown = false;
        m_user = [&](SpellPanel &p) {
            panelShown = true;
            p.cancel();
        };
        QList<int> kinds;
        const auto old = TfBeker::Letoltes;
        TfBeker::Letoltes = [&](int kind, const QString &) { kinds << kind; };
        m_win->act(QStringLiteral("mi_spell"))->trigger();
        TfBeker::Letoltes = old;
        QCOMPARE(kinds, QList<int>{5});
        QVERIFY(!panelShown);
        QCOMPARE(boxes.requests.size(), 1);
        QVERIFY(boxes.requests[0].text.endsWith(
            QStringLiteral("\r\n\r\nMegnyitod a Letöltőközpontot a szükséges állományok letöltéséhez?")));
    }
};

QTEST_MAIN(TstSpellCheck)
#include "tst_spellcheck.moc"
