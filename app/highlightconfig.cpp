// Display configuration of the document editors and the highlighter choice.
#include "app/highlightconfig.h"

#include "app/actions.h"
#include "app/doceditor.h"
#include "app/doctabwidget.h"
#include "app/highlight/editortuning.h"
#include "app/mainwindow.h"
#include "app/optiontable.h"
#include "app/settings.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QToolBar>

#include <memory>

namespace kalamo {

using Sci = QsciScintillaBase;

QString highlighterMenuCaption(const QString &entryCaption)
{
    // Pads with trailing spaces to ten characters, so "PHP" gets seven; longer captions stay
    // whole.
    return entryCaption.leftJustified(10, QLatin1Char(' '));
}

// ---------------------------------------------------------------- margin

MarginConfig marginFromOptions(const OptionTable &o)
{
    // Option slots 0 to 5 are visibility, line numbers, counting from zero, leading zeros, digit
    // count and colour.
    MarginConfig m;
    m.visible = o.OKB(0);
    m.lineNumbers = o.OKB(1);
    m.fromZero = o.OKB(2);
    m.leadingZeros = o.OKB(3);
    // The digit count is kept between 1 and 9.
    m.digits = qBound(1, o.OBSzam(4), 9);
    const QString colour = o.OKS(5);
    // A blank colour leaves MarginConfig's default colour.
    if (!colour.trimmed().isEmpty())
        m.colour = colourFromValue(Settings::htmlColourValue(colour));
    return m;
}

QString marginLineText(int line, const MarginConfig &m)
{
    const int n = m.fromZero ? line : line + 1;
    QString text = QString::number(n);
    if (m.leadingZeros && text.size() < m.digits)
        text = QString(m.digits - text.size(), QLatin1Char('0')) + text;
    return text;
}

namespace {

// The object name by which applyMargin finds an editor's writer among its direct children.
const char *const kMarginWriter = "kalamoMarginWriter";

// Writes the numbers of the lines in view as margin texts.
class MarginWriter : public QObject
{
public:
    // Owned by the editor; it refills on every UI update and every zoom.
    MarginWriter(QsciScintilla *ed, const MarginConfig &m) : QObject(ed), m_ed(ed), m_config(m)
    {
        setObjectName(QString::fromLatin1(kMarginWriter));
        connect(ed, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int) { fill(); });
        connect(ed, &QsciScintillaBase::SCN_ZOOM, this, [this] { fill(); });
    }
    void setConfig(const MarginConfig &m)
    {
        m_config = m;
        // All margin texts are cleared and the cached range reset, so the next fill rewrites even
        // an unchanged range.
        m_ed->SendScintilla(Sci::SCI_MARGINTEXTCLEARALL);
        m_filledFrom = m_filledTo = -1;
        fill();
    }
    void fill()
    {
        const long lines = m_ed->SendScintilla(Sci::SCI_GETLINECOUNT);
        const long firstVisible = m_ed->SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE);
        // Two lines past the screen are included in the range.
        const long onScreen = m_ed->SendScintilla(Sci::SCI_LINESONSCREEN) + 2;
        const long from = m_ed->SendScintilla(Sci::SCI_DOCLINEFROMVISIBLE, static_cast<unsigned long>(firstVisible));
        const long to = qMin(lines - 1,
                             m_ed->SendScintilla(Sci::SCI_DOCLINEFROMVISIBLE,
                                                 static_cast<unsigned long>(firstVisible + onScreen)));
        // Scrolling within the same range is skipped, but a change in line count always rewrites.
        if (from == m_filledFrom && to == m_filledTo && lines == m_lines)
            return;
        m_filledFrom = from;
        m_filledTo = to;
        m_lines = lines;
        for (long line = from; line <= to; ++line) {
            // Line numbers are digits only, so Latin-1 holds them exactly.
            const QByteArray text = marginLineText(int(line), m_config).toLatin1();
            m_ed->SendScintilla(Sci::SCI_MARGINSETTEXT, static_cast<unsigned long>(line), text.constData());
            m_ed->SendScintilla(Sci::SCI_MARGINSETSTYLE, static_cast<unsigned long>(line),
                                static_cast<long>(Sci::STYLE_LINENUMBER));
        }
    }

private:
    QsciScintilla *m_ed;
    MarginConfig m_config;
    // -1 means nothing has been filled yet.
    long m_filledFrom = -1;
    long m_filledTo = -1;
    long m_lines = -1;
};

} // namespace

void applyMargin(QsciScintilla *ed, const MarginConfig &m)
{
    if (!ed)
        return;
    auto *writer = ed->findChild<MarginWriter *>(QString::fromLatin1(kMarginWriter), Qt::FindDirectChildrenOnly);
    // A valid colour is applied even when the margin is hidden.
    if (m.colour.isValid())
        ed->setMarginsBackgroundColor(m.colour);
    if (!m.visible) {
        // Hiding sets the width to zero, removes the writer and clears its texts.
        ed->setMarginWidth(0, 0);
        delete writer;
        ed->SendScintilla(Sci::SCI_MARGINTEXTCLEARALL);
        return;
    }
    // The built-in number margin neither counts from zero nor pads, so custom texts are only
    // needed for those two.
    const bool ownTexts = m.lineNumbers && (m.fromZero || m.leadingZeros);
    if (!m.lineNumbers) {
        delete writer;
        ed->SendScintilla(Sci::SCI_MARGINTEXTCLEARALL);
        ed->setMarginType(0, QsciScintilla::TextMarginRightJustified);
        // Without line numbers the margin stays as a blank text margin 12 pixels wide.
        ed->setMarginWidth(0, 12);
        return;
    }
    const long lines = ed->SendScintilla(Sci::SCI_GETLINECOUNT);
    // Example: 1500 lines with 3 digits configured gives 4, and the width is sized for "99999",
    // one digit more.
    const int digits = qMax(m.digits, int(QString::number(lines).size()));
    if (ownTexts) {
        ed->setMarginType(0, QsciScintilla::TextMarginRightJustified);
        if (writer)
            writer->setConfig(m);
        else
            (new MarginWriter(ed, m))->fill();
    } else {
        delete writer;
        ed->SendScintilla(Sci::SCI_MARGINTEXTCLEARALL);
        ed->setMarginType(0, QsciScintilla::NumberMargin);
    }
    ed->setMarginWidth(0, QString(digits + 1, QLatin1Char('9')));
}

// ---------------------------------------------------------------- font, colours

QFont editorFontFromOptions(const OptionTable &o)
{
    QFont f;
    // Slot 18 is the face, "Monospace" when blank; slot 19 the size, 10 outside 1 to 199; slot 20
    // the style.
    const QString face = o.OKS(18).trimmed();
    f.setFamily(face.isEmpty() ? QStringLiteral("Monospace") : face);
    f.setStyleHint(QFont::TypeWriter);
    const int size = o.OBSzam(19);
    f.setPointSize(size > 0 && size < 200 ? size : 10);
    return fontWithStyle(f, fontStyleNumber(o.OKI(20)));
}

ColourScheme schemeFromSettings(const QList<HighlightAttr> &attrs, const ColourScheme &base)
{
    ColourScheme s = base;
    // Attributes past the stored list keep the base scheme's entries.
    for (int i = 0; i < attrs.size() && i < SchemeAttributeCount; ++i) {
        SchemeEntry e;
        e.background = colourFromValue(attrs[i].background);
        e.foreground = colourFromValue(attrs[i].foreground);
        // An invalid foreground falls back to the base's; the background is kept as read.
        if (!e.foreground.isValid())
            e.foreground = base[i].foreground;
        e.style = fontStyleNumber(attrs[i].style);
        s[i] = e;
    }
    return s;
}

QList<HighlightAttr> settingsFromScheme(const ColourScheme &scheme)
{
    QList<HighlightAttr> out;
    // Always writes SchemeAttributeCount entries, whatever the settings held before.
    for (int i = 0; i < SchemeAttributeCount; ++i)
        out.append({colourValue(scheme[i].background), colourValue(scheme[i].foreground), scheme[i].style});
    return out;
}

// ---------------------------------------------------------------- tuning

void tuneDocumentEditor(QsciScintilla *ed)
{
    if (!ed)
        return;
    // Every editor gets the reserved room; only large documents not yet tuned go on.
    reserveRoomForTyping(ed);
    if (ed->SendScintilla(Sci::SCI_GETLENGTH) < LargeDocumentBytes || isTunedAsLarge(ed))
        return;
    installPlainAccessibilityForMarkedEditors();
    usePlainAccessibility(ed);
    limitModificationEvents(ed);
    // The limited events no longer give textChanged(); it follows from the
    // "before" notification once the change is made.
    auto pending = std::make_shared<bool>(false);
    // With the narrower mask, textChanged is raised from the before-notifications; the pending
    // flag merges every change of one event-loop turn into a single textChanged, emitted after the
    // change is made.
    QObject::connect(ed, &QsciScintillaBase::SCN_MODIFIED, ed,
                     [ed, pending](int, int type, const char *, int, int, int, int, int, int, int) {
                         if (!(type & (Sci::SC_MOD_BEFOREINSERT | Sci::SC_MOD_BEFOREDELETE)) || *pending)
                             return;
                         *pending = true;
                         QTimer::singleShot(0, ed, [ed, pending] {
                             *pending = false;
                             emit ed->textChanged();
                         });
                     });
    // The mark makes isTunedAsLarge true, so the editor is never tuned twice.
    ed->setProperty("kalamoLargeDocument", true);
}

bool isTunedAsLarge(const QsciScintilla *ed)
{
    return ed && ed->property("kalamoLargeDocument").toBool();
}

// ---------------------------------------------------------------- main window

namespace {

void readColours(HighlightState &st)
{
    // Runs once; both accessors below call it first.
    if (st.coloursRead)
        return;
    st.coloursRead = true;
    Settings &s = Settings::instance();
    st.copies.stored = schemeFromSettings(s.htmlHighlight);
    st.copies.working = st.copies.stored;
    // From now on the settings store holds the stored copy, so that exit writes it.
    s.htmlHighlight = settingsFromScheme(st.copies.stored);
    st.set.applyScheme(st.copies.working);
}

QColor editorBackgroundSetting()
{
    const QColor c = colourFromValue(Settings::instance().editorBackground);
    // An invalid background setting gives black.
    return c.isValid() ? c : QColor(Qt::black);
}

} // namespace

HighlighterSet &TfrmMain::highlighters() const
{
    readColours(*m_highlight);
    return m_highlight->set;
}

SchemeCopies &TfrmMain::schemeCopies() const
{
    readColours(*m_highlight);
    return m_highlight->copies;
}

bool TfrmMain::colouringOn() const
{
    return Settings::instance().options().OKB(17);
}

void TfrmMain::HighLighterfrissit()
{
    // Every language's highlighter takes its colours from the one scheme.
    HighlighterSet &set = highlighters();
    // Each language's highlighter gets the working scheme and the editor background; the tab bar
    // takes that background and the reserved-word colour.
    m_highlight->refreshed = true;
    set.applyScheme(m_highlight->copies.working);
    set.setEditorBackground(editorBackgroundSetting());
    Page->docTabBar()->setSelectedColours(set.editorBackground(), set.scheme()[AttrReservedWord].foreground);
}

void TfrmMain::prepareHighlighter(DocEditor *ed, int index)
{
    // Indexes outside HighlightHtml to HighlightText are ignored.
    if (!ed || index < HighlightHtml || index > HighlightText)
        return;
    highlighters().configureEditor(ed, index, act(QStringLiteral("aWordWrap"))->isChecked(), colouringOn());
}

void TfrmMain::HtmlConfig(DocEditor *ed, bool choose)
{
    // Nothing is done without an editor or when no document is open.
    if (!ed || documentCount() == 0)
        return;
    HighlighterSet &set = highlighters();
    const OptionTable &o = Settings::instance().options();
    const QFont font = editorFontFromOptions(o);
    // Font and background are only set on the highlighters when they differ from the current ones.
    if (font != set.editorFont())
        set.setEditorFont(font);
    const QColor background = editorBackgroundSetting();
    if (background != set.editorBackground())
        set.setEditorBackground(background);
    const QColor text = set.scheme()[AttrText].foreground;

    // Editor settings for speed, once the text is in (see tuneDocumentEditor).
    if (!ed->property("kalamoTuned").toBool()) {
        ed->setProperty("kalamoTuned", true);
        tuneDocumentEditor(ed);
    }
    applyMargin(ed, marginFromOptions(o));
    // The component keeps its whole undo history; the limit travels with the editor.
    ed->setProperty("undoLimit", o.OKI(21));
    ed->setEdgeColor(background);
    ed->setCaretForegroundColor(text);

    if (choose) {
        // The caret and anchor are saved before the highlighter is configured and restored after;
        // a caret at 0 just goes to the start, otherwise the selection from anchor to caret is set
        // again.
        const long pos = ed->SendScintilla(Sci::SCI_GETCURRENTPOS);
        const long anchor = ed->SendScintilla(Sci::SCI_GETANCHOR);
        set.configureEditorForKind(ed, ed->kindCode(), act(QStringLiteral("aWordWrap"))->isChecked(), colouringOn());
        // With colouring on, selection colours go back to the component's defaults.
        if (colouringOn()) {
            ed->resetSelectionBackgroundColor();
            ed->resetSelectionForegroundColor();
        }
        if (pos == 0)
            ed->SendScintilla(Sci::SCI_GOTOPOS, 0UL);
        else
            ed->SendScintilla(Sci::SCI_SETSEL, static_cast<unsigned long>(anchor), static_cast<long>(pos));
    }
    // An editor with no lexer gets the plain font and colours directly.
    if (!ed->lexer()) {
        ed->setFont(set.editorFont());
        ed->setColor(text);
        ed->setPaper(background);
    }
    Page->docTabBar()->setSelectedColours(background, set.scheme()[AttrReservedWord].foreground);
    // The status line is only updated for the active editor.
    if (ed == Html())
        updateStatus();
}

void TfrmMain::HtmlConfigAll()
{
    // Every open document is configured with the highlighter chosen again.
    for (int i = 0; i < documentCount(); ++i)
        if (DocEditor *ed = HtmlP(i))
            HtmlConfig(ed, true);
}

void TfrmMain::HighLightErvenyesit(bool choose)
{
    DocEditor *ed = Html();
    if (!ed)
        return;
    // The tag is normalised and written back, so later calls see the valid index.
    const int index = normalisedHighlighterIndex(m_highTag);
    m_highTag = index;
    ed->setKindCode(kindCodeForHighlighter(index));
    if (DocPage *page = pageAt(Page->currentIndex()))
        page->setHighlighterIndex(index);
    HtmlConfig(ed, choose);
    const QStringList &names = highlighterActionNames();
    // Only the action of the applied index stays checked.
    for (int i = 0; i < names.size(); ++i)
        if (QAction *a = act(names[i]))
            a->setChecked(i == index);
    if (QMenu *menu = findChild<QMenu *>(QStringLiteral("pHigh")))
        menu->setTitle(highlighterMenuCaption(act(names[index])->text()));
    if (act(QStringLiteral("mi_dynamicmenubar"))->isChecked())
        applyDynamicMenu(index);
}

void TfrmMain::mihtmlClick(int tag)
{
    m_highTag = tag;
    HighLightErvenyesit(true);
}

void TfrmMain::applyDynamicMenu(int index)
{
    // HTML commands show when the dynamic menu option is off or the HTML highlighter is chosen.
    const bool show = !act(QStringLiteral("mi_dynamicmenubar"))->isChecked() || index == HighlightHtml;
    for (QAction *a : std::as_const(m_actions))
        if (actionLevel(a) == 3)
            a->setVisible(show);
    // Menus and toolbars that hold HTML commands only go with them.
    auto htmlOnly = [](const QList<QAction *> &actions) {
        bool any = false;
        for (QAction *a : actions) {
            if (a->isSeparator() || a->menu())
                continue;
            if (a->property("level").toInt() != 3)
                return false;
            any = true;
        }
        return any;
    };
    // popHtml is left out, so its menu entry never hides.
    for (QMenu *m : findChildren<QMenu *>())
        if (m->objectName() != QLatin1String("popHtml") && htmlOnly(m->actions()))
            m->menuAction()->setVisible(show);
    for (QToolBar *tb : findChildren<QToolBar *>())
        if (htmlOnly(tb->actions()))
            tb->setVisible(show);
}

void TfrmMain::setWorkingScheme(const ColourScheme &scheme)
{
    // schemeCopies() reads the colours first when they have not been read yet.
    SchemeCopies &copies = schemeCopies();
    copies.working = scheme;
    m_highlight->set.applyScheme(scheme);
    // The new scheme reaches every open editor and the tab bar at once.
    HtmlConfigAll();
    Page->docTabBar()->setSelectedColours(m_highlight->set.editorBackground(), scheme[AttrReservedWord].foreground);
}

void TfrmMain::finishColourEditing(bool accepted)
{
    SchemeCopies &copies = schemeCopies();
    // Only an accepted edit is written back to the settings store; either way, the resulting
    // working copy is applied again.
    if (accepted) {
        copies.accept();
        Settings::instance().htmlHighlight = settingsFromScheme(copies.stored);
    } else {
        copies.revert();
    }
    setWorkingScheme(copies.working);
}

} // namespace kalamo
