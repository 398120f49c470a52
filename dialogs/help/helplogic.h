#pragma once
// The rules of the help and the small web tools as plain code: where F1
// goes, the look-up and feedback addresses, the checked targets of ping and
// the domain look-up, the download-time figures, and the web help lists with
// their saved pages.
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace kalamo {

// --- F1 in the main window ---

// What the window looks like when F1 is pressed.
struct F1State
{
    bool clipboardVisible = false; // the clipboard manager is shown
    int tabCount = 0;
    bool fileManagerActive = false; // the active tab is the two-pane file manager
    bool editorActive = false;      // the active tab has a document editor
    QString selection;              // the editor's selected text
};

// Where F1 goes: the help page of `topic`, or the look-up of `text`.
struct F1Route
{
    bool lookUp = false;
    int topic = 0;
    QString text;
    bool operator==(const F1Route &o) const { return lookUp == o.lookUp && topic == o.topic && text == o.text; }
};

F1Route routeF1(const F1State &state);

// Help topics F1 uses.
enum HelpTopicNumber : int {
    TopicGeneral = 0,
    TopicClipboard = 10,
    TopicBrowserTab = 32,
};

// --- reference look-up (the help toolbar's box) ---

// The sites of the look-up menu, by the tag of their entry.
enum LookUpSite : int { SiteSearch = 1, SitePhp = 2, SiteWiki = 3, SiteW3c = 4, SiteTutorial = 5 };

// The address of an external page template (D_Pages on its host).
using PageTemplate = std::function<QString(unsigned page)>;
// The built-in templates of the service library.
QString builtinPage(unsigned page);

// The look-up address of `text` on `site`; the text is percent-encoded
// (UTF-8).  Empty for an empty text or an unknown site.
QString lookUpAddress(int site, const QString &text, const PageTemplate &page = builtinPage);

// --- feedback mail ---

// The mail text: "mailto:" + address + the subject and body of the bug
// report (`bug`) or the suggestion, with the line breaks as "%0D%0A".
QString feedbackMailText(bool bug, const QString &address, const QString &title, const QString &lineTemplate);
// The same as an address the desktop's mail program takes (blanks and
// accented letters percent-encoded, the codes kept).
QUrl feedbackMailUrl(const QString &mailText);

// --- ping and domain look-up ---

// A host name or an IP literal: letters, digits, ".", ":" and "-", not
// beginning with "-", at most 253 characters.
bool isHostTarget(const QString &target);
// The terminal's arguments that run the ping program on `target` (the
// target as its own argument after "--").
QStringList pingArguments(const QString &ping, const QString &target);

// --- download-time table ---

struct LineSpeed
{
    const char *caption;
    qint64 divisor;
};
// The seven line speeds of the table, in column order.
const QList<LineSpeed> &lineSpeeds();
// A number with `digits` significant digits and a decimal comma.
QString generalNumber(double value, int digits);
// "10.000 + 2 + 1 = 10.003 b": the size, the extra sizes that are not 0 and the sum.
QString speedSizeLabel(qint64 size, qint64 extra1, qint64 extra2);
// The table's second row for a sum of bytes.
QStringList speedRow(qint64 sum);
// The own-speed figure: the sum divided by v × 1000 for a whole number v
// above 0, else empty.
QString ownSpeedFigure(qint64 sum, const QString &typed);

// --- the about box ---

// "2.0.2-es változat": the version with its Hungarian suffix.
QString versionCaption(const QString &version);

// --- web help lists and saved pages ---

QString webHelpFile();
// The section's entries in order.
QStringList webHelpList(const QString &file, const QString &section);
// What the help window offers for a section: its list, or the reference
// sites (pages 0, 2, 3) when it has none.
QStringList webHelpEntries(const QString &file, const QString &section);
// The list the section keeps after the window closed on `current`: the
// entry last viewed moves to the end.
QStringList webHelpListOnClose(QStringList list, const QString &current);
// Writes the section anew: cleared, then every non-empty entry in order.
bool rewriteWebHelpList(const QString &file, const QString &section, const QStringList &list);

// A saved page's entry holds a blank; its file is WebHelp/<entry with "_"
// for blanks>.htm in the program directory.
bool isSavedPageEntry(const QString &entry);
// The file of a saved page entry; empty for an entry that would name a
// file outside that folder.
QString savedPagePath(const QString &programDir, const QString &entry);

// Where "Lap mentése" writes: <name>_0.htm while it does not exist, else <name>_1.htm.
struct SavedPageSlot
{
    QString path;
    QString entry; // name + " " + number
    int number = 0;
};
SavedPageSlot nextSavedPageSlot(const QString &programDir, const QString &element);
// The saved page: the page followed by the line naming its source.
QString savedPageText(const QString &html, const QString &address);
// Writes the page into its slot (atomically, UTF-8); false on failure.
bool writeSavedPage(const SavedPageSlot &slot, const QString &text);

// "Témakör mentése": Help/help_<n>.html in the program directory.
QString savedTopicPath(const QString &programDir, int section);

} // namespace kalamo
