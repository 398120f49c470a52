#pragma once
#include "core/doccodec.h"
#include "core/kinds.h"

#include <Qsci/qsciscintilla.h>

#include <QPointer>
#include <QWidget>


namespace kalamo {

class Browser;

// The source editor of one document tab.
class DocEditor : public QsciScintilla
{
    Q_OBJECT
public:
    explicit DocEditor(QWidget *parent = nullptr);

    // Identity: the absolute, clean file path or the untitled name.
    QString identity() const { return m_identity; }
    void setIdentity(const QString &id);
    // True once the document is backed by a file on disk.
    bool fileBacked() const { return m_fileBacked; }
    void setFileBacked(bool b) { m_fileBacked = b; }
    int kindCode() const { return m_kind; }
    void setKindCode(int k) { m_kind = k; }
    // The file's encoding and line-end style, used again when it is saved.
    const DocFormat &format() const { return m_format; }
    void setFormat(const DocFormat &f) { m_format = f; }

    // Whole content as the editor holds it (UTF-8 bytes, exact).
    QByteArray bytes() const;
    void setBytes(const QByteArray &bytes);
    // Caret as column (1-based) and line (1-based), for the status bar.  The
    // column (tabs expanded, characters counted) is found from the one last
    // reported when the text between them is unchanged, so that it costs the
    // same at the end of a line of megabytes as at its start.
    int caretColumn() const;
    int caretLine() const;
    bool overwriteMode() const;
    int longestLineLength() const;

    // The modified flag.  Unlike the editor's own flag it can also be set,
    // for new documents that exist nowhere yet and for files deleted from disk.
    bool docModified() const { return m_forceModified || isModified(); }
    void setDocModified(bool m);

    // Bookmarks 0 to 9: a mark on a line with the column it was set at; the
    // line follows edits above it.  Ctrl+Shift+digit sets (or, on the same
    // line, removes) one, Ctrl+digit goes to it.
    static constexpr int kBookmarks = 10;
    // Sets bookmark `n` at `line` and `column` (both 0-based).
    void setBookmark(int n, int line, int column);
    void clearBookmark(int n);
    void clearBookmarks();
    bool hasBookmark(int n) const;
    // Column (x) and line (y) of a set bookmark, 0-based; (-1, -1) when not set.
    QPoint bookmark(int n) const;
    // The caret to the bookmark; false when it is not set.
    bool gotoBookmark(int n);
    // Ctrl+Shift+digit on the caret's line.
    void toggleBookmark(int n);
    // Undo and redo of a long run of changes (a replace all) cost as much as
    // one change: the component's per-change reports are held back.
    void undo() override;
    void redo() override;

signals:
    void statusChanged();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    QString m_identity;
    bool m_fileBacked = false;
    int m_kind = KindNone;
    bool m_forceModified = false;
    DocFormat m_format;
    // Per bookmark: the marker's handle (-1: not set) and its column.
    int m_markHandle[kBookmarks] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int m_markColumn[kBookmarks] = {};
    // The last column found: at `pos`, 0-based; forgotten when the text before `pos` changes.
    mutable struct {
        long pos = -1;
        long column = 0;
    } m_column;
};

// One document tab: the editor and, created when first needed, its preview browser.
class DocPage : public QWidget
{
    Q_OBJECT
public:
    explicit DocPage(QWidget *parent = nullptr);
    DocEditor *editor() const { return m_editor; }
    // Puts an editor on the page (the page owns it).
    void setEditor(DocEditor *e);
    int highlighterIndex() const { return m_highlighter; }
    void setHighlighterIndex(int i) { m_highlighter = i; }
    // The preview browser, created on this first call.
    Browser *browser();
    bool hasBrowser() const { return m_browser != nullptr; }
    // A preview file that the program itself wrote for this tab; only this one
    // is deleted when the tab closes.
    QString ownPreviewFile() const { return m_previewFile; }
    void setOwnPreviewFile(const QString &p) { m_previewFile = p; }

private:
    DocEditor *m_editor = nullptr;
    Browser *m_browser = nullptr;
    int m_highlighter = 0;
    QString m_previewFile;
};

} // namespace kalamo
