#pragma once
// The program's own highlighter for one editor: styles only the range the
// editor asks for, resuming from the state recorded at the line start.
#include "core/highlight/colourscheme.h"
#include "core/highlight/scanner.h"

#include <Qsci/qscilexercustom.h>

#include <vector>

namespace kalamo {

class KalamoLexer : public QsciLexerCustom
{
    Q_OBJECT
public:
    explicit KalamoLexer(highlight::LexMode mode, QObject *parent = nullptr);

    highlight::LexMode mode() const { return m_mode; }

    const char *language() const override;
    QString description(int style) const override;
    void styleText(int start, int end) override;

    int defaultStyle() const override { return highlight::StText; }
    QColor defaultColor(int style) const override;
    QColor defaultPaper(int style) const override;
    QFont defaultFont(int style) const override;
    bool defaultEolFill(int style) const override;

    // Colours every style from the scheme on the given editor background and font.
    void applyLook(const ColourScheme &scheme, const QColor &editorBackground, const QFont &editorFont);

    // Colour, paper and font a style takes with the look last applied.
    QColor styleColour(int style) const;
    QColor stylePaper(int style) const;
    QFont styleFont(int style) const;

    // Bytes styled so far, and the last range styled (for measurements and tests).
    qint64 bytesStyled() const { return m_bytesStyled; }
    int lastStyledStart() const { return m_lastStart; }
    int lastStyledEnd() const { return m_lastEnd; }

private:
    highlight::LexMode m_mode;
    ColourScheme m_scheme = ColourScheme::defaults();
    QColor m_background = Qt::black;
    QFont m_font;
    bool m_lookApplied = false;
    std::vector<unsigned char> m_styles;
    // Resume points inside lines (position, state), ascending; those at or
    // after the first unstyled position are dropped before they are used.
    std::vector<std::pair<int, int>> m_resume;
    qint64 m_bytesStyled = 0;
    int m_lastStart = -1;
    int m_lastEnd = -1;
};

} // namespace kalamo
