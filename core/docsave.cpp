// Saving documents: Save, Save as, export.
#include "core/documentmanager.h"

#include "core/docfile.h"
#include "core/docscintilla.h"
#include "core/doceditor.h"
#include "core/exporter.h"
#include "core/filechooser.h"
#include "core/format.h"
#include "core/messages.h"
#include "core/msgbox.h"
#include "core/names.h"
#include "core/outsidechange.h"
#include "core/settings.h"
#include "platform/programdir.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace kalamo {

namespace {
// The read-only mark of a file is its owner's missing write bit.  (The
// "user" bits say what the current user may do, which for root is everything.)
constexpr QFile::Permissions kWriteBits = QFile::WriteOwner;

// True only for an existing file whose owner write bit is clear, so a path about to be created is
// never called read-only. Links are followed through canonicalFilePath(); when that comes back
// empty, the path itself is checked.
bool lacksWritePermission(const QString &path)
{
    const QFileInfo fi(path);
    return fi.exists() && !(QFile::permissions(fi.canonicalFilePath().isEmpty() ? path : fi.canonicalFilePath())
                            & kWriteBits);
}

// The start folder of the save dialogs.
QString saveStartDir(const DocEditor *ed)
{
    // The document's own folder is used only when the option is 1, the document is file-backed and
    // its identity has a '.' or ':'. Otherwise the dialog opens in the program's Projects folder.
    const QString id = ed->identity();
    if (Settings::instance().option(ByteStartInDocumentFolder) == 1 && ed->fileBacked()
        && (id.contains(QLatin1Char('.')) || id.contains(QLatin1Char(':'))))
        return QFileInfo(id).absolutePath();
    return ProgramDir::file(QStringLiteral("Projects"));
}
} // namespace

// Returns true (go ahead) unless the watch reports the file Changed since it was loaded or last
// saved. In that case the user decides.
bool DocumentManager::confirmOverwriteOfOutsideChange(DocEditor *ed)
{
    const QString path = ed->identity();
    OutsideChangeWatch::Row now;
    if (m_watch->compareWithLoaded(path, &now) != OutsideChangeWatch::State::Changed)
        return true;
    const OutsideChangeWatch::Row old = *m_watch->loadedRow(path);
    // A different device or inode means another file took the old one's place, as opposed to the
    // same file being edited in place. Only the message's wording depends on it.
    const bool replaced = old.device != now.device || old.inode != now.inode;
    const QString text = fmt(
        QString::fromUtf8("A lemezen lévő állományt a megnyitása vagy legutóbbi mentése óta egy külső "
                          "folyamat, program %s.%s"
                          "A betöltött, alatta a lemezen lévő állomány mérete / módosítás dátuma:%s"
                          "Ha most mentesz, a lemezen lévő változat elvész.%s"
                          "Szeretnéd felülírni a szerkesztett szöveggel?"),
        {replaced ? QString::fromUtf8("lecserélte") : QString::fromUtf8("módosította"),
         QStringLiteral("\r\n") + QDir::toNativeSeparators(path) + QStringLiteral("\r\n\r\n"),
         changeSizesText(old, now), QStringLiteral("\r\n\r\n")});
    // The tab is brought to the front so the user sees which document the warning is about.
    activate(indexOf(ed));
    if (MsgBox::show(MsgBox::Warning, text, MsgBox::Yes | MsgBox::No) != MsgBox::Yes)
        return false;
    // Asked once for this change.
    m_watch->retake(path);
    return true;
}

// For a file without owner write permission: asks the user, adds the owner write bit, calls itself
// (which now takes the normal branch), then puts the stripped mode back. Returns false with no
// write when the user says No or the bit cannot be added.
bool DocumentManager::writeDocumentFile(DocEditor *ed, const QString &path)
{
    if (lacksWritePermission(path)) {
        if (MsgBox::question(fmt(mes(MesReadOnlyFile), {QStringLiteral("\r\n\r\n")}), MsgBox::Yes | MsgBox::No)
            != MsgBox::Yes)
            return false;
        const QString target = QFileInfo(path).canonicalFilePath();
        // Only the mode bits: the "user" bits would set the owner's bits again.
        const QFile::Permissions old = QFile::permissions(target)
            & ~QFile::Permissions(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
        if (!QFile::setPermissions(target, old | kWriteBits)) {
            MsgBox::error(mes(MesFailed) + QStringLiteral("\r\n") + path);
            return false;
        }
        const bool ok = writeDocumentFile(ed, path);
        // The old mode is restored whether the write succeeded or not; the result of restoring it
        // is not checked.
        QFile::setPermissions(target, old);
        return ok;
    }
    emit progress(fmt(egy(EgySaving), {QFileInfo(path).fileName()}) + egy(EgyPleaseWait));
    QString error;
    // The text is encoded in the editor's stored format, so the file keeps the encoding and line
    // ends it was loaded with.
    const bool ok = saveEditorDocument(ed, ed->format(), path, &error);
    emit progress(QString());
    // On failure the text and the modified flag stay as they were.
    if (!ok)
        MsgBox::error(error.isEmpty() ? mes(MesFailed) + QStringLiteral("\r\n") + path : error);
    return ok;
}

// Bookkeeping after a successful write only. Retaking the watch makes the program's own write the
// new baseline, so it is not reported later as an outside change.
void DocumentManager::afterSave(DocEditor *ed)
{
    const QString path = ed->identity();
    addRecentFile(path);
    ed->setFileBacked(true);
    ed->setDocModified(false);
    const int idx = indexOf(ed);
    if (idx >= 0)
        setCaption(idx, QFileInfo(path).fileName().toLower());
    m_watch->retake(path);
    QDir().mkpath(ProgramDir::file(QStringLiteral("Data")));
    emit saved(ed, path);
    emit formatChanged(ed);
    if (ed == active())
        emit activeStatusChanged();
}

// Saving lifts the editor's read-only state first. An untitled document goes to Save As. A
// file-backed one is checked for outside changes, written, then marked saved.
bool DocumentManager::save(DocEditor *ed)
{
    if (!ed)
        return false;
    if (ed->isReadOnly()) {
        ed->setReadOnly(false);
        refreshCaption(ed);
    }
    if (!ed->fileBacked())
        return saveAs(ed);
    if (!confirmOverwriteOfOutsideChange(ed))
        return false;
    if (!writeDocumentFile(ed, ed->identity()))
        return false;
    afterSave(ed);
    return true;
}

// The loop reopens the dialog only when the chosen name is held by another tab and the user asks
// to pick again. Every other path returns.
bool DocumentManager::saveAs(DocEditor *ed)
{
    if (!ed)
        return false;
    for (;;) {
        const int origin = indexOf(ed);
        FileChooserRequest req;
        req.save = true;
        req.title = QString::fromUtf8("Mentés másként...");
        req.startDir = saveStartDir(ed);
        req.filters = saveFilters();
        req.filterIndex = saveFilterForKind(ed->kindCode());
        // The proposal drops trailing '*' marks and everything from the first dot, then trims. For
        // example "page.min.html*" becomes "page".
        QString proposed = QFileInfo(ed->identity()).fileName();
        while (proposed.endsWith(QLatin1Char('*')))
            proposed.chop(1);
        proposed = proposed.section(QLatin1Char('.'), 0, 0).trimmed();
        req.proposedName = proposed;
        const std::optional<FileChoice> choice = chooseFiles(MsgBox::parent(), req);
        if (!choice || choice->files.isEmpty())
            return false;
        QString typed = choice->files.first();
        // A relative name typed into the dialog is taken as relative to the dialog's start folder.
        if (QFileInfo(typed).isRelative())
            typed = req.startDir + QLatin1Char('/') + typed;
        const QString path = QDir::cleanPath(saveAsFileName(QDir::cleanPath(typed), choice->filterIndex));
        const int other = BevanToltve(path);
        // Another tab already holds this path. That tab is shown while the question is asked, then
        // the original tab is activated again. Yes means choose another name; No cancels.
        if (other >= 0 && editor(other) != ed) {
            activate(other);
            const auto answer = MsgBox::question(
                fmt(mes(MesAlreadyOpen), {QStringLiteral("\r\n"), QStringLiteral("\r\n\r\n")}), MsgBox::Yes | MsgBox::No);
            activate(origin);
            if (answer == MsgBox::Yes)
                continue;
            return false;
        }
        // Only the answer No overwrites the existing file; Yes or closing the box keeps it and
        // cancels.
        if (other < 0 && QFileInfo::exists(path)) {
            const auto answer = MsgBox::show(MsgBox::Warning,
                                             fmt(mes(MesKeepExisting), {QStringLiteral("\r\n\r\n"), QStringLiteral("\r\n")}),
                                             MsgBox::Yes | MsgBox::No);
            if (answer != MsgBox::No)
                return false; // the existing file is kept
        }
        if (ed->isReadOnly())
            ed->setReadOnly(false);
        if (!writeDocumentFile(ed, path))
            return false;
        // The identity changes only after the write succeeded, so a failed Save As leaves the tab
        // under its old name and state.
        ed->setIdentity(path);
        const int kind = saveAsKindCode(path);
        ed->setKindCode(kind);
        if (auto *page = qobject_cast<DocPage *>(ed->parentWidget()))
            page->setHighlighterIndex(highlighterForKind(kind));
        afterSave(ed);
        // The tab change handling runs again for the renamed document; it
        // applies the tab's highlighter, which sets a kind code from it: a
        // name without a known extension keeps code 0.
        if (ed == active()) {
            m_currentDoc = path;
            emit activeChanged(m_active);
        }
        ed->setKindCode(kind);
        return true;
    }
}

// Asks for an HTML or RTF target and loops until the name is new or overwriting is confirmed. It
// then writes the generated bytes atomically and offers to open the result with the desktop's
// default handler.
bool exportDocument(DocEditor *ed, bool html, const QString &title)
{
    if (!ed)
        return false;
    const QString ext = html ? QStringLiteral(".htm") : QStringLiteral(".rtf");
    const QString all = fmt(egy(EgyAllFiles), {QStringLiteral(" (*.*)")});
    FileChooserRequest req;
    req.save = true;
    req.title = title;
    req.startDir = saveStartDir(ed);
    req.filters = html ? QStringList{fileFilter(egy(EgyWebDocument) + QStringLiteral(" (.html, .htm )"), QStringLiteral("*.html *.htm")), all}
                       : QStringList{fileFilter(egy(EgyRtfFile) + QStringLiteral(" (.rtf )"), QStringLiteral("*.rtf")), all};
    // Unlike Save As, completeBaseName keeps inner dots: "a.b.txt" proposes "a.b".
    req.proposedName = QFileInfo(ed->identity()).completeBaseName();
    QString path;
    for (;;) {
        const std::optional<FileChoice> choice = chooseFiles(MsgBox::parent(), req);
        if (!choice || choice->files.isEmpty())
            return false;
        path = QDir::cleanPath(QFileInfo(choice->files.first()).absoluteFilePath());
        // An extension is added only when the name has none: "page" becomes "page.htm", while
        // "page.txt" stays as typed.
        if (QFileInfo(path).suffix().isEmpty())
            path += ext;
        if (!QFileInfo::exists(path))
            break;
        const QString q = QStringLiteral("Már létezik egy állomány a következő helyen:\r\n") + path
            + QStringLiteral("\r\n\r\nHa ilyen néven mented el a mostani dokumentumot, akkor a régi állomány elvész!"
                             "\r\n\r\nBiztosan ezen a néven szeretnél menteni?");
        // No reopens the dialog with the same request; only Yes accepts the existing name.
        if (MsgBox::show(MsgBox::Warning, q, MsgBox::Yes | MsgBox::No) == MsgBox::Yes)
            break;
    }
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
