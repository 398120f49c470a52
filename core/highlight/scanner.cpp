/*
 * Gives each byte of a text range a highlight style for one of several languages, working line by
 * line and carrying a packed integer state across line ends so a later call can resume at any line
 * start. lexText splits the range at CR, LF or CRLF and calls lexLine on each line's content.
 * endOfLine then closes constructs that cannot span lines and styles the line-end bytes, and the
 * state for the next line goes to the sink. Each language is a small state machine, and the
 * embedded-HTML mode hands the text between start and end markers to the CSS, JavaScript or PHP
 * lexer. Resume points inside lines, spaced apart, let restyling of a long line begin part-way
 * along.
 */
#include "core/highlight/scanner.h"

#include "core/highlight/keywords.h"

#include <cstring>

namespace kalamo::highlight {

namespace {

using uchar = unsigned char;

// CR and LF are not blanks; lexText removes them before any lexer runs and styles them itself.
inline bool isBlank(uchar c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }
inline bool isDigit(uchar c) { return c >= '0' && c <= '9'; }
// OR-ing with 0x20 maps A to Z onto a to z and leaves lower-case letters alone; no other byte
// lands in that range, so this matches exactly the ASCII letters.
inline bool isAlpha(uchar c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }
inline bool isAlnum(uchar c) { return isAlpha(c) || isDigit(c); }
inline bool isHex(uchar c) { return isDigit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'); }
inline uchar lower(uchar c) { return (c >= 'A' && c <= 'Z') ? uchar(c + 32) : c; }
// Letters of code identifiers; bytes of multi-byte characters count as letters.
inline bool isWordStart(uchar c) { return isAlpha(c) || c == '_' || c >= 0x80; }
inline bool isWordChar(uchar c) { return isAlnum(c) || c == '_' || c >= 0x80; }

// An empty or reversed span writes nothing, so callers can pass an end that equals the start.
inline void fill(uchar *st, int from, int to, uchar style)
{
    if (to > from)
        std::memset(st + from, style, size_t(to - from));
}

inline int spanBlanks(const char *p, int i, int to)
{
    while (i < to && isBlank(uchar(p[i])))
        ++i;
    return i;
}

// Position of `seq` in p[i, to), or -1.
inline int findSeq(const char *p, int i, int to, const char *seq, int n)
{
    // memchr finds each candidate first byte, and its length is cut so that a match cannot run
    // past to; e.g. with to - i = 10 and n = 3 it searches 8 bytes. After a miss the search
    // restarts one byte after the candidate.
    while (i + n <= to) {
        const void *q = std::memchr(p + i, seq[0], size_t(to - i - n + 1));
        if (!q)
            return -1;
        const int at = int(static_cast<const char *>(q) - p);
        if (std::memcmp(p + at, seq, size_t(n)) == 0)
            return at;
        i = at + 1;
    }
    return -1;
}

// Does p[i, to) start with `lowerSeq` ignoring ASCII case?
inline bool startsCi(const char *p, int i, int to, const char *lowerSeq, int n)
{
    // The pattern must already be lower case; only the text side is folded.
    if (to - i < n)
        return false;
    for (int k = 0; k < n; ++k)
        if (lower(uchar(p[i + k])) != uchar(lowerSeq[k]))
            return false;
    return true;
}

// Scans a quoted string body from i (after the opening quote); backslash
// escapes the next byte. Returns the end (after the closing quote when found).
inline int scanQuoted(const char *p, int i, int to, char quote, bool escapes, bool &closed)
{
    closed = false;
    while (i < to) {
        const char c = p[i];
        // A backslash skips itself and the byte after it, so an escaped quote does not close the
        // string; if this steps past to, the loop ends and to is returned with closed still false.
        if (escapes && c == '\\') {
            i += 2;
            continue;
        }
        ++i;
        if (c == quote) {
            closed = true;
            return i;
        }
    }
    return to;
}

// End of a character reference starting at p[i] == '&' ("&name;", "&#233;",
// "&#xE9;"), or -1 when there is none.
inline int referenceEnd(const char *p, int i, int to)
{
    int j = i + 1;
    if (j < to && p[j] == '#') {
        ++j;
        // After "&#", an x or X moves the digit start one byte further, and that shift is how hex
        // is detected. E.g. "&#xE9;" gives digitsFrom = i + 3 and hex true, and the function
        // returns i + 6.
        const int digitsFrom = (j < to && (p[j] | 0x20) == 'x') ? ++j : j;
        const bool hex = digitsFrom != i + 2;
        while (j < to && (hex ? isHex(uchar(p[j])) : isDigit(uchar(p[j]))))
            ++j;
        // "&#" or "&#x" with no digits is not a reference, and the caller styles the '&' as text.
        if (j == digitsFrom)
            return -1;
    } else {
        if (j >= to || !isAlpha(uchar(p[j])))
            return -1;
        // The name is capped at 32 characters (MaxWordLength); a longer name stops without
        // reaching ';' and is not a reference.
        while (j < to && isAlnum(uchar(p[j])) && j - i <= int(KeywordSet::MaxWordLength))
            ++j;
    }
    // The terminating ';' is required, so "&amp" without it is plain text.
    return (j < to && p[j] == ';') ? j + 1 : -1;
}

// Packs a state into one int: bits 0 to 1 hold the embedded language, bits 2 to 4 the HTML state,
// and bits 8 to 15 the language's own sub-state. E.g. pack(1, 2, 5) = 1 + 8 + 1280 = 1289.
inline int pack(int lang, int html, int sub) { return (lang & 3) | ((html & 7) << 2) | ((sub & 0xFF) << 8); }
inline int htmlOf(int state) { return (state >> 2) & 7; }
inline int subOf(int state) { return (state >> 8) & 0xFF; }

// Reports resume points to the sink, spaced apart; `lang` and `html` are the
// parts of the state around the language being scanned.
struct Resume
{
    LineStateSink *sink = nullptr;
    int spacing = 0;
    int next = 0;
    int lang = 0;
    int html = 0;
    void state(int offset, int state)
    {
        // A candidate closer than spacing to the last reported one is dropped. Since lexText
        // starts next at spacing, no point is reported within spacing of the range start; e.g.
        // with spacing 4096, one reported at 5000 sets the next allowed offset to 9096.
        if (offset >= next) {
            sink->resumePoint(offset, state);
            next = offset + spacing;
        }
    }
    // The sub-state is packed with the language and HTML state recorded around the scan, so
    // resuming at this point restores all three.
    void sub(int offset, int sub) { state(offset, pack(lang, html, sub)); }
};

// Before these a code token has ended and a new one starts, whatever came before.
inline bool endsStatement(uchar c) { return c == ';' || c == '{' || c == '}'; }

// ---------------------------------------------------------------- HTML
enum { H_TEXT = 0, H_TAG = 1, H_VALUE = 2, H_DQ = 3, H_SQ = 4, H_COMMENT = 5 };

// Tag names may contain ':', '.' and '-', so names such as "svg:rect" or "my-widget" stay one
// token.
inline bool isTagNameChar(uchar c) { return isAlnum(c) || c == '_' || c == ':' || c == '.' || c == '-' || c >= 0x80; }
inline bool endsAttributeName(uchar c)
{
    // '<' and both quote characters also end an attribute name, so a malformed tag cannot swallow
    // the next one into a name.
    return isBlank(c) || c == '=' || c == '>' || c == '/' || c == '"' || c == '\'' || c == '<';
}

// Styles p[i, to) as HTML. h carries the HTML state in and out, so a comment, a quoted value or an
// open tag continues on the next line.
void lexHtml(const char *p, int i, int to, int &h, uchar *st, Resume *r)
{
    while (i < to) {
        const uchar c = uchar(p[i]);
        switch (h) {
        case H_COMMENT: {
            // A comment with no "-->" in this range is styled to the end, and h stays H_COMMENT
            // for the next line.
            const int e = findSeq(p, i, to, "-->", 3);
            const int stop = e < 0 ? to : e + 3;
            fill(st, i, stop, StComment);
            i = stop;
            if (e >= 0)
                h = H_TEXT;
            break;
        }
        case H_DQ:
        case H_SQ: {
            // HTML attribute values have no escapes, so the value closes at the next matching
            // quote and memchr is enough to find it.
            const void *q = std::memchr(p + i, h == H_DQ ? '"' : '\'', size_t(to - i));
            const int stop = q ? int(static_cast<const char *>(q) - p) + 1 : to;
            fill(st, i, stop, StValue);
            i = stop;
            if (q)
                h = H_TAG;
            break;
        }
        case H_VALUE:
            if (isBlank(c)) {
                const int j = spanBlanks(p, i, to);
                fill(st, i, j, StSpace);
                i = j;
            } else if (c == '"' || c == '\'') {
                st[i++] = StValue;
                h = c == '"' ? H_DQ : H_SQ;
            } else if (c == '>') {
                // '>' is not consumed here; the tag state styles it as a symbol on the next round
                // and returns to text.
                h = H_TAG;
            } else {
                // An unquoted value runs to the next blank or '>', then the state goes back to the
                // tag.
                int j = i;
                while (j < to && !isBlank(uchar(p[j])) && p[j] != '>')
                    ++j;
                fill(st, i, j, StValue);
                i = j;
                h = H_TAG;
            }
            break;
        case H_TAG:
            if (isBlank(c)) {
                const int j = spanBlanks(p, i, to);
                fill(st, i, j, StSpace);
                i = j;
            } else if (c == '>') {
                st[i++] = StSymbol;
                h = H_TEXT;
            } else if (c == '=') {
                st[i++] = StSymbol;
                h = H_VALUE;
            } else if (c == '"' || c == '\'') {
                st[i++] = StValue;
                h = c == '"' ? H_DQ : H_SQ;
            } else if (c == '/' || c == '<' || c == '?') {
                st[i++] = StSymbol;
            } else {
                // Any other byte starts an attribute name running to the next name-ending byte;
                // starting j at i + 1 guarantees progress even when that first byte itself would
                // end a name.
                int j = i + 1;
                while (j < to && !endsAttributeName(uchar(p[j])))
                    ++j;
                fill(st, i, j, StIdentifier);
                i = j;
            }
            break;
        default: // H_TEXT
            if (c == '<') {
                // A '<' in text is a resume point, since nothing is open there and the HTML state
                // is plain text.
                if (r)
                    r->state(i, pack(r->lang, H_TEXT, 0));
                // "<!--" needs four bytes inside the range; a shorter remainder falls through to
                // the tag check.
                if (i + 3 < to && p[i + 1] == '!' && p[i + 2] == '-' && p[i + 3] == '-') {
                    fill(st, i, i + 4, StComment);
                    i += 4;
                    h = H_COMMENT;
                    break;
                }
                const uchar n = i + 1 < to ? uchar(p[i + 1]) : 0;
                // '<' followed by a letter, '/', '!' or '?' opens a tag; any other '<', as in "a <
                // b", is plain text.
                if (isAlpha(n) || n == '/' || n == '!' || n == '?') {
                    st[i] = StSymbol;
                    const int nameFrom = i + 1;
                    // The name span starts at the byte after '<', so a leading '/', '!' or '?'
                    // belongs to it. "</div" spans "/div" and the slash is stripped before lookup;
                    // "<!doctype" keeps its '!' and matches the list entry.
                    int j = nameFrom + 1;
                    while (j < to && isTagNameChar(uchar(p[j])))
                        ++j;
                    const char *w = p + nameFrom;
                    size_t len = size_t(j - nameFrom);
                    if (*w == '/') {
                        ++w;
                        --len;
                    }
                    // Names not in the list, e.g. "?xml" or custom elements, get the unknown-word
                    // style.
                    fill(st, nameFrom, j, htmlTags().contains(w, len) ? StReserved : StUnknown);
                    i = j;
                    h = H_TAG;
                } else {
                    st[i++] = StText;
                }
            } else if (c == '&') {
                const int e = referenceEnd(p, i, to);
                if (e > 0) {
                    fill(st, i, e, StAmpersand);
                    i = e;
                } else {
                    st[i++] = StText;
                }
            } else if (isBlank(c)) {
                const int j = spanBlanks(p, i, to);
                fill(st, i, j, StSpace);
                i = j;
            } else {
                // Text runs end at '<', '&' or a blank, so each of these is looked at on its own.
                int j = i + 1;
                while (j < to && p[j] != '<' && p[j] != '&' && !isBlank(uchar(p[j])))
                    ++j;
                fill(st, i, j, StText);
                i = j;
            }
            break;
        }
    }
}

// ---------------------------------------------------------------- JavaScript
enum { J_DEFAULT = 0, J_BLOCK = 1, J_DQ = 2, J_SQ = 3, J_TEMPLATE = 4 };

// Styles p[i, to) as JavaScript. s records an open block comment or one of three string kinds, so
// these continue into the next call.
void lexJavaScript(const char *p, int i, int to, int &s, uchar *st, Resume *r)
{
    while (i < to) {
        if (s == J_BLOCK) {
            const int e = findSeq(p, i, to, "*/", 2);
            const int stop = e < 0 ? to : e + 2;
            fill(st, i, stop, StComment);
            i = stop;
            if (e >= 0)
                s = J_DEFAULT;
            continue;
        }
        if (s != J_DEFAULT) {
            bool closed;
            // J_TEMPLATE closes on a backtick; all three string kinds treat backslash as an
            // escape.
            const char q = s == J_DQ ? '"' : s == J_SQ ? '\'' : '`';
            const int stop = scanQuoted(p, i, to, q, true, closed);
            fill(st, i, stop, StValue);
            i = stop;
            if (closed)
                s = J_DEFAULT;
            continue;
        }
        const uchar c = uchar(p[i]);
        const uchar n = i + 1 < to ? uchar(p[i + 1]) : 0;
        if (isBlank(c)) {
            const int j = spanBlanks(p, i, to);
            // Blanks in code take the same style as symbols.
            fill(st, i, j, StReserved);
            i = j;
        } else if (c == '/' && n == '/') {
            // A line comment runs to the end of the range: the line end, or an embedded end
            // marker.
            fill(st, i, to, StComment);
            i = to;
        } else if (c == '/' && n == '*') {
            fill(st, i, i + 2, StComment);
            i += 2;
            s = J_BLOCK;
        } else if (c == '"' || c == '\'' || c == '`') {
            st[i++] = StValue;
            s = c == '"' ? J_DQ : c == '\'' ? J_SQ : J_TEMPLATE;
        } else if (isDigit(c) || (c == '.' && isDigit(n))) {
            int j = i + 1;
            while (j < to && (isAlnum(uchar(p[j])) || p[j] == '.' || p[j] == '_'))
                ++j;
            fill(st, i, j, StValue);
            i = j;
        } else if (isWordStart(c) || c == '$') {
            int j = i + 1;
            while (j < to && (isWordChar(uchar(p[j])) || p[j] == '$'))
                ++j;
            const char *w = p + i;
            const size_t len = size_t(j - i);
            uchar style = StIdentifier;
            // Reserved words and event-handler names share the reserved style, known library names
            // get the text style, and everything else is an identifier.
            if (javaScriptReserved().contains(w, len) || javaScriptEvents().contains(w, len))
                style = StReserved;
            else if (javaScriptNonReserved().contains(w, len))
                style = StText;
            fill(st, i, j, style);
            i = j;
        } else {
            // The state is always J_DEFAULT here, so the byte before ';', '{' or '}' is a resume
            // point with nothing open.
            if (r && endsStatement(c))
                r->sub(i, s);
            st[i++] = StReserved; // symbol
        }
    }
}

// ---------------------------------------------------------------- CSS
// Sub-state: bits 0-1 open construct (0 none, 1 comment, 2 "...", 3 '...'),
// bit 2 inside a value (after ':'), bits 3-5 brace depth.
enum { C_NONE = 0, C_COMMENT = 1, C_DQ = 2, C_SQ = 3, C_IN_VALUE = 4 };

// These bytes end a selector token at depth 0.
inline bool cssSpecial(uchar c)
{
    return isBlank(c) || c == '{' || c == '}' || c == ';' || c == ':' || c == '"' || c == '\'' || c == '/';
}

void lexCss(const char *p, int i, int to, int &s, uchar *st, Resume *r)
{
    while (i < to) {
        // Open constructs are in the low two bits; a comment or string is continued before any
        // other rule runs.
        const int open = s & 3;
        if (open == C_COMMENT) {
            const int e = findSeq(p, i, to, "*/", 2);
            const int stop = e < 0 ? to : e + 2;
            fill(st, i, stop, StComment);
            i = stop;
            if (e >= 0)
                s &= ~3;
            continue;
        }
        if (open != C_NONE) {
            bool closed;
            const int stop = scanQuoted(p, i, to, open == C_DQ ? '"' : '\'', true, closed);
            fill(st, i, stop, StValue);
            i = stop;
            if (closed)
                s &= ~3;
            continue;
        }
        const uchar c = uchar(p[i]);
        // The brace depth and the in-value flag are read only when no comment or string is open.
        int depth = (s >> 3) & 7;
        const bool inValue = s & C_IN_VALUE;
        if (isBlank(c)) {
            const int j = spanBlanks(p, i, to);
            fill(st, i, j, StReserved);
            i = j;
        } else if (c == '/' && i + 1 < to && p[i + 1] == '*') {
            fill(st, i, i + 2, StComment);
            i += 2;
            // Only the two open-construct bits change, so the depth and the in-value flag survive
            // the comment.
            s = (s & ~3) | C_COMMENT;
        } else if (c == '"' || c == '\'') {
            st[i++] = StValue;
            s = (s & ~3) | (c == '"' ? C_DQ : C_SQ);
        } else if (c == '{' || c == '}' || c == ';') {
            // The resume point is taken before the brace or ';' changes the depth.
            if (r)
                r->sub(i, s);
            // Depth saturates at 7 so it fits its three bits, and a '}' at depth 0 leaves it at 0.
            if (c == '{' && depth < 7)
                ++depth;
            else if (c == '}' && depth > 0)
                --depth;
            st[i++] = StReserved;
            // Resetting s to the depth alone clears the in-value flag, so after ';', '{' or '}' a
            // property name is expected again.
            s = (depth << 3);
        } else if (depth == 0) { // selectors and at-rules
            int j = i + 1;
            while (j < to && !cssSpecial(uchar(p[j])))
                ++j;
            fill(st, i, j, StReserved);
            i = j;
        } else if (!inValue) { // property names
            // ':' ends the property name; everything after it until ';' or a brace is styled as a
            // value.
            if (c == ':') {
                st[i++] = StReserved;
                s |= C_IN_VALUE;
            } else if (isWordChar(c) || c == '-') {
                int j = i + 1;
                while (j < to && (isWordChar(uchar(p[j])) || p[j] == '-'))
                    ++j;
                fill(st, i, j, StText);
                i = j;
            } else {
                st[i++] = StReserved;
            }
        } else { // values: words, numbers, colours, functions
            // A value runs until a blank, ';', a brace, a quote or the start of a comment, so
            // "rgb(1,2,3)" is one value token.
            int j = i + 1;
            while (j < to) {
                const uchar d = uchar(p[j]);
                if (isBlank(d) || d == ';' || d == '{' || d == '}' || d == '"' || d == '\''
                    || (d == '/' && j + 1 < to && p[j + 1] == '*'))
                    break;
                ++j;
            }
            fill(st, i, j, StValue);
            i = j;
        }
    }
}

// ---------------------------------------------------------------- PHP
enum { P_DEFAULT = 0, P_BLOCK = 1, P_DQ = 2, P_SQ = 3, P_BACKTICK = 4 };

// Printable ASCII that is neither letter nor digit; space (32) and DEL (127) are excluded.
inline bool isAsciiPunct(uchar c) { return c > 32 && c < 127 && !isAlnum(c); }

// Styles p[i, to) as PHP. s records an open block comment or one of three string kinds, so these
// continue into the next call.
void lexPhp(const char *p, int i, int to, int &s, uchar *st, Resume *r)
{
    while (i < to) {
        if (s == P_BLOCK) {
            const int e = findSeq(p, i, to, "*/", 2);
            const int stop = e < 0 ? to : e + 2;
            fill(st, i, stop, StComment);
            i = stop;
            if (e >= 0)
                s = P_DEFAULT;
            continue;
        }
        if (s != P_DEFAULT) {
            bool closed;
            const char q = s == P_DQ ? '"' : s == P_SQ ? '\'' : '`';
            const int stop = scanQuoted(p, i, to, q, true, closed);
            fill(st, i, stop, StValue);
            i = stop;
            if (closed)
                s = P_DEFAULT;
            continue;
        }
        const uchar c = uchar(p[i]);
        const uchar n = i + 1 < to ? uchar(p[i + 1]) : 0;
        if (isBlank(c)) {
            const int j = spanBlanks(p, i, to);
            fill(st, i, j, StReserved);
            i = j;
        } else if (c == '#' || (c == '/' && n == '/')) {
            fill(st, i, to, StComment);
            i = to;
        } else if (c == '/' && n == '*') {
            fill(st, i, i + 2, StComment);
            i += 2;
            s = P_BLOCK;
        } else if (c == '"' || c == '\'' || c == '`') {
            st[i++] = StValue;
            s = c == '"' ? P_DQ : c == '\'' ? P_SQ : P_BACKTICK;
        } else if (c == '$' && isWordStart(n)) {
            int j = i + 2;
            while (j < to && isWordChar(uchar(p[j])))
                ++j;
            fill(st, i, j, StIdentifier); // variable
            i = j;
        } else if (isDigit(c) || (c == '.' && isDigit(n))) {
            int j = i + 1;
            while (j < to && (isAlnum(uchar(p[j])) || p[j] == '.' || p[j] == '_'))
                ++j;
            fill(st, i, j, StValue);
            i = j;
        } else if (isWordStart(c)) {
            int j = i + 1;
            while (j < to && isWordChar(uchar(p[j])))
                ++j;
            // phpReserved ignores case, so "IF" and "Function" are styled reserved as well.
            fill(st, i, j, phpReserved().contains(p + i, size_t(j - i)) ? StReserved : StIdentifier);
            i = j;
        } else if (isAsciiPunct(c)) {
            if (r && endsStatement(c))
                r->sub(i, s);
            st[i++] = StReserved; // symbol
        } else {
            // Control bytes and DEL fall here; bytes from 0x80 up were already taken as word
            // starts.
            st[i++] = StInvalid;
        }
    }
}

// ---------------------------------------------------------------- Java
enum { V_DEFAULT = 0, V_BLOCK = 1, V_DOC = 2, V_DQ = 3, V_SQ = 4 };

// The c check keeps NUL out, because strchr finds the string's own terminator when asked for zero.
inline bool isJavaSymbol(uchar c) { return c && std::strchr("{}()[];,.=+-*/%<>!~?:&|^@", c) != nullptr; }

// Styles p[i, to) as Java. s records an open block or doc comment or one of two string kinds, and
// the comment states continue into the next call.
void lexJava(const char *p, int i, int to, int &s, uchar *st, Resume *r)
{
    while (i < to) {
        if (s == V_BLOCK || s == V_DOC) {
            const int e = findSeq(p, i, to, "*/", 2);
            const int stop = e < 0 ? to : e + 2;
            fill(st, i, stop, StComment);
            i = stop;
            if (e >= 0)
                s = V_DEFAULT;
            continue;
        }
        if (s != V_DEFAULT) {
            bool closed;
            const int stop = scanQuoted(p, i, to, s == V_DQ ? '"' : '\'', true, closed);
            fill(st, i, stop, StValue);
            i = stop;
            if (closed)
                s = V_DEFAULT;
            continue;
        }
        const uchar c = uchar(p[i]);
        const uchar n = i + 1 < to ? uchar(p[i + 1]) : 0;
        if (isBlank(c)) {
            const int j = spanBlanks(p, i, to);
            fill(st, i, j, StReserved);
            i = j;
        } else if (c == '/' && n == '/') {
            fill(st, i, to, StComment);
            i = to;
        } else if (c == '/' && n == '*') {
            const bool doc = i + 2 < to && p[i + 2] == '*' && !(i + 3 < to && p[i + 3] == '/');
            fill(st, i, i + (doc ? 3 : 2), StComment);
            i += doc ? 3 : 2;
            s = doc ? V_DOC : V_BLOCK;
        } else if (c == '"' || c == '\'') {
            st[i++] = StValue;
            s = c == '"' ? V_DQ : V_SQ;
        } else if (isDigit(c) || (c == '.' && isDigit(n))) {
            int j = i + 1;
            while (j < to && (isAlnum(uchar(p[j])) || p[j] == '.' || p[j] == '_'))
                ++j;
            fill(st, i, j, StValue);
            i = j;
        } else if (isWordStart(c) || c == '$') {
            int j = i + 1;
            while (j < to && (isWordChar(uchar(p[j])) || p[j] == '$'))
                ++j;
            fill(st, i, j, javaReserved().contains(p + i, size_t(j - i)) ? StReserved : StIdentifier);
            i = j;
        } else if (isJavaSymbol(c)) {
            if (r && endsStatement(c))
                r->sub(i, s);
            st[i++] = StReserved;
        } else {
            // Bytes Java never uses outside strings, such as '#' or a backslash, are marked
            // invalid.
            st[i++] = StInvalid;
        }
    }
}

// ---------------------------------------------------------------- XML
enum {
    X_TEXT = 0, X_TAG = 1, X_VALUE = 2, X_DQ = 3, X_SQ = 4, X_COMMENT = 5, X_CDATA = 6,
    X_PI = 7, X_DOCTYPE = 8, X_SUBSET = 9
};

inline bool isXmlNameChar(uchar c) { return isAlnum(c) || c == '_' || c == ':' || c == '.' || c == '-' || c >= 0x80; }

// Styles p[i, to) as XML. s covers comments, CDATA sections, processing instructions, doctype
// declarations with an internal subset, tags and attribute values, and each continues into the
// next call until its closing sequence.
void lexXml(const char *p, int i, int to, int &s, uchar *st, Resume *r)
{
    while (i < to) {
        const uchar c = uchar(p[i]);
        switch (s) {
        case X_COMMENT:
        case X_CDATA:
        case X_PI: {
            // Each of the three blocks ends at its own closing sequence and is styled to the end
            // of the range until that sequence is found.
            const char *end = s == X_COMMENT ? "-->" : s == X_CDATA ? "]]>" : "?>";
            const int n = s == X_PI ? 2 : 3;
            const int e = findSeq(p, i, to, end, n);
            const int stop = e < 0 ? to : e + n;
            fill(st, i, stop, s == X_COMMENT ? StComment : s == X_CDATA ? StText : StSymbol);
            i = stop;
            if (e >= 0)
                s = X_TEXT;
            break;
        }
        case X_DOCTYPE:
        case X_SUBSET: {
            // '[' enters the internal subset, where '>' is ignored until ']'; e.g. in "<!DOCTYPE a
            // [<!ENTITY b 'c'>]>" only the final '>' ends the declaration.
            int j = i;
            while (j < to) {
                const char d = p[j++];
                if (s == X_SUBSET && d == ']')
                    s = X_DOCTYPE;
                else if (s == X_DOCTYPE && d == '[')
                    s = X_SUBSET;
                else if (s == X_DOCTYPE && d == '>') {
                    s = X_TEXT;
                    break;
                }
            }
            fill(st, i, j, StDoctype);
            i = j;
            break;
        }
        case X_DQ:
        case X_SQ: {
            const void *q = std::memchr(p + i, s == X_DQ ? '"' : '\'', size_t(to - i));
            const int stop = q ? int(static_cast<const char *>(q) - p) + 1 : to;
            fill(st, i, stop, StValue);
            i = stop;
            if (q)
                s = X_TAG;
            break;
        }
        case X_VALUE:
            if (isBlank(c)) {
                const int j = spanBlanks(p, i, to);
                fill(st, i, j, StSymbol);
                i = j;
            } else if (c == '"' || c == '\'') {
                st[i++] = StValue;
                s = c == '"' ? X_DQ : X_SQ;
            } else if (c == '>') {
                // '>' is not consumed here; the tag state styles it on the next round.
                s = X_TAG;
            } else {
                int j = i;
                while (j < to && !isBlank(uchar(p[j])) && p[j] != '>')
                    ++j;
                fill(st, i, j, StValue);
                i = j;
                s = X_TAG;
            }
            break;
        case X_TAG:
            if (isBlank(c)) {
                const int j = spanBlanks(p, i, to);
                fill(st, i, j, StSymbol);
                i = j;
            } else if (c == '>') {
                st[i++] = StSymbol;
                s = X_TEXT;
            } else if (c == '=') {
                st[i++] = StSymbol;
                s = X_VALUE;
            } else if (c == '"' || c == '\'') {
                st[i++] = StValue;
                s = c == '"' ? X_DQ : X_SQ;
            } else if (isXmlNameChar(c)) {
                int j = i + 1;
                while (j < to && isXmlNameChar(uchar(p[j])))
                    ++j;
                fill(st, i, j, StText); // attribute name
                i = j;
            } else {
                st[i++] = StSymbol;
            }
            break;
        default: // X_TEXT
            if (c == '<') {
                // A '<' in text is a resume point with nothing open.
                if (r)
                    r->sub(i, X_TEXT);
                // Matching ignores case, so "<![cdata[" and "<![CDATA[" both open a CDATA section.
                if (startsCi(p, i, to, "<!--", 4)) {
                    fill(st, i, i + 4, StComment);
                    i += 4;
                    s = X_COMMENT;
                } else if (startsCi(p, i, to, "<![cdata[", 9)) {
                    fill(st, i, i + 9, StText);
                    i += 9;
                    s = X_CDATA;
                } else if (i + 1 < to && p[i + 1] == '?') {
                    fill(st, i, i + 2, StSymbol);
                    i += 2;
                    s = X_PI;
                } else if (i + 1 < to && p[i + 1] == '!') {
                    fill(st, i, i + 2, StDoctype);
                    i += 2;
                    s = X_DOCTYPE;
                } else if (i + 1 < to && (isXmlNameChar(uchar(p[i + 1])) || p[i + 1] == '/')) {
                    int j = i + 1;
                    if (p[j] == '/')
                        ++j;
                    while (j < to && isXmlNameChar(uchar(p[j])))
                        ++j;
                    fill(st, i, j, StSymbol); // element
                    i = j;
                    s = X_TAG;
                } else {
                    st[i++] = StText;
                }
            } else if (c == '&') {
                const int e = referenceEnd(p, i, to);
                if (e > 0) {
                    fill(st, i, e, StValue);
                    i = e;
                } else {
                    st[i++] = StText;
                }
            } else if (isBlank(c)) {
                const int j = spanBlanks(p, i, to);
                fill(st, i, j, StSymbol);
                i = j;
            } else {
                int j = i + 1;
                while (j < to && p[j] != '<' && p[j] != '&' && !isBlank(uchar(p[j])))
                    ++j;
                fill(st, i, j, StText);
                i = j;
            }
            break;
        }
    }
}

// ---------------------------------------------------------------- embedding
struct StartMarker
{
    const char *text; // lower case
    int length;
    int lang;
};

// In the order they are tried; "<script>" is shadowed by "<script" and kept
// for completeness of the list.
const StartMarker kStartMarkers[] = {
    {"<style type=\"text/css\">", 23, LangCss},
    {"<style>", 7, LangCss},
    {"<script", 7, LangJavaScript},
    {"<script>", 8, LangJavaScript},
    {"<?php", 5, LangPhp},
};

// Returns the first '<' that begins any listed marker, trying them in table order at each '<';
// "<style type=...>" is tried before "<style>". "<script" matches without its '>', so the rest of
// that opening tag is passed to the JavaScript lexer.
int findStartMarker(const char *p, int i, int to, int &length, int &lang)
{
    while (i < to) {
        const void *q = std::memchr(p + i, '<', size_t(to - i));
        if (!q)
            return -1;
        const int at = int(static_cast<const char *>(q) - p);
        for (const StartMarker &m : kStartMarkers) {
            if (startsCi(p, at, to, m.text, m.length)) {
                length = m.length;
                lang = m.lang;
                return at;
            }
        }
        i = at + 1;
    }
    return -1;
}

// Finds the end marker of `lang` in p[i, to); returns its start or -1.
int findEndMarker(int lang, const char *p, int i, int to, int &length)
{
    if (lang == LangPhp) {
        // "?>", taking one blank before it into the marker.
        for (int k = i; k + 1 < to; ++k) {
            // The memchr length is one short of the rest of the range, so p[at + 1] is always
            // inside it.
            const void *q = std::memchr(p + k, '?', size_t(to - k - 1));
            if (!q)
                return -1;
            const int at = int(static_cast<const char *>(q) - p);
            if (p[at + 1] == '>') {
                // One space or tab directly before "?>" joins the marker, unless it lies before i;
                // e.g. "x ?>" starting at i gives a marker from the space with length 3.
                const int from = (at > i && (p[at - 1] == ' ' || p[at - 1] == '\t')) ? at - 1 : at;
                length = at + 2 - from;
                return from;
            }
            // The loop's ++k then resumes the search one byte after this '?'.
            k = at;
        }
        return -1;
    }
    const char *end = lang == LangCss ? "</style>" : "</script>";
    const int n = lang == LangCss ? 8 : 9;
    while (i < to) {
        const void *q = std::memchr(p + i, '<', size_t(to - i));
        if (!q)
            return -1;
        const int at = int(static_cast<const char *>(q) - p);
        // The end tag is matched ignoring case, so "</SCRIPT>" also closes.
        if (startsCi(p, at, to, end, n)) {
            length = n;
            return at;
        }
        i = at + 1;
    }
    return -1;
}

void lexEmbedded(int lang, const char *p, int i, int to, int &s, uchar *st, Resume *r)
{
    // Only CSS, JavaScript and PHP occur as embedded languages; any other value is lexed as PHP.
    switch (lang) {
    case LangCss: lexCss(p, i, to, s, st, r); break;
    case LangJavaScript: lexJavaScript(p, i, to, s, st, r); break;
    default: lexPhp(p, i, to, s, st, r); break;
    }
}

// Styles one line's content p[i, to) and returns the packed state after it.
int lexLine(LexMode mode, const char *p, int i, int to, int state, uchar *st, Resume *r)
{
    int h = htmlOf(state);
    int s = subOf(state);
    // Resume points from single-language modes carry language 0 and HTML state 0.
    if (r)
        r->lang = r->html = 0;
    switch (mode) {
    case LexMode::HtmlPlain:
        lexHtml(p, i, to, h, st, r);
        // The plain HTML mode keeps only the HTML state; its sub-state is always 0.
        return pack(0, h, 0);
    case LexMode::JavaScript: lexJavaScript(p, i, to, s, st, r); break;
    case LexMode::Css: lexCss(p, i, to, s, st, r); break;
    case LexMode::Php: lexPhp(p, i, to, s, st, r); break;
    case LexMode::Java: lexJava(p, i, to, s, st, r); break;
    case LexMode::Xml: lexXml(p, i, to, s, st, r); break;
    case LexMode::HtmlMulti: {
        // The embedded language comes from the incoming state, so a script or style block that
        // spans lines continues in that language.
        int lang = embeddedLanguageOf(state);
        while (i < to) {
            int length = 0;
            if (lang == LangNone) {
                int markerLang = LangNone;
                const int m = findStartMarker(p, i, to, length, markerLang);
                // HTML text between embedded sections reports resume points with no language and
                // plain HTML context.
                if (r)
                    r->lang = r->html = 0;
                if (m < 0) {
                    lexHtml(p, i, to, h, st, r);
                    break;
                }
                // HTML before the marker is lexed first, so the HTML state is right before the
                // marker bytes are styled.
                lexHtml(p, i, m, h, st, r);
                fill(st, m, m + length, StMarker);
                i = m + length;
                lang = markerLang;
                // Each embedded section starts with a fresh sub-state.
                s = 0;
            } else {
                const int e = findEndMarker(lang, p, i, to, length);
                // Resume points inside embedded code record both the language and the surrounding
                // HTML state, so resuming there restores both.
                if (r) {
                    r->lang = lang;
                    r->html = h;
                }
                // Without an end marker the code runs to the line end and the language stays in
                // the returned state for the next line.
                lexEmbedded(lang, p, i, e < 0 ? to : e, s, st, r);
                if (e < 0)
                    break;
                fill(st, e, e + length, StMarker);
                i = e + length;
                lang = LangNone;
                s = 0;
            }
        }
        return pack(lang, h, s);
    }
    }
    // Single-language modes keep only their sub-state.
    return pack(0, 0, s);
}

// Line ends close what cannot span lines (unescaped strings of JavaScript,
// CSS and Java); returns the state for the next line and the style of the
// line-end bytes.
int endOfLine(LexMode mode, const char *p, int lineFrom, int contentEnd, int state, uchar &eolStyle)
{
    int lang = embeddedLanguageOf(state);
    int h = htmlOf(state);
    int s = subOf(state);
    const bool continued = contentEnd > lineFrom && p[contentEnd - 1] == '\\';
    int effective;
    switch (mode) {
    case LexMode::HtmlMulti:
        // In the embedded-HTML mode the line end follows the rules of the language open at that
        // point, or of HTML when none is.
        effective = lang == LangCss ? int(LexMode::Css)
                  : lang == LangJavaScript ? int(LexMode::JavaScript)
                  : lang == LangPhp ? int(LexMode::Php) : int(LexMode::HtmlPlain);
        break;
    default:
        effective = int(mode);
    }
    switch (LexMode(effective)) {
    case LexMode::HtmlPlain:
        // HTML comments and quoted attribute values continue past line ends, so the line-end bytes
        // take their style.
        eolStyle = h == H_COMMENT ? StComment : (h == H_DQ || h == H_SQ) ? StValue : StSpace;
        break;
    case LexMode::JavaScript:
        if ((s == J_DQ || s == J_SQ) && !continued)
            s = J_DEFAULT;
        eolStyle = s == J_BLOCK ? StComment : s != J_DEFAULT ? StValue : StReserved;
        break;
    case LexMode::Css:
        if (((s & 3) == C_DQ || (s & 3) == C_SQ) && !continued)
            s &= ~3;
        eolStyle = (s & 3) == C_COMMENT ? StComment : (s & 3) != C_NONE ? StValue : StReserved;
        break;
    case LexMode::Php:
        // PHP strings and block comments span lines, so the state is never reset here.
        eolStyle = s == P_BLOCK ? StComment : s != P_DEFAULT ? StValue : StReserved;
        break;
    case LexMode::Java:
        // Java strings always end at the line end, even after a backslash.
        if (s == V_DQ || s == V_SQ)
            s = V_DEFAULT;
        eolStyle = (s == V_BLOCK || s == V_DOC) ? StComment : StReserved;
        break;
    case LexMode::Xml:
        // Every XML state carries over; only the style of the line-end bytes depends on it.
        eolStyle = s == X_COMMENT ? StComment : (s == X_DQ || s == X_SQ) ? StValue
                 : s == X_CDATA ? StText : (s == X_DOCTYPE || s == X_SUBSET) ? StDoctype : StSymbol;
        break;
    case LexMode::HtmlMulti:
        break;
    }
    return pack(lang, h, s);
}

} // namespace

// Fills styles[0, length) and returns the state after the last byte. The sink, when given,
// receives the state at each line start and resume points inside lines.
int lexText(LexMode mode, const char *text, int length, int state, unsigned char *styles,
            LineStateSink *sink)
{
    Resume resume;
    Resume *r = nullptr;
    // Resume points are reported only when the sink asks for a positive spacing; otherwise r stays
    // null and every lexer skips its resume calls.
    if (sink && sink->resumeSpacing() > 0) {
        resume.sink = sink;
        resume.spacing = sink->resumeSpacing();
        resume.next = resume.spacing;
        r = &resume;
    }
    int i = 0;
    while (i < length) {
        int contentEnd = i;
        while (contentEnd < length && text[contentEnd] != '\n' && text[contentEnd] != '\r')
            ++contentEnd;
        state = lexLine(mode, text, i, contentEnd, state, styles, r);
        // Content that runs to the end of the range has no line end: no endOfLine, no line-start
        // report, and the state is returned as the lexer left it.
        if (contentEnd == length)
            break;
        int lineEnd = contentEnd + 1;
        // CRLF counts as one line end; a lone CR or LF is also one.
        if (text[contentEnd] == '\r' && lineEnd < length && text[lineEnd] == '\n')
            ++lineEnd;
        uchar eolStyle = StSpace;
        state = endOfLine(mode, text, i, contentEnd, state, eolStyle);
        fill(styles, contentEnd, lineEnd, eolStyle);
        i = lineEnd;
        if (sink)
            sink->lineStart(i, state);
    }
    return state;
}

} // namespace kalamo::highlight
