// The element commands in the main window: post-editing a tag runs the real
// command, which fills its panel, warns about unusual values, and the
// panel's insert replaces the tag keeping the attributes it does not know;
// the commands that insert at once, the anchor commands and the character
// table.
#include "core/names.h"
#include "core/settings.h"
#include "dialogs/dialogcommands.h"
#include "dialogs/elements/elementcommands.h"
#include "dialogs/elements/elementvalues.h"
#include "dialogs/host/dialoghost.h"
#include "dialogs/host/hostfields.h"
#include "dialogs/panels/anchorpanel.h"
#include "dialogs/panels/bodypanel.h"
#include "dialogs/panels/characterpanel.h"
#include "dialogs/panels/emailpanel.h"
#include "dialogs/panels/fontpanel.h"
#include "dialogs/panels/imagepanel.h"
#include "dialogs/panels/jumppanel.h"
#include "dialogs/panels/linepanel.h"
#include "dialogs/panels/linkpanel.h"
#include "dialogs/panels/marqueepanel.h"
#include "editing/postedit.h"
#include "platform/programdir.h"
#include "tests/support/mainwindowtest.h"
#include "tests/support/markedtext.h"
#include "core/messages.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

using namespace kalamo;
using namespace kalamo::test;

// Each test runs against a fresh main window: init starts it, opens a new document and swaps the
// dialog host's modal run for a hook that records the visible panel and calls m_user, so no dialog
// ever blocks; cleanup removes the hooks and stops the window.
class TstElementCommands : public MainWindowTest
{
    Q_OBJECT

    DocEditor *m_ed = nullptr;
    // The dialog host of the window's dialog area, taken in init; tests read its panels and
    // visibility after a command returns.
    TfBeker *m_host = nullptr;
    QStringList m_shown; // panels the host was shown with
    // The action a test plays inside the dialog; left empty, the hook only records the panel and
    // the command goes on as if the dialog returned untouched.
    std::function<void(TfBeker &)> m_user;

    // Selects the tag name `tag` after its "<" and post-edits it, as a
    // double click on it does.
    void postEdit(const QString &text, const QString &tag)
    {
        // The selection starts one past the "<", on the tag name itself; for "<font face=..." at
        // is 1. A missing tag gives indexOf -1, so at becomes 0 and the check below fails.
        const qsizetype at = text.indexOf(QLatin1Char('<') + tag) + 1;
        QVERIFY(at > 0);
        // The text is loaded with line-feed ends and the selection covering exactly the tag name.
        loadMarked(m_ed, withSelection(text, at, tag.size()), DocEol::Lf);
        // Runs the post-edit command on that selection, which picks the panel matching the
        // selected tag.
        m_win->editing().UtolagSzerkesztes();
    }
    // The document as stored, decoded from UTF-8 for comparison.
    QString text() const { return QString::fromUtf8(m_ed->bytes()); }

private slots:
    void init()
    {
        startWindow();
        // A new document is opened and its editor taken as the active one; every test writes into
        // it.
        docs().UjBetolt(QString(), QLatin1Char('h'));
        m_ed = active();
        QVERIFY(m_ed);
        DialogArea *area = DialogArea::of(m_win.get());
        QVERIFY(area);
        m_host = &area->host();
        PostEditor &pe = m_win->editing().postEditor();
        // Post-editing must go through the dialog area's own element commands, whose panels the
        // host shows.
        QCOMPARE(pe.elementCommands(), static_cast<ElementCommands *>(&area->elements()));
        // The two hooks return fixed answers, so recognition is on and safeModification is false
        // whatever the user settings say.
        pe.recognitionOn = [] { return true; };
        pe.safeModification = [] { return false; };
        // The tests run with the alert option set to "1".
        Settings::instance().options().OBS(OptAlert, QStringLiteral("1"));
        m_shown.clear();
        m_user = {};
        // Instead of a modal run, the hook notes the visible panel's name and lets the test act;
        // it captures this, so cleanup must clear it.
        TfBeker::modalRunner = [this](TfBeker &h) {
            m_shown << h.visiblePanel()->panelName();
            if (m_user)
                m_user(h);
        };
    }
    void cleanup()
    {
        // Static hooks outlive the test object, so both are reset before the window stops.
        TfBeker::modalRunner = {};
        ColourField::chooser = {};
        m_ed = nullptr;
        stopWindow();
    }

    // -------------------------------------------------------------- font
    void fontFaceWithCommaGoesOnTopSizeWarns()
    {
        // BoxAnswerer records every message box request; a test may queue answers or set a default
        // one.
        BoxAnswerer boxes;
        m_user = [](TfBeker &h) {
            auto *p = qobject_cast<FontPanel *>(h.visiblePanel());
            QVERIFY(p);
            QVERIFY(p->modifyMode());
            QCOMPARE(h.windowTitle(), QStringLiteral("Formázott szöveg tulajdonságainak módosítása"));
            // The face with a comma is not one of the list's entries, so it is put at index 0 and
            // selected, and the marker is set.
            QCOMPARE(p->faceList()->itemText(0), QStringLiteral("Verdana,Arial"));
            QCOMPARE(p->faceList()->currentIndex(), 0);
            QVERIFY(p->faceMarker());
            // The size "9" is handled the same way: added at the top and selected.
            QCOMPARE(p->sizeList()->itemText(0), QStringLiteral("9"));
            QCOMPARE(p->sizeList()->currentIndex(), 0);
            // In modify mode only the opening tag is replaced, so the text field and the style
            // boxes are disabled.
            QVERIFY(!p->textField()->isEnabled());
            QVERIFY(!p->styleBox(1)->isEnabled());
            p->insert();
        };
        postEdit(QStringLiteral("<font face=\"Verdana,Arial\" size=\"9\">szöveg</font>"), QStringLiteral("font"));
        // Exactly one panel was shown, the font panel.
        QCOMPARE(m_shown, QStringList{"pFont"});
        // The face holds a comma: no warning about it; the size is warned about.
        QCOMPARE(boxes.requests.size(), 1);
        QCOMPARE(boxes.requests[0].kind, MsgBox::Warning);
        QCOMPARE(boxes.requests[0].text, fontSizeWarning());
        // Known attributes are written with capitalised names, while the closing tag stays as it
        // was, since only the opening tag is replaced.
        QCOMPARE(text(), QStringLiteral("<Font Face=\"Verdana,Arial\" Size=\"9\">szöveg</font>"));
    }

    void unknownFaceIsWarnedAbout()
    {
        BoxAnswerer boxes;
        // The panel is inserted unchanged: the face it does not know is warned about once, yet
        // written back.
        m_user = [](TfBeker &h) { qobject_cast<FontPanel *>(h.visiblePanel())->insert(); };
        postEdit(QStringLiteral("<font face=\"Gyanus\">x</font>"), QStringLiteral("font"));
        QCOMPARE(boxes.requests.size(), 1);
        QCOMPARE(boxes.requests[0].text, fontFaceWarning());
        QCOMPARE(text(), QStringLiteral("<Font Face=\"Gyanus\">x</font>"));
    }

    void fontKeepsUnknownAttributesAndColourCode()
    {
        BoxAnswerer boxes;
        m_user = [](TfBeker &h) {
            auto *p = qobject_cast<FontPanel *>(h.visiblePanel());
            // The colour code is shown without "#" and in upper case, and written back with "#" as
            // "#FF0000".
            QCOMPARE(p->colourField()->text(), QStringLiteral("FF0000"));
            QCOMPARE(p->faceList()->currentText(), QStringLiteral("Arial"));
            QCOMPARE(p->sizeList()->currentText(), QStringLiteral("2"));
            p->insert();
        };
        postEdit(QStringLiteral("<font face=\"Arial\" size=\"2\" color=\"#ff0000\" class=\"x\">é</font>"),
                 QStringLiteral("font"));
        QVERIFY(boxes.requests.isEmpty());
        // No warning came, and the unknown class attribute is kept after the known ones.
        QCOMPARE(text(), QStringLiteral("<Font Face=\"Arial\" Size=\"2\" Color=\"#FF0000\" class=\"x\">é</font>"));
    }

    void fontColourNameAndInvalidColour()
    {
        BoxAnswerer boxes;
        m_user = [](TfBeker &h) {
            auto *p = qobject_cast<FontPanel *>(h.visiblePanel());
            // A colour name is matched whatever its case and shown as "Red".
            QCOMPARE(p->colourField()->text(), QStringLiteral("Red"));
            p->insert();
        };
        postEdit(QStringLiteral("<font color=\"RED\">x</font>"), QStringLiteral("font"));
        QCOMPARE(text(), QStringLiteral("<Font Color=\"Red\">x</font>"));
        QVERIFY(boxes.requests.isEmpty());

        m_user = [](TfBeker &h) {
            auto *p = qobject_cast<FontPanel *>(h.visiblePanel());
            // An invalid colour leaves the field empty; inserting warns once and drops the Color
            // attribute, leaving a bare "<Font>".
            QVERIFY(p->colourField()->text().isEmpty());
            p->insert();
        };
        postEdit(QStringLiteral("<font color=\"banana\">x</font>"), QStringLiteral("font"));
        QCOMPARE(boxes.requests.size(), 1);
        QCOMPARE(boxes.requests[0].text, fontColourInvalid());
        QCOMPARE(text(), QStringLiteral("<Font>x</font>"));
    }

    // The preview draws the text in the chosen colour (a code or a colour
    // name) on its background, also under a skin that colours the text of
    // every widget.
    void fontPreviewFollowsTheChosenColour_data()
    {
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QColor>("drawn");
        QTest::newRow("code") << "FF0000" << QColor(255, 0, 0);
        QTest::newRow("another code") << "00A000" << QColor(0, 160, 0);
        QTest::newRow("colour name") << "Blue" << QColor(0, 0, 255);
    }
    void fontPreviewFollowsTheChosenColour()
    {
        QFETCH(QString, colour);
        QFETCH(QColor, drawn);
        // The application style sheet is saved, then replaced by a skin that colours the text of
        // every widget dark.
        const QString skin = qApp->styleSheet();
        qApp->setStyleSheet(QStringLiteral("QWidget { color: #1d2a3a; }"));
        int inColour = -1;
        QColor corner;
        m_user = [&](TfBeker &h) {
            auto *p = qobject_cast<FontPanel *>(h.visiblePanel());
            QVERIFY(p);
            // Size 7, bold and four wide letters give enough coloured pixels to count.
            p->sizeList()->setCurrentText(QStringLiteral("7"));
            p->styleBox(1)->setChecked(true);
            p->textField()->setPlainText(QStringLiteral("MMMM"));
            p->colourField()->setText(colour);
            auto *preview = p->findChild<QLabel *>(QStringLiteral("lbl_fontpreview"));
            QVERIFY(preview);
            // The preview gets at least 300 by 80 pixels before it is grabbed.
            preview->resize(preview->sizeHint().expandedTo(QSize(300, 80)));
            const QImage image = preview->grab().toImage();
            corner = image.pixelColor(2, 2);
            inColour = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    // Each channel may differ by up to 40 from the expected colour, which lets
                    // antialiased edges count.
                    if (qAbs(c.red() - drawn.red()) < 40 && qAbs(c.green() - drawn.green()) < 40
                        && qAbs(c.blue() - drawn.blue()) < 40)
                        ++inColour;
                }
            // The host is closed without inserting, so the document stays as it was.
            h.closeHost();
        };
        // Triggered from the menu, the font panel opens for a new element.
        m_win->actions().act("mi_font")->trigger();
        // The skin is restored before any check, since a failing check leaves the method at once.
        qApp->setStyleSheet(skin);
        // More than 50 pixels must be near the chosen colour rather than the skin's.
        QVERIFY2(inColour > 50, qPrintable(QString::number(inColour)));
        // The corner pixel shows the white background.
        QCOMPARE(corner, QColor(Qt::white));
    }

    void fontInsertFromTheMenu()
    {
        // The braces mark the selection, which the panel takes as its text.
        loadMarked(m_ed, QStringLiteral("a {Hi} b"), DocEol::Lf);
        m_user = [](TfBeker &h) {
            auto *p = qobject_cast<FontPanel *>(h.visiblePanel());
            QVERIFY(!p->modifyMode());
            QCOMPARE(h.windowTitle(), QStringLiteral("Formázott szöveg készítése"));
            QCOMPARE(p->textField()->toPlainText(), QStringLiteral("Hi"));
            p->faceList()->setCurrentText(QStringLiteral("Arial"));
            p->sizeList()->setCurrentText(QStringLiteral("3"));
            p->colourField()->setText(QStringLiteral("FF0000"));
            p->styleBox(1)->setChecked(true);
            p->styleBox(2)->setChecked(true);
            p->insert();
        };
        m_win->actions().act("mi_font")->trigger();
        // A new element nests the style tags, bold outside italic, inside the Font tag and writes
        // its own closing tag.
        QCOMPARE(text(), QStringLiteral("a <Font Face=\"Arial\" Size=\"3\" Color=\"#FF0000\"><b><i>Hi</i></b></Font> b"));
    }

    // ------------------------------------------------------------- links
    void blankTargetSelectsNewWindow()
    {
        BoxAnswerer boxes;
        boxes.push(MsgBox::Yes); // the file does not exist: insert all the same
        m_user = [](TfBeker &h) {
            auto *p = qobject_cast<LinkPanel *>(h.visiblePanel());
            QCOMPARE(h.windowTitle(), QStringLiteral("Hivatkozás tulajdonságainak módosítása"));
            // The _blank target is shown as the new-window entry.
            QCOMPARE(p->targetList()->currentText(), QStringLiteral("Új ablakban"));
            QCOMPARE(p->addressField()->text(), QStringLiteral("x.html"));
            QVERIFY(!p->textField()->isEnabled());
            p->insert();
        };
        // The address names a file that does not exist, which raises the question answered Yes
        // above.
        postEdit(QStringLiteral("<a href=\"x.html\" target=\"_blank\" class=\"k\">Go</a>"), QStringLiteral("a"));
        QCOMPARE(boxes.requests.size(), 1);
        QCOMPARE(boxes.requests[0].text, QStringLiteral("A választott állomány nem található, felveszed így is a hivatkozást?"));
        // The unknown class attribute stays on the rewritten tag.
        QCOMPARE(text(), QStringLiteral("<A Href=\"x.html\" Target=\"_blank\" class=\"k\">Go</a>"));
    }

    void nonStandardTargetIsAppended()
    {
        BoxAnswerer boxes;
        // A default answer of Yes covers any question that comes.
        boxes.setDefault(MsgBox::Yes);
        m_user = [](TfBeker &h) {
            auto *p = qobject_cast<LinkPanel *>(h.visiblePanel());
            // A target not in the standard list is appended as the last entry and selected.
            QCOMPARE(p->targetList()->currentText(), QStringLiteral("_new"));
            QCOMPARE(p->targetList()->currentIndex(), p->targetList()->count() - 1);
            p->insert();
        };
        postEdit(QStringLiteral("<a href=\"http://www.example.hu/\" target=\"_new\">W</a>"), QStringLiteral("a"));
        // Only the target warning comes; the web address raises no missing-file question.
        QCOMPARE(boxes.requests.size(), 1);
        QCOMPARE(boxes.requests[0].text, targetWarning());
        QCOMPARE(text(), QStringLiteral("<A Href=\"http://www.example.hu/\" Target=\"_new\">W</a>"));
    }

    void mailtoLinkOpensTheEmailPanel()
    {
        BoxAnswerer boxes;
        boxes.push(MsgBox::Yes); // "name" is a doubtful address: insert all the same
        m_user = [](TfBeker &h) {
            // A mailto address opens the email panel rather than the link panel.
            auto *p = qobject_cast<EmailPanel *>(h.visiblePanel());
            QVERIFY(p);
            QCOMPARE(h.windowTitle(), QStringLiteral("E-mail hivatkozás módosítása"));
            QCOMPARE(p->addressField()->text(), QStringLiteral("name"));
            // Subject and body are split from the query, the body decoded from "a%20b" to "a b".
            QCOMPARE(p->subjectField()->text(), QStringLiteral("Hi"));
            QCOMPARE(p->bodyField()->toPlainText(), QStringLiteral("a b"));
            QVERIFY(!p->textField()->isEnabled());
            p->insert();
        };
        postEdit(QStringLiteral("<a href=\"mailto:name?subject=Hi&body=a%20b\" class=\"m\">írj</a>"), QStringLiteral("a"));
        QCOMPARE(m_shown, QStringList{"pEmail"});
        QCOMPARE(boxes.requests.size(), 1);
        QVERIFY(boxes.requests[0].text.startsWith(QStringLiteral("A beírt e-mail cím valószínűleg helytelen.")));
        // On writing, the "&" between the query items is escaped as "&amp;", the blank is encoded
        // again as "%20", and the class attribute stays.
        QCOMPARE(text(), QStringLiteral("<A Href=\"mailto:name?subject=Hi&amp;body=a%20b\" class=\"m\">írj</a>"));
    }

    void anchorIsRenamedNotDuplicated()
    {
        BoxAnswerer boxes;
        // The question about the clashing name is answered No.
        boxes.push(MsgBox::No);
        m_user = [](TfBeker &h) {
            auto *p = qobject_cast<LinkPanel *>(h.visiblePanel());
            QCOMPARE(h.windowTitle(), QStringLiteral("Horgonynév megváltoztatása"));
            QCOMPARE(p->addressField()->text(), QStringLiteral("fent"));
            // Renaming an anchor involves no target, so the target list is disabled.
            QVERIFY(!p->targetList()->isEnabled());
            // Another anchor's name, in another letter case, is refused ...
            p->addressField()->setText(QStringLiteral("LENT"));
            p->insert();
            // ... the unchanged name of this one is not.
            p->addressField()->setText(QStringLiteral("fent2"));
            p->insert();
        };
        // Only the first tag is selected; "lent" belongs to the second anchor.
        postEdit(QStringLiteral("<a name=\"fent\"></a> <a name=\"lent\"></a>"), QStringLiteral("a"));
        // Only the clash asked a question, and only the selected anchor was rewritten.
        QCOMPARE(boxes.requests.size(), 1);
        QVERIFY(boxes.requests[0].text.startsWith(QStringLiteral("Ilyen horgonynevet már megadtál")));
        QCOMPARE(text(), QStringLiteral("<A Name=\"fent2\"></a> <a name=\"lent\"></a>"));
    }

    // ------------------------------------------------------------ images
    void unsupportedPictureShowsNoDialog()
    {
        BoxAnswerer boxes;
        // The TIFF picture is not supported, so no panel is shown: one message names the file, the
        // text stays, the selection collapses and the host stays hidden.
        const QString page = QStringLiteral("<img src=\"logo.tif\">");
        postEdit(page, QStringLiteral("img"));
        QVERIFY(m_shown.isEmpty());
        QCOMPARE(boxes.requests.size(), 1);
        QCOMPARE(boxes.requests[0].text,
                 QStringLiteral("A kijelölt képállomány kinézete, illetve formátuma nem támogatott.\r\n( logo.tif )"));
        QCOMPARE(text(), page);
        QVERIFY(!m_ed->hasSelectedText());
        QVERIFY(!m_host->isVisible());
    }

    void pictureAltComesBackInItsOwnField()
    {
        // A 4 by 3 picture is saved into the Projects folder of the program directory, where the
        // relative src is looked up.
        QImage img(4, 3, QImage::Format_RGB32);
        img.fill(Qt::red);
        QVERIFY(img.save(ProgramDir::file(QStringLiteral("Projects/kep.png"))));
        BoxAnswerer boxes;
        m_user = [](TfBeker &h) {
            auto *p = qobject_cast<ImagePanel *>(h.visiblePanel());
            QCOMPARE(p->page(), ImagePanel::LocalPage);
            QVERIFY(p->picturePath().endsWith(QStringLiteral("/Projects/kep.png")));
            // The alt text goes to its own field, and the title field stays empty.
            QVERIFY(p->titleField()->text().isEmpty());
            QCOMPARE(p->altField()->text(), QStringLiteral("Alt szöveg"));
            // The tag's own size, not the picture's.
            QCOMPARE(p->widthField()->text(), QStringLiteral("40"));
            QCOMPARE(p->heightField()->text(), QStringLiteral("30"));
            p->insert();
        };
        postEdit(QStringLiteral("<img src=\"kep.png\" alt=\"Alt szöveg\" width=\"40\" height=\"30\" class=\"c\">"),
                 QStringLiteral("img"));
        QVERIFY(boxes.requests.isEmpty());
        // Rewriting puts Src, Width, Height and Alt in this order, followed by the unknown class
        // attribute.
        QCOMPARE(text(), QStringLiteral("<IMG Src=\"kep.png\" Width=\"40\" Height=\"30\" Alt=\"Alt szöveg\" class=\"c\">"));

        // With both, each keeps its own field; escaped values come back as typed and are written once escaped.
        m_user = [](TfBeker &h) {
            auto *p = qobject_cast<ImagePanel *>(h.visiblePanel());
            QCOMPARE(p->titleField()->text(), QStringLiteral("Cím \"idézve\" & <jel>"));
            // For the fields only "&amp;", "&quot;", "&lt;" and "&gt;" are decoded; "&eacute;" is
            // shown as typed.
            QCOMPARE(p->altField()->text(), QStringLiteral("Alt &eacute;s & társa"));
            p->insert();
        };
        postEdit(QStringLiteral("<img alt=\"Alt &eacute;s &amp; társa\" src=\"kep.png\" "
                                "title=\"Cím &quot;idézve&quot; &amp; &lt;jel&gt;\">"),
                 QStringLiteral("img"));
        // Writing escapes "&", the quote, "<" and ">" once, but leaves the existing "&eacute;"
        // reference alone, so nothing ends up escaped twice.
        QCOMPARE(text(), QStringLiteral("<IMG Src=\"kep.png\" Title=\"Cím &quot;idézve&quot; &amp; &lt;jel&gt;\" "
                                        "Alt=\"Alt &eacute;s &amp; társa\">"));
    }

    void missingPictureIsReported()
    {
        BoxAnswerer boxes;
        m_user = [](TfBeker &h) {
            auto *p = qobject_cast<ImagePanel *>(h.visiblePanel());
            // The picture cannot be found: the panel still opens, with an empty path and a
            // disabled name field.
            QVERIFY(p->picturePath().isEmpty());
            QVERIFY(!p->nameField()->isEnabled());
            h.closeHost();
        };
        postEdit(QStringLiteral("<img src=\"nincs.png\">"), QStringLiteral("img"));
        QCOMPARE(m_shown, QStringList{"pKepBeker"});
        QCOMPARE(boxes.requests.size(), 1);
        // The message joins the not-found text and the full path below the program's Projects
        // folder with a CRLF.
        QCOMPARE(boxes.requests[0].text, mes(MesNotFoundAt) + QStringLiteral("\r\n") + ProgramDir::file("Projects/nincs.png"));
        // Closing the host leaves the tag as it was.
        QCOMPARE(text(), QStringLiteral("<img src=\"nincs.png\">"));
    }

    void webPictureGoesToTheWebPage()
    {
        m_user = [](TfBeker &h) {
            auto *p = qobject_cast<ImagePanel *>(h.visiblePanel());
            // An address with a scheme puts the panel on its web page, with the address in the
            // list.
            QCOMPARE(p->page(), ImagePanel::WebPage);
            QCOMPARE(p->addressList()->currentText(), QStringLiteral("http://www.example.hu/a.gif"));
            p->borderField()->setText(QStringLiteral("1"));
            p->insert();
        };
        postEdit(QStringLiteral("<img src=\"http://www.example.hu/a.gif\">"), QStringLiteral("img"));
        // The border value set in the panel is written after Src.
        QCOMPARE(text(), QStringLiteral("<IMG Src=\"http://www.example.hu/a.gif\" Border=\"1\">"));
    }

    void imageCancelCollapsesTheSelection()
    {
        loadMarked(m_ed, QStringLiteral("a {kép} b"), DocEol::Lf);
        m_user = [](TfBeker &h) {
            auto *p = qobject_cast<ImagePanel *>(h.visiblePanel());
            QCOMPARE(h.windowTitle(), QStringLiteral("Kép beszúrása"));
            QCOMPARE(p->titleField()->text(), QStringLiteral("kép"));
            // Cancelling keeps the text but drops the selection.
            p->cancel();
        };
        m_win->actions().act("mi_img")->trigger();
        QCOMPARE(m_shown, QStringList{"pKepBeker"});
        QVERIFY(!m_ed->hasSelectedText());
        QCOMPARE(text(), QStringLiteral("a kép b"));
    }

    // ------------------------------------------------- line and marquee
    void lineAlignIsAppendedWithAWarning()
    {
        BoxAnswerer boxes;
        m_user = [](TfBeker &h) {
            auto *p = qobject_cast<LinePanel *>(h.visiblePanel());
            // "middle" is not a standard value, so it is appended to the list and selected, and
            // inserting warns once.
            QCOMPARE(p->alignList()->currentText(), QStringLiteral("middle"));
            // "50%" is split into the number 50 and the percent unit.
            QCOMPARE(p->widthField()->text(), QStringLiteral("50"));
            QVERIFY(p->percentUnit()->isChecked());
            QVERIFY(p->noShadeBox()->isChecked());
            QCOMPARE(p->colourList()->currentText(), QStringLiteral("#00FF00"));
            p->insert();
        };
        postEdit(QStringLiteral("<hr align=\"middle\" width=\"50%\" color=\"#00FF00\" noshade>"), QStringLiteral("hr"));
        QCOMPARE(boxes.requests.size(), 1);
        QCOMPARE(boxes.requests[0].text, alignWarning());
        // The flag attribute is written in capitals with no value.
        QCOMPARE(text(), QStringLiteral("<HR Align=\"middle\" Width=\"50%\" Color=\"#00FF00\" NOSHADE>"));
    }

    void lineWidthMustBeANumber()
    {
        BoxAnswerer boxes;
        m_user = [](TfBeker &h) {
            auto *p = qobject_cast<LinePanel *>(h.visiblePanel());
            p->widthField()->setText(QStringLiteral("széles"));
            // The first insert is refused with a message naming the width field, and the panel
            // stays open for the second try.
            p->insert();
            p->widthField()->setText(QStringLiteral("50"));
            p->percentUnit()->setChecked(true);
            // Index 1 of the alignment list is written as Center.
            p->alignList()->setCurrentIndex(1);
            p->noShadeBox()->setChecked(true);
            p->insert();
        };
        loadMarked(m_ed, QStringLiteral("a|b"), DocEol::Lf);
        m_win->actions().act("mi_hr")->trigger();
        QCOMPARE(boxes.requests.size(), 1);
        QCOMPARE(boxes.requests[0].text, mes(MesFieldValue) + QStringLiteral("\r\nSzélesség"));
        // The rule is inserted at the caret; the colour was left alone, so there is no Color
        // attribute.
        QCOMPARE(text(), QStringLiteral("a<HR Align=\"Center\" Width=\"50%\" NOSHADE>b"));
    }

    void marqueeValuesComeBack()
    {
        m_user = [](TfBeker &h) {
            auto *p = qobject_cast<MarqueePanel *>(h.visiblePanel());
            QVERIFY(p->specifiedChoice()->isChecked());
            // "up" is index 2 of the direction list, and the explicit-direction choice is ticked.
            QCOMPARE(p->directionList()->currentIndex(), 2);
            QVERIFY(p->valueBox(MarqueePanel::Amount)->isChecked());
            QCOMPARE(p->valueField(MarqueePanel::Amount)->text(), QStringLiteral("5"));
            QVERIFY(p->valueBox(MarqueePanel::Width)->isChecked());
            QCOMPARE(p->unitList(MarqueePanel::Width)->currentText(), QStringLiteral("%"));
            QVERIFY(!p->textField()->isEnabled());
            p->insert();
        };
        postEdit(QStringLiteral("<marquee direction=\"up\" scrollamount=\"5\" width=\"80%\" id=\"m\">Hír</marquee>"),
                 QStringLiteral("marquee"));
        // Names and the direction value are capitalised on writing, and the unknown id attribute
        // is kept.
        QCOMPARE(text(), QStringLiteral("<Marquee Direction=\"Up\" Scrollamount=\"5\" Width=\"80%\" id=\"m\">Hír</marquee>"));
        // The check boxes start unticked again.
        auto *p = qobject_cast<MarqueePanel *>(m_host->panel(QStringLiteral("pFenyUjsag")));
        QVERIFY(!p->valueBox(MarqueePanel::Amount)->isChecked());
    }

    // --------------------------------------------------------------- body
    void bodyKeepsItsUnknownAttributes()
    {
        m_user = [](TfBeker &h) {
            auto *p = qobject_cast<BodyPanel *>(h.visiblePanel());
            QCOMPARE(h.windowTitle(), QStringLiteral("Dokumentumtörzs beállításainak módosítása"));
            // The background code is shown without "#", while the text colour name stays as
            // written.
            QCOMPARE(p->colour(2)->text(), QStringLiteral("FFFFFF"));
            QCOMPARE(p->colour(3)->text(), QStringLiteral("black"));
            QCOMPARE(p->margin(0)->text(), QStringLiteral("0"));
            // The body panel writes through modify() rather than insert().
            p->modify();
        };
        postEdit(QStringLiteral("<body bgcolor=\"#FFFFFF\" text=\"black\" leftmargin=\"0\" onload=\"go()\" class=\"b\">"),
                 QStringLiteral("body"));
        // Known attributes get their mixed-case names, the event attribute included, and class
        // stays.
        QCOMPARE(text(), QStringLiteral("<BODY BgColor=\"#FFFFFF\" Text=\"black\" LeftMargin=\"0\" onLoad=\"go()\" class=\"b\">"));
    }

    // ------------------------------------------ commands that act at once
    void blinkWithASelectionInsertsAtOnce()
    {
        // With a selection the blink command wraps it at once.
        loadMarked(m_ed, QStringLiteral("x {Akció} y"), DocEol::Lf);
        m_win->actions().act("mi_blink")->trigger();
        QVERIFY(m_shown.isEmpty());
        QCOMPARE(text(), QStringLiteral("x <Blink>Akció</Blink> y"));
    }

    void blinkWithoutASelectionShowsThePanel()
    {
        // With only a caret the panel opens; closing it changes nothing.
        loadMarked(m_ed, QStringLiteral("x |y"), DocEol::Lf);
        m_user = [](TfBeker &h) { h.closeHost(); };
        m_win->actions().act("mi_blink")->trigger();
        QCOMPARE(m_shown, QStringList{"pVillog"});
        QCOMPARE(text(), QStringLiteral("x y"));
    }

    void anchorFromTheSelection()
    {
        BoxAnswerer boxes;
        // A single No is queued for the duplicate question.
        boxes.push(MsgBox::No);
        loadMarked(m_ed, QStringLiteral("<a name=\"Top\"></a> {top}"), DocEol::Lf);
        m_win->actions().act("aHorgony")->trigger();
        // The same name in another case is a duplicate: asked, nothing inserted, no dialog.
        QVERIFY(m_shown.isEmpty());
        QCOMPARE(boxes.requests.size(), 1);
        QCOMPARE(text(), QStringLiteral("<a name=\"Top\"></a> top"));
        // A fresh name replaces the selection with an empty anchor carrying it.
        loadMarked(m_ed, QStringLiteral("<a name=\"Top\"></a> {lent}"), DocEol::Lf);
        m_win->actions().act("aHorgony")->trigger();
        QVERIFY(m_shown.isEmpty());
        QCOMPARE(text(), QStringLiteral("<a name=\"Top\"></a> <A Name=\"lent\"></A>"));
    }

    // A selected name with a blank is refused before anything is written and
    // the panel opens to mend it; a name already in the page as escaped
    // markup is a duplicate too.
    void anchorNameWithABlankOrInUseIsRefused()
    {
        BoxAnswerer boxes;
        // Answers are used in the order asked: Ok for the blank warning, then No for the duplicate
        // question.
        boxes.push(MsgBox::Ok);
        boxes.push(MsgBox::No);
        loadMarked(m_ed, QStringLiteral("<a name=\"a&amp;b\"></a> {két szó}"), DocEol::Lf);
        m_user = [](TfBeker &h) {
            auto *p = qobject_cast<AnchorPanel *>(h.visiblePanel());
            QVERIFY(p);
            QCOMPARE(p->nameField()->text(), QStringLiteral("két szó"));
            // "a&b" matches the page's "a&amp;b" once decoded, so insert returns false.
            p->nameField()->setText(QStringLiteral("a&b"));
            QVERIFY(!p->insert());
            p->nameField()->setText(QStringLiteral("két_szó"));
            // A name without a blank that is not in use is accepted.
            QVERIFY(p->insert());
        };
        m_win->actions().act("aHorgony")->trigger();
        QCOMPARE(m_shown, QStringList{"pHorgony"});
        QCOMPARE(boxes.requests.size(), 2);
        QCOMPARE(boxes.requests[0].text, QStringLiteral("A horgony neve nem tartalmazhat szóközt: \"két szó\"\r\nKérem javítani!"));
        QVERIFY(boxes.requests[1].text.startsWith(QStringLiteral("Ilyen horgonynevet már megadtál")));
        QCOMPARE(text(), QStringLiteral("<a name=\"a&amp;b\"></a> <A Name=\"két_szó\"></A>"));
    }

    void jumpWithoutAnchorsSaysSo()
    {
        BoxAnswerer boxes;
        // An a tag carrying href does not count as an anchor, nor does a name on another tag, so
        // no anchor is found and no panel opens.
        loadMarked(m_ed, QStringLiteral("<a name=\"top\" href=\"#x\">|<abbr name=\"y\">"), DocEol::Lf);
        m_win->actions().act("aHorgonyra")->trigger();
        QVERIFY(m_shown.isEmpty());
        QCOMPARE(boxes.requests.size(), 1);
        QCOMPARE(boxes.requests[0].text,
                 QStringLiteral("Az oldaladon jelenleg nincs egyetlen felismert horgony sem, nincs hova ugrani."));
    }

    void jumpToAnAnchor()
    {
        loadMarked(m_ed, QStringLiteral("<a name=\"fent\"></a><A HREF=\"#x\" name=\"no\"> {Fel}"), DocEol::Lf);
        m_user = [](TfBeker &h) {
            auto *p = qobject_cast<JumpPanel *>(h.visiblePanel());
            // Only the first tag counts; the second has an href besides its name.
            QCOMPARE(p->anchorList()->count(), 1);
            QCOMPARE(p->textField()->text(), QStringLiteral("Fel"));
            p->anchorList()->setCurrentRow(0);
            p->insert();
        };
        m_win->actions().act("aHorgonyra")->trigger();
        // The selected text becomes the text of a new link to "#fent".
        QCOMPARE(text(), QStringLiteral("<a name=\"fent\"></a><A HREF=\"#x\" name=\"no\"> <A Href=\"#fent\">Fel</A>"));
    }

    // ------------------------------------------------ characters, e-mail
    void specialCharacterTable()
    {
        QAction *table = m_win->actions().act("aKarakter");
        // Both the action and the menu item for the table are enabled.
        QVERIFY(table->isEnabled());
        QVERIFY(m_win->actions().act("mi_specchars")->isEnabled());
        loadMarked(m_ed, QStringLiteral("a|b"), DocEol::Lf);
        m_user = [](TfBeker &h) {
            auto *p = qobject_cast<CharacterPanel *>(h.visiblePanel());
            QCOMPARE(h.windowTitle(), QStringLiteral("Speciális karakter beszúrása"));
            // No code is chosen before the first choice.
            QCOMPARE(p->chosenCode(), -1);
            p->choose(245);
            // The warning label follows the latest choice: empty for one code, set for another.
            QVERIFY(p->warningLabel()->text().isEmpty());
            p->choose(242);
            QCOMPARE(p->warningLabel()->text(), QStringLiteral("FIGYELEM!  Ez a karakter máshogy fog kinézni a böngésződben!"));
            p->choose(233);
            // The last choice, 233, is inserted at the caret as a decimal character reference.
            p->insert();
        };
        table->trigger();
        QCOMPARE(text(), QStringLiteral("a&#233;b"));
    }

    void emailFromTheMenu()
    {
        loadMarked(m_ed, QStringLiteral("{Írj nekem}"), DocEol::Lf);
        m_user = [](TfBeker &h) {
            auto *p = qobject_cast<EmailPanel *>(h.visiblePanel());
            QCOMPARE(p->textField()->text(), QStringLiteral("Írj nekem"));
            p->addressField()->setText(QStringLiteral("nev"));
            // insertAt adds text at the cursor of the address field, and the domain is then typed
            // after it.
            p->insertAt();
            p->addressField()->insert(QStringLiteral("pelda.hu"));
            p->bodyField()->setPlainText(QStringLiteral("Szia!\nÜdv"));
            p->insert();
        };
        m_win->actions().act("mi_email")->trigger();
        // The line feed in the body becomes "%0A" while the accented letter is kept, and the
        // address carries a numeric character reference between name and domain.
        QCOMPARE(text(), QStringLiteral("<A Href=\"mailto:nev&#64;pelda.hu?body=Szia!%0AÜdv\">Írj nekem</A>"));
    }
};

// QTEST_MAIN runs every slot with init before and cleanup after each; the moc include serves the
// Q_OBJECT class declared in this file.
QTEST_MAIN(TstElementCommands)
#include "tst_elementcommands.moc"
