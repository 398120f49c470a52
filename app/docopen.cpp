// Turning files into document tabs: UjBetolt, the Open command, new files.
#include "app/docfile.h"
#include "app/docscintilla.h"
#include "app/doceditor.h"
#include "app/doctabwidget.h"
#include "app/filechooser.h"
#include "app/format.h"
#include "app/mainwindow.h"
#include "app/messages.h"
#include "app/msgbox.h"
#include "app/outsidechange.h"
#include "app/settings.h"
#include "app/skeletons.h"
#include "platform/programdir.h"
#include "varnel/varnel.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSaveFile>
#include <QStackedWidget>
#include <QStatusBar>
#include <QUrl>

namespace kalamo {

namespace {

// Kind code by the file's type (D_Tipus).
int kindFromFileType(const QString &path)
{
    // D_Tipus classifies by file name only, passed as UTF-8 bytes. Types 1 and 3 to 7 map to
    // kinds, and everything else, including type 2, becomes KindOther. openPath sends type 2 files
    // to the desktop instead.
    switch (D_Tipus(QFileInfo(path).fileName().toUtf8().constData())) {
    case 1: return KindHtml;
    case 3: return KindJavaScript;
    case 4: return KindPhp;
    case 5: return KindCss;
    case 6: return KindXml;
    case 7: return KindJava;
    default: return KindOther;
    }
}

// The creation letter is used only for untitled documents. 'h' and 'w' both give HTML and 't'
// gives plain text. Any other letter, e.g. ' ' or 'o', gives KindNone.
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

// Compares cleaned paths, so "Data/./readme.html" under the program folder still matches. UjBetolt
// refuses these three program files.
bool isComponentFile(const QString &path)
{
    for (const char *n : {"Data/htmlhelp.html", "Data/html-kalamo.html", "Data/readme.html"})
        if (QDir::cleanPath(path) == QDir::cleanPath(ProgramDir::file(QString::fromLatin1(n))))
            return true;
    return false;
}

bool isWebAddress(const QString &text)
{
    // The prefixes are the CRLF-separated lines of D_WebAddress(), with empty lines dropped. A
    // text counts as an address only if it starts with a prefix, ignoring case, is longer than
    // that prefix, and contains a '.' somewhere.
    const QStringList prefixes = QString::fromUtf8(D_WebAddress()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (const QString &p : prefixes) {
        if (text.startsWith(p, Qt::CaseInsensitive) && text.size() > p.size() && text.contains(QLatin1Char('.')))
            return true;
    }
    return false;
}

// The format a text handed to UjBetolt is saved in: its declared charset
// when that is one of ours, else UTF-8.
DocFormat formatForText(const QByteArray &utf8)
{
    // The encoding changes from the default only when the declared charset is one
    // docEncodingFromLabel knows. The line ending is always detected, and mixedEol records whether
    // several kinds were found.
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

// Returns the new or existing tab index, or -1 on failure. The forced highlighter is taken and
// reset at once, so it applies to this one call only. An empty path means an untitled document.
int TfrmMain::UjBetolt(const QString &pathIn, QChar kind, const QString &text, int caret)
{
    const int forced = m_forcedHighlighter;
    m_forcedHighlighter = -1;
    const QString path = pathIn.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(pathIn).absoluteFilePath());
    // Program component files are never opened as documents. If no tab remains, the start panel is
    // shown instead of an empty centre.
    if (!path.isEmpty() && isComponentFile(path)) {
        MsgBox::info(fmt(mes(24), {QFileInfo(path).fileName(), QStringLiteral("\r\n"), QStringLiteral("\r\n\r\n")}));
        if (Page->count() == 0)
            showCentre(startPanel());
        return -1;
    }
    // Only existing regular files go to the recent list, and the 'o' kind never adds them.
    if (!path.isEmpty() && QFileInfo(path).isFile() && kind != QLatin1Char('o'))
        addRecentFile(path);
    if (!path.isEmpty()) {
        // A file that is already open is only activated; it is not read again.
        const int open = BevanToltve(path);
        if (open >= 0) {
            Page->setCurrentIndex(open);
            Focus();
            updateStatus();
            return open;
        }
    }

    // raw starts as the skeleton for the kind. A named file that exists replaces it with its
    // contents. A named file that is missing is written to disk with the skeleton, so the new tab
    // is file-backed from the start.
    QByteArray raw = newDocumentText(kind);
    const QString shown = path.isEmpty() ? QString() : QFileInfo(path).fileName();
    if (!path.isEmpty()) {
        pHatter->setText(fmt(mes(25), {shown}));
        statusPanel(3)->setText(fmt(mes(25), {shown}));
        if (QFileInfo::exists(path)) {
            QString error;
            if (!readWholeFile(path, &raw, &error)) {
                MsgBox::error(error.isEmpty() ? mes(2) + QStringLiteral("\r\n") + path : error);
                if (Page->count() == 0)
                    showCentre(startPanel());
                return -1;
            }
        } else {
            // A new named document exists on disk at once.
            QString error;
            if (!writeFileAtomically(path, raw, &error)) {
                MsgBox::error(error.isEmpty() ? mes(2) + QStringLiteral("\r\n") + path : error);
                if (Page->count() == 0)
                    showCentre(startPanel());
                return -1;
            }
        }
    }

    // The highlighter comes from the forced index if one was given. Otherwise an untitled document
    // uses its creation letter's kind and a named file uses its file type's kind.
    auto *page = new DocPage;
    auto *ed = new DocEditor(page);
    // The highlighter is in place before the text arrives.
    prepareHighlighter(ed, forced >= 0 ? forced
                                       : highlighterForKind(path.isEmpty() ? kindFromCreation(kind)
                                                                           : kindFromFileType(path)));
    DocBytes doc;
    // A given text overrides the bytes read. It is taken as UTF-8, and its format follows its own
    // declared charset.
    if (!text.isEmpty()) {
        doc.editorBytes = text.toUtf8();
        doc.format = formatForText(doc.editorBytes);
    } else {
        doc = decodeDocument(raw);
    }
    qsizetype caretPos = caret;
    // For a new untitled HTML page with no text, the caret goes where placeHtmlCaret finds a
    // place. If it returns a negative position, the caller's caret is kept.
    if (path.isEmpty() && text.isEmpty() && (kind == QLatin1Char('h') || kind == QLatin1Char('w'))) {
        const qsizetype at = placeHtmlCaret(doc.editorBytes);
        if (at >= 0)
            caretPos = at;
    }
    // Given text and untitled documents are inserted as already decoded. A named file is decoded
    // by loadDocumentIntoEditor, whose result replaces doc so the format and problem text match
    // what was loaded.
    if (!text.isEmpty() || path.isEmpty()) {
        putIntoEditor(ed, doc);
    } else {
        doc = loadDocumentIntoEditor(ed, raw);
    }
    ed->setFormat(doc.format);

    if (!path.isEmpty()) {
        ed->setIdentity(path);
        ed->setFileBacked(true);
        // With a forced highlighter, a named file gets KindNone rather than the kind of its file
        // type.
        ed->setKindCode(forced < 0 ? kindFromFileType(path) : KindNone);
    } else {
        ed->setIdentity(untitledName());
        ed->setFileBacked(false);
        ed->setKindCode(kindFromCreation(kind));
    }
    page->setEditor(ed);
    page->setHighlighterIndex(forced >= 0 ? forced : highlighterForKind(ed->kindCode()));
    // The tab caption is the lower-cased file name of the identity, for both named and untitled
    // documents.
    const int idx = Page->addTab(page, QFileInfo(ed->identity()).fileName().toLower());
    // setupEditor marks only untitled documents modified and clears the undo history. That is why
    // the modified flag for given text is set after this call.
    setupEditor(ed, int(caretPos), kind);
    // A file opened while the program is active is watched from now on.
    if (!path.isEmpty() && m_watch)
        m_watch->retake(path);
    // A given text is not what the file holds (if there is a file at all).
    if (!text.isEmpty())
        ed->setDocModified(true);
    Page->setCurrentIndex(idx);
    showCentre(Page);
    pHatter->setText(egy(22));
    PageChange();
    updateStatus();
    updateFormatPanel();
    Focus();
    // The decoding warning appears only after the tab is shown, and only when decoding was inexact
    // and left a message.
    if (!doc.exact && !doc.problem.isEmpty())
        MsgBox::warning(doc.problem);
    return idx;
}

// Order matters: the caret moves before the undo buffer is emptied, so neither loading nor setup
// can be undone. ToolFalse receives level 3 for HTML and 2 otherwise, matching the ActionDef
// levels.
void TfrmMain::setupEditor(DocEditor *ed, int caret, QChar)
{
    ed->setDocModified(!ed->fileBacked());
    ed->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ed, &QWidget::customContextMenuRequested, this,
            [this, ed](const QPoint &p) { popHtmlPopup(ed->mapToGlobal(p)); });
    connect(ed, &DocEditor::statusChanged, this, &TfrmMain::editorStatusChanged);
    if (act(QStringLiteral("aWordWrap"))->isChecked())
        ed->setWrapMode(QsciScintilla::WrapWord);
    HtmlConfig(ed, true);
    ed->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, (unsigned long)caret);
    ed->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    ToolFalse(ed->kindCode() == KindHtml ? 3 : 2);
}

// The panel shows "encoding | line ending" for the active editor, or nothing when no document is
// open.
void TfrmMain::updateFormatPanel()
{
    if (!m_formatPanel)
        return;
    DocEditor *ed = Html();
    m_formatPanel->setText(ed ? docEncodingName(ed->format()) + QStringLiteral(" | ") + docEolName(ed->format())
                              : QString());
}

// Only 'h' and 'p' files get skeleton text; any other kind is created empty. Returns false, after
// showing the error, if the atomic write fails.
bool TfrmMain::UjFile(const QString &path, QChar kind)
{
    QByteArray content;
    if (kind == QLatin1Char('h') || kind == QLatin1Char('p'))
        content = newDocumentText(kind);
    QString error;
    if (!writeFileAtomically(path, content, &error)) {
        MsgBox::error(error);
        return false;
    }
    return true;
}

// Returns true when the path is free; for an existing file it returns true only if the warning is
// answered No.
bool TfrmMain::Letrehoz(const QString &path)
{
    if (!QFileInfo::exists(path))
        return true;
    return MsgBox::show(MsgBox::Warning, fmt(mes(1), {QStringLiteral("\r\n\r\n"), QStringLiteral("\r\n")}),
                        MsgBox::Yes | MsgBox::No)
        == MsgBox::No;
}

// Example: with an editor open, "img\a.png" becomes "img/a.png" and then the cleaned HtmlUt() +
// "img/a.png". Without an editor, any link gives the program folder.
QString TfrmMain::FajlFizikaihely(const QString &linkIn) const
{
    // Paths use "/" here; links written with "\" are read the same way.
    QString link = linkIn;
    link.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!Html())
        return ProgramDir::path();
    if (link.startsWith(QStringLiteral("file://")))
        link = QUrl(link).toLocalFile();
    if (QFileInfo(link).isAbsolute())
        return QDir::cleanPath(link);
    return QDir::cleanPath(HtmlUt() + link);
}

void TfrmMain::openPath(const QString &path)
{
    // Type 2 files are handed to the desktop's default handler and never become tabs.
    if (D_Tipus(QFileInfo(path).fileName().toUtf8().constData()) == 2) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
        return;
    }
    m_forcedHighlighter = -1;
    UjBetolt(path, QLatin1Char(' '));
    if (Page->count())
        showCentre(Page);
}

// Tag 1 suggests ".htm", tag 2 ".php", and any other tag an empty name. The loop re-asks after a
// blank name, a name containing '/', or an existing file, and returns an empty string on cancel or
// a failed write. The kind is the suffix's first letter, lower-cased, e.g. "Index.HTM" gives 'h'
// and "x.css" gives 'c'.
QString TfrmMain::newFileInFolder(const QString &folderIn, int tag)
{
    const QString folder = QDir::cleanPath(folderIn);
    const QString ext = tag == 1 ? QStringLiteral("htm") : tag == 2 ? QStringLiteral("php") : QString();
    const QString title = QStringLiteral("Új .") + ext + QStringLiteral(" állomány létrehozása");
    const QString prompt = QStringLiteral("Az állomány helye:\r\n") + folder
        + QStringLiteral("\r\n\r\nAdd meg az állomány nevét kiterjesztéssel:");
    QString name = ext.isEmpty() ? QString() : QLatin1Char('.') + ext;
    for (;;) {
        if (!MsgBox::input(title, prompt, name))
            return QString();
        if (name.trimmed().isEmpty() || name.contains(QLatin1Char('/')))
            continue;
        const QString path = folder + QLatin1Char('/') + name.trimmed();
        if (QFileInfo::exists(path)) {
            MsgBox::info(QStringLiteral("A megadott elérési úton már létezik ilyen nevű állomány:\r\n") + path);
            continue;
        }
        const QString suffix = QFileInfo(path).suffix();
        const QChar kind = suffix.isEmpty() ? QLatin1Char(' ') : suffix.at(0).toLower();
        if (!UjFile(path, kind))
            return QString();
        UjBetolt(path, kind);
        return path;
    }
}

// A selected text is tried first, as a web address or as an existing file relative to the
// document, before any dialog opens. The window is disabled while the chooser is up, and the wait
// cursor is removed before the dialog appears.
void TfrmMain::mi_open2Execute()
{
    if (DocEditor *ed = Html()) {
        const QString sel = ed->selectedText().trimmed();
        if (!sel.isEmpty()) {
            if (isWebAddress(sel)) {
                OldaltNyit(act(QStringLiteral("mi_open2")), sel);
                return;
            }
            const QString file = FajlFizikaihely(sel);
            if (QFileInfo(file).isFile()) {
                openPath(file);
                return;
            }
        }
    }
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FileChooserRequest req;
    req.multiple = true;
    req.title = act(QStringLiteral("mi_open2"))->text().remove(QLatin1Char('&'));
    req.filters = openFilters();
    req.startDir = m_openDir;
    // When option 11 is 1 and a document is open, the chooser starts in that document's folder
    // instead of the last folder opened.
    if (Settings::instance().option(11) == 1 && Html())
        req.startDir = HtmlUt();
    if (Html())
        req.filterIndex = openFilterForPath(Html()->identity());
    else
        req.filterIndex = 1;
    QApplication::restoreOverrideCursor();
    const std::optional<FileChoice> choice = chooseFiles(this, req);
    if (choice && !choice->files.isEmpty()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        pHatter->setText(egy(22));
        showCentre(pHatter);
        // Each file is opened with no forced highlighter. Pending paint events are processed
        // between files, but user input is not.
        for (const QString &f : choice->files) {
            m_forcedHighlighter = -1;
            UjBetolt(f, QLatin1Char(' '));
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        pHatter->clear();
        if (Page->count())
            showCentre(Page);
        else
            showCentre(pelomenu);
        // The folder of the last chosen file becomes the next start folder.
        m_openDir = QFileInfo(choice->files.last()).absolutePath();
        QApplication::restoreOverrideCursor();
    }
    setEnabled(true);
    Focus();
}

} // namespace kalamo
