#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Reading the attributes of a tag written in the source.
//
// Attribute names are matched only as whole names outside quoted values:
// "size" is not found inside "fontsize", nor "name" inside src="name.gif".

namespace kalamo {

// One attribute of a tag text, with positions in that text.
struct TagAttribute
{
    QString name;     // as written
    QString value;    // without quotes; empty for a valueless attribute
    bool hasValue = false;
    qsizetype start = 0; // first character of the name
    qsizetype end = 0;   // one after the closing quote or the last value character
};

// The attributes of `tag`, which runs from "<" (or from the tag name) to,
// not including, ">" (a ">" outside quotes ends it).  Blanks, tabs and
// line breaks separate attributes.
QList<TagAttribute> parseTagAttributes(const QString &tag);

// Reads attribute `name` (any case) of the tag in `text` that starts just
// before character index `index` (the first character of the tag name).
// An absent attribute, one without a value, or a tag not preceded by "<"
// reads as the empty text.  `noshade` reads as "noshade" and adds "NOSHADE".
// Every attribute read is added to `known` as written in the source: the
// name as asked for, then what stands from the end of the name to the end
// of the value (quotes included).
QString Tulaj(const QString &text, qsizetype index, const QString &name, QStringList *known);

// The recognised values of a tag, in the fixed order of its element
// command, with their markup characters unescaped (htmlAttributeValueRead); empty when `tag` (lower case) is not one of font, img, a, hr,
// marquee, body.  `index` is the first character of the tag name in `text`.
QStringList recogniseTag(const QString &text, qsizetype index, const QString &tag, QStringList *known);

// The names of the recognised values of a tag, in their fixed order (for
// "a" the second value is the status-bar text, named "status"); empty for
// a tag without an element command.
QStringList recognisedAttributeNames(const QString &tag);

// The status-bar text of a link from its onmouseover value: the script
// string that follows "status=" and its opening quote, up to the next quote
// that no backslash escapes.
QString statusTextOf(const QString &onmouseover);

// The attributes of the selected tag `selected` that the known-attribute
// list does not name (each known entry removes one whole attribute written
// the same way), as kept for the next insertion; `known` gets the selected
// text appended.  Empty with safe tag modification on.
QString pendingExtraAttributes(const QString &selected, QStringList *known, bool safeModification);

// True when `text` is six characters 0-9 / A-F in any case.
bool isColourCode(const QString &text);

// One link found by the link attribute reader.
struct FoundLink
{
    QString tag;       // upper case
    QString attribute; // as named in the table
    QString raw;       // the value as written
    QString value;     // made absolute
    qsizetype index = 0; // character index of the tag's "<"
    // A value that names no target to check (kept with keepSkipped).
    enum Skipped { NotSkipped, Mail, Script } skipped = NotSkipped;
};

// Options of the link attribute reader.
struct LinkReadOptions
{
    // Lines "tag|attribute|attribute..." (the link checker's checked
    // entries "tag > attribute" with "|" for " > ").
    QStringList table;
    bool localDrive = false; // "Helyi meghajtó": prefix localRoot, else baseAddress
    QString localRoot;
    QString baseAddress;
    // Called for each tag; returning false stops the walk (abort).
    std::function<bool()> keepGoing;
    // mailto: and javascript: values are kept (as written, marked skipped)
    // instead of being left out.
    bool keepSkipped = false;
};

// Walks `text` from "<" to ">" and reads the link attributes the table
// names.  mailto: in href, javascript: and "#" values are skipped (see
// keepSkipped); relative
// values are made absolute with "/" as separator.
QList<FoundLink> PropErtek_Keres(const QString &text, const LinkReadOptions &options);

// A web address: it begins with one of the known prefixes ("http://",
// "https://", "ftp://", "www.", any case), is longer than it and holds a ".".
bool isWebAddress(const QString &text);

// The table of D_TagPropList ("tag|attribute" lines).
QStringList defaultLinkTable();

} // namespace kalamo
