#pragma once
// The link checker's rules as plain code: which links a document holds, how
// a target is named and resolved, the result rows with their colours and
// sizes, the text export of the list, the first line of a downloaded page and
// the safe names of downloaded files.
#include <QList>
#include <QString>
#include <QStringList>

#include "editing/tagattrs.h" // isWebAddress

#include <functional>

namespace kalamo {

// The text colour of a result row, as the hidden colour column keeps it.
enum LinkColour : int {
    ColourListed = 0,     // listed, not checked (black)
    ColourAlive = 32768,  // the target exists (green)
    ColourDead = 255,     // the target does not exist or cannot be reached (red)
};

// What the link panel chose.
struct LinkCheckSettings
{
    int mode = 0;          // 1 list only, 2 list and check; 0 cancelled
    QStringList pairs;     // "tag|attribute" each
    bool localBase = true; // "Helyi meghajtó": `base` is a folder; else a web origin
    QString base;          // without a trailing separator
    bool sizes = false;    // "Hivatkozás méretek meghatározása"
    bool originLine = false; // "\"Eredeti hely\" beszúrása az első sorba"
};

// Why a target was not found, or why it was not checked.
enum class LinkFailure {
    None,
    NotFound,     // a local file that is not there
    HttpStatus,   // the server answered with a status outside 2xx
    Timeout,      // no answer within the read time-out
    Refused,      // the connection was refused
    HostNotFound, // the host name is not known
    NotWeb,       // not an http or https address, or a redirect to one that is not
    TooLarge,     // more than the program reads of one target
    WriteFailed,  // a download could not be written
    UnsafeFolder, // a download folder leads outside the chosen folder
    Network,      // any other network fault
    SkippedMail,  // an e-mail address: listed, not checked
    SkippedScript, // a script: listed, not checked
};
// The reason shown in the result row's "Megjegyzés" column.
QString failureText(LinkFailure failure, int status = 0);

// One listed link.
struct LinkEntry
{
    QString tag;   // upper case
    QString value; // the target as resolved
    // SkippedMail or SkippedScript for a link that is listed, not checked.
    LinkFailure skipped = LinkFailure::None;
    // Character index, counted from 1, of the first character after the
    // tag's "<" (every character one, a CR LF pair two).
    long position = 0;
};

// A row of the result grid.
struct ResultRow
{
    QString tag;
    QString value;
    long position = 0;
    int colour = ColourListed;
    QString note; // why a row is red, or why it was not checked
};

// The links of `text` named by the chosen tag and attribute pairs, in
// document order.  Values beginning with "#" are left out; values beginning
// with "javascript:", and href values beginning with "mailto:", are listed as
// written and marked skipped; a web address stays as written, any other value
// is put after the chosen base.  `keepGoing` is
// asked before every tag; false ends the listing.
QList<LinkEntry> listLinks(const QString &text, const LinkCheckSettings &settings,
                           const std::function<bool()> &keepGoing = {});

// 1234567 -> "1 234 567" (huNumber).
QString groupDigits(qint64 n);
// The value without its " (size)" suffix.
QString withoutSize(const QString &value);
// The value with " (" + grouped size + ")" in place of any earlier suffix;
// a negative size gives the value without a suffix.
QString withSize(const QString &value, qint64 size);

// A local target as a file path: a relative one is taken in `folder`; a
// "?query" or "#fragment" is not part of the file.
QString localTargetPath(const QString &target, const QString &folder);

// The size a browser downloads with the page: the sizes of the existing
// targets of every tag but "A".
qint64 pageSizeSum(const QList<ResultRow> &rows, const QList<qint64> &sizes);

// The saved list: one line per row, tag, " | ", " ! " for a red row, the
// value; lines end in CR LF.
QString exportText(const QList<ResultRow> &rows);

// The creation kind of a downloaded page: 'p' for a REQUIRE tag, 'j' for
// SCRIPT, else by the address's file type: 'x' XML, 'c' CSS, 'j'
// JavaScript, 'h' anything else.
QChar pageKind(const QString &tag, const QString &address);
// The "Eredeti hely" first line of a downloaded page of `kind`, with its
// line break: an HTML comment for HTML and XML, a block comment otherwise.
QString originLine(QChar kind, const QString &address);

// The file name a downloaded target gets: the last path segment of the
// address (query and fragment left out), decoded, with every character a
// file name cannot hold replaced; "index.html" for an address without one
// and for names that could leave a folder ("..", "." and the like).
QString safeDownloadName(const QString &address);
// The host part of an address made a folder name (known prefixes, a user
// and a port left out); empty when there is no usable one.
QString hostFolderName(const QString &address);
// Where a target is saved: `folder`, or with `domainFolder` its host's
// folder below it (unless `folder` already holds that name), then the file
// name.  Empty when the result would not lie inside `folder`.
QString downloadPath(const QString &folder, const QString &address, bool domainFolder);
// True when `path` lies inside `folder` (both made absolute and clean; the
// folder itself is not inside).
bool insideFolder(const QString &folder, const QString &path);
// Makes the folders of a download's `path` below `folder` (which exists),
// one at a time, and gives the path to write through the real folders:
// empty (and *failure set) when `path` is not below `folder` or a folder on
// the way is a link, or resolves to a place, outside `folder`'s real path.
QString prepareDownloadPath(const QString &folder, const QString &path, LinkFailure *failure = nullptr);

// The hand-over after the download centre closed (a pending update).
enum class UpdateOutcome {
    Nothing,       // no update file, no update reported
    Missing,       // an update was reported but its file is not there
    RenameFailed,  // the pending file could not take its place
    Ready,         // the update is in place; the program restarts
    Placed,        // the update file was put in place, no restart asked
};
// Data/update.___ becomes Data/update.bat (an old one is removed first).
UpdateOutcome placeUpdate(const QString &programDir, bool updateReported);

} // namespace kalamo
