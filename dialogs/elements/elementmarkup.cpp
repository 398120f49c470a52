/*
 * Turns the element panels' field structures into markup strings, and also reads mailto links and
 * anchor names back out of existing text. Each markup string is paired with how far the caret
 * moves back from the end of the inserted text. Most attributes go through attr, so their values
 * are escaped by htmlAttribute and double-quoted, while link, font and marquee texts are pasted in
 * unescaped. The list helpers map a combo index to a fixed keyword, the empty entry to nothing,
 * and any later entry to its own text. No function keeps state, so the order of calls does not
 * matter.
 */
#include "dialogs/elements/elementmarkup.h"

#include "core/doccodec.h"
#include "core/htmlescape.h"
#include "editing/characters.h"

#include <QUrl>

namespace kalamo {

namespace {
const QString kQ = QStringLiteral("\"");

// Builds one attribute with a leading blank, e.g. name "Src" and value a"b give ` Src="` plus the
// htmlAttribute form of a"b plus the closing quote.
QString attr(const char *name, const QString &value)
{
    return QLatin1Char(' ') + QLatin1String(name) + QStringLiteral("=\"") + htmlAttribute(value) + kQ;
}

// Whitespace-only counts as blank, so a face or size of "  " writes no attribute.
bool blankValue(const QString &v)
{
    return v.trimmed().isEmpty();
}

bool isHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// Two upper-case hex digits after "%", e.g. '&' (0x26) gives "%26" and '?' gives "%3F"; the whole
// string is upper-cased after arg.
QString percent(ushort c)
{
    return QStringLiteral("%%1").arg(c, 2, 16, QLatin1Char('0')).toUpper();
}

// Characters a mailto header value may hold as they are (RFC 6068 qchar
// without percent codes).
bool mailtoPlain(QChar c)
{
    if (c.unicode() >= 128)
        return true; // letters outside ASCII: the browser encodes them
    // Letters and digits of ASCII pass as they are; everything else is checked against the fixed
    // punctuation set below.
    if (c.isLetterOrNumber())
        return true;
    return QStringLiteral("-._~!$'()*+,;:@").contains(c);
}
} // namespace

// Empty, "#"-prefixed and AngolSzin-accepted values are returned unchanged; anything else gets a
// "#", e.g. "FF0000" becomes "#FF0000".
QString colourAttributeValue(const QString &colour)
{
    if (colour.isEmpty() || colour.startsWith(QLatin1Char('#')) || AngolSzin(colour))
        return colour;
    return QLatin1Char('#') + colour;
}

// --------------------------------------------------------------------- font

QString fontText(const QString &textIn, bool lineBreaks)
{
    // Line breaks as the text field gives them: CR LF (a lone LF counts as one too).
    QString text;
    text.reserve(textIn.size());
    // First pass makes every LF part of a CR LF pair, so the second loop can treat CR as the only
    // line mark.
    for (qsizetype i = 0; i < textIn.size(); ++i) {
        if (textIn.at(i) == QLatin1Char('\n') && (i == 0 || textIn.at(i - 1) != QLatin1Char('\r')))
            text += QLatin1Char('\r');
        text += textIn.at(i);
    }
    QString out;
    bool first = true;
    for (const QChar c : std::as_const(text)) {
        // LF characters are copied through, so "a\r\nb" with lineBreaks gives "\r\na<BR>\nb", and
        // without it gives "a\nb".
        if (c != QLatin1Char('\r')) {
            out += c;
            continue;
        }
        if (!lineBreaks)
            continue;
        // Only the first CR prepends the leading line break; later CRs only add "<BR>".
        if (first) {
            // A text of several lines starts on a new line.
            out.prepend(QStringLiteral("\r\n"));
            first = false;
        }
        out += QStringLiteral("<BR>");
    }
    return out;
}

Markup fontMarkup(const FontFields &f)
{
    QString open = QStringLiteral("<Font");
    if (!blankValue(f.face))
        open += attr("Face", f.face);
    if (!blankValue(f.size))
        open += attr("Size", f.size);
    // A colour recognised as a name is written as given; otherwise colourAttributeValue may add
    // the "#".
    if (!f.colour.isEmpty())
        open += attr("Color", f.colourIsName ? f.colour : colourAttributeValue(f.colour));
    open += QLatin1Char('>');
    QString close = QStringLiteral("</Font>");
    const struct
    {
        bool on;
        const char *tag;
    } styles[] = {{f.bold, "b"}, {f.italic, "i"}, {f.underline, "u"}, {f.strike, "s"}};
    // Styles open in b, i, u, s order and close in reverse because each closing tag is prepended;
    // bold and italic give "<b><i>" and "</i></b></Font>".
    for (const auto &s : styles) {
        if (!s.on)
            continue;
        open += QStringLiteral("<%1>").arg(QLatin1String(s.tag));
        close.prepend(QStringLiteral("</%1>").arg(QLatin1String(s.tag)));
    }
    // In modify mode only the opening part is returned, with the caret at its end.
    if (f.modify)
        return {open, 0};
    // The caret goes back by the whole closing part, e.g. 15 for "</i></b></Font>", which leaves
    // it right after "<i>".
    const QString text = fontText(f.text, f.lineBreaks);
    // An empty text leaves the caret inside the innermost tag.
    return {open + text + close, text.isEmpty() ? int(close.size()) : 0};
}

// -------------------------------------------------------------------- image

Markup imageMarkup(const ImageFields &f)
{
    QString t = QStringLiteral("<IMG");
    if (!f.name.isEmpty())
        t += attr("Name", f.name);
    // Src is written even when empty; every other attribute only when it has a value, in the fixed
    // order Name, Src, Width, Height, Border, Title, Alt.
    t += attr("Src", f.src);
    if (!f.width.isEmpty())
        t += attr("Width", f.width);
    if (!f.height.isEmpty())
        t += attr("Height", f.height);
    if (!f.border.isEmpty())
        t += attr("Border", f.border);
    if (!f.title.isEmpty())
        t += attr("Title", f.title);
    if (!f.alt.isEmpty())
        t += attr("Alt", f.alt);
    return {t + QLatin1Char('>'), 0};
}

// --------------------------------------------------------------------- link

QString linkTargetValue(int index, const QString &entry)
{
    static const char *const standard[] = {"_self", "_blank", "_top", "_parent"};
    // Indices 0 to 3 map to the fixed targets, 4 (the empty entry) and negative indices to no
    // target, and 5 and above to the entry's own text.
    if (index >= 0 && index < 4)
        return QLatin1String(standard[index]);
    if (index <= 4)
        return QString();
    return entry;
}

QString statusAttributes(const QString &status)
{
    if (status.isEmpty())
        return QString();
    // The text is a script string inside the attribute: quoted for the
    // script first, then for the attribute.
    QString script;
    // Backslash and apostrophe get a backslash, CR is dropped and LF becomes the two characters
    // \n, so "it's" becomes it\'s before htmlAttribute escapes it for the attribute.
    for (const QChar c : status) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('\''))
            script += QLatin1Char('\\');
        if (c == QLatin1Char('\r'))
            continue;
        script += c == QLatin1Char('\n') ? QStringLiteral("\\n") : QString(c);
    }
    return QStringLiteral(" onmouseover=\"window.status='") + htmlAttribute(script)
        + QStringLiteral("';return true\" onmouseout=\"window.status='';return true\"");
}

Markup linkMarkup(const LinkFields &f)
{
    // Anchor and anchor-link kinds return only an opening tag, with the address as the name or
    // after "#", and ignore status, target and text.
    switch (f.kind) {
    case LinkKind::Anchor:
        return {QStringLiteral("<A Name=\"") + htmlAttribute(f.address) + QStringLiteral("\">"), 0};
    case LinkKind::AnchorLink:
        return {QStringLiteral("<A Href=\"#") + htmlAttribute(f.address) + QStringLiteral("\">"), 0};
    case LinkKind::Ordinary:
        break;
    }
    QString t = QStringLiteral("<A");
    // With the find window open the Href is left out, so the window supplies the address.
    if (!f.slotOpen)
        t += attr("Href", f.address);
    t += statusAttributes(f.status);
    if (!f.target.isEmpty())
        t += attr("Target", f.target);
    t += QLatin1Char('>');
    if (!f.textEnabled)
        return {t, 0};
    // The caret goes back 4 characters, the length of "</A>", so an empty text leaves it between
    // the tags.
    return {t + f.text + QStringLiteral("</A>"), f.text.isEmpty() ? 4 : 0};
}

// ------------------------------------------------------------------- e-mail

QString mailtoValue(const QString &value)
{
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // CR LF, a lone CR and a lone LF each become a single %0A; the extra increment consumes
        // the LF of a pair.
        if (c == QLatin1Char('\r')) {
            out += QStringLiteral("%0A");
            if (i + 1 < value.size() && value.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            out += QStringLiteral("%0A");
        } else if (c == QLatin1Char('\t')) {
            out += QStringLiteral("%09");
        } else if (c == QLatin1Char(' ')) {
            out += QStringLiteral("%20");
        } else if (mailtoPlain(c)) {
            out += c;
        } else {
            out += percent(c.unicode());
        }
    }
    return out;
}

QString mailtoAddress(const QString &address)
{
    QString out;
    for (qsizetype i = 0; i < address.size(); ++i) {
        const QChar c = address.at(i);
        // htmlReferenceAt gives the length of a character reference starting at i, or 0; a
        // reference is copied whole and the loop jumps past it.
        if (const qsizetype ref = htmlReferenceAt(address, i)) {
            out += address.mid(i, ref);
            i += ref - 1;
        } else if (c == QLatin1Char('%') && i + 2 < address.size() && isHexDigit(address.at(i + 1))
                   && isHexDigit(address.at(i + 2))) {
            out += c; // already a percent code
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t')
                   || c == QLatin1Char(' ') || QStringLiteral("\"?#%&<>").contains(c)) {
            out += percent(c.unicode());
        } else {
            out += c;
        }
    }
    return out;
}

Markup emailMarkup(const EmailFields &f)
{
    QString href = QStringLiteral("mailto:") + mailtoAddress(f.address);
    if (!f.subject.isEmpty())
        href += QStringLiteral("?subject=") + mailtoValue(f.subject);
    // The first query part gets "?", so the body uses "&body=" only when a subject came before it.
    if (!f.body.isEmpty())
        href += (f.subject.isEmpty() ? QStringLiteral("?body=") : QStringLiteral("&body=")) + mailtoValue(f.body);
    // The whole href, with its "?" and "&", goes through attr like any other attribute value.
    QString t = QStringLiteral("<A") + attr("Href", href) + statusAttributes(f.status) + QLatin1Char('>');
    if (f.modify)
        return {t, 0};
    return {t + f.text + QStringLiteral("</A>"), f.text.isEmpty() ? 4 : 0};
}

bool doubtfulEmailAddress(const QString &address)
{
    const bool noAt = !address.contains(QLatin1Char('@')) && !address.contains(QLatin1String("&#64;"));
    // True when there is no dot at all, or when the address is longer than one character and has
    // neither "@" nor "&#64;"; e.g. "x" has no dot, and "ab.c" has no "@".
    return (address.size() > 1 && noAt) || !address.contains(QLatin1Char('.'));
}

MailtoParts parseMailto(const QString &href)
{
    MailtoParts p;
    // Keys are searched for in a lower-case copy, so "MAILTO:" and "Subject=" are found too, while
    // the values are cut from the original href.
    const QString lower = href.toLower();
    const auto isQuote = [](QChar c) { return c == QLatin1Char('"') || c == QLatin1Char('\''); };
    const auto decode = [](const QString &v) { return QUrl::fromPercentEncoding(v.toUtf8()); };
    const qsizetype m = lower.indexOf(QLatin1String("mailto:"));
    if (m >= 0) {
        // The address runs from just after "mailto:" (7 characters) to the first "?", quote, or
        // "&" that does not start a character reference.
        qsizetype i = m + 7;
        const qsizetype from = i;
        while (i < href.size()) {
            const QChar c = href.at(i);
            if (c == QLatin1Char('?') || isQuote(c))
                break;
            if (c == QLatin1Char('&')) {
                // "&#64;" and other character references belong to the address.
                if (const qsizetype ref = htmlReferenceAt(href, i)) {
                    i += ref;
                    continue;
                }
                break;
            }
            ++i;
        }
        p.address = decode(href.mid(from, i - from));
    }
    // A value runs from after its key to the next "&" or quote, and is then percent-decoded as
    // UTF-8; a missing key gives an empty string.
    const auto value = [&](const char *key) {
        const qsizetype k = lower.indexOf(QLatin1String(key));
        if (k < 0)
            return QString();
        const qsizetype from = k + qsizetype(qstrlen(key));
        qsizetype i = from;
        while (i < href.size() && href.at(i) != QLatin1Char('&') && !isQuote(href.at(i)))
            ++i;
        return decode(href.mid(from, i - from));
    };
    p.subject = value("subject=");
    p.body = value("body=");
    return p;
}

// ----------------------------------------------------------------- download

Markup downloadMarkup(const QString &path, const QString &text)
{
    // The path goes through attr, but the text is written as it stands; the caret goes back 4
    // characters ("</A>") when the text is empty.
    return {QStringLiteral("<A") + attr("Href", path) + QLatin1Char('>') + text + QStringLiteral("</A>"),
            text.isEmpty() ? 4 : 0};
}

// --------------------------------------------------------------------- line

QString lineAlignValue(int index, const QString &entry)
{
    static const char *const standard[] = {"Left", "Center", "Right"};
    // 0 to 2 map to the fixed keywords, 3 (the empty entry) and negatives to none, and 4 and above
    // to the entry text.
    if (index >= 0 && index < 3)
        return QLatin1String(standard[index]);
    if (index <= 3)
        return QString();
    return entry;
}

Markup lineMarkup(const LineFields &f)
{
    // With the find window open, only the attributes and the closing ">" are produced, with no
    // "<HR".
    QString t = f.slotOpen ? QString() : QStringLiteral("<HR");
    if (!f.align.isEmpty())
        t += attr("Align", f.align);
    if (!blankValue(f.height))
        t += attr("Size", f.height);
    // The unit is appended to the value, e.g. width 50 with percent gives Width="50%".
    if (!blankValue(f.width))
        t += attr("Width", f.width + (f.percent ? QStringLiteral("%") : QString()));
    if (!f.colour.isEmpty())
        t += attr("Color", f.colour);
    if (f.noshade)
        t += QStringLiteral(" NOSHADE");
    return {t + QLatin1Char('>'), 0};
}

// ------------------------------------------------------------------ marquee

QString marqueeDirectionValue(int index, const QString &entry)
{
    static const char *const standard[] = {"Left", "Right", "Up", "Down"};
    // 0 to 3 map to the fixed directions, 4 and negatives to none, and later entries to their
    // text.
    if (index >= 0 && index < 4)
        return QLatin1String(standard[index]);
    if (index <= 4)
        return QString();
    return entry;
}

QString marqueeBehaviorValue(int index, const QString &entry)
{
    static const char *const standard[] = {"Slide", "Scroll", "Alternate"};
    // 0 to 2 map to the fixed behaviours, 3 and negatives to none, and later entries to their
    // text.
    if (index >= 0 && index < 3)
        return QLatin1String(standard[index]);
    if (index <= 3)
        return QString();
    return entry;
}

Markup marqueeMarkup(const MarqueeFields &f)
{
    QString t = QStringLiteral("<Marquee");
    // With "Nincs" chosen, no attribute is written even if fields hold values; each numeric field
    // also needs its checkbox and a non-blank value.
    if (f.specified) {
        if (!f.direction.isEmpty())
            t += attr("Direction", f.direction);
        if (!f.behavior.isEmpty())
            t += attr("Behavior", f.behavior);
        if (f.delayOn && !blankValue(f.delay))
            t += attr("Scrolldelay", f.delay);
        if (f.amountOn && !blankValue(f.amount))
            t += attr("Scrollamount", f.amount);
        if (f.widthOn && !blankValue(f.width))
            t += attr("Width", f.width + (f.widthPercent ? QStringLiteral("%") : QString()));
        if (f.heightOn && !blankValue(f.height))
            t += attr("Height", f.height + (f.heightPercent ? QStringLiteral("%") : QString()));
    }
    t += QLatin1Char('>');
    if (f.modify)
        return {t, 0};
    // 10 is the length of "</Marquee>", so an empty text puts the caret between the tags.
    return {t + f.text + QStringLiteral("</Marquee>"), f.text.isEmpty() ? 10 : 0};
}

// ------------------------------------------------------- blink and anchors

Markup blinkMarkup(const QString &text)
{
    // 8 is the length of "</Blink>".
    return {QStringLiteral("<Blink>") + text + QStringLiteral("</Blink>"), text.isEmpty() ? 8 : 0};
}

Markup anchorMarkup(const QString &name)
{
    // Name goes through attr, so it is escaped; the tag is closed at once, and the caret stays
    // after "</A>".
    return {QStringLiteral("<A") + attr("Name", name) + QStringLiteral("></A>"), 0};
}

bool anchorNameHasBlank(const QString &name)
{
    for (const QChar c : name)
        if (c.isSpace())
            return true;
    return false;
}

Markup anchorLinkMarkup(const QString &name, const QString &text)
{
    // The "#" is added before escaping, so the name is escaped inside the same attribute value.
    return {QStringLiteral("<A") + attr("Href", QLatin1Char('#') + name) + QLatin1Char('>') + text + QStringLiteral("</A>"),
            text.isEmpty() ? 4 : 0};
}

// ---------------------------------------------------------------- character

Markup characterMarkup(int code, bool symbolGrid, const QString &character)
{
    // The symbol grid wraps the character, escaped with htmlText, in a fixed font tag; the
    // character grid writes a decimal reference such as "&#65;" for 65.
    if (symbolGrid)
        return {QStringLiteral("<Font Face=\"Wingdings\">") + htmlText(character) + QStringLiteral("</Font>"), 0};
    return {QStringLiteral("&#") + QString::number(code) + QLatin1Char(';'), 0};
}

QString characterOfCode(int code)
{
    // Codes outside 0 to 255 give an empty string, since the lookup takes a single byte.
    if (code < 0 || code > 255)
        return QString();
    const char32_t cp = docSingleByteToUnicode(DocEncoding::Windows1250, static_cast<unsigned char>(code));
    return QString::fromUcs4(&cp, 1);
}

bool characterLooksDifferent(int code)
{
    static const int codes[] = {197, 198, 200, 202, 204, 207, 210, 216, 217, 222, 224, 227,
                                229, 230, 232, 234, 236, 239, 240, 241, 242, 248, 249, 254, 255};
    // A plain membership test over the fixed list above.
    for (int c : codes)
        if (c == code)
            return true;
    return false;
}

// --------------------------------------------------------------------- body

QString bodyAttributes(const BodyFields &f)
{
    QString t;
    // Background colour and background image are exclusive; BgProperties="fixed" is only written
    // together with an image.
    if (!f.backgroundImage) {
        if (!f.bgColour.isEmpty())
            t += attr("BgColor", colourAttributeValue(f.bgColour));
    } else if (!f.bgImage.isEmpty()) {
        t += attr("BackGround", f.bgImage);
        if (f.fixed)
            t += attr("BgProperties", QStringLiteral("fixed"));
    }
    const struct
    {
        const char *name;
        const QString &value;
    } colours[] = {{"Text", f.text}, {"Link", f.link}, {"VLink", f.vlink}, {"ALink", f.alink}};
    for (const auto &c : colours)
        if (!c.value.isEmpty())
            t += attr(c.name, colourAttributeValue(c.value));
    const struct
    {
        const char *name;
        const QString &value;
    } margins[] = {{"LeftMargin", f.left}, {"RightMargin", f.right}, {"TopMargin", f.top}, {"BottomMargin", f.bottom}};
    for (const auto &m : margins)
        if (!m.value.isEmpty())
            t += attr(m.name, m.value);
    // The free text is added after one blank, without escaping.
    if (!f.other.isEmpty())
        t += QLatin1Char(' ') + f.other;
    return t;
}

Markup bodyMarkup(const BodyFields &f)
{
    return {QStringLiteral("<BODY") + bodyAttributes(f) + QLatin1Char('>'), 0};
}

// ------------------------------------------------------------------ anchors

QStringList anchorNames(const QString &text)
{
    QStringList names;
    const qsizetype n = text.size();
    // Stops one character early, since each candidate needs both "<" and the letter after it.
    for (qsizetype i = 0; i + 1 < n; ++i) {
        if (text.at(i) != QLatin1Char('<') || (text.at(i + 1) != QLatin1Char('a') && text.at(i + 1) != QLatin1Char('A')))
            continue;
        // Only the "a" tag itself: <abbr>, <area>, <applet> are no anchors.
        if (i + 2 < n) {
            const QChar after = text.at(i + 2);
            if (after != QLatin1Char(' ') && after != QLatin1Char('\t') && after != QLatin1Char('\r')
                && after != QLatin1Char('\n'))
                continue;
        }
        qsizetype end = text.indexOf(QLatin1Char('>'), i);
        // An unclosed tag runs to the end of the text.
        if (end < 0)
            end = n;
        const QString tag = text.mid(i + 1, end - i - 1);
        const qsizetype at = tag.toUpper().indexOf(QLatin1String("NAME="));
        // Tags with an href are links, not anchors, even when they also have a name.
        if (at < 0 || tag.contains(QLatin1String("href="), Qt::CaseInsensitive))
            continue;
        // The value after "NAME=": a quoted value up to its closing quote,
        // otherwise up to the next blank.
        qsizetype j = at + 5;
        // Blanks and tabs between "NAME=" and the value are skipped; e.g. `a name = "top"` is not
        // found, because "NAME=" needs the "=" right after the name.
        while (j < tag.size() && (tag.at(j) == QLatin1Char(' ') || tag.at(j) == QLatin1Char('\t')))
            ++j;
        QString value;
        // A quoted value ends at the matching quote, or at the tag's end if there is none, e.g. `a
        // name="top"` gives top.
        if (j < tag.size() && (tag.at(j) == QLatin1Char('"') || tag.at(j) == QLatin1Char('\''))) {
            const QChar q = tag.at(j);
            qsizetype close = tag.indexOf(q, j + 1);
            if (close < 0)
                close = tag.size();
            value = tag.mid(j + 1, close - j - 1);
        } else {
            qsizetype k = j;
            while (k < tag.size() && !tag.at(k).isSpace())
                ++k;
            value = tag.mid(j, k - j);
        }
        // Blanks are removed only inside a quoted value, so "my top" is listed as "mytop".
        value.remove(QLatin1Char(' '));
        names << value;
        // Resumes at the ">" of this tag, which the loop's increment then passes.
        i = end - 1;
    }
    return names;
}

QStringList HorgonyraUgras(const QStringList &cellTexts, const QString &documentText)
{
    QStringList names;
    // All cell names come first, in the list's order, and the document's names follow.
    for (const QString &cell : cellTexts)
        names << anchorNames(cell);
    names << anchorNames(documentText);
    return names;
}

} // namespace kalamo
