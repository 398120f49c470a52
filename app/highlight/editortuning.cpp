/*
 * Three helpers for QScintilla editors: a plain accessibility interface for editor widgets, a
 * narrower mask of modification events, and pre-allocation of the document buffer.
 * installPlainEditorAccessibility runs once per process.
 */
#include "app/highlight/editortuning.h"

#include <Qsci/qsciscintilla.h>

#include <QAccessible>
#include <QAccessibleWidget>

namespace kalamo {

namespace {
// Only QsciScintillaBase objects are answered; null lets other factories answer.
QAccessibleInterface *plainEditorInterface(const QString &, QObject *object)
{
    if (auto *editor = qobject_cast<QsciScintillaBase *>(object))
        return new QAccessibleWidget(editor, QAccessible::EditableText);
    return nullptr;
}
} // namespace

void installPlainEditorAccessibility()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // The component installs its own factory with its first editor; factories
    // installed later are asked first, so make sure ours comes after it.
    {
        // This editor exists only inside the block, so that the component registers its own
        // factory before ours.
        QsciScintilla first;
    }
    QAccessible::installFactory(plainEditorInterface);
}

void limitModificationEvents(QsciScintilla *editor)
{
    if (!editor)
        return;
    // Only before-insert, before-delete, fold and marker changes still raise modification
    // notifications.
    editor->SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK,
                          static_cast<unsigned long>(QsciScintillaBase::SC_MOD_BEFOREINSERT
                                                     | QsciScintillaBase::SC_MOD_BEFOREDELETE
                                                     | QsciScintillaBase::SC_MOD_CHANGEFOLD
                                                     | QsciScintillaBase::SC_MOD_CHANGEMARKER));
}

void reserveRoomForTyping(QsciScintilla *editor, int extraBytes)
{
    if (!editor)
        return;
    const long length = editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    // Example: a 1000-byte text with 4096 extra allocates 5096 bytes; a negative extra counts as
    // zero.
    editor->SendScintilla(QsciScintillaBase::SCI_ALLOCATE, static_cast<unsigned long>(length + qMax(0, extraBytes)));
}

} // namespace kalamo
