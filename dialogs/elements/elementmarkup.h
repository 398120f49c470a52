#pragma once
// What the element dialogs write: each panel's fields turned into markup.
// Attribute values are written in double quotes with their markup characters
// escaped (htmlAttribute, core/htmlescape.h); line breaks of multi-line fields
// are CR LF.  The text fields (link text, font text and the like) hold source
// text taken from the document's selection and are written as they stand.
#include <QString>
#include <QStringList>

namespace kalamo {

// A text for the insertion core and the caret's distance from its end.
struct Markup
{
    QString text;
    int back = 0;
    bool operator==(const Markup &o) const { return text == o.text && back == o.back; }
};

// A colour value as written into an attribute: "#" before a code, an
// English colour name (or a value that already has its "#") as it is.
QString colourAttributeValue(const QString &colour);

// --- formatted text (pFont) ---
struct FontFields
{
    QString face;   // empty: the empty entry of the face list
    QString size;   // empty: the empty entry of the size list
    QString colour; // empty: no colour
    bool colourIsName = false; // the colour was recognised as an English name
    bool lineBreaks = false;   // "Sorvégénél a <BR> Tag beszúrása"
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    QString text;
    bool modify = false; // the text field is disabled: only the opening part
};
// The text field's characters: with `lineBreaks` every CR becomes "<BR>"
// (and a text that has one starts on a new line); without, CRs are dropped.
QString fontText(const QString &text, bool lineBreaks);
Markup fontMarkup(const FontFields &f);

// --- image (pKepBeker) ---
struct ImageFields
{
    QString src; // the web address, or the path relative to the document with "/"
    QString name;
    QString width;
    QString height;
    QString border;
    QString title;
    QString alt; // "Helyettesítő szöveg"
};
Markup imageMarkup(const ImageFields &f);

// --- link (pHivatkozas) ---
enum class LinkKind { Ordinary, Anchor, AnchorLink };
struct LinkFields
{
    LinkKind kind = LinkKind::Ordinary;
    QString address; // the path with "/" or the web address; the name for anchors
    QString status;  // status-bar text
    QString target;  // "_blank", an own value, or empty for none
    QString text;
    bool textEnabled = true; // insert mode: the link text and "</A>" follow
    bool slotOpen = false;   // the find window takes the attributes: no Href
};
// The target value of the target list's entry `index` ("Aktuális ablak",
// "Új ablakban", "Teljes lap", "Szülőablakban", the empty entry, appended
// entries) whose text is `entry`.
QString linkTargetValue(int index, const QString &entry);
// " onmouseover=..." " onmouseout=..." for a status-bar text (empty for none);
// the text is quoted as a script string inside the attribute.
QString statusAttributes(const QString &status);
Markup linkMarkup(const LinkFields &f);

// --- e-mail link (pEmail) ---
struct EmailFields
{
    QString address;
    QString subject;
    QString body; // line breaks CR LF or LF
    QString status;
    QString text;
    bool modify = false; // only the opening tag
};
// A subject or body for a mailto address: every character that the address
// reserves is percent-encoded; tab, line break (CR LF, LF or CR) and blank
// become %09, %0A and %20.  Letters outside ASCII stay as they are.
QString mailtoValue(const QString &value);
// The address part: blanks, quotes and the characters that end the address
// are encoded; character references such as "&#64;" stay.
QString mailtoAddress(const QString &address);
Markup emailMarkup(const EmailFields &f);
// True for an address the e-mail panel asks about before inserting.
bool doubtfulEmailAddress(const QString &address);
// The address, subject and body of a mailto link (percent codes decoded).
struct MailtoParts
{
    QString address;
    QString subject;
    QString body;
};
MailtoParts parseMailto(const QString &href);

// --- downloadable file (pLetoltes) ---
Markup downloadMarkup(const QString &path, const QString &text);

// --- horizontal line (pVonal) ---
struct LineFields
{
    QString align;  // "Left", "Center", "Right", an own value, or empty
    QString height; // Size
    QString width;
    bool percent = false; // width unit
    QString colour;       // as written, empty: none
    bool noshade = false;
    bool slotOpen = false; // only the attributes (the find window takes them)
};
// The align value of the align list's entry `index` ("Bal", "Közép",
// "Jobb", the empty entry, appended entries) whose text is `entry`.
QString lineAlignValue(int index, const QString &entry);
Markup lineMarkup(const LineFields &f);

// --- marquee (pFenyUjsag) ---
struct MarqueeFields
{
    bool specified = false; // "Megadottak:" (else "Nincs")
    QString direction;      // "Left", ..., an own value, or empty
    QString behavior;       // "Slide", "Scroll", "Alternate", an own value, or empty
    bool delayOn = false;
    QString delay;
    bool amountOn = false;
    QString amount;
    bool widthOn = false;
    QString width;
    bool widthPercent = false;
    bool heightOn = false;
    QString height;
    bool heightPercent = false;
    QString text;
    bool modify = false;
};
QString marqueeDirectionValue(int index, const QString &entry);
QString marqueeBehaviorValue(int index, const QString &entry);
Markup marqueeMarkup(const MarqueeFields &f);

// --- blinking text, anchor, link to an anchor ---
Markup blinkMarkup(const QString &text);
Markup anchorMarkup(const QString &name);
// True when an anchor name holds a blank, tab or line break (the name a
// browser and the anchor list take ends there).
bool anchorNameHasBlank(const QString &name);
Markup anchorLinkMarkup(const QString &name, const QString &text);

// --- special character (pKarakter) ---
// "&#NNN;" for the character grid, the character in a Wingdings font tag
// for the symbol grid (`character` is what code `code` stands for).
Markup characterMarkup(int code, bool symbolGrid, const QString &character);
// The character the grids show for a code (33..255) of the program's
// single-byte code page.
QString characterOfCode(int code);
// Codes of the character grid that browsers show differently.
bool characterLooksDifferent(int code);

// --- body (pBody) ---
struct BodyFields
{
    bool backgroundImage = false; // "Háttérkép:" chosen (else "Háttérszín:")
    QString bgColour;
    QString bgImage;
    bool fixed = false; // "Fix" (else "Görgő")
    QString text;
    QString link;
    QString vlink;
    QString alink;
    QString left;
    QString right;
    QString top;
    QString bottom;
    QString other; // free text added to the tag
};
QString bodyAttributes(const BodyFields &f);
Markup bodyMarkup(const BodyFields &f);

// The anchor names of a text: every "<a" followed by a blank or a line end
// starts a tag up to the next ">"; a tag with "NAME=" (any case) and no
// "href=" is an anchor, its name the value after "NAME=" without blanks.
QStringList anchorNames(const QString &text);
// HorgonyraUgras: the names in the table builder's cells (column by
// column), then in the document text, in the order found.
QStringList HorgonyraUgras(const QStringList &cellTexts, const QString &documentText);

} // namespace kalamo
