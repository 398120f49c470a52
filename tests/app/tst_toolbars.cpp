// The toolbars of the main window: their names, numbers and commands, the
// default layout, the two toolbar menus, the dynamic menu, icons, hints and
// the buttons that repeat a choice.
#include "app/toolbars.h"
#include "core/settings.h"
#include "platform/skins.h"
#include "tests/support/mainwindowtest.h"
#include "tests/support/testsupport.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMetaMethod>
#include <QTemporaryDir>
#include <QTest>
#include <QWidgetAction>
#include <QToolBar>
#include <QToolButton>

using namespace kalamo;
using namespace kalamo::test;

namespace {

// Pixels that are not (nearly) transparent.
int paintedPixels(const QImage &image)
{
    // Counts pixels whose alpha is above 32 of 255, so a faint antialiased edge does not count as
    // drawing; a null or empty image gives 0.
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qAlpha(image.pixel(x, y)) > 32;
    return n;
}

// Whether anything listens to a signal of an object.
struct ConnectionProbe : QObject
{
    using QObject::isSignalConnected;
};

// Collects the texts of the visible actions only, in menu order, so entries hidden for toolbars
// without commands drop out while the order of the rest is still checked exactly.
QStringList captionsOf(const QMenu *menu)
{
    QStringList out;
    for (const QAction *a : menu->actions())
        if (a->isVisible())
            out << a->text();
    return out;
}

} // namespace

// Each test function gets a fresh main window from init and loses it in cleanup, so toolbars moved
// or hidden in one test do not carry over into the next; m_win, m_dir and docs() come from
// MainWindowTest.
class TstToolbars : public MainWindowTest
{
    Q_OBJECT

    QToolBar *bar(const char *name) const { return m_win->toolbars().toolbar(QString::fromLatin1(name)); }
    // Searches the numbered toolbars in turn and returns the first QToolButton that shows the
    // action of this object name; an action shown through a widget action, or on no toolbar at
    // all, gives nullptr.
    QToolButton *button(const char *action) const
    {
        for (QToolBar *tb : m_win->toolbars().numbered())
            if (auto *b = qobject_cast<QToolButton *>(tb->widgetForAction(m_win->act(QString::fromLatin1(action)))))
                return b;
        return nullptr;
    }
    // Writes the bytes under Projects in the test folder, then opens the file through UjBetolt,
    // which yields an editor index; a negative index counts as failure and gives nullptr, which
    // callers check with QVERIFY.
    DocEditor *openDoc(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir->file(QStringLiteral("Projects/") + name);
        writeFile(path, bytes);
        const int i = docs().UjBetolt(path);
        return i >= 0 ? docs().editor(i) : nullptr;
    }

private slots:
    // Runs before every test function, so each one starts from the window's own start-up layout.
    void init() { startWindow(); }
    void cleanup() { stopWindow(); }

    // One row per numbered toolbar: object name, window title and number, 1 to 15; the titles are
    // UTF-8 literals, hence fromUtf8, and the row tag is the object name so a failure names the
    // toolbar.
    void numberedToolbars_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("number");
        const struct
        {
            const char *name, *title;
            int number;
        } rows[] = {{"toolbarbasic", "Alapeszköztár", 1},
                    {"toolSzerk", "Szerkesztő", 2},
                    {"toolTeszt", "Tesztelés", 3},
                    {"toolCim", "Címsor <HTML>", 4},
                    {"toolSzoveg", "Szövegkinézet <HTML>", 5},
                    {"toolKar", "Speciális karakterek", 6},
                    {"toolIgazitas", "Igazítás és stílus <HTML>", 7},
                    {"toolBetu", "Font <HTML>", 8},
                    {"toolothers", "Általános <HTML>", 9},
                    {"toolHiv", "Hivatkozások <HTML>", 10},
                    {"tooltable", "Táblázat <HTML>", 11},
                    {"toolspace", "Munkakörnyezet", 12},
                    {"tool_high", "Színkiemelés", 13},
                    {"tb_12", "Szövegkezelés", 14},
                    {"tb_help", "Segítség", 15}};
        for (const auto &r : rows)
            QTest::newRow(r.name) << QString::fromLatin1(r.name) << QString::fromUtf8(r.title) << r.number;
    }
    // Checks the lookup, the title and the number, then that exactly one child widget carries the
    // name and that no other numbered toolbar has the same number.
    void numberedToolbars()
    {
        QFETCH(QString, name);
        QFETCH(QString, title);
        QFETCH(int, number);
        QToolBar *tb = m_win->toolbars().toolbar(name);
        QVERIFY(tb);
        QCOMPARE(tb->windowTitle(), title);
        QCOMPARE(Toolbars::number(tb), number);
        // findChildren searches by object name through all descendants, so a second toolbar
        // created under the same name would make this 2.
        QCOMPARE(m_win->findChildren<QToolBar *>(name).size(), 1);
        // Every number names one toolbar only.
        int same = 0;
        for (QToolBar *other : m_win->toolbars().numbered())
            same += Toolbars::number(other) == number;
        QCOMPARE(same, 1);
    }

    // Each row lists commands in the order they must stand on the toolbar; any other actions on
    // that toolbar are ignored by the test.
    void commandsStandWhereTheyBelong_data()
    {
        QTest::addColumn<QString>("toolbar");
        QTest::addColumn<QStringList>("commands");
        QTest::newRow("basic") << "toolbarbasic"
                               << QStringList{"mi_newhtml", "mi_open2", "mi_save", "mi_saveas", "mi_close"};
        QTest::newRow("editing") << "toolSzerk"
                                 << QStringList{"mi_undo", "mi_redo", "mi_cut", "mi_copy", "mi_paste"};
        QTest::newRow("testing") << "toolTeszt" << QStringList{"mi_openbrowser"};
        QTest::newRow("heading") << "toolCim" << QStringList{"aCimsor"};
        QTest::newRow("text") << "toolSzoveg"
                              << QStringList{"mi_bold", "mi_italic", "mi_underline", "mi_strike", "mi_sub", "mi_sup",
                                             "mi_big", "mi_small"};
        QTest::newRow("characters") << "toolKar" << QStringList{"aEkezet"};
        QTest::newRow("alignment") << "toolIgazitas"
                                   << QStringList{"mi_alignleft", "mi_aligncenter", "mi_aligncenterbr", "mi_alignright"};
        QTest::newRow("font") << "toolBetu" << QStringList{"aFNagyobb", "aFKisebb"};
        QTest::newRow("general") << "toolothers" << QStringList{"mi_br", "mi_nbsp", "mi_color", "mi_datetime"};
        QTest::newRow("highlighting") << "tool_high" << QStringList{"aWordWrap", "mi_dynamicmenubar"};
        QTest::newRow("text handling") << "tb_12" << QStringList{"mi_selectall", "mi_readonly"};
    }
    void commandsStandWhereTheyBelong()
    {
        QFETCH(QString, toolbar);
        QFETCH(QStringList, commands);
        QToolBar *tb = m_win->toolbars().toolbar(toolbar);
        QVERIFY(tb);
        QStringList shown;
        // Filters the toolbar's actions down to those named in the row; comparing the result with
        // the row checks presence and order at once, e.g. mi_redo before mi_undo gives a different
        // list.
        for (QAction *a : tb->actions())
            if (commands.contains(a->objectName()))
                shown << a->objectName();
        QCOMPARE(shown, commands);
    }

    // Every real button must reach a handler and, if it belongs to a feature, have an enabler;
    // toolbars that end up with no commands must be hidden and absent from both toolbar menus.
    void noButtonThatDoesNothing()
    {
        const QMetaMethod triggered = QMetaMethod::fromSignal(&QAction::triggered);
        // isSignalConnected is protected in QObject; the using declaration in ConnectionProbe
        // makes it public, and the member pointer is then called on any QAction as
        // (a->*isConnected).
        const auto isConnected = &ConnectionProbe::isSignalConnected;
        int buttons = 0;
        for (QToolBar *tb : m_win->toolbars().numbered()) {
            for (QAction *a : tb->actions()) {
                if (a->isSeparator())
                    continue;
                // Every non-separator counts here, and widget actions take their count back below,
                // so only buttons and drop-down menus count towards the minimum of 35.
                ++buttons;
                const QString what = tb->objectName() + QLatin1Char('/') + a->text();
                if (qobject_cast<QWidgetAction *>(a)) {
                    // A field on a toolbar (the help toolbar's look-up box and its site button).
                    --buttons;
                    continue;
                }
                // An action with a menu is checked only for a non-empty menu; its own triggered
                // signal need not be connected.
                if (a->menu()) {
                    // The highlighter menu: a drop-down of working entries.
                    QVERIFY2(!a->menu()->isEmpty(), qPrintable(what));
                    continue;
                }
                // The action on the toolbar must be the very object registered under its name, so
                // toolbar and menus share one action and one enabled state.
                QCOMPARE(m_win->act(a->objectName()), a);
                // At least one receiver must be connected to triggered, otherwise pressing the
                // button would do nothing.
                QVERIFY2((a->*isConnected)(triggered), qPrintable(what));
                // A command of a feature that is not there would stay disabled.
                QVERIFY2(actionLevel(a) != LevelOwn || m_win->actions().hasEnabler(a->objectName()),
                         qPrintable(what));
            }
            // A toolbar without commands is not shown, and no menu offers it.
            if (!Toolbars::hasCommands(tb)) {
                // Only toolbars for which Toolbars::hasCommands is false reach this check.
                QVERIFY2(tb->isHidden(), qPrintable(tb->objectName()));
                // createPopupMenu returns a new menu owned by the caller, so unique_ptr deletes
                // it; the view menu belongs to the window and is only borrowed.
                std::unique_ptr<QMenu> popup(m_win->createPopupMenu());
                // Both the context popup and the view menu are searched; entries are matched by
                // the object name "tbm_" followed by the toolbar's name.
                for (QMenu *m : {popup.get(), m_win->toolbars().viewMenu()})
                    for (QAction *entry : m->actions())
                        if (entry->objectName() == QLatin1String("tbm_") + tb->objectName())
                            QVERIFY(!entry->isVisible());
            }
        }
        // A lower bound only, so adding buttons keeps the test passing.
        QVERIFY(buttons >= 35);
    }

    // Scrambles the layout, calls ToolDefault and checks that the first six toolbars form one row
    // on top and the next three a second row below it.
    void toolDefaultPutsEveryToolbarBack()
    {
        // A fixed window size keeps the row geometry the same from run to run.
        m_win->resize(1280, 900);
        Toolbars &t = m_win->toolbars();
        // Moved, hidden and out of order...
        m_win->addToolBar(Qt::BottomToolBarArea, bar("toolbarbasic"));
        m_win->addToolBar(Qt::LeftToolBarArea, bar("tool_high"));
        bar("toolSzoveg")->hide();
        bar("toolIgazitas")->hide();
        // removeToolBar takes toolCim out of the window completely, so ToolDefault must add it
        // again, not just move it.
        m_win->removeToolBar(bar("toolCim"));
        t.ToolDefault();
        // QTRY_ macros poll while processing events, because QMainWindow lays out its toolbars
        // later, through the event loop.
        QTRY_VERIFY(bar("toolbarbasic")->isVisible());
        const QList<QList<const char *>> rows = {
            {"toolbarbasic", "toolSzerk", "toolTeszt", "toolCim", "toolSzoveg", "toolKar"},
            {"toolIgazitas", "toolBetu", "toolothers"}};
        // The second row has to settle below the first before the per-row checks make sense.
        QTRY_VERIFY(bar("toolIgazitas")->geometry().top() > bar("toolbarbasic")->geometry().top());
        // Within a row every toolbar must share the first one's top and have a left edge strictly
        // greater than the one before; x starts at -1 so a toolbar at left 0 still passes, e.g.
        // lefts 0, 80, 170 pass, 0, 170, 80 fail.
        for (const QList<const char *> &row : rows) {
            int x = -1;
            const int top = bar(row.first())->geometry().top();
            for (const char *name : row) {
                QToolBar *tb = bar(name);
                QVERIFY2(!tb->isHidden(), name);
                QCOMPARE(m_win->toolBarArea(tb), Qt::TopToolBarArea);
                QVERIFY2(!tb->isFloating(), name);
                QCOMPARE(tb->geometry().top(), top);
                QVERIFY2(tb->geometry().left() > x, name);
                x = tb->geometry().left();
            }
        }
        // toolBarBreak is true when a line break stands before the toolbar, which is what starts
        // the second row at toolIgazitas.
        QVERIFY(m_win->toolBarBreak(bar("toolIgazitas")));
        // The toolbars outside the default layout keep their dock.
        QCOMPARE(m_win->toolBarArea(bar("tool_high")), Qt::LeftToolBarArea);
        QVERIFY(!bar("tool_high")->isHidden());
        // Twice in a row gives the same two rows.
        const QRect before = bar("toolothers")->geometry();
        t.ToolDefault();
        QTRY_COMPARE(bar("toolothers")->geometry(), before);
    }

    // Two rows, the window's context popup and the view menu; in each, the caption list and the
    // toolbar list line up index by index, and the view menu lacks toolspace, so it has 11 entries
    // against 12.
    void toolbarMenusShowAndSwitch_data()
    {
        QTest::addColumn<bool>("popup");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QStringList>("toolbars");
        const QStringList toolbars = {"toolbarbasic", "toolSzerk",  "toolTeszt",  "toolCim",
                                      "toolspace",    "toolSzoveg", "toolKar",    "toolIgazitas",
                                      "toolBetu",     "toolothers", "toolHiv",    "tooltable"};
        QTest::newRow("menu bar") << true
                                  << QStringList{"Alapeszköztár",      "Szerkesztő",   "Tesztelés",
                                                 "Címsor",             "Munkakörnyezet", "Szövegkinézet",
                                                 "Speciális karakterek", "Igazítás és stílus", "Szöveg",
                                                 "Általános beszúrandók I.", "Hivatkozások", "Táblázat"}
                                  << toolbars;
        QStringList view = toolbars;
        view.removeAll("toolspace");
        QTest::newRow("view menu") << false
                                   << QStringList{"Alapeszköztár",      "Szerkesztő",   "Tesztelés",
                                                  "Címsor",             "Szövegkinézet", "Speciális karakterek",
                                                  "Igazítás és stílus", "Szöveg",        "Általános beszúrandók I.",
                                                  "Hivatkozások",       "Táblázat"}
                                   << view;
    }
    void toolbarMenusShowAndSwitch()
    {
        QFETCH(bool, popup);
        QFETCH(QStringList, captions);
        QFETCH(QStringList, toolbars);
        // Only the popup is created and owned here; for the view-menu row owned stays empty.
        std::unique_ptr<QMenu> owned(popup ? m_win->createPopupMenu() : nullptr);
        QMenu *menu = popup ? owned.get() : m_win->toolbars().viewMenu();
        QVERIFY(menu);
        if (!popup) {
            QCOMPARE(menu->title(), QString::fromUtf8("Eszköztárak"));
            // The view menu must hang in mnuView as a submenu, through its menuAction.
            QVERIFY(m_win->findChild<QMenu *>("mnuView")->actions().contains(menu->menuAction()));
        }
        // Every entry in order; those of the toolbars without commands yet are not shown.
        QCOMPARE(menu->actions().size(), captions.size());
        QStringList shownCaptions;
        for (int i = 0; i < captions.size(); ++i) {
            QCOMPARE(menu->actions()[i]->text(), captions[i]);
            if (Toolbars::hasCommands(m_win->toolbars().toolbar(toolbars[i])))
                shownCaptions << captions[i];
        }
        QCOMPARE(captionsOf(menu), shownCaptions);
        // value() returns nullptr for an index out of range instead of asserting; toolSzoveg is
        // index 5 in the popup row and 4 in the view row, and both rows expect the same caption
        // there.
        QAction *entry = menu->actions().value(toolbars.indexOf("toolSzoveg"));
        QCOMPARE(entry->text(), QString::fromUtf8("Szövegkinézet"));
        QToolBar *tb = bar("toolSzoveg");
        QVERIFY(!tb->isHidden());
        // aboutToShow is emitted by hand because the menu is never opened, and the check marks are
        // expected to be refreshed at that point.
        emit menu->aboutToShow();
        QVERIFY(entry->isChecked());
        // Triggering a checked entry hides its toolbar.
        entry->trigger();
        QVERIFY(tb->isHidden());
        tb->show();
        bar("toolbarbasic")->hide();
        // With toolSzoveg shown again and the basic toolbar hidden, every visible entry but
        // Alapeszköztár must be checked after the next refresh.
        emit menu->aboutToShow();
        for (QAction *a : menu->actions())
            if (a->isVisible())
                QCOMPARE(a->isChecked(), a->text() != QString::fromUtf8("Alapeszköztár"));
        // The basic toolbar's entry is first in both rows; triggering it shows the toolbar again.
        menu->actions().first()->trigger();
        QVERIFY(!bar("toolbarbasic")->isHidden());
    }

    // With the dynamic menu on, a CSS document hides the five HTML toolbars and leaves the others
    // alone; going back to the HTML document shows them again, except a toolbar the user hid
    // beforehand.
    void dynamicMenuHidesTheHtmlToolbars()
    {
        const QStringList html = {"toolCim", "toolSzoveg", "toolIgazitas", "toolBetu", "toolothers"};
        const QStringList others = {"toolbarbasic", "toolSzerk", "toolTeszt", "tool_high", "tb_12"};
        // An HTML document is open before the switch is turned on, so at that moment the HTML
        // toolbars are in use.
        QVERIFY(openDoc("a.html", "<p>x</p>"));
        m_win->act("mi_dynamicmenubar")->trigger();
        QVERIFY(m_win->act("mi_dynamicmenubar")->isChecked());
        // Hidden while the HTML document is active; after the return to it, only this toolbar must
        // stay hidden.
        bar("toolBetu")->hide(); // hidden by the user
        QVERIFY(openDoc("b.css", "p { }"));
        for (const QString &n : html)
            QVERIFY2(m_win->toolbars().toolbar(n)->isHidden(), qPrintable(n));
        for (const QString &n : others)
            QVERIFY2(!m_win->toolbars().toolbar(n)->isHidden(), qPrintable(n));
        // Index 0 is the first opened document, a.html.
        docs().activate(0);
        for (const QString &n : html)
            QCOMPARE(m_win->toolbars().toolbar(n)->isHidden(), n == QLatin1String("toolBetu"));
        // Empty toolbars are not brought out.
        QVERIFY(bar("toolHiv")->isHidden() || Toolbars::hasCommands(bar("toolHiv")));
        // Switching back must not bring out a toolbar that has nothing on it.
        QVERIFY(bar("tooltable")->isHidden() || Toolbars::hasCommands(bar("tooltable")));
    }

    // Each row: the repeat button's action, one choice from its drop-down, and the text the button
    // must show after that choice.
    void repeatButtonsShowTheirValue_data()
    {
        QTest::addColumn<QString>("repeat");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("shown");
        QTest::newRow("heading") << "aCimsor" << "aH3" << "H3";
        QTest::newRow("bigger") << "aFNagyobb" << "aNF2" << "+2";
        QTest::newRow("smaller") << "aFKisebb" << "aKF4" << "-4";
        QTest::newRow("accent") << "aEkezet" << "aEkezet7" << QString::fromUtf8("ő");
    }
    // The button must show text, not only an icon, start with its action's own text, and after a
    // choice show that choice's value both as text and at the start of its hint.
    void repeatButtonsShowTheirValue()
    {
        QFETCH(QString, repeat);
        QFETCH(QString, choice);
        QFETCH(QString, shown);
        QVERIFY(openDoc("a.html", "<p>x</p>"));
        QToolButton *b = button(repeat.toLatin1().constData());
        QVERIFY(b);
        QVERIFY(b->toolButtonStyle() != Qt::ToolButtonIconOnly);
        // Before any choice is made, the button shows its action's caption.
        QCOMPARE(b->text(), m_win->act(repeat)->text());
        // The button drops down the choices it repeats.
        QVERIFY(b->menu());
        QVERIFY(b->menu()->actions().contains(m_win->act(choice)));
        m_win->act(choice)->trigger();
        QCOMPARE(b->text(), shown);
        // startsWith, because the hint may hold more after the value, such as a shortcut.
        QVERIFY(b->toolTip().startsWith(shown));
    }

    // tb_pHigh sits on tool_high, is disabled with no document, and once a document is open shows
    // the name and icon of the highlighter in use, following each change.
    void highlighterButtonShowsTheHighlighterInUse()
    {
        auto *b = m_win->findChild<QToolButton *>("tb_pHigh");
        QVERIFY(b);
        QCOMPARE(b->parentWidget(), bar("tool_high"));
        QVERIFY(!b->isEnabled());
        QVERIFY(openDoc("a.html", "<p>x</p>"));
        QVERIFY(b->isEnabled());
        QCOMPARE(b->text(), QStringLiteral("HTML"));
        // Icons are compared by cacheKey, which is equal only when both QIcons share the same icon
        // data.
        QCOMPARE(b->icon().cacheKey(), m_win->act("mihtml")->icon().cacheKey());
        m_win->act("micss")->trigger();
        QCOMPARE(b->text(), QStringLiteral("CSS"));
        QCOMPARE(b->icon().cacheKey(), m_win->act("micss")->icon().cacheKey());
        // The button's default action carries the pHigh menu, so the drop-down lists the
        // highlighters.
        QCOMPARE(b->defaultAction()->menu(), m_win->findChild<QMenu *>("pHigh"));
    }

    // A button's hint must be its caption without & markers, followed by the shortcut in the
    // platform's own notation, e.g. "&Save" with Ctrl+S gives "Save (Ctrl+S)"; a command without a
    // shortcut gives the bare caption.
    void captionsAreTheButtonsHints()
    {
        QVERIFY(openDoc("a.html", "<p>x</p>"));
        for (const char *name : {"mi_bold", "mi_save", "mi_undo", "mi_alignright"}) {
            QAction *a = m_win->act(name);
            QToolButton *b = button(name);
            QVERIFY2(b, name);
            QString caption = a->text().remove('&');
            if (!a->shortcut().isEmpty())
                caption += " (" + a->shortcut().toString(QKeySequence::NativeText) + ")";
            QCOMPARE(b->toolTip(), caption);
            // The long hint still goes to the status bar.
            QVERIFY2(!a->statusTip().isEmpty() && a->statusTip() != a->toolTip(), name);
        }
        // A caption that changes changes the hint.
        m_win->act("aH5")->trigger();
        // Choosing aH5 changes the heading button's caption, and its hint follows it.
        QCOMPARE(button("aCimsor")->toolTip(), QStringLiteral("H5"));
    }

    // Checks the 16-pixel toolbar icons, which commands use the program's own icons and which use
    // the icon theme, and that every SVG icon in the resources draws something.
    void buttonsAndMenuEntriesHaveIcons()
    {
        int own = 0, standard = 0;
        for (QToolBar *tb : m_win->toolbars().numbered()) {
            QCOMPARE(tb->iconSize(), QSize(16, 16));
            for (QAction *a : tb->actions()) {
                auto *b = qobject_cast<QToolButton *>(tb->widgetForAction(a));
                // The highlighter button shows the icon of the highlighter in use.
                if (a->isSeparator() || !b || b->toolButtonStyle() == Qt::ToolButtonTextOnly || a->menu())
                    continue;
                const QImage image = a->icon().pixmap(16, 16).toImage();
                // More than 12 painted pixels out of 256 rules out a blank or nearly empty icon; a
                // null image fails on its own.
                QVERIFY2(!image.isNull() && paintedPixels(image) > 12, qPrintable(a->objectName()));
            }
        }
        // The markup commands' icons are the program's own; the others come
        // from the icon theme.
        for (const char *name : {"mi_bold", "mi_italic", "mi_underline", "mi_alignleft", "mi_aligncenter", "mi_br",
                                 "mi_nbsp", "aCimsor", "mi_color"}) {
            // The program's own icons carry no theme name, yet commandIcon must still give a
            // non-null 16-pixel pixmap for them.
            QVERIFY2(m_win->act(name)->icon().name().isEmpty(), name);
            QVERIFY2(!commandIcon(name).pixmap(16).isNull(), name);
            ++own;
        }
        for (const char *name : {"mi_newhtml", "mi_open2", "mi_save", "mi_undo", "mi_copy", "mi_paste", "mi_exit"}) {
            // Theme icons carry a name that the current icon theme must know.
            QVERIFY2(!m_win->act(name)->icon().name().isEmpty(), name);
            QVERIFY2(QIcon::hasThemeIcon(m_win->act(name)->icon().name()), name);
            ++standard;
        }
        // Menu entries show the same icons.
        QMenu *file = m_win->findChild<QMenu *>("mnuFile");
        // mi_save is in the File menu as the same QAction, so the menu entry shows the toolbar's
        // icon.
        QVERIFY(file->actions().contains(m_win->act("mi_save")));
        QVERIFY(!m_win->act("mi_save")->icon().isNull());
        // Every own icon of the resources draws something.
        for (const char *name : {"heading", "bold", "italic", "underline", "strike", "subscript", "superscript",
                                 "big", "small", "font-bigger", "font-smaller", "align-left", "align-center",
                                 "align-center-paragraph", "align-right", "line-break", "nbsp", "link", "image",
                                 "table", "anchor", "hr", "comment", "accent", "colour", "file-missing"}) {
            // Each SVG is rendered at 20×20 and must paint over 12 pixels; a missing or unreadable
            // resource gives an image with no painted pixels.
            const QImage image = QIcon(QStringLiteral(":/icons/%1.svg").arg(name)).pixmap(20, 20).toImage();
            QVERIFY2(paintedPixels(image) > 12, name);
        }
        // Both loops must have run.
        QVERIFY(own && standard);
    }

    // The open button has an arrow and a drop-down only while there are recent files; the
    // drop-down is the file commands' reopen menu, and each entry carries an icon.
    void openButtonDropsDownTheRecentFiles()
    {
        QToolButton *open = m_win->findChild<QToolButton *>("tbMegnyit");
        QVERIFY(open);
        QCOMPARE(open->defaultAction(), m_win->act("mi_open2"));
        // An empty recent list, refreshed through UjranyitFrissit, must leave the button without a
        // menu or split arrow; its width is kept to compare with later.
        Settings::instance().recentFiles.clear();
        m_win->fileCommands().UjranyitFrissit();
        // Nothing to drop down: no arrow, no menu.
        QVERIFY(!open->menu());
        QVERIFY(open->popupMode() != QToolButton::MenuButtonPopup);
        const int plainWidth = open->sizeHint().width();

        const QString page = m_dir->file("Projects/a.html");
        const QString style = m_dir->file("Projects/b.css");
        QVERIFY(writeFile(page, "<p>x</p>"));
        QVERIFY(writeFile(style, "p {}"));
        // Three recent entries: an HTML page, a style sheet and a path that was never written, so
        // the third stands for a missing file.
        Settings::instance().recentFiles = {page, style, m_dir->file("Projects/gone.html")};
        m_win->fileCommands().UjranyitFrissit();
        QCOMPARE(open->menu(), m_win->fileCommands().reopenDropDown());
        QCOMPARE(open->popupMode(), QToolButton::MenuButtonPopup);
        // The split arrow needs room, so the button must grow.
        QVERIFY(open->sizeHint().width() > plainWidth); // room for the arrow
        // Every entry has an image; the missing file's is its own.
        const QList<QAction *> entries = open->menu()->actions();
        // Entries follow recentFiles order: page, style sheet, missing file; all three icons must
        // draw something and be different from one another.
        const QImage htmlImage = entries[0]->icon().pixmap(16).toImage();
        const QImage cssImage = entries[1]->icon().pixmap(16).toImage();
        const QImage goneImage = entries[2]->icon().pixmap(16).toImage();
        QVERIFY(paintedPixels(htmlImage) > 12 && paintedPixels(cssImage) > 12 && paintedPixels(goneImage) > 12);
        QVERIFY(htmlImage != goneImage);
        QVERIFY(cssImage != goneImage);
        QVERIFY(htmlImage != cssImage);
        // In the full reopen menu, every entry but the separators has an icon.
        for (QAction *a : m_win->fileCommands().reopenMenu()->actions())
            QVERIFY(a->isSeparator() || !a->icon().isNull());
    }

    void openButtonDrawsNoBlobWithTheSkin()
    {
        // With the program's skin the button with and without its drop-down
        // draws no dark area: the arrow is the skin's own small image.
        QTemporaryDir cache;
        QStringList log;
        // The program's skin is loaded from the test folder with a temporary cache, and log
        // collects messages; an empty style sheet means the skin did not load.
        const QString css = Skins::loadStyleSheet(m_dir->path(), cache.path(), &log);
        QVERIFY(!css.isEmpty());
        // The style sheet is set for the whole application, which outlives the window, so it is
        // cleared again at the end.
        qApp->setStyleSheet(css);
        QToolButton *open = m_win->findChild<QToolButton *>("tbMegnyit");
        // The button is checked once without recent files and once with one, that is, without and
        // with its drop-down.
        for (bool withFiles : {false, true}) {
            const QString page = m_dir->file("Projects/a.html");
            QVERIFY(writeFile(page, "<p>x</p>"));
            Settings::instance().recentFiles = withFiles ? QStringList{page} : QStringList();
            m_win->fileCommands().UjranyitFrissit();
            QTRY_VERIFY(open->isVisible());
            // Grabbing the button's rectangle from its parent includes the background the style
            // sheet draws behind it.
            const QImage shot = open->parentWidget()->grab(open->geometry()).toImage();
            int dark = 0;
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x)
                    dark += qGray(shot.pixel(x, y)) < 60;
            // The icon's own dark outline stays far below a filled block.
            QVERIFY2(dark < shot.width() * shot.height() / 8,
                     qPrintable(QStringLiteral("%1 dark pixels of %2").arg(dark).arg(shot.width() * shot.height())));
        }
        qApp->setStyleSheet(QString());
    }
};

// QTEST_MAIN creates the application and runs every private slot in turn; the moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstToolbars)
#include "tst_toolbars.moc"
