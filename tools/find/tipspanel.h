#pragma once
// The tips panel (pTipp) of the find window: one tip at a time with its
// title, the previous and next buttons (both wrap around), "Tippek
// induláskor" and the two clipboard commands.
#include "tools/find/tips.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;

namespace kalamo {

class TipsPanel : public QWidget
{
    Q_OBJECT
public:
    explicit TipsPanel(QWidget *parent = nullptr);

    // The tips shown (the program's own unless set).
    void setTips(const QString &text);
    const TipsText &tips() const { return m_tips; }

    // Takes the check box from row 22 and shows the tip of row 23.
    void load();
    // The showing at the program's start: the tip after the one shown last
    // time, remembered at once, so every start shows another tip.
    void loadForStartup();
    // Row 22 takes the check box, row 23 the current tip.
    void store() const;

    void showTip(int n);
    void previous() { showTip(m_current - 1); }
    void next() { showTip(m_current + 1); }
    int current() const { return m_current; }
    QString title() const;
    QString text() const;
    QCheckBox *startupBox() const { return m_startup; }
    QPushButton *nextButton() const { return m_next; }
    QPushButton *previousButton() const { return m_previous; }
    QMenu *menu() const { return m_menu; }

    // "Aktuális tipp kimásolása a Vágólapra", "Az összes tipp kimásolása a Vágólapra".
    void copyCurrent() const;
    void copyAll() const;

signals:
    void closeRequested();

private:
    TipsText m_tips;
    int m_current = 0;
    QLabel *m_title;
    QLabel *m_text;
    QCheckBox *m_startup;
    QPushButton *m_previous;
    QPushButton *m_next;
    QMenu *m_menu;
};

} // namespace kalamo
