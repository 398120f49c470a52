#pragma once
// The highlighters of all editors, coloured by one shared scheme.
#include "core/highlight/colourscheme.h"
#include "core/highlight/kalamolexer.h"
#include "core/kinds.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <optional>

class QsciLexer;
class QsciScintilla;

namespace kalamo {

// The lexing mode a document gets, or none (plain text).
std::optional<highlight::LexMode> lexModeFor(int highlighterIndex, bool wordWrap, bool colouringOn);

class HighlighterSet : public QObject
{
    Q_OBJECT
public:
    explicit HighlighterSet(QObject *parent = nullptr);

    // The scheme in use (the working copy); every lexer made here follows it.
    const ColourScheme &scheme() const { return m_scheme; }
    void applyScheme(const ColourScheme &scheme);

    // Editor background (Editor/BackGroundColor) and editor font (face, size, style).
    QColor editorBackground() const { return m_background; }
    void setEditorBackground(const QColor &colour);
    QFont editorFont() const { return m_font; }
    void setEditorFont(const QFont &font);

    // A new lexer for one editor (a lexer serves one editor at a time), owned
    // by `owner` and kept coloured by this set; nullptr for plain text.
    QsciLexer *lexerFor(int highlighterIndex, bool wordWrap, bool colouringOn, QObject *owner = nullptr);

    // Gives the editor its highlighter: reuses its lexer when the mode stays,
    // otherwise replaces it; with no highlighter all colour goes (plain text in
    // the scheme's text colour on the editor background).
    void configureEditor(QsciScintilla *editor, int highlighterIndex, bool wordWrap, bool colouringOn);
    void configureEditorForKind(QsciScintilla *editor, int kindCode, bool wordWrap, bool colouringOn);

    // Lexers alive and coloured by this set.
    QList<KalamoLexer *> lexers() const;

private:
    void reapply();
    KalamoLexer *makeLexer(highlight::LexMode mode, QObject *owner);

    ColourScheme m_scheme = ColourScheme::defaults();
    QColor m_background = Qt::black;
    QFont m_font;
    QList<QPointer<KalamoLexer>> m_lexers;
};

} // namespace kalamo
