/*
 * A custom component lexer that hands byte classification to lexText and writes the resulting
 * styles into the editor. Each pass runs from a line start, or from the last resume point recorded
 * inside that line, to the next line start after the requested range. End-of-line states go into
 * the editor's per-line state slots through a LineStates sink, and resume points inside long lines
 * are kept in m_resume; both let a later pass restart without rescanning from the document start.
 * applyLook caches the scheme, background and font, pushes them into every style, and skips the
 * work when none of them changed.
 */
#include "core/highlight/kalamolexer.h"

#include <Qsci/qsciscintilla.h>

#include <algorithm>
#include <climits>

namespace kalamo {

using namespace highlight;

KalamoLexer::KalamoLexer(LexMode mode, QObject *parent)
    : QsciLexerCustom(parent), m_mode(mode)
{
}

const char *KalamoLexer::language() const
{
    switch (m_mode) {
    case LexMode::HtmlMulti: return "HTML";
    case LexMode::HtmlPlain: return "HTML (plain)";
    case LexMode::JavaScript: return "JavaScript";
    case LexMode::Css: return "CSS";
    case LexMode::Php: return "PHP";
    case LexMode::Java: return "Java";
    case LexMode::Xml: return "XML";
    }
    // Reached only for a mode value outside the listed cases.
    return "HTML";
}

QString KalamoLexer::description(int style) const
{
    switch (style) {
    case StComment: return QStringLiteral("Comment");
    case StIdentifier: return QStringLiteral("Identifier");
    case StReserved: return QStringLiteral("Reserved word");
    case StSpace: return QStringLiteral("Space");
    case StSymbol: return QStringLiteral("Symbol");
    case StText: return QStringLiteral("Text");
    case StUnknown: return QStringLiteral("Unknown word");
    case StValue: return QStringLiteral("Value");
    case StAmpersand: return QStringLiteral("Escaped ampersand");
    case StInvalid: return QStringLiteral("Invalid symbol");
    case StDoctype: return QStringLiteral("Document type");
    case StMarker: return QStringLiteral("Marker");
    default: return QString();
    }
}

QColor KalamoLexer::styleColour(int style) const
{
    // Styles below SchemeAttributeCount read the scheme directly and higher ones get fixed
    // colours; -1, used for the default style, falls to the scheme's text colour.
    if (style >= 0 && style < SchemeAttributeCount)
        return m_scheme[style].foreground;
    switch (style) {
    case StInvalid: return QColor(255, 0, 0);
    case StDoctype: return QColor(192, 192, 192);
    case StMarker: return m_scheme[AttrReservedWord].foreground;
    default: return m_scheme[AttrText].foreground;
    }
}

QColor KalamoLexer::stylePaper(int style) const
{
    // An invalid background in the scheme means the attribute has no paper of its own, so the
    // editor background shows through.
    if (style >= 0 && style < SchemeAttributeCount && m_scheme[style].background.isValid())
        return m_scheme[style].background;
    return m_background;
}

QFont KalamoLexer::styleFont(int style) const
{
    if (style >= 0 && style < SchemeAttributeCount)
        return fontWithStyle(m_font, m_scheme[style].style);
    // Markers outside the scheme's range are drawn bold; every other such style, -1 included, gets
    // the editor font with style bits 0.
    if (style == StMarker)
        return fontWithStyle(m_font, StyleBold);
    return fontWithStyle(m_font, 0);
}

QColor KalamoLexer::defaultColor(int style) const { return styleColour(style); }
QColor KalamoLexer::defaultPaper(int style) const { return stylePaper(style); }
QFont KalamoLexer::defaultFont(int style) const { return styleFont(style); }
bool KalamoLexer::defaultEolFill(int) const { return false; }

void KalamoLexer::applyLook(const ColourScheme &scheme, const QColor &editorBackground, const QFont &editorFont)
{
    // Every style setter makes the editor measure its text anew (for a line of
    // megabytes that takes seconds), so the same look is not set again.
    if (m_lookApplied && scheme == m_scheme && editorBackground == m_background && editorFont == m_font)
        return;
    // The flag makes the first call always apply the look, even when the arguments equal the
    // initial member values.
    m_lookApplied = true;
    m_scheme = scheme;
    m_background = editorBackground;
    m_font = editorFont;
    setDefaultColor(styleColour(-1));
    setDefaultPaper(m_background);
    setDefaultFont(styleFont(-1));
    // Each setter signals the attached editor, which recolours without relexing.
    for (int s = 0; s < StyleCount; ++s) {
        setColor(styleColour(s), s);
        setPaper(stylePaper(s), s);
        setFont(styleFont(s), s);
    }
    // STYLE_DEFAULT gets the same colour, paper and font that style -1 resolves to: text colour,
    // editor background and the editor font with style bits 0.
    setColor(styleColour(-1), QsciScintillaBase::STYLE_DEFAULT);
    setPaper(m_background, QsciScintillaBase::STYLE_DEFAULT);
    setFont(styleFont(-1), QsciScintillaBase::STYLE_DEFAULT);
}

namespace {
// Resume points are kept this far apart: restyling after a change in a long
// line starts at most this far before the change.
constexpr int kResumeSpacing = 4096;

// Bridges lexText's callbacks to one editor. Line states go into the editor's per-line slots, and
// resume points go into the lexer's vector as absolute document positions.
class LineStates : public LineStateSink
{
public:
    LineStates(QsciScintilla *editor, int firstLine, int from, std::vector<std::pair<int, int>> &resume)
        : m_editor(editor), m_line(firstLine), m_from(from), m_resume(resume)
    {
    }
    void lineStart(int, int state) override
    {
        // lexText reports each state at the start of the line that follows a line end, so the
        // pre-increment stores the first call's state on firstLine + 1, the line that state opens.
        m_editor->SendScintilla(QsciScintillaBase::SCI_SETLINESTATE, static_cast<unsigned long>(++m_line),
                                static_cast<long>(state));
    }
    int resumeSpacing() const override { return kResumeSpacing; }
    // lexText gives offsets relative to the range it was handed, so m_from turns them into
    // document positions; e.g. from 10000 and offset 4096 store 14096.
    void resumePoint(int offset, int state) override { m_resume.emplace_back(m_from + offset, state); }

private:
    QsciScintilla *m_editor;
    int m_line;
    int m_from;
    std::vector<std::pair<int, int>> &m_resume;
};
} // namespace

void KalamoLexer::styleText(int start, int end)
{
    // With no attached editor there is nothing to style or to store states in.
    QsciScintilla *ed = editor();
    if (!ed)
        return;
    using B = QsciScintillaBase;
    const int length = int(ed->SendScintilla(B::SCI_GETLENGTH));
    end = qMin(end, length);
    if (start < 0)
        start = 0;
    // Start at a line start, or at the last resume point in that line before
    // the first position that is not styled (text after it may have changed);
    // stop at the next line start.
    const int firstLine = int(ed->SendScintilla(B::SCI_LINEFROMPOSITION, static_cast<unsigned long>(start)));
    // Rewinding to the line start makes lexing begin exactly where the stored line state applies.
    start = int(ed->SendScintilla(B::SCI_POSITIONFROMLINE, static_cast<unsigned long>(firstLine)));
    if (end <= start)
        return;
    const int lastLine = int(ed->SendScintilla(B::SCI_LINEFROMPOSITION, static_cast<unsigned long>(end - 1)));
    const int lineCount = int(ed->SendScintilla(B::SCI_GETLINECOUNT));
    // The pass ends at the next line start, or at the document end on the last line, so it always
    // finishes on a line boundary with the next line's state written.
    const int stop = lastLine + 1 < lineCount
        ? int(ed->SendScintilla(B::SCI_POSITIONFROMLINE, static_cast<unsigned long>(lastLine + 1)))
        : length;
    int state = firstLine > 0
        ? int(ed->SendScintilla(B::SCI_GETLINESTATE, static_cast<unsigned long>(firstLine)))
        : 0;
    const int styled = int(ed->SendScintilla(B::SCI_GETENDSTYLED));
    // Points at or after the first unstyled position may describe text that has since changed, so
    // they are erased. The INT_MIN in the key sorts before any real entry at styled, so points
    // exactly at styled go too.
    auto valid = std::lower_bound(m_resume.begin(), m_resume.end(), std::pair<int, int>(styled, INT_MIN));
    m_resume.erase(valid, m_resume.end());
    // A surviving point past the line start lets lexing begin mid-line; e.g. a line start of 0
    // with points at 4096 and 8192 and styled at 9000 starts at 8192 with that point's state.
    if (!m_resume.empty() && m_resume.back().first > start) {
        start = m_resume.back().first;
        state = m_resume.back().second;
    }
    while (!m_resume.empty() && m_resume.back().first > start)
        m_resume.pop_back();
    const int span = stop - start;
    // Only the gap of the range is closed, not the whole document's.
    const char *text = reinterpret_cast<const char *>(
        ed->SendScintilla(B::SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), static_cast<long>(span)));
    if (!text)
        return;
    // The buffer only grows here and is reused across calls, avoiding one allocation per
    // keystroke.
    if (m_styles.size() < size_t(span))
        m_styles.resize(size_t(span));
    LineStates sink(ed, firstLine, start, m_resume);
    lexText(m_mode, text, span, state, m_styles.data(), &sink);
    ed->SendScintilla(B::SCI_STARTSTYLING, static_cast<unsigned long>(start), 0L);
    ed->SendScintilla(B::SCI_SETSTYLINGEX, static_cast<uintptr_t>(span),
                      reinterpret_cast<const char *>(m_styles.data()));
    // When more than 1 MiB is held and this pass was under 64 KiB, the buffer is swapped for a 64
    // KiB one, so one full-document pass does not keep its memory; a later large pass grows it
    // again.
    if (m_styles.size() > (1u << 20) && span < (1 << 16))
        std::vector<unsigned char>(size_t(1) << 16).swap(m_styles); // give back a big buffer
    // These counters change nothing in styling; they only feed bytesStyled(), lastStyledStart()
    // and lastStyledEnd().
    m_bytesStyled += span;
    m_lastStart = start;
    m_lastEnd = stop;
}

} // namespace kalamo
