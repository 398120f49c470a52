// Saving documents: Save, Save as, export.
#include "app/docfile.h"
#include "app/docscintilla.h"
#include "app/doceditor.h"
#include "app/doctabwidget.h"
#include "app/exporter.h"
#include "app/filechooser.h"
#include "app/format.h"
#include "app/mainwindow.h"
#include "app/messages.h"
#include "app/msgbox.h"
#include "app/outsidechange.h"
#include "app/settings.h"
#include "platform/programdir.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QUrl>

namespace kalamo {

namespace {
// The read-only mark of a file is its owner's missing write bit.  (The
// "user" bits say what the current user may do, which for root is everything.)
constexpr QFile::Permissions kWriteBits = QFile::WriteOwner;

// True only for an existing file whose owner write bit is clear. The canonical path follows
// symbolic links and falls back to the given path when it is empty.
bool lacksWritePermission(const QString &path)
{
    const QFileInfo fi(path);
    return fi.exists() && !(QFile::permissions(fi.canonicalFilePath().isEmpty() ? path : fi.canonicalFilePath())
                            & kWriteBits);
}

// The start folder of the save dialogs.
QString saveStartDir(const DocEditor *ed)
{
    // Uses the document's own folder only when option 11 is 1 and the document is file-backed with
    // a '.' or ':' in its identity. Otherwise the Projects folder under the program folder is
    // used.
    const QString id = ed->identity();
    if (Settings::instance().option(11) == 1 && ed->fileBacked()
        && (id.contains(QLatin1Char('.')) || id.contains(QLatin1Char(':'))))
        return QFileInfo(id).absolutePath();
    return ProgramDir::file(QStringLiteral("Projects"));
}
} // namespace

bool TfrmMain::writeDocumentFile(DocEditor *ed, const QString &path)
{
    // For a read-only file, the user is asked first. The owner write bit is set on the link
    // target, the file is written, and then the earlier mode is put back whether or not the write
    // worked.
    if (lacksWritePermission(path)) {
        if (MsgBox::question(fmt(mes(43), {QStringLiteral("\r\n\r\n")}), MsgBox::Yes | MsgBox::No) != MsgBox::Yes)
            return false;
        const QString target = QFileInfo(path).canonicalFilePath();
        // Only the mode bits: the "user" bits would set the owner's bits again.
        const QFile::Permissions old = QFile::permissions(target)
            & ~QFile::Permissions(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
        if (!QFile::setPermissions(target, old | kWriteBits)) {
            MsgBox::error(mes(2) + QStringLiteral("\r\n") + path);
            return false;
        }
        // The recursive call now finds the write bit set, so it takes the normal path below and
        // does not ask again.
        const bool ok = writeDocumentFile(ed, path);
        QFile::setPermissions(target, old);
        return ok;
    }
    statusPanel(3)->setText(fmt(egy(83), {QFileInfo(path).fileName()}) + egy(22));
    QString error;
    // The document is saved in its own format, so the encoding and line endings stay as they were
    // loaded or last saved.
    if (!saveEditorDocument(ed, ed->format(), path, &error)) {
        // The text and the modified flag stay as they were.
        MsgBox::error(error.isEmpty() ? mes(2) + QStringLiteral("\r\n") + path : error);
        statusPanel(3)->setText(ed->identity());
        return false;
    }
    return true;
}

// Called only after a successful write. It marks the document as saved under its identity and
// renames the tab in lower case. The callbacks run only for Data/inserttext.txt and for .cde files
// directly in the Patterns folder.
void TfrmMain::afterSave(DocEditor *ed)
{
    const QString path = ed->identity();
    addRecentFile(path);
    ed->setFileBacked(true);
    ed->setDocModified(false);
    const int idx = Page->indexOf(ed->parentWidget());
    if (idx >= 0)
        Page->setTabText(idx, QFileInfo(path).fileName().toLower());
    if (m_watch)
        m_watch->retake(path);
    KonyvtarVizsgal(QStringLiteral("Data"));
    const QString clean = QDir::cleanPath(path);
    if (clean == QDir::cleanPath(ProgramDir::file(QStringLiteral("Data/inserttext.txt"))) && onInsertListSaved)
        onInsertListSaved();
    if (clean.endsWith(QStringLiteral(".cde"), Qt::CaseInsensitive)
        && QDir::cleanPath(QFileInfo(clean).absolutePath()) == QDir::cleanPath(ProgramDir::file(QStringLiteral("Patterns")))
        && onCompletionFileSaved)
        onCompletionFileSaved();
    updateStatus();
    updateFormatPanel();
}

bool TfrmMain::saveActive()
{
    DocEditor *ed = Html();
    if (!ed)
        return false;
    // A read-only editor is unlocked, and its menu check cleared, before saving, so the saved
    // document is editable again.
    if (ed->isReadOnly()) {
        ed->setReadOnly(false);
        act(QStringLiteral("mi_readonly"))->setChecked(false);
    }
    // Untitled documents have no path yet and go through Save as.
    if (!ed->fileBacked())
        return MentMaskent();
    if (!writeDocumentFile(ed, ed->identity()))
        return false;
    afterSave(ed);
    Focus();
    return true;
}

bool TfrmMain::saveActiveAs()
{
    return MentMaskent();
}

// The loop reopens the dialog only when the chosen path is open in another tab and the user
// answers Yes. All other outcomes return.
bool TfrmMain::MentMaskent()
{
    DocEditor *ed = Html();
    if (!ed)
        return false;
    for (;;) {
        const int origin = Page->currentIndex();
        FileChooserRequest req;
        req.save = true;
        req.title = act(QStringLiteral("mi_saveas"))->text().remove(QLatin1Char('&'));
        req.startDir = saveStartDir(ed);
        req.filters = saveFilters();
        req.filterIndex = saveFilterForKind(ed->kindCode());
        // The suggestion drops trailing '*' marks and everything from the first '.', e.g.
        // "Index.page.htm*" gives "Index".
        QString proposed = QFileInfo(ed->identity()).fileName();
        while (proposed.endsWith(QLatin1Char('*')))
            proposed.chop(1);
        proposed = proposed.section(QLatin1Char('.'), 0, 0).trimmed();
        req.proposedName = proposed;
        const std::optional<FileChoice> choice = chooseFiles(this, req);
        if (!choice || choice->files.isEmpty())
            return false;
        QString typed = choice->files.first();
        // A relative name is taken as relative to the start folder, and saveAsFileName then
        // adjusts it by the chosen filter.
        if (QFileInfo(typed).isRelative())
            typed = req.startDir + QLatin1Char('/') + typed;
        const QString path = QDir::cleanPath(saveAsFileName(QDir::cleanPath(typed), choice->filterIndex));
        const int other = BevanToltve(path);
        // While the question is asked, the other tab is shown, and the original tab is restored
        // afterwards.
        if (other >= 0 && HtmlP(other) != ed) {
            Page->setCurrentIndex(other);
            const auto answer = MsgBox::question(
                fmt(mes(30), {QStringLiteral("\r\n"), QStringLiteral("\r\n\r\n")}), MsgBox::Yes | MsgBox::No);
            Page->setCurrentIndex(origin);
            if (answer == MsgBox::Yes)
                continue;
            return false;
        }
        if (other < 0 && QFileInfo::exists(path)) {
            const auto answer = MsgBox::show(MsgBox::Warning,
                                             fmt(mes(1), {QStringLiteral("\r\n\r\n"), QStringLiteral("\r\n")}),
                                             MsgBox::Yes | MsgBox::No);
            // Only an explicit No lets the save go ahead over an existing file.
            if (answer != MsgBox::No)
                return false; // the existing file is kept
        }
        if (ed->isReadOnly()) {
            ed->setReadOnly(false);
            act(QStringLiteral("mi_readonly"))->setChecked(false);
        }
        if (!writeDocumentFile(ed, path))
            return false;
        ed->setIdentity(path);
        const int kind = saveAsKindCode(path);
        ed->setKindCode(kind);
        // Index 6 is the "mitext" entry of highlighterActionNames(), used when the new name has no
        // known kind.
        if (auto *page = qobject_cast<DocPage *>(ed->parentWidget()))
            page->setHighlighterIndex(kind == KindNone ? 6 : highlighterForKind(kind));
        afterSave(ed);
        PageChange();
        // Applying the tab's highlighter sets a kind code from it; a name
        // without a known extension keeps code 0.
        ed->setKindCode(kind);
        Focus();
        return true;
    }
}

// Tag 2 exports HTML; any other tag exports RTF. A name without a suffix gets the default one,
// e.g. "page" becomes "page.htm". If the file exists and the user does not answer Yes, the chooser
// opens again.
bool TfrmMain::exportActive(int tag)
{
    DocEditor *ed = Html();
    if (!ed)
        return false;
    const bool html = tag == 2;
    const QString ext = html ? QStringLiteral(".htm") : QStringLiteral(".rtf");
    const QString all = fmt(egy(131), {QStringLiteral(" (*.*)")});
    FileChooserRequest req;
    req.save = true;
    req.title = act(html ? QStringLiteral("mi_exporthtml") : QStringLiteral("mi_exportrtf"))->text().remove(QLatin1Char('&'));
    req.startDir = saveStartDir(ed);
    req.filters = html ? QStringList{fileFilter(egy(171) + QStringLiteral(" (.html, .htm )"), QStringLiteral("*.html *.htm")), all}
                       : QStringList{fileFilter(egy(170) + QStringLiteral(" (.rtf )"), QStringLiteral("*.rtf")), all};
    req.proposedName = QFileInfo(ed->identity()).completeBaseName();
    QString path;
    for (;;) {
        const std::optional<FileChoice> choice = chooseFiles(this, req);
        if (!choice || choice->files.isEmpty())
            return false;
        path = QDir::cleanPath(QFileInfo(choice->files.first()).absoluteFilePath());
        if (QFileInfo(path).suffix().isEmpty())
            path += ext;
        if (!QFileInfo::exists(path))
            break;
        const QString q = QStringLiteral("Már létezik egy állomány a következő helyen:\r\n") + path
            + QStringLiteral("\r\n\r\nHa ilyen néven mented el a mostani dokumentumot, akkor a régi állomány elvész!"
                             "\r\n\r\nBiztosan ezen a néven szeretnél menteni?");
        if (MsgBox::show(MsgBox::Warning, q, MsgBox::Yes | MsgBox::No) == MsgBox::Yes)
            break;
    }
    // The export is built only after the target is settled, then written atomically. The user may
    // then open the result with the desktop's default handler.
    const QByteArray bytes = html ? exportHtml(ed, ed->identity()) : exportRtf(ed, ed->identity());
    QString error;
    if (!writeFileAtomically(path, bytes, &error)) {
        MsgBox::error(error);
        return false;
    }
    if (MsgBox::show(MsgBox::Information,
                     QStringLiteral("Sikerült exportálni a következő állományba:\r\n") + path
                         + QStringLiteral("\r\n\r\nSzeretnéd megtekinteni az export eredményét?"),
                     MsgBox::Yes | MsgBox::No)
        == MsgBox::Yes)
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    return true;
}

} // namespace kalamo
