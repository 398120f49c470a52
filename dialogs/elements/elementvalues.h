#pragma once
// How the element commands read the values that post-editing recognised:
// the lists of the panels, the classifications and the warnings about
// unusual values.
#include "editing/tagattrs.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace kalamo {

// The recognised values of `tag` by attribute name ("face", "src", "alt",
// "status" for a link's status-bar text, ...); a missing value reads empty.
QHash<QString, QString> valuesByName(const QString &tag, const QStringList &values);

// Index of the entry chosen by keywords found in `value` (lower case): the
// last keyword of `keywords` (in their order) that occurs wins; -1 for none.
int keywordEntry(const QString &value, const QStringList &keywords);

// --- font ---
// The face list of the font panel (the service library's font names; the
// last entry is the empty one) and the size list ("1".."7", "-1".."-7",
// "+1".."+7", then the empty entry).
QStringList fontFaceList();
QStringList fontSizeList();
bool isListedFace(const QString &face);
bool isListedSize(const QString &size);

enum class ColourKind {
    Empty,
    Name,    // an English colour name
    Code,    // six hexadecimal digits
    BadCode, // hexadecimal digits, but not six
    Invalid, // neither a name nor a code
};
ColourKind colourKind(const QString &colour);
// The colour as the font panel shows it: upper case, a name with an upper-case
// first letter and the rest lower case.
QString shownColour(const QString &colour);

// The warning texts (line breaks CR LF).
QString fontFaceWarning();
QString fontSizeWarning();
QString colourHelpText();
QString fontColourDoubtful(); // a code that is not six characters long
QString fontColourInvalid();  // neither a name nor a code (modify mode)
QString targetWarning();
QString alignWarning();
QString directionWarning();
QString behaviorWarning();

// --- image ---
// True when the picture's extension is one the image panel takes.
bool supportedPictureName(const QString &src);

// --- link ---
// isWebAddress (a web address) is the link reader's, editing/tagattrs.h.
enum class LinkClass { Ordinary, Anchor, AnchorLink, Web, Email };
LinkClass classifyLink(const QString &href, const QString &status, const QString &target, const QString &name);
// The target list entry of a target value: 0..3 for the standard ones, 4
// (the empty entry) for an empty value, -1 for a value to append.
int targetEntry(const QString &target);

// --- line and marquee sizes ---
struct SizeValue
{
    QString number; // the numeric part, empty when the value is not numeric
    bool percent = false;
};
SizeValue sizeValue(const QString &value);

} // namespace kalamo
