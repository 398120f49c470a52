#pragma once
// The open documents: one object owns them, opens, creates, saves and
// closes them, and tells the rest of the program what happened through its
// signals.  The main window shows its pages as tabs and follows the signals.
#include "core/doceditor.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

namespace kalamo {

class EditorDisplay;
class OutsideChangeWatch;

// What to open or create.
struct OpenRequest
{
    // The file; empty: a new untitled document.
    QString path;
    // Creation kind: 'h' HTML, 'p' PHP, 'j' JavaScript, 'c' CSS, 'x' XML,
    // 't' text, ' ' by file type, 'o' open without a recent-files entry, 'w'
    // new HTML with its caret placement.
    QChar kind = QLatin1Char(' ');
    // Replaces the content when not empty.
    QString text;
    // A new document's content as file bytes (a template's), decoded as a
    // file's are, so that saving gives the same bytes back; used when given
    // (even empty) and `path` and `text` are empty.
    std::optional<QByteArray> raw;
    // The caret's position.
    int caret = 0;
    // 0..6 forces that highlighter; -1 decides by the file's type.
    int highlighter = -1;
};

class DocumentManager : public QObject
{
    Q_OBJECT
public:
    explicit DocumentManager(EditorDisplay &display, QObject *parent = nullptr);
    ~DocumentManager() override;

    EditorDisplay &display() const { return m_display; }

    // --- pages (the tabs), in tab order ---
    int count() const { return int(m_pages.size()); }
    QWidget *page(int index) const;
    DocPage *docPage(int index) const;
    // The editor of a page; none for a page without one (web page, tool).
    DocEditor *editor(int index) const;
    int indexOfPage(const QWidget *page) const;
    int indexOf(const DocEditor *ed) const;
    QString caption(int index) const;
    void setCaption(int index, const QString &caption);

    int activeIndex() const { return m_active; }
    // The active document's editor (Html); none without one.
    DocEditor *active() const { return editor(m_active); }
    DocPage *activePage() const { return docPage(m_active); }
    // The last page's editor (Html2).
    DocEditor *last() const { return editor(count() - 1); }
    // Makes a page the active one.
    void activate(int index);
    // The user dragged a tab from `from` to `to`.
    void movePage(int from, int to);
    // Adds a page without a document (web page, tool page) and activates it.
    int addPage(QWidget *page, const QString &caption);

    // --- documents ---
    // Opens `r.path` as a document, or creates a new one (UjBetolt).  A file
    // that is already open only activates its tab.  Returns the tab, or -1.
    int UjBetolt(const OpenRequest &r);
    int UjBetolt(const QString &path, QChar kind = QLatin1Char(' '));
    // The tab whose document is `path` (compared exactly after making it
    // absolute and clean), or -1.
    int BevanToltve(const QString &path) const;
    // The first free untitled name ("Névtelen 1", ...).
    QString untitledName() const;
    // The active document's folder with a trailing "/" (HtmlUt).
    QString HtmlUt() const;
    // The file a link points to, relative to the active document's folder.
    QString FajlFizikaihely(const QString &link) const;
    // Creates a file on disk holding the skeleton of `kind` ("h", "p"; others empty).
    static bool UjFile(const QString &path, QChar kind);
    // True when `path` may be created: it does not exist, or the user chose to overwrite it.
    static bool Letrehoz(const QString &path);

    // Saves the document (Save as for an untitled one); false when nothing was saved.
    bool save(DocEditor *ed);
    bool saveActive() { return save(active()); }
    // Save as (MentMaskent): asks for a name; false when nothing was saved.
    bool saveAs(DocEditor *ed);
    // Closes a page with the save question (AblakBezar); false when cancelled.
    bool close(int index, bool partOfCloseAll = false);
    bool closeActive(bool partOfCloseAll = false) { return close(m_active, partOfCloseAll); }
    // Closes every page (or every one but the active); false when one of them stayed.
    bool closeAll(bool keepActive = false);
    // Switches the active document's read-only flag.
    void toggleReadOnly();

    // --- recent files ---
    void addRecentFile(const QString &path);

    // --- files changed by other programs ---
    // Snapshot of the file-backed documents (the program loses the focus).
    void snapshotFiles();
    // Compares them with the snapshot and asks (the program gets the focus back).
    void checkOutsideChanges();
    OutsideChangeWatch &watch() const { return *m_watch; }

signals:
    // A page was put at `index` (it is not active yet).
    void pageAdded(int index);
    // The page at `index` was taken out (and is deleted after this signal).
    void pageRemoved(int index);
    void pageMoved(int from, int to);
    // Another page became the active one (-1: none left).
    void activeChanged(int index);
    void captionChanged(int index);
    // The active document's status changed: caret, selection, modified flag,
    // read-only flag, insert mode.
    void activeStatusChanged();
    // A document's encoding or line-end style changed (opened, saved, reloaded).
    void formatChanged(DocEditor *ed);
    // A document's modified flag changed.
    void modifiedChanged(DocEditor *ed, bool modified);
    // A document was written to `path`.
    void saved(DocEditor *ed, const QString &path);
    void recentFilesChanged();
    // A text for the status bar while something takes time (empty: done).
    void progress(const QString &text);

private:
    void nameEditor(int index);
    int insertPage(QWidget *page, const QString &caption);
    void setUp(DocPage *page, DocEditor *ed);
    QString captionFor(const DocEditor *ed, const QString &current) const;
    void refreshCaption(DocEditor *ed);
    bool writeDocumentFile(DocEditor *ed, const QString &path);
    // Before Save writes over the file the document was loaded from: when
    // another program changed or replaced it since, asks whether to
    // overwrite it.  False: not to be written.
    bool confirmOverwriteOfOutsideChange(DocEditor *ed);
    void afterSave(DocEditor *ed);
    void reloadFromDisk(int index);

    EditorDisplay &m_display;
    OutsideChangeWatch *m_watch;
    QList<QPointer<QWidget>> m_pages;
    QStringList m_captions;
    int m_active = -1;
    // The document left by the last tab change, activated again after a close.
    QString m_previousDoc;
    QString m_currentDoc;
    bool m_checkingOutside = false;
};

} // namespace kalamo
