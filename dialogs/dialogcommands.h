#pragma once
#include "core/actions.h"

#include <QObject>

class QWidget;

namespace kalamo {

class DocumentManager;
class EditingHub;
class ElementCommandSet;
class TfBeker;

// The commands of the dialogs area: the element commands, the special
// character table, the accent conversion and print.
const QList<ActionDef> &dialogActionDefs();

// The dialog host and the element commands of a main window.
class DialogArea : public QObject
{
    Q_OBJECT
public:
    DialogArea(ActionTable &actions, DocumentManager &docs, EditingHub &editing, QWidget *window);

    TfBeker &host() const { return *m_host; }
    ElementCommandSet &elements() const { return *m_elements; }

    // The area of a main window (none before connectDialogCommands).
    static DialogArea *of(QWidget *window);

private:
    TfBeker *m_host;
    ElementCommandSet *m_elements;
};

// Makes the dialog host and the element commands, hands the element
// commands to post-editing and connects the commands of the area.
DialogArea *connectDialogCommands(ActionTable &actions, DocumentManager &docs, EditingHub &editing, QWidget *window);

} // namespace kalamo
