/*
 * Reads HTML-like tag attributes from source text without a full parser. parseTagAttributes scans
 * a tag once into names, unquoted values and their positions, and every other reader builds on it.
 * Tulaj finds a tag in the document by the index of its name, reads one attribute and records how
 * it was written in a list the caller passes in. recogniseTag runs Tulaj for the fixed attributes
 * of an element, and pendingExtraAttributes can use that same list to strip the recorded
 * attributes from the selected tag, keeping the rest. PropErtek_Keres walks a whole text tag by
 * tag, reads the attributes that a "tag|attribute" table names and makes relative values absolute.
 */
#include "editing/tagattrs.h"

#include "core/htmlescape.h"

#include "varnel/varnel.h"

#include <QRegularExpression>

namespace kalamo {

namespace {

// Only these four characters count as blanks; other Unicode spaces become part of names and
// values.
bool isSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

bool isQuote(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('\'');
}

// The source text of attribute `a` of `tag` with its name spelt as `asked`.
QString sourceOf(const QString &tag, const TagAttribute &a, const QString &asked)
{
    // a.end is one past the value, or past the name for a valueless attribute, so the result is
    // the asked name followed by the source from the name's end: ` SIZE = "3"` asked as "size"
    // gives `size = "3"`, which later matches the attribute again case-insensitively.
    const qsizetype nameEnd = a.start + a.name.size();
    return asked + tag.mid(nameEnd, a.end - nameEnd);
}

// Returns the first attribute with that name in any case, so later duplicates are never seen. The
// pointer points into attrs and is valid only while that list lives.
const TagAttribute *findAttribute(const QList<TagAttribute> &attrs, const QString &name)
{
    for (const TagAttribute &a : attrs)
        if (a.name.compare(name, Qt::CaseInsensitive) == 0)
            return &a;
    return nullptr;
}

// The tag text from the "<" before `index` up to, not including, the next ">".
QString tagTextAt(const QString &text, qsizetype index)
{
    // index is the first character of the tag name, so the "<" must stand right before it; an
    // index of 0 or past the end has none.
    if (index < 1 || index > text.size() || text.at(index - 1) != QLatin1Char('<'))
        return QString();
    const qsizetype close = text.indexOf(QLatin1Char('>'), index);
    // Without a closing ">" the tag runs to the end of the text. Example: text "x<b c>" with index
    // 2 gives "<b c".
    return text.mid(index - 1, close < 0 ? -1 : close - index + 1);
}

// The character references of an address: the five markup entities,
// "&nbsp;" and numeric references.
QString decodeBasicEntities(const QString &v)
{
    // Only these references are decoded; any other named reference stays as written.
    static const QRegularExpression ref(QStringLiteral("&(#[0-9]+|#[xX][0-9A-Fa-f]+|amp|lt|gt|quot|nbsp);"));
    QString out;
    qsizetype last = 0;
    QRegularExpressionMatchIterator it = ref.globalMatch(v);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += v.mid(last, m.capturedStart() - last);
        const QString name = m.captured(1);
        char32_t code = 0;
        if (name == QLatin1String("amp"))
            code = '&';
        else if (name == QLatin1String("lt"))
            code = '<';
        else if (name == QLatin1String("gt"))
            code = '>';
        else if (name == QLatin1String("quot"))
            code = '"';
        else if (name == QLatin1String("nbsp"))
            code = 0xA0;
        else if (name.size() > 1 && (name.at(1) == QLatin1Char('x') || name.at(1) == QLatin1Char('X')))
            code = name.mid(2).toUInt(nullptr, 16);
        else
            code = name.mid(1).toUInt();
        // Code 0, which toUInt also gives for a number it cannot read, and values beyond the
        // Unicode range keep the reference text unchanged. Example: "a&amp;b&#65;" becomes "a&bA".
        if (code == 0 || code > 0x10FFFF)
            out += m.captured(0);
        else
            out += QString::fromUcs4(&code, 1);
        last = m.capturedEnd();
    }
    return out + v.mid(last);
}

} // namespace

QList<TagAttribute> parseTagAttributes(const QString &tag)
{
    QList<TagAttribute> out;
    const qsizetype n = tag.size();
    qsizetype i = 0;
    // The "<" is optional, so both "<tag ..." and "tag ..." are accepted.
    if (i < n && tag.at(i) == QLatin1Char('<'))
        ++i;
    while (i < n && !isSpace(tag.at(i)) && tag.at(i) != QLatin1Char('>'))
        ++i; // the tag name
    while (i < n) {
        while (i < n && isSpace(tag.at(i)))
            ++i;
        if (i >= n || tag.at(i) == QLatin1Char('>'))
            break;
        if (isQuote(tag.at(i))) {
            // A stray quoted text: skip it whole so nothing inside it counts as a name.
            const qsizetype close = tag.indexOf(tag.at(i), i + 1);
            i = close < 0 ? n : close + 1;
            continue;
        }
        TagAttribute a;
        a.start = i;
        // A name ends at a blank, "=" or ">"; any quote inside it stays part of the name.
        while (i < n && !isSpace(tag.at(i)) && tag.at(i) != QLatin1Char('=') && tag.at(i) != QLatin1Char('>'))
            ++i;
        a.name = tag.mid(a.start, i - a.start);
        a.end = i;
        qsizetype j = i;
        // Blanks are allowed around "=", so `size = 3` is one attribute. The look-ahead uses j so
        // that a name followed by blanks and no "=" leaves i at the name's end.
        while (j < n && isSpace(tag.at(j)))
            ++j;
        if (j < n && tag.at(j) == QLatin1Char('=')) {
            ++j;
            while (j < n && isSpace(tag.at(j)))
                ++j;
            a.hasValue = true;
            if (j < n && isQuote(tag.at(j))) {
                const qsizetype close = tag.indexOf(tag.at(j), j + 1);
                // An unclosed quote takes the value to the end of the tag and ends the scan.
                a.value = tag.mid(j + 1, close < 0 ? -1 : close - j - 1);
                j = close < 0 ? n : close + 1;
            } else {
                const qsizetype from = j;
                while (j < n && !isSpace(tag.at(j)) && tag.at(j) != QLatin1Char('>'))
                    ++j;
                a.value = tag.mid(from, j - from);
            }
            a.end = j;
            i = j;
        }
        // A stray "=" where a name should be gives an empty name; it and its value are dropped and
        // the scan goes on after them.
        if (!a.name.isEmpty())
            out.append(a);
    }
    return out;
}

// The tag is found and parsed again on every call, so each attribute read scans the tag once more.
QString Tulaj(const QString &text, qsizetype index, const QString &name, QStringList *known)
{
    const QString tag = tagTextAt(text, index);
    if (tag.isEmpty())
        return QString();
    const QList<TagAttribute> attrs = parseTagAttributes(tag);
    const TagAttribute *a = findAttribute(attrs, name);
    if (!a)
        return QString();
    // For noshade only its presence counts: any written form reads as "noshade" and records the
    // upper-case name instead of its source.
    if (name.compare(QLatin1String("noshade"), Qt::CaseInsensitive) == 0) {
        if (known)
            known->append(QStringLiteral("NOSHADE"));
        return QStringLiteral("noshade");
    }
    // A valueless attribute other than noshade reads empty and is not recorded in known.
    if (!a->hasValue)
        return QString();
    if (known)
        known->append(sourceOf(tag, *a, name));
    return a->value;
}

QString statusTextOf(const QString &onmouseover)
{
    // The search ignores case and takes the first "status=" anywhere in the script.
    const qsizetype at = onmouseover.indexOf(QLatin1String("status="), 0, Qt::CaseInsensitive);
    if (at < 0)
        return QString();
    // The character right after "=" is taken as the opening quote without checking it. Example:
    // `window.status='Hi';return true` starts the text at "H".
    const qsizetype from = at + 7 + 1; // after "status=" and its opening quote
    if (from > onmouseover.size())
        return QString();
    // A script string: a backslash takes the next character as it is ("\n" a line break).
    // The string ends at its own quote; the other kind may stand inside it.
    const QChar open = onmouseover.at(from - 1);
    // When that character is not a quote, a quote of either kind ends the text.
    const auto ends = [&](QChar c) { return isQuote(open) ? c == open : isQuote(c); };
    QString out;
    for (qsizetype i = from; i < onmouseover.size() && !ends(onmouseover.at(i)); ++i) {
        QChar c = onmouseover.at(i);
        // A backslash at the very end is kept as it is. Example: `'it\'s\nnew'` reads as "it's", a
        // line break, "new".
        if (c == QLatin1Char('\\') && i + 1 < onmouseover.size()) {
            c = onmouseover.at(++i);
            if (c == QLatin1Char('n'))
                c = QLatin1Char('\n');
        }
        out += c;
    }
    return out;
}

// For "font" and "a" recogniseTag does not use these lists and reads the values in its own order.
QStringList recognisedAttributeNames(const QString &tag)
{
    const QString t = tag.toLower();
    if (t == QLatin1String("font"))
        return {QStringLiteral("face"), QStringLiteral("size"), QStringLiteral("color")};
    if (t == QLatin1String("img"))
        return {QStringLiteral("name"), QStringLiteral("src"), QStringLiteral("width"), QStringLiteral("height"),
                QStringLiteral("border"), QStringLiteral("alt"), QStringLiteral("title")};
    if (t == QLatin1String("a"))
        return {QStringLiteral("href"), QStringLiteral("status"), QStringLiteral("target"), QStringLiteral("name")};
    if (t == QLatin1String("hr"))
        return {QStringLiteral("align"), QStringLiteral("size"), QStringLiteral("width"), QStringLiteral("color"),
                QStringLiteral("noshade")};
    if (t == QLatin1String("marquee"))
        return {QStringLiteral("direction"), QStringLiteral("behavior"), QStringLiteral("scrolldelay"),
                QStringLiteral("scrollamount"), QStringLiteral("width"), QStringLiteral("height")};
    if (t == QLatin1String("body"))
        // Whole names only, so "vlink" and "alink" never stand in for "link".
        return {QStringLiteral("bgcolor"), QStringLiteral("text"), QStringLiteral("link"), QStringLiteral("vlink"),
                QStringLiteral("alink"), QStringLiteral("background"), QStringLiteral("leftmargin"),
                QStringLiteral("rightmargin"), QStringLiteral("topmargin"), QStringLiteral("bottommargin"),
                QStringLiteral("onload"), QStringLiteral("bgproperties")};
    return {};
}

QStringList recogniseTag(const QString &text, qsizetype index, const QString &tag, QStringList *known)
{
    const QString t = tag.toLower();
    // Values come back as the fields hold them: markup characters unescaped.
    auto read = [&](const QString &name) { return htmlAttributeValueRead(Tulaj(text, index, name, known)); };
    QStringList v;
    if (t == QLatin1String("font")) {
        v << read(QStringLiteral("face")) << read(QStringLiteral("size"));
        QString colour = read(QStringLiteral("color"));
        // Only one leading "#" is removed, so "#ff0000" gives "ff0000".
        if (colour.startsWith(QLatin1Char('#')))
            colour.remove(0, 1);
        v << colour;
    } else if (t == QLatin1String("a")) {
        // The status text comes from onmouseover, so known records the onmouseover attribute and
        // nothing named status.
        v << read(QStringLiteral("href")) << statusTextOf(read(QStringLiteral("onmouseover")))
          << read(QStringLiteral("target")) << read(QStringLiteral("name"));
    } else {
        for (const QString &n : recognisedAttributeNames(t))
            v << read(n);
    }
    return v;
}

QString pendingExtraAttributes(const QString &selected, QStringList *known, bool safeModification)
{
    QString s = selected;
    // The entries are copied before selected is appended below, so the loop never meets the
    // selected text itself.
    const QStringList entries = known ? *known : QStringList();
    for (const QString &entry : entries) {
        // Parsed again for each entry because a removal shifts the positions of the attributes
        // after it.
        const QList<TagAttribute> attrs = parseTagAttributes(s);
        for (const TagAttribute &a : attrs) {
            // Compared with the whole source from name to value end, so "size=3" in known removes
            // `SIZE=3` but not `size="3"`.
            if (s.mid(a.start, a.end - a.start).compare(entry, Qt::CaseInsensitive) == 0) {
                s.remove(a.start, a.end - a.start);
                break;
            }
        }
    }
    if (known)
        known->append(selected);
    // Drops the "<" and the tag name: everything before the first space or quote. Example: `<font
    // size=3 class="x">` with known {"size=3"} ends as `class="x"`.
    qsizetype cut = 0;
    while (cut < s.size() && s.at(cut) != QLatin1Char(' ') && !isQuote(s.at(cut)))
        ++cut;
    s.remove(0, cut);
    const qsizetype gt = s.indexOf(QLatin1Char('>'));
    if (gt >= 0)
        s.remove(gt, 1);
    qsizetype lead = 0;
    // A leading "=" is dropped along with blanks.
    while (lead < s.size() && (isSpace(s.at(lead)) || s.at(lead) == QLatin1Char('=')))
        ++lead;
    s.remove(0, lead);
    // Removed attributes at the end leave blanks before the ">".
    while (!s.isEmpty() && isSpace(s.back()))
        s.chop(1);
    // With safe modification the result is empty, but known has still had selected appended.
    return safeModification ? QString() : s;
}

bool isColourCode(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("^[0-9A-F]{6}$"));
    // The size is tested first so the anchored pattern sees exactly six characters; lower-case
    // letters pass through toUpper.
    return text.size() == 6 && re.match(text.toUpper()).hasMatch();
}

bool isWebAddress(const QString &text)
{
    // The prefix list is built once, from the D_WebAddress text split at runs of line ends with
    // empty lines dropped.
    static const QStringList prefixes =
        QString::fromUtf8(D_WebAddress()).split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
    for (const QString &prefix : prefixes)
        if (text.startsWith(prefix, Qt::CaseInsensitive) && text.size() > prefix.size() && text.contains(QLatin1Char('.')))
            return true;
    return false;
}

QStringList defaultLinkTable()
{
    // Split only at CR LF pairs; empty lines are dropped.
    return QString::fromUtf8(D_TagPropList()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

QList<FoundLink> PropErtek_Keres(const QString &text, const LinkReadOptions &options)
{
    // A value that begins with a scheme such as "http:" counts as absolute.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    QList<FoundLink> out;
    qsizetype pos = 0;
    for (;;) {
        // keepGoing is asked once before each tag, so a stop takes effect between tags.
        if (options.keepGoing && !options.keepGoing())
            break;
        const qsizetype lt = text.indexOf(QLatin1Char('<'), pos);
        if (lt < 0)
            break;
        const qsizetype gt = text.indexOf(QLatin1Char('>'), lt + 1);
        // tag leaves out "<" and ">"; an unclosed tag runs to the end of the text and the walk
        // ends after it.
        const QString tag = text.mid(lt + 1, gt < 0 ? -1 : gt - lt - 1);
        pos = gt < 0 ? text.size() : gt + 1;
        qsizetype blank = 0;
        while (blank < tag.size() && !isSpace(tag.at(blank)))
            ++blank;
        // Tags with no blank after the name, such as "<br>" or "</a>", have no attributes and are
        // skipped.
        if (blank >= tag.size())
            continue; // no attributes
        const QString name = tag.left(blank).toLower();
        QList<TagAttribute> attrs;
        bool parsed = false;
        // Every table line for this tag name is applied, so two lines naming the same attribute
        // report it twice.
        for (const QString &line : options.table) {
            const QStringList parts = line.split(QLatin1Char('|'));
            if (parts.size() < 2 || parts.first().trimmed().toLower() != name)
                continue;
            // Parsed only once per tag, and only when some table line names the tag.
            if (!parsed) {
                attrs = parseTagAttributes(tag);
                parsed = true;
            }
            for (qsizetype k = 1; k < parts.size(); ++k) {
                const QString attr = parts.at(k).trimmed();
                const TagAttribute *a = findAttribute(attrs, attr);
                // Missing, valueless and empty attributes give no entry.
                if (!a || !a->hasValue || a->value.isEmpty())
                    continue;
                const QString raw = a->value;
                const QString trimmed = raw.trimmed();
                // In-page anchors are left out even with keepSkipped.
                if (trimmed.startsWith(QLatin1Char('#')))
                    continue;
                FoundLink::Skipped skipped = FoundLink::NotSkipped;
                if (attr.compare(QLatin1String("href"), Qt::CaseInsensitive) == 0
                    && trimmed.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
                    skipped = FoundLink::Mail;
                else if (trimmed.startsWith(QLatin1String("javascript:"), Qt::CaseInsensitive))
                    skipped = FoundLink::Script;
                if (skipped != FoundLink::NotSkipped) {
                    if (options.keepSkipped)
                        out.append({name.toUpper(), attr, raw, trimmed, lt, skipped});
                    continue;
                }
                // Entities are decoded before the scheme test, so the built address holds the
                // plain characters.
                QString value = decodeBasicEntities(trimmed);
                if (!scheme.match(value).hasMatch()) {
                    QString base = options.localDrive ? options.localRoot : options.baseAddress;
                    while (base.endsWith(QLatin1Char('/')) || base.endsWith(QLatin1Char('\\')))
                        base.chop(1);
                    value.replace(QLatin1Char('\\'), QLatin1Char('/'));
                    value = base + (value.startsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + value;
                }
                out.append({name.toUpper(), attr, raw, value, lt, FoundLink::NotSkipped});
            }
        }
    }
    return out;
}

} // namespace kalamo
