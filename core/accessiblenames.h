#pragma once
// Names that assistive tools read for the controls: every interactive control
// is read by its own label, not by the group box around it, and none is read
// as a nameless "text" or "button".

#include <QObject>
#include <QString>

class QWidget;

namespace kalamo {

// The label text as a name: without the shortcut marks ("&&" stays one "&"),
// the markup of a rich text, the trailing colon and the blanks around it.
QString accessibleNameFromCaption(const QString &caption);

// Gives every interactive control in `root` (root included) that has no
// accessible name of its own the text of its label: the label whose buddy it
// is, else the label just before it in its layout (the form row's label, the
// grid cell to its left, the previous item of its box, also when the control
// opens a nested layout).  A label found by its place becomes the control's
// buddy, so its shortcut letter reaches the control, when no other caption of
// the window uses that letter.  A control without a
// label is named by its hint (a tool button, a picture button) or its
// placeholder text.  Names set before stay.
void nameControlsByLabels(QWidget *root);

// Names the controls of every window as it is shown (installed on the
// application object, it sees the showing of every window and dialog, also
// of those built long after the start).
class AccessibleNaming : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace kalamo
