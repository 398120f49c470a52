#include "core/editordisplay.h"

#include "core/doceditor.h"
#include "core/highlightconfig.h"
#include "core/names.h"
#include "core/settings.h"

#include <QPalette>

namespace kalamo {

using Sci = QsciScintillaBase;

namespace {
QColor editorBackgroundSetting()
{
    return editorBackgroundColour(Settings::instance());
}

// The scheme the editors draw with: the working colours, and with the uniform
// background every attribute on the editor's background, so that characters
// and the empty area around them are one colour.
ColourScheme shownScheme(const ColourScheme &working)
{
    if (!uniformEditorBackground(Settings::instance().options()))
        return working;
    ColourScheme s = working;
    for (int i = 0; i < SchemeAttributeCount; ++i)
        s[i].background = QColor();
    return s;
}
} // namespace

EditorDisplay::EditorDisplay(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("editorDisplay"));
    connect(&Settings::instance(), &Settings::changed, this, &EditorDisplay::HtmlConfigAll);
}

void EditorDisplay::readColours()
{
    if (m_coloursRead)
        return;
    m_coloursRead = true;
    Settings &s = Settings::instance();
    m_copies.stored = schemeFromSettings(s.htmlHighlight);
    m_copies.working = m_copies.stored;
    // From now on the settings store holds the stored copy, so that exit writes it.
    s.htmlHighlight = settingsFromScheme(m_copies.stored);
    m_set.applyScheme(shownScheme(m_copies.working));
}

HighlighterSet &EditorDisplay::highlighters()
{
    readColours();
    return m_set;
}

SchemeCopies &EditorDisplay::schemeCopies()
{
    readColours();
    return m_copies;
}

bool EditorDisplay::colouringOn() const
{
    return Settings::instance().options().OKB(OptColouring);
}

QColor EditorDisplay::tabBackground() const
{
    return m_set.editorBackground();
}

QColor EditorDisplay::tabText() const
{
    return m_set.scheme()[AttrReservedWord].foreground;
}

void EditorDisplay::follow(DocEditor *ed)
{
    for (const QPointer<DocEditor> &p : std::as_const(m_editors))
        if (p == ed)
            return;
    m_editors.removeAll(nullptr);
    m_editors.append(ed);
}

void EditorDisplay::HighLighterfrissit()
{
    // Every language's highlighter takes its colours from the one scheme.
    HighlighterSet &set = highlighters();
    set.applyScheme(shownScheme(m_copies.working));
    set.setEditorBackground(editorBackgroundSetting());
    emit tabColoursChanged();
}

void EditorDisplay::setWordWrap(bool on)
{
    m_wordWrap = on;
    m_editors.removeAll(nullptr);
    for (const QPointer<DocEditor> &ed : std::as_const(m_editors)) {
        ed->setWrapMode(on ? QsciScintilla::WrapWord : QsciScintilla::WrapNone);
        // HTML: the plain highlighter with wrap on, the multi-language one with wrap off.
        if (ed->kindCode() == KindHtml)
            HtmlConfig(ed, true);
    }
}

void EditorDisplay::prepare(DocEditor *ed, int index)
{
    if (!ed)
        return;
    follow(ed);
    if (m_wordWrap)
        ed->setWrapMode(QsciScintilla::WrapWord);
    if (index < HighlightHtml || index > HighlightText)
        return;
    highlighters().configureEditor(ed, index, m_wordWrap, colouringOn());
}

void EditorDisplay::HtmlConfig(DocEditor *ed, bool choose)
{
    if (!ed)
        return;
    follow(ed);
    HighlighterSet &set = highlighters();
    const OptionTable &o = Settings::instance().options();
    const QFont font = editorFontFromOptions(o);
    if (font != set.editorFont())
        set.setEditorFont(font);
    const QColor background = editorBackgroundSetting();
    if (background != set.editorBackground())
        set.setEditorBackground(background);
    // The uniform background switch takes effect at once.
    const ColourScheme scheme = shownScheme(m_copies.working);
    if (!(scheme == set.scheme()))
        set.applyScheme(scheme);
    const QColor text = set.scheme()[AttrText].foreground;

    // Editor settings for speed, once the text is in (see tuneDocumentEditor).
    if (!ed->property("kalamoTuned").toBool()) {
        ed->setProperty("kalamoTuned", true);
        tuneDocumentEditor(ed);
    }
    // The component keeps its whole undo history; the limit travels with the editor.
    ed->setProperty("undoLimit", o.OKI(OptUndoLimit));
    ed->setEdgeColor(background);
    ed->setCaretForegroundColor(text);

    if (choose) {
        const long pos = ed->SendScintilla(Sci::SCI_GETCURRENTPOS);
        const long anchor = ed->SendScintilla(Sci::SCI_GETANCHOR);
        set.configureEditor(ed, highlighterForKind(ed->kindCode()), m_wordWrap, colouringOn());
        // Caret and selection stay; they are put back (without scrolling,
        // which would lay out the caret's line before it is highlighted) only
        // when the highlighter change moved them.
        if (ed->SendScintilla(Sci::SCI_GETCURRENTPOS) != pos || ed->SendScintilla(Sci::SCI_GETANCHOR) != anchor) {
            ed->SendScintilla(Sci::SCI_SETANCHOR, static_cast<unsigned long>(anchor));
            ed->SendScintilla(Sci::SCI_SETCURRENTPOS, static_cast<unsigned long>(pos));
        }
    }
    if (!ed->lexer()) {
        ed->setFont(set.editorFont());
        ed->setColor(text);
        ed->setPaper(background);
    }
    // The system's selection colours, set outright: reset, the editor would
    // not draw the selection at all.
    const QPalette palette = ed->palette();
    ed->setSelectionBackgroundColor(palette.color(QPalette::Active, QPalette::Highlight));
    ed->setSelectionForegroundColor(palette.color(QPalette::Active, QPalette::HighlightedText));
    // The margin last: a highlighter change resets the editor's styles, the
    // margin's colour with them.
    applyMargin(ed, marginFromOptions(o));
    emit tabColoursChanged();
    emit configured(ed);
}

void EditorDisplay::HtmlConfigAll()
{
    m_editors.removeAll(nullptr);
    const QList<QPointer<DocEditor>> editors = m_editors;
    for (const QPointer<DocEditor> &ed : editors)
        if (ed)
            HtmlConfig(ed, true);
}

int EditorDisplay::applyHighlighter(DocPage *page, int indexIn, bool choose)
{
    const int index = normalisedHighlighterIndex(indexIn);
    DocEditor *ed = page ? page->editor() : nullptr;
    if (!ed)
        return index;
    ed->setKindCode(kindForHighlighter(index));
    page->setHighlighterIndex(index);
    HtmlConfig(ed, choose);
    return index;
}

void EditorDisplay::setWorkingScheme(const ColourScheme &scheme)
{
    SchemeCopies &copies = schemeCopies();
    copies.working = scheme;
    m_set.applyScheme(shownScheme(scheme));
    HtmlConfigAll();
    emit tabColoursChanged();
}

void EditorDisplay::finishColourEditing(bool accepted)
{
    SchemeCopies &copies = schemeCopies();
    if (accepted) {
        copies.accept();
        Settings::instance().htmlHighlight = settingsFromScheme(copies.stored);
    } else {
        copies.revert();
    }
    setWorkingScheme(copies.working);
}

} // namespace kalamo
