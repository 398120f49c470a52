#pragma once
// Putting a field into markup, and reading it back.
//
// A field written into an attribute value or an element's text has its
// markup characters written as character references, so the page stays
// valid whatever the user typed.  A character reference already in the field
// ("&amp;", "&#64;", "&eacute;") is kept as it stands, so a value read back
// from a tag and written again is never escaped twice.
#include <QString>

namespace kalamo {

// An attribute value for double quotes: a bare "&" becomes "&amp;", `"`
// "&quot;", "<" "&lt;" and ">" "&gt;".  Line breaks and letters outside
// ASCII stay as they are.
QString htmlAttribute(const QString &value);

// Element text that is not markup: a bare "&" becomes "&amp;", "<" "&lt;"
// and ">" "&gt;".  Quotes and line breaks stay.
QString htmlText(const QString &text);

// The inverse of htmlAttribute for a value read from a tag: "&quot;",
// "&lt;", "&gt;", "&#34;" and "&#39;" become their characters, and "&amp;"
// becomes "&" unless that would make a character reference.  Every other
// reference stays, so htmlAttribute(htmlAttributeValueRead(v)) reads back as v.
QString htmlAttributeValueRead(const QString &value);

// Length of the character reference ("&#64;", "&#x40;", "&amp;") that
// starts at `i`, 0 when none does.
qsizetype htmlReferenceAt(const QString &text, qsizetype i);

} // namespace kalamo
