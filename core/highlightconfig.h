#pragma once
// The display configuration of document editors: colours, font, margin and
// the highlighter, as the settings describe them.
#include "core/highlight/colourscheme.h"
#include "core/highlight/highlighterset.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QStringList>

class QsciScintilla;

namespace kalamo {

class OptionTable;
class Settings;
struct HighlightAttr;

// The action names of the highlighter menu's entries, by highlighter index.
const QStringList &highlighterActionNames();

// The highlighter menu's caption for an entry: the entry's caption padded
// with blanks to at least 10 characters.
QString highlighterMenuCaption(const QString &entryCaption);

// The editor margin by option rows 0 to 5.
struct MarginConfig
{
    bool visible = true;       // row 0
    bool lineNumbers = true;   // row 1
    bool fromZero = false;     // row 2
    bool leadingZeros = false; // row 3
    int digits = 3;            // row 4
    QColor colour;             // row 5 (HTML colour text)
};
MarginConfig marginFromOptions(const OptionTable &options);
// The number shown for the 0-based `line` (numbering from 0 or 1, leading
// zeros up to the digit count).
QString marginLineText(int line, const MarginConfig &m);
// Sets the margin of an editor.  Plain numbering uses the component's own
// line numbers; numbering from 0 or with leading zeros writes the numbers of
// the lines in view as margin texts whenever the view changes.
void applyMargin(QsciScintilla *editor, const MarginConfig &m);

// Editor font by option rows 18 (face), 19 (size in points), 20 (style bits).
QFont editorFontFromOptions(const OptionTable &options);

// The background of the whole editing area: with "Egységes háttérszín
// használata" (row 15) the uniform colour of row 16 when it is a colour,
// otherwise the stored editor background (black when it is no colour).
QColor editorBackgroundColour(const Settings &settings);
// True when every highlighter attribute is drawn on that background (row 15).
bool uniformEditorBackground(const OptionTable &options);

// The colour scheme as the settings store keeps it, and back.  Attributes
// beyond the stored ones keep `base`; a foreground that is no plain colour
// keeps the base's foreground.
ColourScheme schemeFromSettings(const QList<HighlightAttr> &attrs,
                                const ColourScheme &base = ColourScheme::defaults());
QList<HighlightAttr> settingsFromScheme(const ColourScheme &scheme);

// Documents from this size on get the editor settings that keep typing
// independent of the document size (see app/highlight/editortuning.h); smaller
// ones keep the component's full text interface for screen readers.
constexpr long LargeDocumentBytes = 2L * 1024 * 1024;
// A document with a line this long gets them too, and the editor keeps the
// measured widths of more text pieces: the editor measures a line as a whole
// whenever it changes, and for a line of megabytes only remembered widths
// keep that quick.
constexpr long LongLineBytes = 256L * 1024;
// Reserves room for typing in every editor; a large document additionally
// gets limited modification events (textChanged() is still emitted, after the
// change, from the event loop) and the plain accessible interface.
void tuneDocumentEditor(QsciScintilla *editor);
// The length in bytes of the longest line (line end excluded).
long longestLineBytes(QsciScintilla *editor);
bool isTunedAsLarge(const QsciScintilla *editor);

} // namespace kalamo
