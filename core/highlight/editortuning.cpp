/*
 * Keeps typing cost in the editor component independent of document size, using two separate
 * levers. The first is an accessibility factory, installed once for the whole process, that gives
 * chosen editors a plain editable-widget interface. It chooses an editor when the file-level
 * all-editors flag is set or when usePlainAccessibility() has put a dynamic property on that
 * editor. The second narrows the modification-event mask to the before-insert and before-delete
 * kinds. That narrowing is either permanent or wrapped around one batch by runQuietEdits, which
 * restores the saved mask and then emits the signals the narrow mask held back.
 */
#include "core/highlight/editortuning.h"

#include <Qsci/qsciscintilla.h>

#include <QAccessible>
#include <QAccessibleWidget>

namespace kalamo {

namespace {
const char *const kPlainProperty = "kalamoPlainAccessible";
// Set only by installPlainEditorAccessibility() and never cleared, so once true every editor gets
// the plain interface whatever its property says.
bool g_allEditors = false;

QAccessibleInterface *plainEditorInterface(const QString &, QObject *object)
{
    // Returning nullptr for any other object lets Qt ask the next factory, so unmarked editors
    // keep the component's own text interface.
    if (auto *editor = qobject_cast<QsciScintillaBase *>(object))
        if (g_allEditors || editor->property(kPlainProperty).toBool())
            return new QAccessibleWidget(editor, QAccessible::EditableText);
    return nullptr;
}

void installFactoryOnce()
{
    // Both public installers call this, and the static flag turns every call after the first into
    // a no-op, so the factory enters Qt's list once.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // The component installs its own factory with its first editor; factories
    // installed later are asked first, so make sure ours comes after it.
    {
        // Only the side effect of constructing this editor is needed; it is destroyed at the
        // closing brace.
        QsciScintilla first;
    }
    QAccessible::installFactory(plainEditorInterface);
}
} // namespace

void installPlainEditorAccessibility()
{
    g_allEditors = true;
    installFactoryOnce();
}

void installPlainAccessibilityForMarkedEditors()
{
    installFactoryOnce();
}

void usePlainAccessibility(QsciScintilla *editor)
{
    // An editor that is already marked returns early, so repeated calls do not drop its interface
    // again.
    if (!editor || usesPlainAccessibility(editor))
        return;
    editor->setProperty(kPlainProperty, true);
    // An interface made before (focus and show events make one) is dropped,
    // so that the next query makes the plain one.
    if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(editor))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

bool usesPlainAccessibility(const QsciScintilla *editor)
{
    return editor && editor->property(kPlainProperty).toBool();
}

void limitModificationEvents(QsciScintilla *editor)
{
    if (!editor)
        return;
    editor->SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK,
                          static_cast<unsigned long>(QsciScintillaBase::SC_MOD_BEFOREINSERT
                                                     | QsciScintillaBase::SC_MOD_BEFOREDELETE
                                                     | QsciScintillaBase::SC_MOD_CHANGEFOLD
                                                     | QsciScintillaBase::SC_MOD_CHANGEMARKER));
}

void runQuietEdits(QsciScintilla *editor, const std::function<void()> &edit)
{
    using Sci = QsciScintillaBase;
    // The mask and line count are read before narrowing, so the original mask can be restored
    // afterwards and a change in line count detected.
    const unsigned long mask = editor->SendScintilla(Sci::SCI_GETMODEVENTMASK);
    const long lines = editor->SendScintilla(Sci::SCI_GETLINECOUNT);
    limitModificationEvents(editor);
    edit();
    // The mask is restored before the signals are emitted, so connected slots see the editor with
    // its normal events again.
    editor->SendScintilla(Sci::SCI_SETMODEVENTMASK, mask);
    // An editor limited already announces its changes itself.
    if (mask & (Sci::SC_MOD_INSERTTEXT | Sci::SC_MOD_DELETETEXT)) {
        emit editor->textChanged();
        if (editor->SendScintilla(Sci::SCI_GETLINECOUNT) != lines)
            emit editor->linesChanged();
    }
}

void reserveRoomForTyping(QsciScintilla *editor, int extraBytes)
{
    if (!editor)
        return;
    const long length = editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    // qMax clamps a negative extraBytes to zero, so the request is never below the current length;
    // e.g. a length of 5,000,000 with the default 1 << 20 asks for 6,048,576 bytes.
    editor->SendScintilla(QsciScintillaBase::SCI_ALLOCATE, static_cast<unsigned long>(length + qMax(0, extraBytes)));
}

} // namespace kalamo
