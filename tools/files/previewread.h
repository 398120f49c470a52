#pragma once
// What the file preview pane under the file list shows of a file, and the
// reading behind it.  Reading never takes a whole big file: a text gives its
// beginning, a picture is decoded no larger than the pane needs.  The
// functions are safe to call on a worker thread.
#include <QImage>
#include <QSize>
#include <QString>

namespace kalamo {

enum class FilePreviewKind {
    Page,    // a web page: rendered by a browser
    Picture, // shown scaled down to the pane
    Text     // the beginning of the file as text, highlighted by its kind
};

struct FilePreviewChoice
{
    FilePreviewKind kind = FilePreviewKind::Text;
    int kindCode = 0; // the highlighter's kind code of a text (core/kinds.h)
};

// By the file's type: HTML pages, the picture types (and any other picture
// format the program can read), every other file as text.
FilePreviewChoice filePreviewChoice(const QString &fileName);

// How much of a text file the pane reads.
constexpr qint64 kPreviewTextLimit = 64 * 1024;

struct PreviewText
{
    bool ok = false;
    QString text;
    bool cut = false; // the file goes on past the shown text
};

// The beginning of a text file: at most `limit` bytes, cut after the last
// whole line (or a whole character) of that part, decoded like a document.
PreviewText readPreviewText(const QString &path, qint64 limit = kPreviewTextLimit);

// The encoding a page is read in when it declares none: the one its
// beginning gives as a document ("UTF-8", "windows-1250", ...).
QString previewPageEncoding(const QString &path);

// `natural` scaled down to fit `box` with its proportions; a picture that
// fits already keeps its size.
QSize fittedSize(const QSize &natural, const QSize &box);

// The picture decoded no larger than `box` (a smaller one at its own size);
// a null image when it cannot be read.  `natural` gets its own size.
QImage readPreviewPicture(const QString &path, const QSize &box, QSize *natural = nullptr);

} // namespace kalamo
