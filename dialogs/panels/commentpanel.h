#pragma once
#include "dialogs/host/hostpanel.h"

class QPlainTextEdit;

namespace kalamo {

// pMegjegyzes: a comment typed in a multi-line field; Enter inserts it
// between the comment markers of the document's highlighter.
class CommentPanel : public HostPanel
{
    Q_OBJECT
public:
    explicit CommentPanel(TfBeker &host);

    QPlainTextEdit *textField() const { return m_text; }
    void insert();
    void prepare() override;
    void defaultAction() override { insert(); }
    bool enterRunsDefault(QWidget *focus) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPlainTextEdit *m_text;
};

} // namespace kalamo
