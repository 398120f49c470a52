#pragma once
// The box shown at start-up when the last run ended without closing its
// documents (a crash, a kill, a lost session) and left unsaved work behind:
// it lists the documents and offers to restore them, discard them, or leave
// them for the next start.
#include "core/recoverywatch.h"

#include <QDialog>

class QListWidget;

namespace kalamo {

class RecoveryDialog : public QDialog
{
    Q_OBJECT
public:
    RecoveryDialog(const QList<RecoveryFound> &found, QWidget *parent = nullptr);
    RecoveryChoice choice() const { return m_choice; }

    // One line of the list for a record.
    static QString describe(const RecoveryRecord &r);
    // Shows the box; a discard is asked once more before it is carried out.
    static RecoveryChoice ask(const QList<RecoveryFound> &found, QWidget *parent);

private:
    RecoveryChoice m_choice = RecoveryChoice::Later;
};

} // namespace kalamo
