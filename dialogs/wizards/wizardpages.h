#pragma once
// What the page wizards write: the new page, the frameset page and the
// download list page, built from their fields by plain functions that tests
// call directly.  Every builder gives the page's lines; `pageText` joins them
// in the line-end style of the new document.  Fields written into attribute
// values or element text are escaped (core/htmlescape.h); the fields that are
// markup themselves (the other meta lines, the body's free text, the
// noframes text, the text before and after the download list) are written as
// they stand.
#include "dialogs/elements/elementmarkup.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace kalamo {

// The lines joined with `eol`, with a final line end.
QString pageText(const QStringList &lines, const QString &eol = QStringLiteral("\r\n"));
// The bytes a generated page is written in: the encoding its meta charset
// declares when the program can write it (UTF-8, ISO-8859-2, Windows-1250)
// and the text fits it, UTF-8 otherwise.
QByteArray pageBytes(const QString &text);
// The path of a wizard's new file `name` in `siteFolder`: empty when the name
// is not a usable file name or the path would leave the folder.
QString wizardTargetPath(const QString &siteFolder, const QString &name);

// --- new page (pTunder) ---
struct NewPageFields
{
    bool titleOn = true;
    QString title;
    bool charsetOn = true;
    QString charset; // the combo box text
    bool descriptionOn = false;
    QString description;
    bool keywordsOn = false;
    QString keywords;
    bool otherMetaOn = false;
    QString otherMeta; // multi-line markup
    BodyFields body;
};
// The six lines the "Egyéb:" field starts with.
QString defaultOtherMeta();
// The character-set lines of a combo box text: the first and second entries
// of the list have lines of their own; any other text is cut before its
// first "<" and trimmed at the end.  `entries` is the character-set list.
QStringList charsetLines(const QString &charset, const QStringList &entries);
// The character-set list (D_CharsetList) as entries.
QStringList charsetEntries();
// True when every non-empty margin is an integer.
bool marginsValid(const BodyFields &body);
// The page; `test` adds the sample text with a link.  `home` is the
// program's home page address.
QStringList newPageLines(const NewPageFields &f, bool test, const QStringList &charsets, const QString &home);

// --- frameset page (pKeretTunder) ---
struct FrameFields
{
    int layout = 1; // 1..8
    QString sizes[3] = {QStringLiteral("50"), QStringLiteral("50"), QStringLiteral("50")};
    QString unit = QStringLiteral("%");
    QString documents[3]; // as typed: web addresses or paths
    QString names[3];
    bool resizable = false;
    bool borderLine = false;
    bool lineColourOn = false;
    QString lineColour;
    QString scrolling = QStringLiteral("Auto");
    bool noframesOn = true;
    QString noframesText; // markup
};
// The fallback text the noframes field starts with.
QString defaultNoframesText();
// A frame's source: a web address (a known prefix, something after it and a
// ".") as typed; any other entry relative to the site folder with "/".
QString frameSource(const QString &document, const QString &siteFolder);
QStringList framesetLines(const FrameFields &f, const QString &siteFolder);

// --- download list page (pLetoltesTunder) ---
struct DownloadEntry
{
    QString path; // as listed (relative to the site folder)
    qint64 size = 0;
    QDateTime modified;
};
enum class DownloadSort { Name, Size, Time, None };
struct DownloadFields
{
    QList<DownloadEntry> entries;
    bool sizeColumn = false;
    bool timeColumn = false;
    DownloadSort sort = DownloadSort::Name;
    bool ascending = true;
    QString before; // markup
    QString after;  // markup
    bool backOn = false;
    QString backPath;
};
// The name of an entry without its folders ("/" and "\" both separate).
QString downloadFileName(const QString &path);
// A size with "." before every group of three digits.
QString downloadSizeText(qint64 size);
// The time as "yyyy.MM.dd. HH:mm:ss" (every part zero-padded).
QString downloadTimeText(const QDateTime &t);
// The entries in the chosen order (stable; names without regard to case).
QList<DownloadEntry> sortedDownloads(const QList<DownloadEntry> &entries, DownloadSort sort, bool ascending);
// The entries of listed paths read from the files (resolved against the
// site folder; a missing file has size 0 and no time).
QList<DownloadEntry> downloadEntries(const QStringList &paths, const QString &siteFolder);
QStringList downloadListLines(const DownloadFields &f, const QString &home);

} // namespace kalamo
