/*
 * Collects a comment in one multi-line field and inserts it. Enter runs the default action,
 * insert, because enterRunsDefault claims the field. An event filter lets Down on a non-empty last
 * line open a new line. insert converts the line ends, has commentMarkup wrap the text for the
 * active page's highlighter, and closes the host with the markup and its back value.
 */
#include "dialogs/panels/commentpanel.h"

#include "core/documentmanager.h"
#include "dialogs/host/dialoghost.h"
#include "dialogs/panels/panelkit.h"
#include "editing/transforms.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>

namespace kalamo {

HostPanel *makeCommentPanel(TfBeker &host)
{
    return new CommentPanel(host);
}

CommentPanel::CommentPanel(TfBeker &host)
    : HostPanel(host, QStringLiteral("pMegjegyzes"))
{
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("mem_comment"));
    m_text->setToolTip(QString::fromUtf8("A beszúrandó megjegyés. ( Sorok közötti lépegetés a Fel, Le kurzorgombokkal "
                                         "lehetséges. Ha kész: <ENTER> )"));
    m_text->setTabChangesFocus(true);
    // The panel filters the field's events to handle the Down key in eventFilter.
    m_text->installEventFilter(this);
    auto *insertButton = namedButton(QStringLiteral("btninsert_comment"), this);
    auto *cancel = namedButton(QStringLiteral("btncancel_comment"), this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_text, 1);
    addButtonRow(layout, {insertButton, cancel});
    connect(insertButton, &QPushButton::clicked, this, &CommentPanel::insert);
    connect(cancel, &QPushButton::clicked, this, &CommentPanel::cancel);
    setPanelSize(QSize(257, 102));
}

void CommentPanel::prepare()
{
    // Each opening of the panel starts with an empty field.
    m_text->clear();
    m_text->setFocus();
}

bool CommentPanel::enterRunsDefault(QWidget *focus) const
{
    // The field is added to what HostPanel accepts, so with the caret in it, Enter triggers
    // insert.
    return focus == m_text || HostPanel::enterRunsDefault(focus);
}

bool CommentPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Down on the last line, when it holds text, opens a new empty line.
    if (watched == m_text && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down
        && static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier) {
        QTextCursor c = m_text->textCursor();
        // The caret must be on the last block and that block must hold text. After "abc", Down
        // gives "abc\n"; a second Down on the empty line falls through to normal handling, so
        // repeated presses add at most one empty line.
        if (!c.block().next().isValid() && !c.block().text().isEmpty()) {
            c.movePosition(QTextCursor::End);
            c.insertText(QStringLiteral("\n"));
            m_text->setTextCursor(c);
            // Returning true consumes the key so the field does not also move the caret.
            return true;
        }
    }
    return HostPanel::eventFilter(watched, event);
}

void CommentPanel::insert()
{
    QString text = m_text->toPlainText();
    // For example, "a\nb" becomes "a\r\nb".
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    DocPage *page = host().documents().activePage();
    // With no active page the highlighter index defaults to 0.
    const int highlighter = page ? page->highlighterIndex() : 0;
    int back = 0;
    const QString markup = commentMarkup(text, highlighter, &back);
    host().closeWith(markup, back);
}

} // namespace kalamo
