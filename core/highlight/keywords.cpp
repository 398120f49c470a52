/*
 * Builds fixed-size open-addressing hash tables over static word lists and answers membership
 * queries for byte ranges that need no terminating NUL. Construction folds ASCII case when asked,
 * copies each word into one string store reserved up front, and points the slots into that store.
 * A lookup folds the query the same way and probes linearly from its hash until it finds the word
 * or an empty slot. Six function-local static sets hold the word lists the scanners consult; each
 * is built on its first call.
 */
#include "core/highlight/keywords.h"

#include <cstring>

namespace kalamo::highlight {

// Only ASCII A to Z are folded; bytes of multi-byte characters pass unchanged, so folding never
// changes a word's length.
static inline unsigned char lowerAscii(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? c + 32 : c;
}

uint32_t KeywordSet::hash(const unsigned char *w, size_t n)
{
    // The hash starts from a fixed seed and mixes in each byte by xor then multiply, wrapping
    // modulo 2^32 through unsigned overflow; only the low bits kept by m_mask choose the slot.
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < n; ++i)
        h = (h ^ w[i]) * 16777619u;
    return h;
}

KeywordSet::KeywordSet(std::initializer_list<const char *> words, bool ignoreCase)
    : m_ignoreCase(ignoreCase)
{
    // The table size is the smallest power of two, at least 16, that is not below three times the
    // word count. That keeps the table at most a third full, so an empty slot always ends a probe.
    // E.g. 70 words need 210 or more: 16, 32, 64, 128 all fall short, giving 256 slots and mask
    // 255.
    size_t size = 16;
    while (size < words.size() * 3)
        size <<= 1;
    m_slots.resize(size);
    // Because the size is a power of two, masking with size - 1 equals taking the hash modulo the
    // size.
    m_mask = uint32_t(size - 1);
    size_t total = 0;
    // The total includes words that are later skipped or found to be duplicates, so the reserve is
    // an upper bound and no append below can exceed it.
    for (const char *w : words)
        total += std::strlen(w);
    m_store.reserve(total); // no reallocation: slots point into it
    for (const char *w : words) {
        const size_t n = std::strlen(w);
        // Empty words and words longer than MaxWordLength are skipped; contains() rejects the same
        // lengths, so such words are simply absent.
        if (n == 0 || n > MaxWordLength)
            continue;
        unsigned char buf[MaxWordLength];
        for (size_t i = 0; i < n; ++i)
            buf[i] = m_ignoreCase ? lowerAscii(static_cast<unsigned char>(w[i])) : static_cast<unsigned char>(w[i]);
        uint32_t at = hash(buf, n) & m_mask;
        // Linear probing stops at an empty slot or at an equal word, so a word listed twice
        // occupies one slot.
        while (m_slots[at].word) {
            if (m_slots[at].length == n && std::memcmp(m_slots[at].word, buf, n) == 0)
                break;
            at = (at + 1) & m_mask;
        }
        // Only an empty slot means the word is new; it is copied to the end of the store and the
        // slot records where it starts and how long it is.
        if (!m_slots[at].word) {
            const size_t offset = m_store.size();
            m_store.append(reinterpret_cast<const char *>(buf), n);
            m_slots[at] = {m_store.data() + offset, uint32_t(n)};
        }
    }
}

bool KeywordSet::contains(const char *word, size_t n) const
{
    // No stored word is empty or longer than MaxWordLength, so such queries are answered at once;
    // the check also keeps the fold loop inside buf.
    if (n == 0 || n > MaxWordLength)
        return false;
    unsigned char buf[MaxWordLength];
    const unsigned char *w = reinterpret_cast<const unsigned char *>(word);
    // Case-sensitive sets hash the caller's bytes in place; only folded queries go through the
    // local copy.
    if (m_ignoreCase) {
        for (size_t i = 0; i < n; ++i)
            buf[i] = lowerAscii(w[i]);
        w = buf;
    }
    uint32_t at = hash(w, n) & m_mask;
    // The table is never more than a third full, so the probe always reaches an empty slot and the
    // loop ends.
    while (m_slots[at].word) {
        if (m_slots[at].length == n && std::memcmp(m_slots[at].word, w, n) == 0)
            return true;
        at = (at + 1) & m_mask;
    }
    return false;
}

const KeywordSet &htmlTags()
{
    // Case is ignored, so "DIV" and "div" both match; the list has "!doctype" with its '!' because
    // the HTML scanner looks up tag names with that character still attached.
    static const KeywordSet set({
        "!doctype", "a", "abbr", "acronym", "address", "applet", "area", "article", "aside", "audio",
        "b", "base", "basefont", "bdi", "bdo", "bgsound", "big", "blink", "blockquote", "body", "br",
        "button", "canvas", "caption", "center", "cite", "code", "col", "colgroup", "comment",
        "data", "datalist", "dd", "del", "details", "dfn", "dialog", "dir", "div", "dl", "dt", "em",
        "embed", "fieldset", "figcaption", "figure", "font", "footer", "form", "frame", "frameset",
        "h1", "h2", "h3", "h4", "h5", "h6", "head", "header", "hgroup", "hr", "html", "i", "iframe",
        "ilayer", "img", "input", "ins", "isindex", "kbd", "keygen", "label", "layer", "legend", "li",
        "link", "listing", "main", "map", "mark", "marquee", "menu", "meta", "meter", "multicol",
        "nav", "nobr", "noembed", "noframes", "nolayer", "noscript", "object", "ol", "optgroup",
        "option", "output", "p", "param", "picture", "plaintext", "pre", "progress", "q", "rp", "rt",
        "ruby", "s", "samp", "script", "section", "select", "server", "small", "source", "spacer",
        "span", "strike", "strong", "style", "sub", "summary", "sup", "svg", "table", "tbody", "td",
        "template", "textarea", "tfoot", "th", "thead", "time", "title", "tr", "track", "tt", "u",
        "ul", "var", "video", "wbr", "xmp",
    }, true);
    return set;
}

const KeywordSet &javaScriptReserved()
{
    // Case-sensitive, so "If" or "NULL" are not found here.
    static const KeywordSet set({
        "abstract", "await", "boolean", "break", "byte", "case", "catch", "char", "class", "const",
        "continue", "debugger", "default", "delete", "do", "double", "else", "enum", "export",
        "extends", "false", "final", "finally", "float", "for", "function", "goto", "if",
        "implements", "import", "in", "instanceof", "int", "interface", "let", "long", "native",
        "new", "null", "of", "package", "private", "protected", "public", "return", "short",
        "static", "super", "switch", "synchronized", "this", "throw", "throws", "transient", "true",
        "try", "typeof", "undefined", "var", "void", "volatile", "while", "with", "yield",
    }, false);
    return set;
}

const KeywordSet &javaScriptEvents()
{
    // Case is ignored, so a handler written as "onClick" or "ONLOAD" matches the lower-case
    // entries.
    static const KeywordSet set({
        "onabort", "onafterprint", "onbeforeprint", "onbeforeunload", "onblur", "onchange",
        "onclick", "oncontextmenu", "oncopy", "oncut", "ondblclick", "ondrag", "ondragend",
        "ondragenter", "ondragleave", "ondragover", "ondragstart", "ondrop", "onerror", "onfocus",
        "onhashchange", "oninput", "onkeydown", "onkeypress", "onkeyup", "onload", "onmousedown",
        "onmouseenter", "onmouseleave", "onmousemove", "onmouseout", "onmouseover", "onmouseup",
        "onmousewheel", "onpaste", "onreset", "onresize", "onscroll", "onselect", "onsubmit",
        "onunload", "onwheel",
    }, true);
    return set;
}

const KeywordSet &javaScriptNonReserved()
{
    // Case-sensitive, and entries such as "appName", "Array" and "JSON" keep their capitals, so
    // only exactly that spelling matches.
    static const KeywordSet set({
        "alert", "all", "anchor", "anchors", "appName", "appVersion", "Array", "back", "blur",
        "Boolean", "charAt", "clearInterval", "clearTimeout", "close", "closed", "confirm",
        "console", "cookie", "Date", "decodeURI", "decodeURIComponent", "document", "encodeURI",
        "encodeURIComponent", "escape", "eval", "focus", "forms", "forward", "frames",
        "getElementById", "getElementsByName", "getElementsByTagName", "history", "href",
        "images", "indexOf", "innerHTML", "isFinite", "isNaN", "JSON", "lastIndexOf", "length",
        "links", "location", "log", "Math", "name", "navigator", "Number", "Object", "onLine",
        "open", "opener", "parent", "parseFloat", "parseInt", "print", "prompt", "prototype",
        "querySelector", "querySelectorAll", "RegExp", "replace", "screen", "self",
        "setInterval", "setTimeout", "split", "status", "String", "style", "substr",
        "substring", "toLowerCase", "toString", "toUpperCase", "top", "unescape", "value",
        "window", "write", "writeln",
    }, false);
    return set;
}

const KeywordSet &phpReserved()
{
    // Case is ignored, so "ECHO" matches, and "__CLASS__" matches the lower-case "__class__" entry
    // because underscores pass through folding unchanged.
    static const KeywordSet set({
        "__class__", "__dir__", "__file__", "__function__", "__line__", "__method__",
        "__namespace__", "__trait__", "abstract", "and", "array", "as", "break", "callable",
        "case", "catch", "class", "clone", "const", "continue", "declare", "default", "die", "do",
        "echo", "else", "elseif", "empty", "enddeclare", "endfor", "endforeach", "endif",
        "endswitch", "endwhile", "eval", "exit", "extends", "false", "final", "finally", "fn",
        "for", "foreach", "function", "global", "goto", "if", "implements", "include",
        "include_once", "instanceof", "insteadof", "interface", "isset", "list", "match",
        "namespace", "new", "null", "or", "print", "private", "protected", "public", "readonly",
        "require", "require_once", "return", "static", "switch", "throw", "trait", "true", "try",
        "unset", "use", "var", "while", "xor", "yield",
    }, true);
    return set;
}

const KeywordSet &javaReserved()
{
    // Case-sensitive; the list also holds "record", "var" and "yield", which are looked up the
    // same way as the other words.
    static const KeywordSet set({
        "abstract", "assert", "boolean", "break", "byte", "case", "catch", "char", "class",
        "const", "continue", "default", "do", "double", "else", "enum", "extends", "false",
        "final", "finally", "float", "for", "goto", "if", "implements", "import", "instanceof",
        "int", "interface", "long", "native", "new", "null", "package", "private", "protected",
        "public", "record", "return", "short", "static", "strictfp", "super", "switch",
        "synchronized", "this", "throw", "throws", "transient", "true", "try", "var", "void",
        "volatile", "while", "yield",
    }, false);
    return set;
}

} // namespace kalamo::highlight
