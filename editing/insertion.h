#pragma once
#include <QPointer>
#include <QString>

#include <functional>

class QsciScintilla;

namespace kalamo {

// One editor that markup can be put into: the active document's editor or
// the table builder's cell editor.
class InsertionTarget
{
public:
    virtual ~InsertionTarget() = default;
    // The editor, or none (no tab, a tab without an editor, ...).
    virtual QsciScintilla *editor() const = 0;
    // True while the user can work in the editor: the document editor is
    // not hidden behind its preview, the table builder panel is shown.
    virtual bool isAvailable() const = 0;
    virtual void takeFocus();
};

// The active tab's preview browser, as far as insertion needs it.
class PreviewPaste
{
public:
    virtual ~PreviewPaste() = default;
    // A document is loaded and the browser is idle.
    virtual bool hasIdleDocument() const = 0;
    // The preview's edit mode is on.
    virtual bool editMode() const = 0;
    // Pastes `html` over the browser's selection; false when that failed.
    virtual bool pasteHtml(const QString &html) = 0;
    // The document editor is hidden behind the preview.
    virtual bool editorHidden() const = 0;
    // Hides the preview and brings the editor to the front.
    virtual void putAway() = 0;
    // The preview was showing the table builder's table.
    virtual bool showingTableBuilder() const { return false; }
    // Switches the preview off as its own command does.
    virtual void switchOff() = 0;
};

// The find window's attribute hand-over: while that window is open, the
// element dialogs only pick attributes for it.
class AttributeSlot
{
public:
    virtual ~AttributeSlot() = default;
    virtual bool isOpen() const = 0;
    // Sets the slot's flag to 1 and its text to `attributes`.
    virtual void fill(const QString &attributes) = 0;
    virtual void bringToFront() {}
};

// Puts `text` over the selection of `ed` as one undoable step and sets the
// caret `back` characters before the end of the inserted text (CR LF
// counting two).  Line breaks of the text take the editor's line-end style
// first, and the back count is carried over to that style.
void insertTemplate(QsciScintilla *ed, const QString &text, int back);
// `text` with its line breaks (CR LF, LF or CR) in the style of the editor's
// line-end mode (SC_EOL_CRLF, SC_EOL_CR, SC_EOL_LF); `back` is adjusted so
// that it names the same place.
QString adaptLineEnds(const QString &text, int eolMode, int *back);
// The line break of an editor line-end mode.
QString lineBreakOf(int eolMode);

// Where markup goes and how it is put there.
class InsertionCore
{
public:
    enum Target { DocumentTarget = 0, CellTarget = 1 };

    void setDocumentTarget(InsertionTarget *t) { m_doc = t; }
    void setCellTarget(InsertionTarget *t) { m_cell = t; }
    void setPreview(PreviewPaste *p) { m_preview = p; }
    void setAttributeSlot(AttributeSlot *s) { m_slot = s; }
    PreviewPaste *preview() const { return m_preview; }
    InsertionTarget *documentTarget() const { return m_doc; }
    InsertionTarget *cellTarget() const { return m_cell; }
    AttributeSlot *attributeSlot() const { return m_slot; }

    // Whether the main window takes the focus at all (it is enabled).
    std::function<bool()> windowEnabled;
    // Activates a tab by index and runs the tab-change handling.
    std::function<void(int)> activateTab;
    // Shows an error box (the failure of a paste into the preview).
    std::function<void(const QString &)> reportError;

    // The target flag: 0 the document editor, 1 the cell editor.
    int targetFlag() const { return m_flag; }
    void setTargetFlag(int f) { m_flag = f == CellTarget ? CellTarget : DocumentTarget; }

    // Attributes of a selected tag that an element dialog does not set,
    // and the flag that keeps them for the next insertion.
    void setPendingAttributes(const QString &a) { m_pending = a; }
    QString pendingAttributes() const { return m_pending; }
    void setKeepFlag(bool k) { m_keep = k; }
    bool keepFlag() const { return m_keep; }
    // The tab that was active when the dialog host was shown (-1: none).
    void setRememberedTab(int i) { m_rememberedTab = i; }
    int rememberedTab() const { return m_rememberedTab; }

    // Inserts `text` at the target's caret, wrapping a selection when the
    // text holds a ">" (and is not "<BR>"), with the caret `back` characters
    // before its end.
    void beszur(const QString &text, int back);
    // The general entry of dialogs and tools: chooses the destination, adds
    // the pending attributes, replaces a selection or calls beszur().
    void kodBeszur(const QString &text, int back);
    // The selected text of the target (the flag decides which editor).
    QString kijeloltKod() const;
    // Selects `length` characters from character index `start` in the target.
    void kodKijelol(int start, int length);
    // Gives the focus back to where insertion goes.
    void focus();

    // The word-character test of the typing aids.
    static bool zaro(QChar c, bool blankCounts);

    // The editor that receives text now (flag, availability), or none.
    QsciScintilla *receivingEditor() const;

private:
    bool cellUsable() const;
    QsciScintilla *docEditor() const;

    InsertionTarget *m_doc = nullptr;
    InsertionTarget *m_cell = nullptr;
    PreviewPaste *m_preview = nullptr;
    AttributeSlot *m_slot = nullptr;
    int m_flag = DocumentTarget;
    QString m_pending;
    bool m_keep = false;
    int m_rememberedTab = -1;
};

} // namespace kalamo
