#pragma once
#include <QMenu>

class QLabel;

namespace kalamo {

// The program's pop-up menus: gradient entries, a framed highlight in the
// entry's own colour, separators that may carry a caption, shortcuts shown as
// "   [ Ctrl+S ]".  The highlighted entry's long hint goes to a status label.
class KalamoPopupMenu : public QMenu
{
    Q_OBJECT
public:
    explicit KalamoPopupMenu(QWidget *parent = nullptr);
    // Where the highlighted entry's hint is shown (status panel 3).
    void setHintLabel(QLabel *label) { m_hint = label; }
    // The text an entry shows: caption plus the shortcut in brackets.
    static QString entryText(const QAction *a);
    // The part of a hint after "|" (or the whole hint).
    static QString longHint(const QString &hint);

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QLabel *m_hint = nullptr;
};

} // namespace kalamo
