#pragma once
// The byte-level colouring engine behind every highlighter. It works on raw
// UTF-8 bytes, one style number per byte, and resumes at any line start from
// the state recorded there, so an editor only restyles the lines it shows.
#include <cstdint>

namespace kalamo::highlight {

// Style numbers. 0..8 are the scheme attributes (same numbers as the
// configuration file); the rest keep colours of their own.
enum Style : unsigned char {
    StComment = 0,
    StIdentifier = 1,
    StReserved = 2,
    StSpace = 3,
    StSymbol = 4,
    StText = 5,
    StUnknown = 6,
    StValue = 7,
    StAmpersand = 8,
    StInvalid = 9,  // invalid symbols of PHP and Java: red
    StDoctype = 10, // XML document type: silver
    StMarker = 11,  // start and end markers of embedded languages
    StyleCount = 12
};

enum class LexMode : int {
    HtmlMulti, // HTML with embedded CSS, JavaScript and PHP
    HtmlPlain, // HTML alone (used with word wrap)
    JavaScript,
    Css,
    Php,
    Java,
    Xml
};

// Embedded language recorded in a line state (multi-language HTML only).
enum EmbeddedLanguage : int { LangNone = 0, LangCss = 1, LangJavaScript = 2, LangPhp = 3 };

// Line state layout: bits 0-1 embedded language, bits 2-4 HTML state (kept
// while an embedded language runs, so HTML resumes where it stopped), bits
// 8-15 the state of the language in force. 0 is the state at the document start.
inline int embeddedLanguageOf(int state) { return state & 3; }

class LineStateSink
{
public:
    virtual ~LineStateSink() = default;
    // Called at every line start after the first, with the offset of that line
    // start in the text and the state there.
    virtual void lineStart(int offset, int state) = 0;
    // Places inside a line where styling can resume from `state` as it can at
    // a line start (before a "<" in HTML or XML text, before ";", "{", "}" of
    // the code languages): a line of megabytes need not be restyled from its
    // start.  Reported at most once per resumeSpacing() bytes; 0, the default,
    // reports none.
    virtual int resumeSpacing() const { return 0; }
    virtual void resumePoint(int offset, int state) { (void)offset, (void)state; }
};

// Styles text[0, length), which starts at a line start or at a resume point in
// `state`, writing one style per byte into `styles`. Returns the state after
// the last byte.
int lexText(LexMode mode, const char *text, int length, int state, unsigned char *styles,
            LineStateSink *sink = nullptr);

} // namespace kalamo::highlight
