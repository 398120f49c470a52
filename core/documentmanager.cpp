// The open documents: pages, lookups, opening (UjBetolt) and closing.
// Saving lives in docsave.cpp, outside changes in outsidechange.cpp.
#include "core/documentmanager.h"
#include "varnel/safefile.h"
#include "core/startupmarks.h"

#include "core/docfile.h"
#include "core/docscintilla.h"
#include "core/editordisplay.h"
#include "core/format.h"
#include "core/messages.h"
#include "core/msgbox.h"
#include "core/names.h"
#include "core/outsidechange.h"
#include "core/recentfiles.h"
#include "core/refusedfiles.h"
#include "core/settings.h"
#include "core/skeletons.h"
#include "platform/programdir.h"
#include "varnel/varnel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <memory>

namespace kalamo {

namespace {

// Maps the one-letter creation code to a kind. 'h' and 'w' both give HTML, and any other letter
// gives KindNone.
int kindFromCreation(QChar kind)
{
    switch (kind.unicode()) {
    case 'h':
    case 'w': return KindHtml;
    case 'p': return KindPhp;
    case 'j': return KindJavaScript;
    case 'c': return KindCss;
    case 'x': return KindXml;
    case 't': return KindOther;
    default: return KindNone;
    }
}

// Compares cleaned paths against the program's three own Data pages; UjBetolt refuses to open
// these.
bool isComponentFile(const QString &path)
{
    for (const char *n : {"Data/htmlhelp.html", "Data/html-kalamo.html", "Data/readme.html"})
        if (QDir::cleanPath(path) == QDir::cleanPath(ProgramDir::file(QString::fromLatin1(n))))
            return true;
    return false;
}

// The format a text handed to UjBetolt is saved in: its declared charset
// when that is one of ours, else UTF-8.
DocFormat formatForText(const QByteArray &utf8)
{
    // The format starts from DocFormat's defaults. The encoding is replaced only when the text's
    // declared charset is a recognised label, and the line-end style and the mixed flag come from
    // the text itself.
    DocFormat f;
    DocEncoding enc;
    if (docEncodingFromLabel(docDeclaredCharset(utf8), &enc)) {
        f.encoding = enc;
        f.declared = true;
    }
    f.eol = docDetectEol(utf8, &f.mixedEol);
    return f;
}

} // namespace

DocumentManager::DocumentManager(EditorDisplay &display, QObject *parent)
    : QObject(parent)
    , m_display(display)
    , m_watch(new OutsideChangeWatch(this))
{
    setObjectName(QStringLiteral("documents"));
}

// The list is cleared without deleting anything in it.
DocumentManager::~DocumentManager()
{
    // Pages still open belong to whoever shows them; forget them quietly.
    m_pages.clear();
}

// ---------------------------------------------------------------- pages

QWidget *DocumentManager::page(int index) const
{
    // An out-of-range index gives nullptr instead of failing.
    return index >= 0 && index < m_pages.size() ? m_pages.at(index).data() : nullptr;
}

// Null for tabs that are not document pages, such as web or tool pages, so callers must check.
DocPage *DocumentManager::docPage(int index) const
{
    return qobject_cast<DocPage *>(page(index));
}

DocEditor *DocumentManager::editor(int index) const
{
    DocPage *p = docPage(index);
    return p ? p->editor() : nullptr;
}

int DocumentManager::indexOfPage(const QWidget *p) const
{
    for (int i = 0; i < m_pages.size(); ++i)
        if (m_pages.at(i) == p)
            return i;
    return -1;
}

int DocumentManager::indexOf(const DocEditor *ed) const
{
    if (!ed)
        return -1;
    for (int i = 0; i < m_pages.size(); ++i)
        if (editor(i) == ed)
            return i;
    return -1;
}

QString DocumentManager::caption(int index) const
{
    return index >= 0 && index < m_captions.size() ? m_captions.at(index) : QString();
}

// Does nothing for an out-of-range index or an unchanged caption, so captionChanged is emitted
// only on a real change.
void DocumentManager::setCaption(int index, const QString &caption)
{
    if (index < 0 || index >= m_captions.size() || m_captions.at(index) == caption)
        return;
    m_captions[index] = caption;
    nameEditor(index);
    emit captionChanged(index);
}

void DocumentManager::nameEditor(int index)
{
    // Assistive tools read a document's editor by the document's name.
    if (DocEditor *ed = editor(index))
        ed->setAccessibleName(QStringLiteral("Dokumentum: ") + QFileInfo(ed->identity()).fileName());
}

// An out-of-range or already active index is ignored. Otherwise the current identity becomes
// m_previousDoc, which close() uses to return to the tab seen before.
void DocumentManager::activate(int index)
{
    if (index < 0 || index >= count() || index == m_active)
        return;
    m_previousDoc = m_currentDoc;
    m_active = index;
    DocEditor *ed = active();
    m_currentDoc = ed ? ed->identity() : QString();
    emit activeChanged(index);
}

// The active page is found again after the move. Example: tabs A B C D with C active (2); moving 0
// to 3 gives B C D A, so m_active becomes 1.
void DocumentManager::movePage(int from, int to)
{
    if (from < 0 || to < 0 || from >= count() || to >= count() || from == to)
        return;
    QWidget *activePage = page(m_active);
    m_pages.move(from, to);
    m_captions.move(from, to);
    m_active = indexOfPage(activePage);
    emit pageMoved(from, to);
}

// Appends at the end without activating; addPage() is the activating form.
int DocumentManager::insertPage(QWidget *p, const QString &caption)
{
    m_pages.append(p);
    m_captions.append(caption);
    const int index = count() - 1;
    nameEditor(index);
    emit pageAdded(index);
    return index;
}

int DocumentManager::addPage(QWidget *p, const QString &caption)
{
    const int index = insertPage(p, caption);
    activate(index);
    return index;
}

// ---------------------------------------------------------------- lookups

int DocumentManager::BevanToltve(const QString &name) const
{
    // File paths are compared exactly after making them absolute and clean.
    const QString wanted = QFileInfo(name).isAbsolute() ? QDir::cleanPath(name) : name;
    // Absolute names are cleaned and relative ones (untitled names) compared as given. The
    // comparison is case-sensitive, and the first matching tab's index is returned, or -1.
    for (int i = 0; i < count(); ++i)
        if (DocEditor *ed = editor(i))
            if (ed->identity() == wanted)
                return i;
    return -1;
}

// Picks the smallest number n from 1 whose name no tab uses, ignoring case. With "… 1" and "… 3"
// open, the result is "… 2".
QString DocumentManager::untitledName() const
{
    for (int n = 1;; ++n) {
        const QString name = words(WordsUntitled) + QLatin1Char(' ') + QString::number(n);
        bool used = false;
        for (int i = 0; i < count() && !used; ++i)
            if (DocEditor *ed = editor(i))
                used = ed->identity().compare(name, Qt::CaseInsensitive) == 0;
        if (!used)
            return name;
    }
}

// Base folder for relative links. With no active tab it is the program folder; for a file-backed
// document whose folder exists it is that folder with a trailing '/'; otherwise it is Projects/ in
// the program folder.
QString DocumentManager::HtmlUt() const
{
    DocEditor *ed = active();
    if (!ed)
        return ProgramDir::path();
    if (ed->fileBacked()) {
        const QFileInfo fi(ed->identity());
        if (fi.absoluteDir().exists())
            return fi.absolutePath() + QLatin1Char('/');
    }
    return ProgramDir::path() + QStringLiteral("Projects/");
}

QString DocumentManager::FajlFizikaihely(const QString &linkIn) const
{
    // Paths use "/" here; links written with "\" are read the same way.
    QString link = linkIn;
    link.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!active())
        return ProgramDir::path();
    if (link.startsWith(QStringLiteral("file://")))
        link = QUrl(link).toLocalFile();
    if (QFileInfo(link).isAbsolute())
        return QDir::cleanPath(link);
    return QDir::cleanPath(HtmlUt() + link);
}

// ---------------------------------------------------------------- opening

int DocumentManager::UjBetolt(const QString &path, QChar kind)
{
    OpenRequest r;
    r.path = path;
    r.kind = kind;
    return UjBetolt(r);
}

int DocumentManager::UjBetolt(const OpenRequest &r)
{
    // An empty request path stays empty and means an untitled document; any other path is made
    // absolute and clean before the checks below.
    const QString path = r.path.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(r.path).absoluteFilePath());
    if (!path.isEmpty() && isComponentFile(path)) {
        MsgBox::info(fmt(mes(MesComponentFile),
                         {QFileInfo(path).fileName(), QStringLiteral("\r\n"), QStringLiteral("\r\n\r\n")}));
        return -1;
    }
    // Only an existing file enters the recent list, and never for the 'o' kind.
    if (!path.isEmpty() && QFileInfo(path).isFile() && r.kind != QLatin1Char('o'))
        addRecentFile(path);
    if (!path.isEmpty()) {
        // A path already open only activates its tab; nothing is reread.
        const int open = BevanToltve(path);
        if (open >= 0) {
            activate(open);
            return open;
        }
    }

    // A name in an old encoding (Latin-1) reaches us already garbled: it is
    // neither found nor made under the garbled name; the user learns why.
    if (!path.isEmpty() && looksLikeNonUtf8Name(path) && !QFileInfo::exists(path)) {
        MsgBox::error(nonUtf8NameText(path));
        return -1;
    }
    QByteArray raw;
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        QString refused;
        // New content: the caller's raw bytes for an untitled document with no text, otherwise the
        // skeleton for the kind. Refused skeleton files are reported.
        raw = path.isEmpty() && r.text.isEmpty() && r.raw ? *r.raw : newDocumentText(r.kind, &refused);
        if (!refused.isEmpty())
            RefusedFiles::report(refused);
    }
    if (!path.isEmpty()) {
        emit progress(fmt(mes(MesLoading), {QFileInfo(path).fileName()}));
        QString error;
        // A new named document exists on disk at once.
        const bool ok = QFileInfo::exists(path) ? readWholeFile(path, &raw, &error)
                                                : writeFileAtomically(path, raw, &error);
        startupMark("document read");
        if (!ok) {
            emit progress(QString());
            MsgBox::error(error.isEmpty() ? mes(MesFailed) + QStringLiteral("\r\n") + path : error);
            return -1;
        }
    }

    auto *page = new DocPage;
    auto *ed = new DocEditor(page);
    const int kind = path.isEmpty() ? kindFromCreation(r.kind) : kindFromFileType(path);
    const int highlighter = r.highlighter >= 0 ? r.highlighter : highlighterForKind(kind);
    // The highlighter is in place before the text arrives.
    m_display.prepare(ed, highlighter);
    DocBytes doc;
    // Given text is stored as UTF-8 with a format found in it, and an untitled document is decoded
    // here. A file's bytes stay raw, to be decoded and checked by loadDocumentIntoEditor.
    if (!r.text.isEmpty()) {
        doc.editorBytes = r.text.toUtf8();
        doc.format = formatForText(doc.editorBytes);
    } else if (path.isEmpty()) {
        // A file is decoded once, on its way into the editor (below).
        doc = decodeDocument(raw);
    }
    qsizetype caret = r.caret;
    // Only a fresh HTML skeleton gets its caret placed in it, and only when placeHtmlCaret finds a
    // spot (a non-negative offset).
    if (path.isEmpty() && r.text.isEmpty() && !r.raw && (r.kind == QLatin1Char('h') || r.kind == QLatin1Char('w'))) {
        const qsizetype at = placeHtmlCaret(doc.editorBytes);
        if (at >= 0)
            caret = at;
    }
    startupMark("document decoded");
    if (!r.text.isEmpty() || path.isEmpty())
        putIntoEditor(ed, doc);
    else
        doc = loadDocumentIntoEditor(ed, raw);
    // The raw bytes, up to kMaxDocumentBytes, are released before the rest of the setup.
    raw = QByteArray();
    startupMark("document in the editor");
    ed->setFormat(doc.format);
    ed->setIdentity(path.isEmpty() ? untitledName() : path);
    ed->setFileBacked(!path.isEmpty());
    // An explicit highlighter for a named file leaves the kind code at KindNone.
    ed->setKindCode(r.highlighter >= 0 && !path.isEmpty() ? KindNone : kind);
    page->setEditor(ed);
    page->setHighlighterIndex(highlighter);
    // Untitled documents start modified because they exist nowhere; loaded files start unmodified.
    ed->setDocModified(!ed->fileBacked());
    // The text came in with the caret at the start; a caret elsewhere is scrolled to.
    if (caret > 0)
        ed->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(caret));
    ed->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    // A given text is not what the file holds (if there is a file at all).
    if (!r.text.isEmpty())
        ed->setDocModified(true);
    setUp(page, ed);
    emit progress(QString());

    const int index = insertPage(page, captionFor(ed, QFileInfo(ed->identity()).fileName().toLower()));
    // A file opened while the program is active is watched from now on.
    if (!path.isEmpty())
        m_watch->retake(path);
    activate(index);
    emit formatChanged(ed);
    if (!doc.exact && !doc.problem.isEmpty())
        MsgBox::warning(doc.problem);
    return index;
}

// The shared flag remembers the last reported modified state, so modifiedChanged fires only on a
// change of it. Every status change still refreshes the caption.
void DocumentManager::setUp(DocPage *, DocEditor *ed)
{
    auto wasModified = std::make_shared<bool>(ed->docModified());
    connect(ed, &DocEditor::statusChanged, this, [this, ed, wasModified] {
        if (ed->docModified() != *wasModified) {
            *wasModified = ed->docModified();
            emit modifiedChanged(ed, *wasModified);
        }
        refreshCaption(ed);
        if (ed == active())
            emit activeStatusChanged();
    });
}

// Read-only gives "|| name ||", and unmodified gives the name. Modified keeps the current caption
// (or the file name, when that caption is the read-only form) with " *" added once. All results
// are lowercase, e.g. "Index.html" gives "index.html *".
QString DocumentManager::captionFor(const DocEditor *ed, const QString &current) const
{
    const QString fileName = QFileInfo(ed->identity()).fileName();
    if (ed->isReadOnly())
        return QStringLiteral("|| ") + fileName.toLower() + QStringLiteral(" ||");
    if (!ed->docModified())
        return fileName.toLower();
    QString caption = current.contains(QLatin1Char('|')) ? fileName : current;
    if (!caption.endsWith(QLatin1Char('*')))
        caption += QStringLiteral(" *");
    return caption.toLower();
}

void DocumentManager::refreshCaption(DocEditor *ed)
{
    const int index = indexOf(ed);
    if (index >= 0)
        setCaption(index, captionFor(ed, caption(index)));
}

// Only 'h' and 'p' get a skeleton; any other kind creates an empty file. The file is written
// atomically.
bool DocumentManager::UjFile(const QString &path, QChar kind)
{
    QByteArray content;
    if (kind == QLatin1Char('h') || kind == QLatin1Char('p')) {
        QString refused;
        content = newDocumentText(kind, &refused);
        if (!refused.isEmpty())
            RefusedFiles::report(refused);
    }
    QString error;
    if (!writeFileAtomically(path, content, &error)) {
        MsgBox::error(error);
        return false;
    }
    return true;
}

// True means go ahead: the path is free, or the user answered No to keeping the existing file.
bool DocumentManager::Letrehoz(const QString &path)
{
    if (!QFileInfo::exists(path))
        return true;
    return MsgBox::show(MsgBox::Warning, fmt(mes(MesKeepExisting), {QStringLiteral("\r\n\r\n"), QStringLiteral("\r\n")}),
                        MsgBox::Yes | MsgBox::No)
        == MsgBox::No;
}

void DocumentManager::toggleReadOnly()
{
    DocEditor *ed = active();
    if (!ed)
        return;
    ed->setReadOnly(!ed->isReadOnly());
    refreshCaption(ed);
    emit activeStatusChanged();
}

void DocumentManager::addRecentFile(const QString &path)
{
    Settings &s = Settings::instance();
    recentFilesAdd(s.recentFiles, path, s.fileCount);
    emit recentFilesChanged();
}

// ---------------------------------------------------------------- closing

bool DocumentManager::close(int index, bool partOfCloseAll)
{
    Q_UNUSED(partOfCloseAll);
    if (index < 0 || index >= count())
        return true;
    // The tab is activated first so the save question concerns the visible document.
    activate(index);
    DocPage *docPg = docPage(index);
    DocEditor *ed = docPg ? docPg->editor() : nullptr;
    if (ed && ed->docModified()) {
        // File-backed documents are named by full path and untitled ones by name, with trailing
        // '*' marks removed.
        QString name = ed->fileBacked() ? ed->identity() : QFileInfo(ed->identity()).fileName();
        while (name.endsWith(QLatin1Char('*')))
            name.chop(1);
        const auto answer = MsgBox::question(
            fmt(mes(MesSaveChanges), {QStringLiteral("\r\n") + name + QStringLiteral("\r\n\r\n")}),
            MsgBox::Yes | MsgBox::No | MsgBox::Cancel);
        // Cancel, or Yes followed by a failed save, keeps the tab open and returns false; No
        // discards the changes.
        if (answer == MsgBox::Cancel)
            return false;
        if (answer == MsgBox::Yes && !save(ed))
            return false;
    }
    // Only a preview file that the program wrote for this tab is removed.
    if (docPg && !docPg->ownPreviewFile().isEmpty())
        QFile::remove(docPg->ownPreviewFile());
    const bool wasLast = index == count() - 1;
    const QString previous = m_previousDoc;
    // Any kind of tab (document, web page, tool page) is freed with its contents.
    QWidget *gone = page(index);
    m_pages.removeAt(index);
    m_captions.removeAt(index);
    // Resetting m_active lets the activate() below run even when the next tab lands on the removed
    // index.
    m_active = -1;
    m_currentDoc.clear();
    emit pageRemoved(index);
    delete gone;
    if (count() > 0) {
        // The tab seen before is reactivated if it is still open. Otherwise a removed last tab
        // hands over to the new last one, and elsewhere the tab that slid into the index does.
        // Example: closing tab 2 of 5 activates the old fourth tab, now at 2.
        const int prevIdx = previous.isEmpty() ? -1 : BevanToltve(previous);
        activate(prevIdx >= 0 ? prevIdx : (wasLast ? count() - 1 : qMin(index, count() - 1)));
    } else {
        emit activeChanged(-1);
    }
    m_previousDoc.clear();
    return true;
}

// With keepActive the active page survives; the loop closes index 0, or index 1 when page 0 is the
// kept one.
bool DocumentManager::closeAll(bool keepActive)
{
    if (keepActive && count() <= 1)
        return true;
    QWidget *kept = keepActive ? page(m_active) : nullptr;
    emit progress(egy(EgyPleaseWait));
    while (count() > 0) {
        if (keepActive && count() == 1)
            break;
        const int target = kept && page(0) == kept ? 1 : 0;
        // Clearing the remembered tab makes each close activate by position, not jump back to an
        // earlier document.
        m_previousDoc.clear();
        const int before = count();
        close(target, true);
        // A close that removed nothing (the user cancelled or a save failed) ends the loop. The
        // return value then reports that not everything closed.
        if (count() == before)
            break;
    }
    emit progress(QString());
    return count() == (keepActive ? 1 : 0);
}

} // namespace kalamo
