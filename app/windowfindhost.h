#pragma once
// The find window's view of the main window: the active document's editor
// and the test view that may stand in front of it.
#include "core/doceditor.h"
#include "core/documentmanager.h"
#include "editing/editinghub.h"
#include "editing/insertion.h"
#include "tools/find/findhost.h"

#include <QTableWidget>

#include <functional>

namespace kalamo {

class WindowFindHost : public FindHost
{
public:
    WindowFindHost(DocumentManager &docs, EditingHub &editing, QWidget *window)
        : m_docs(docs), m_editing(editing), m_window(window)
    {
    }

    QsciScintilla *editor() const override { return m_docs.active(); }
    int tabCount() const override { return m_docs.count(); }
    QWidget *mainWindow() const override { return m_window; }
    bool editorHidden() const override
    {
        PreviewPaste *p = m_editing.core().preview();
        return p && p->editorHidden();
    }
    void switchTestViewOff() override
    {
        if (PreviewPaste *p = m_editing.core().preview())
            p->switchOff();
    }

    // The element inspector's grid (property and value columns), when made.
    std::function<QTableWidget *()> inspectorGrid;

    QString inspectorValue() const override
    {
        QTableWidget *grid = inspectorGrid ? inspectorGrid() : nullptr;
        if (!grid || !grid->isVisible() || grid->currentRow() < 0)
            return QString();
        const QTableWidgetItem *value = grid->item(grid->currentRow(), 1);
        return value ? value->text() : QString();
    }
    bool inspectorHasFocus() const override
    {
        QTableWidget *grid = inspectorGrid ? inspectorGrid() : nullptr;
        return grid && grid->hasFocus();
    }

private:
    DocumentManager &m_docs;
    EditingHub &m_editing;
    QWidget *m_window;
};

} // namespace kalamo
