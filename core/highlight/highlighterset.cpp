/*
 * Maps a highlighter index, the word-wrap flag and the colouring switch to a lexing mode, and
 * keeps every lexer it creates coloured by one shared scheme, background and font. Lexers are
 * tracked through QPointer, so ones deleted by their owners drop out of the list. Each setter
 * stores its value and pushes the whole look to all live lexers. configureEditor keeps an editor's
 * lexer when the mode is unchanged. Otherwise it detaches the lexer, deletes it when this set made
 * it and the editor owns it, and then attaches a new lexer or plain colours.
 */
#include "core/highlight/highlighterset.h"

#include <Qsci/qsciscintilla.h>

namespace kalamo {

using highlight::LexMode;

std::optional<LexMode> lexModeFor(int highlighterIndex, bool wordWrap, bool colouringOn)
{
    if (!colouringOn)
        return std::nullopt;
    // With word wrap on, HTML gets the single-language mode instead of the one with embedded
    // languages; any index that matches none of the listed cases gives plain text.
    switch (normalisedHighlighterIndex(highlighterIndex)) {
    case HighlightHtml: return wordWrap ? LexMode::HtmlPlain : LexMode::HtmlMulti;
    case HighlightJavaScript: return LexMode::JavaScript;
    case HighlightPhp: return LexMode::Php;
    case HighlightCss: return LexMode::Css;
    case HighlightJava: return LexMode::Java;
    case HighlightXml: return LexMode::Xml;
    default: return std::nullopt;
    }
}

HighlighterSet::HighlighterSet(QObject *parent) : QObject(parent)
{
    // The monospace family with the TypeWriter hint asks Qt for a fixed-pitch face even when no
    // font has that exact family name.
    m_font.setFamily(QStringLiteral("Monospace"));
    m_font.setStyleHint(QFont::TypeWriter);
    m_font.setPointSize(10);
}

void HighlighterSet::applyScheme(const ColourScheme &scheme)
{
    m_scheme = scheme;
    reapply();
}

void HighlighterSet::setEditorBackground(const QColor &colour)
{
    m_background = colour;
    reapply();
}

void HighlighterSet::setEditorFont(const QFont &font)
{
    m_font = font;
    reapply();
}

QList<KalamoLexer *> HighlighterSet::lexers() const
{
    QList<KalamoLexer *> out;
    for (const auto &l : m_lexers)
        if (l)
            out.append(l);
    return out;
}

void HighlighterSet::reapply()
{
    // Lexers deleted by their owners leave null QPointers; pruning them first means the loop
    // dereferences only live lexers.
    m_lexers.removeAll(QPointer<KalamoLexer>());
    for (const auto &l : std::as_const(m_lexers))
        l->applyLook(m_scheme, m_background, m_font);
}

KalamoLexer *HighlighterSet::makeLexer(LexMode mode, QObject *owner)
{
    auto *lexer = new KalamoLexer(mode, owner);
    lexer->applyLook(m_scheme, m_background, m_font);
    // Pruning here too stops dead entries from piling up when many lexers are made between
    // reapplies.
    m_lexers.removeAll(QPointer<KalamoLexer>());
    m_lexers.append(lexer);
    return lexer;
}

QsciLexer *HighlighterSet::lexerFor(int highlighterIndex, bool wordWrap, bool colouringOn, QObject *owner)
{
    const auto mode = lexModeFor(highlighterIndex, wordWrap, colouringOn);
    return mode ? makeLexer(*mode, owner) : nullptr;
}

void HighlighterSet::configureEditor(QsciScintilla *editor, int highlighterIndex, bool wordWrap, bool colouringOn)
{
    if (!editor)
        return;
    const auto mode = lexModeFor(highlighterIndex, wordWrap, colouringOn);
    auto *current = qobject_cast<KalamoLexer *>(editor->lexer());
    // Only lexers made by this set count as ours; a KalamoLexer made elsewhere is detached below
    // but never deleted here.
    const bool ours = current && m_lexers.contains(QPointer<KalamoLexer>(current));
    if (mode && ours && current->mode() == *mode) {
        current->applyLook(m_scheme, m_background, m_font);
        return;
    }
    // The editor is detached first, so it never holds a pointer to the lexer deleted on the next
    // line.
    editor->setLexer(nullptr);
    // The lexer is deleted only when the editor is its parent; one owned by something else is left
    // to its owner and pruned from m_lexers once it dies.
    if (ours && current->parent() == editor)
        delete current;
    if (mode) {
        editor->setLexer(makeLexer(*mode, editor));
    } else {
        // Styles left by the previous lexer are cleared, since in plain text no lexer will ever
        // restyle them.
        editor->SendScintilla(QsciScintillaBase::SCI_CLEARDOCUMENTSTYLE);
        editor->setFont(m_font);
        editor->setColor(m_scheme[AttrText].foreground);
        editor->setPaper(m_background);
    }
}

void HighlighterSet::configureEditorForKind(QsciScintilla *editor, int kindCode, bool wordWrap, bool colouringOn)
{
    configureEditor(editor, highlighterForKind(kindCode), wordWrap, colouringOn);
}

} // namespace kalamo
