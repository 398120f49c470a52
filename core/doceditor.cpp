/*
 * An editor widget on top of QsciScintilla that holds the document as raw UTF-8 bytes, read and
 * written directly through Scintilla's buffer, and emits statusChanged when the caret, selection,
 * modified state or Insert mode changes. caretColumn keeps a cached (position, column) pair in
 * m_column and derives the next column from it; an SCN_MODIFIED handler drops that cache whenever
 * text changes before it. Numbered bookmarks are Scintilla marker handles plus a remembered
 * column, drawn as digits in margin 1, which is visible only while a bookmark exists. DocPage
 * stacks the editor and, once it is first asked for, a browser in a QStackedLayout, with the
 * editor kept in front.
 */
#include "core/doceditor.h"

#include "core/browser.h"
#include "core/highlight/editortuning.h"

#include <QColor>
#include <QKeyEvent>
#include <QStackedLayout>

#include <cstring>

namespace kalamo {

namespace {
// The markers of bookmarks 0 to 9 (the ones below are free for others).
constexpr int kFirstBookmarkMarker = 10;
// Ten bits, so markers 10 to 19 show in margin 1. The mask has to match the number of bookmarks
// defined below.
constexpr int kBookmarkMask = 0x3FF << kFirstBookmarkMarker;
} // namespace

DocEditor::DocEditor(QWidget *parent)
    : QsciScintilla(parent)
{
    // The buffer is treated as UTF-8, matching the editor bytes that decodeDocument produces.
    setUtf8(true);
    setFrameShape(QFrame::NoFrame);
    setTabIndents(true);
    setEolVisibility(false);
    // The kind code rides in the right-edge column, which is never drawn.
    setEdgeMode(QsciScintilla::EdgeNone);
    connect(this, &QsciScintilla::cursorPositionChanged, this, &DocEditor::statusChanged);
    connect(this, &QsciScintilla::modificationChanged, this, &DocEditor::statusChanged);
    connect(this, &QsciScintilla::selectionChanged, this, &DocEditor::statusChanged);
    // Any change before the remembered column position makes it unknown (the
    // "before" notifications come with every change, also when the others are off).
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char *, int, int, int, int, int, int, int) {
                // A change at or after the cached position leaves the column before it unchanged,
                // so only earlier changes reset it; -1 makes caretColumn ask Scintilla.
                if ((type & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT | SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE))
                    && position < m_column.pos)
                    m_column.pos = -1;
            });
    // The bookmarks' digits in the symbol margin.
    for (int n = 0; n < kBookmarks; ++n) {
        // SC_MARK_CHARACTER plus a character draws that character, so marker 10+n shows the digit
        // n.
        SendScintilla(SCI_MARKERDEFINE, static_cast<unsigned long>(kFirstBookmarkMarker + n),
                      static_cast<long>(SC_MARK_CHARACTER + '0' + n));
        SendScintilla(SCI_MARKERSETFORE, static_cast<unsigned long>(kFirstBookmarkMarker + n), QColor(Qt::white));
        SendScintilla(SCI_MARKERSETBACK, static_cast<unsigned long>(kFirstBookmarkMarker + n), QColor(0, 0, 128));
    }
    setMarginType(1, SymbolMargin);
    setMarginMarkerMask(1, kBookmarkMask);
    // Width 0 hides the margin until setBookmark widens it.
    setMarginWidth(1, 0);
}

void DocEditor::setIdentity(const QString &id)
{
    m_identity = id;
    setToolTip(QString());
}

// Copies straight from Scintilla's contiguous buffer, so embedded NULs and invalid UTF-8 bytes
// survive. The const_cast is needed because SendScintilla is not const.
QByteArray DocEditor::bytes() const
{
    auto *self = const_cast<DocEditor *>(this);
    const long len = self->SendScintilla(SCI_GETLENGTH);
    QByteArray out;
    out.resize(len);
    if (len > 0) {
        const char *p = reinterpret_cast<const char *>(self->SendScintilla(SCI_GETCHARACTERPOINTER));
        memcpy(out.data(), p, size_t(len));
    }
    return out;
}

void DocEditor::setBytes(const QByteArray &bytes)
{
    // Scintilla refuses changes while read-only, so the flag is lifted for the reload and then
    // restored.
    const bool ro = isReadOnly();
    setReadOnly(false);
    SendScintilla(SCI_CLEARALL);
    // An explicit length keeps every byte, including NULs.
    if (!bytes.isEmpty())
        SendScintilla(SCI_APPENDTEXT, (unsigned long)bytes.size(), bytes.constData());
    setReadOnly(ro);
}

void DocEditor::setDocModified(bool m)
{
    // statusChanged is emitted only when docModified's result actually changes. Clearing also
    // resets Scintilla's own modified flag.
    const bool before = docModified();
    m_forceModified = m;
    if (!m)
        setModified(false);
    if (before != docModified())
        emit statusChanged();
}

int DocEditor::caretColumn() const
{
    auto *self = const_cast<DocEditor *>(this);
    const long pos = self->SendScintilla(SCI_GETCURRENTPOS);
    long column = -1;
    const long known = m_column.pos;
    // Example: cached position 100 at column 4 and the caret at 103 on the same line with "abc"
    // between give column 7, returned as 8. SCI_COUNTCHARACTERS counts characters, not bytes.
    if (known >= 0 && known != pos
        && self->SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(known))
               == self->SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos))) {
        // On the same line without a tab between, the column moves by the characters between.
        const long from = qMin(known, pos);
        const long to = qMax(known, pos);
        const auto *text = reinterpret_cast<const char *>(self->SendScintilla(
            SCI_GETRANGEPOINTER, static_cast<unsigned long>(from), static_cast<long>(to - from)));
        // A tab between makes the width depend on tab stops, so Scintilla computes the column
        // instead.
        if (text && !memchr(text, '\t', size_t(to - from))) {
            const long chars = self->SendScintilla(SCI_COUNTCHARACTERS, static_cast<unsigned long>(from),
                                                   static_cast<long>(to));
            column = m_column.column + (pos > known ? chars : -chars);
        }
    } else if (known == pos) {
        column = m_column.column;
    }
    if (column < 0)
        column = self->SendScintilla(SCI_GETCOLUMN, static_cast<unsigned long>(pos));
    // The cache is written even from this const method, and the next call starts from here.
    m_column.pos = pos;
    m_column.column = column;
    return int(column) + 1;
}

int DocEditor::caretLine() const
{
    // Not getCursorPosition(): it counts the characters of the line up to the
    // caret one call at a time, which on a line of megabytes takes seconds.
    auto *self = const_cast<DocEditor *>(this);
    const long pos = self->SendScintilla(SCI_GETCURRENTPOS);
    return int(self->SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos))) + 1;
}

bool DocEditor::overwriteMode() const
{
    return const_cast<DocEditor *>(this)->SendScintilla(SCI_GETOVERTYPE) != 0;
}

int DocEditor::longestLineLength() const
{
    int longest = 0;
    // Scans every line, so the cost grows with the line count.
    for (int l = 0, n = lines(); l < n; ++l)
        longest = qMax(longest, lineLength(l));
    return longest;
}

void DocEditor::setBookmark(int n, int line, int column)
{
    // An out-of-range number or a negative line is ignored.
    if (n < 0 || n >= kBookmarks || line < 0)
        return;
    // Each number keeps one line: its earlier marker is removed first.
    clearBookmark(n);
    // A line past the end is clamped to the last line.
    line = qMin(line, qMax(0, lines() - 1));
    // The handle follows its line through edits, so bookmark() asks Scintilla for the current
    // line.
    m_markHandle[n] = int(SendScintilla(SCI_MARKERADD, static_cast<unsigned long>(line),
                                        static_cast<long>(kFirstBookmarkMarker + n)));
    m_markColumn[n] = qMax(0, column);
    setMarginWidth(1, 16);
}

void DocEditor::clearBookmark(int n)
{
    if (n < 0 || n >= kBookmarks || m_markHandle[n] < 0)
        return;
    SendScintilla(SCI_MARKERDELETEHANDLE, static_cast<unsigned long>(m_markHandle[n]));
    m_markHandle[n] = -1;
    // The margin is hidden once no handle remains.
    bool any = false;
    for (int h : m_markHandle)
        any = any || h >= 0;
    if (!any)
        setMarginWidth(1, 0);
}

void DocEditor::clearBookmarks()
{
    for (int n = 0; n < kBookmarks; ++n)
        clearBookmark(n);
}

bool DocEditor::hasBookmark(int n) const
{
    return bookmark(n).y() >= 0;
}

QPoint DocEditor::bookmark(int n) const
{
    // Returns (column, line), or (-1, -1) when the bookmark is unset or Scintilla no longer knows
    // its handle.
    if (n < 0 || n >= kBookmarks || m_markHandle[n] < 0)
        return QPoint(-1, -1);
    auto *self = const_cast<DocEditor *>(this);
    const long line = self->SendScintilla(SCI_MARKERLINEFROMHANDLE, static_cast<unsigned long>(m_markHandle[n]));
    if (line < 0)
        return QPoint(-1, -1);
    return QPoint(m_markColumn[n], int(line));
}

bool DocEditor::gotoBookmark(int n)
{
    const QPoint at = bookmark(n);
    if (at.y() < 0)
        return false;
    // The column as far as the line reaches.
    const long start = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(at.y()));
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(at.y()));
    long pos = SendScintilla(SCI_FINDCOLUMN, static_cast<unsigned long>(at.y()), static_cast<long>(at.x()));
    pos = qBound(start, pos, end);
    SendScintilla(SCI_GOTOPOS, static_cast<unsigned long>(pos));
    return true;
}

void DocEditor::toggleBookmark(int n)
{
    const long pos = SendScintilla(SCI_GETCURRENTPOS);
    const int line = int(SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos)));
    // The same number on the caret's line clears the bookmark; otherwise it moves here.
    if (bookmark(n).y() == line) {
        clearBookmark(n);
        return;
    }
    setBookmark(n, line, int(SendScintilla(SCI_GETCOLUMN, static_cast<unsigned long>(pos))));
}

void DocEditor::undo()
{
    runQuietEdits(this, [this] { QsciScintilla::undo(); });
}

void DocEditor::redo()
{
    runQuietEdits(this, [this] { QsciScintilla::redo(); });
}

void DocEditor::keyPressEvent(QKeyEvent *e)
{
    // Ctrl+digit and Ctrl+Shift+digit: the bookmarks.  With Shift the key
    // is the layout's shifted sign, so the digit comes from the key's place
    // (the keyboard's top row) when it is not a digit itself.
    const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier
                                                         | Qt::MetaModifier);
    // Only exactly Ctrl or Ctrl+Shift is handled; combinations with Alt or Meta go to Scintilla.
    if (mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
        int digit = -1;
        if (e->key() >= Qt::Key_0 && e->key() <= Qt::Key_9)
            digit = e->key() - Qt::Key_0;
        else if (e->nativeScanCode() >= 10 && e->nativeScanCode() <= 19)
            digit = (int(e->nativeScanCode()) - 9) % 10;
        if (digit >= 0) {
            if (mods & Qt::ShiftModifier)
                toggleBookmark(digit);
            else
                gotoBookmark(digit);
            e->accept();
            return;
        }
    }
    QsciScintilla::keyPressEvent(e);
    // Insert toggles overtype, which overwriteMode reports, so the status is refreshed.
    if (e->key() == Qt::Key_Insert)
        emit statusChanged();
}

DocPage::DocPage(QWidget *parent)
    : QWidget(parent)
{
    // A stacked layout shows one child at a time.
    auto *lay = new QStackedLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    setMinimumWidth(300);
}

void DocPage::setEditor(DocEditor *e)
{
    m_editor = e;
    auto *lay = static_cast<QStackedLayout *>(layout());
    lay->addWidget(e);
    lay->setCurrentWidget(e);
}

Browser *DocPage::browser()
{
    // Created on first request. When makeBrowser gives null, null is returned and a later call
    // tries again.
    if (!m_browser) {
        m_browser = makeBrowser(this);
        if (!m_browser)
            return nullptr;
        m_browser->setProperty("tag", -1);
        auto *lay = static_cast<QStackedLayout *>(layout());
        lay->addWidget(m_browser);
        // The editor stays the visible page after the browser is added.
        if (m_editor)
            lay->setCurrentWidget(m_editor);
    }
    return m_browser;
}

} // namespace kalamo
