// Post-editing in the main window: a selected tag name opens its element
// command in modify mode with the recognised values, the command's output
// keeps the unknown attributes, a quoted word grows to the whole value, a
// colour code goes through the colour chooser, and TAGmodosit chooses
// between modifying and inserting.
#include "core/doceditor.h"
#include "core/docscintilla.h"
#include "app/mainwindow.h"
#include "editing/insertion.h"
#include "editing/postedit.h"
#include "tests/support/mainwindowtest.h"
#include "tests/support/markedtext.h"

#include <QTest>

using namespace kalamo;
using namespace kalamo::test;

namespace {

// Records the calls; in modify mode it answers like the font dialog would,
// putting a new opening tag over the selection through KodBeszur.
class RecordingCommands : public ElementCommands
{
public:
    explicit RecordingCommands(InsertionCore &c) : core(c) {}
    InsertionCore &core;
    // One recorded call, including the core's selected code as it was when the command ran, before
    // any answer replaced it.
    struct Call
    {
        QString tag;
        int mode;
        QStringList values;
        QString selection;
    };
    QList<Call> calls;
    QString answer;
    // The keep flag is set only in mode 1, so the core keeps the unknown attributes only when
    // modifying an existing tag. An empty answer records the call and leaves the document alone.
    void run(const QString &tag, int mode, const QStringList &values) override
    {
        calls.append({tag, mode, values, core.kijeloltKod()});
        core.setKeepFlag(mode == 1);
        if (!answer.isEmpty())
            core.kodBeszur(answer, 0);
    }
};

} // namespace

class TstAttrsPostEdit : public MainWindowTest
{
    Q_OBJECT

    std::unique_ptr<RecordingCommands> m_cmds;
    // The editor of the document opened in init; it belongs to the window, not to the test.
    DocEditor *m_ed = nullptr;
    bool m_safe = false;
    // An empty answer stands for a cancelled colour chooser; m_colourAsked collects each colour
    // the chooser was opened with.
    std::optional<QColor> m_colourAnswer;
    QList<QColor> m_colourAsked;

    // Selects the first occurrence of `word`, loading the text with LF line ends. A missing word
    // fails the test.
    void selectWord(const QString &text, const QString &word)
    {
        const qsizetype at = text.indexOf(word);
        QVERIFY(at >= 0);
        loadMarked(m_ed, withSelection(text, at, word.size()), DocEol::Lf);
    }

private slots:
    // Every test gets a fresh window with a new empty document of kind 'h'. The post editor's
    // hooks are replaced so that recognition is always on, safe modification follows m_safe, and
    // the colour chooser only records the colour it was asked with and answers with
    // m_colourAnswer.
    void init()
    {
        startWindow();
        m_win->documents().UjBetolt(QString(), QLatin1Char('h'));
        m_ed = m_win->documents().active();
        QVERIFY(m_ed);
        m_cmds = std::make_unique<RecordingCommands>(m_win->editing().core());
        PostEditor *pe = &m_win->editing().postEditor();
        QVERIFY(pe);
        pe->setElementCommands(m_cmds.get());
        m_safe = false;
        pe->recognitionOn = [] { return true; };
        pe->safeModification = [this] { return m_safe; };
        m_colourAsked.clear();
        m_colourAnswer.reset();
        pe->chooseColour = [this](const QColor &c) {
            m_colourAsked << c;
            return m_colourAnswer;
        };
    }
    // The commands are unhooked before the window stops, and m_cmds is freed only after that, so
    // the post editor never points at a deleted object during teardown.
    void cleanup()
    {
        m_win->editing().postEditor().setElementCommands(nullptr);
        stopWindow();
        m_cmds.reset();
    }

    void fontKeepsUnknownAttributes_data()
    {
        QTest::addColumn<bool>("safe");
        QTest::addColumn<QString>("result");
        QTest::newRow("kept") << false << QString::fromUtf8("é <font face=\"Times\" size=\"3\" class=\"x\">szöveg</font>");
        QTest::newRow("safe modification") << true << QString::fromUtf8("é <font face=\"Times\" size=\"3\">szöveg</font>");
    }
    // Selecting just the tag name "font" must open the font command once, in mode 1, with the
    // recognised values. The selection must have grown to the whole opening tag beforehand. The
    // answer then replaces that tag, with class="x" added back unless safe modification is on. The
    // multibyte "é" before the tag checks that positions stay right.
    void fontKeepsUnknownAttributes()
    {
        QFETCH(bool, safe);
        QFETCH(QString, result);
        m_safe = safe;
        const QString text = QString::fromUtf8("é <font face=\"Arial\" size=\"2\" color=\"#ff0000\" class=\"x\">szöveg</font>");
        selectWord(text, QStringLiteral("font"));
        m_cmds->answer = QStringLiteral("<font face=\"Times\" size=\"3\">");
        m_win->editing().UtolagSzerkesztes();
        QCOMPARE(m_cmds->calls.size(), 1);
        const auto &c = m_cmds->calls.first();
        QCOMPARE(c.tag, QStringLiteral("font"));
        QCOMPARE(c.mode, 1);
        QCOMPARE(c.values, QStringList({"Arial", "2", "ff0000"}));
        QCOMPARE(c.selection, QStringLiteral("<font face=\"Arial\" size=\"2\" color=\"#ff0000\" class=\"x\">"));
        QCOMPARE(QString::fromUtf8(m_ed->bytes()), result);
    }

    // A word inside a quoted value grows to the whole value between the quotes, and neither a
    // command nor the colour chooser runs.
    void quotedWordGrowsToValue()
    {
        const QString text = QStringLiteral("<img alt=\"egy kis kép\" src=x>");
        selectWord(text, QStringLiteral("egy"));
        m_win->editing().UtolagSzerkesztes();
        QCOMPARE(m_ed->selectedText(), QStringLiteral("egy kis kép"));
        QVERIFY(m_cmds->calls.isEmpty());
        QVERIFY(m_colourAsked.isEmpty());
    }

    void colourCode_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("result");
        QTest::newRow("confirmed") << true << "<font color=\"#0A00FF\">";
        QTest::newRow("cancelled") << false << "<font color=\"#ff8000\">";
    }
    // Selecting six hex digits opens the chooser with that colour ("ff8000" gives 255, 128, 0). A
    // confirmed colour (10, 0, 255) replaces the digits with "0A00FF" in upper case, keeping the
    // "#" before it; a cancel leaves the text as it was.
    void colourCode()
    {
        QFETCH(bool, confirm);
        QFETCH(QString, result);
        const QString text = QStringLiteral("<font color=\"#ff8000\">");
        selectWord(text, QStringLiteral("ff8000"));
        if (confirm)
            m_colourAnswer = QColor(10, 0, 255);
        m_win->editing().UtolagSzerkesztes();
        QCOMPARE(m_colourAsked, QList<QColor>{QColor(0xff, 0x80, 0x00)});
        QCOMPARE(QString::fromUtf8(m_ed->bytes()), result);
        QVERIFY(m_cmds->calls.isEmpty());
    }

    void nothingForOtherCandidates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("recognition");
        QTest::newRow("unknown tag") << "<table border=1>" << "table" << true;
        QTest::newRow("not after <") << "<p>font</p>" << "font" << true;
        QTest::newRow("six letters, not hexadecimal") << "<p>abcdeg</p>" << "abcdeg" << true;
        QTest::newRow("recognition off") << "<font size=2>" << "font" << false;
    }
    // Each row is a selection that must trigger nothing: a tag with no element command, a name not
    // directly after "<", six letters that are not all hex digits ("g"), or recognition switched
    // off. Both the text and the selection must stay exactly as they were.
    void nothingForOtherCandidates()
    {
        QFETCH(QString, text);
        QFETCH(QString, word);
        QFETCH(bool, recognition);
        m_win->editing().postEditor().recognitionOn = [recognition] { return recognition; };
        selectWord(text, word);
        m_win->editing().UtolagSzerkesztes();
        QVERIFY(m_cmds->calls.isEmpty());
        QVERIFY(m_colourAsked.isEmpty());
        QCOMPARE(QString::fromUtf8(m_ed->bytes()), text);
        QCOMPARE(m_ed->selectedText(), word);
    }

    void tagModosit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("whole image tag") << "x <IMG Src=\"a.gif\" Width=10> y" << "img" << 1
                                         << QStringList{"", "a.gif", "10", "", "", "", ""};
        QTest::newRow("bold tag") << "x <b> y" << "img" << 0 << QStringList();
        QTest::newRow("image name is only a prefix") << "x <imgx src=a> y" << "img" << 0 << QStringList();
        QTest::newRow("two tags") << "x <img src=a><b> y" << "img" << 0 << QStringList();
        QTest::newRow("link with status text")
            << "<a href=\"b.htm\" onmouseover=\"window.status='Tovább';return true\">" << "a" << 1
            << QStringList{"b.htm", QString::fromUtf8("Tovább"), "", ""};
        QTest::newRow("hr noshade") << "<hr noshade>" << "hr" << 1 << QStringList{"", "", "", "", "noshade"};
    }
    // The selection runs from the first "<" to the last ">". TAGmodosit always calls the command
    // once. It uses mode 1 with recognised values only when the selection is a single tag whose
    // name equals `name` ignoring case ("IMG" matches "img"). A different tag, a name that merely
    // starts with `name`, or two tags give mode 0 with no values.
    void tagModosit()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QFETCH(int, mode);
        QFETCH(QStringList, values);
        const qsizetype lt = text.indexOf(QLatin1Char('<'));
        const qsizetype gt = text.lastIndexOf(QLatin1Char('>'));
        loadMarked(m_ed, withSelection(text, lt, gt + 1 - lt), DocEol::Lf);
        m_win->editing().TAGmodosit(name);
        QCOMPARE(m_cmds->calls.size(), 1);
        QCOMPARE(m_cmds->calls.first().tag, name);
        QCOMPARE(m_cmds->calls.first().mode, mode);
        QCOMPARE(m_cmds->calls.first().values, values);
    }
};

QTEST_MAIN(TstAttrsPostEdit)
#include "tst_attrs_postedit.moc"
