/*
 * A pop-up list bound to one editor. open() stores the entries and the byte position where the
 * typed text begins. refilter() reads the text from there to the caret, shows the entries starting
 * with it and calls place() to size the list and put it under the caret. accept() replaces the
 * typed text with the chosen entry. m_shownIndex maps each visible row back to its index in
 * m_entries, which is what accept() and the accepted signal use. The list never takes the focus,
 * so navigation and acceptance work only when the editor feeds its key presses to handleKey().
 */
#include "editing/completionpopup.h"

#include "editing/charpos.h"

#include <Qsci/qsciscintilla.h>

#include <QKeyEvent>
#include <QListWidget>
#include <QScrollBar>

namespace kalamo {

namespace {
using Sci = QsciScintillaBase;
// The number of rows the list is sized for, and also the step of PageUp and PageDown.
constexpr int kVisibleLines = 5;
} // namespace

CompletionPopup::CompletionPopup(QsciScintilla *editor)
    : QObject(editor)
    , m_ed(editor)
{
    // The list has no parent because it is a top-level window, so the destructor deletes it. The
    // popup object itself is a child of the editor.
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("insertListPopup"));
    // Tool-tip flags, WA_ShowWithoutActivating and NoFocus together leave the keyboard focus in
    // the editor.
    m_list->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    m_list->setAttribute(Qt::WA_ShowWithoutActivating);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setUniformItemSizes(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(m_list, &QListWidget::itemClicked, this, [this] { accept(); });
}

CompletionPopup::~CompletionPopup()
{
    delete m_list;
}

bool CompletionPopup::isOpen() const
{
    return m_list->isVisible();
}

QStringList CompletionPopup::shown() const
{
    QStringList out;
    for (int i = 0; i < m_list->count(); ++i)
        out << m_list->item(i)->text();
    return out;
}

int CompletionPopup::currentRow() const
{
    return m_list->currentRow();
}

void CompletionPopup::open(const QStringList &entries, long start)
{
    if (!m_ed || entries.isEmpty())
        return;
    m_entries = entries;
    m_start = start;
    // Shown before refilter() because refilter() returns at once while the list is hidden.
    m_list->show();
    refilter();
}

void CompletionPopup::close()
{
    m_list->hide();
}

void CompletionPopup::refilter()
{
    if (!m_ed || !isOpen())
        return;
    const long caret = m_ed->SendScintilla(Sci::SCI_GETCURRENTPOS);
    // For example, a backspace over the first typed character puts the caret before m_start and
    // closes the list.
    if (caret < m_start) {
        close();
        return;
    }
    const QString typed = textBetween(m_ed, m_start, caret);
    m_list->clear();
    m_shownIndex.clear();
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries.at(i).startsWith(typed, Qt::CaseInsensitive)) {
            m_list->addItem(m_entries.at(i));
            m_shownIndex << i;
        }
    if (m_list->count() == 0) {
        close();
        return;
    }
    m_list->setCurrentRow(0);
    place();
}

void CompletionPopup::place()
{
    // When the list reports no row height, the font's line height is used.
    const int row = m_list->sizeHintForRow(0) > 0 ? m_list->sizeHintForRow(0) : m_list->fontMetrics().height();
    const int frame = 2 * m_list->frameWidth();
    int width = 0;
    for (int i = 0; i < m_list->count(); ++i)
        width = qMax(width, m_list->fontMetrics().horizontalAdvance(m_list->item(i)->text()));
    // The widest entry, plus 24 px, plus the scroll bar, bounded to 160–600 px. A widest entry of
    // 100 px with a 16 px bar gives 140, which becomes 160.
    width = qBound(160, width + 24 + m_list->verticalScrollBar()->sizeHint().width(), 600);
    m_list->resize(width, kVisibleLines * row + frame);
    const long pos = m_ed->SendScintilla(Sci::SCI_GETCURRENTPOS);
    const int x = int(m_ed->SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0UL, pos));
    const int y = int(m_ed->SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0UL, pos));
    const int h = int(m_ed->SendScintilla(Sci::SCI_TEXTHEIGHT, 0UL));
    // One text line below the caret's top edge. The point is mapped to global coordinates because
    // the list is a top-level window.
    m_list->move(m_ed->viewport()->mapToGlobal(QPoint(x, y + h)));
}

bool CompletionPopup::handleKey(QKeyEvent *e)
{
    if (!isOpen())
        return false;
    const int n = m_list->count();
    const int row = m_list->currentRow();
    switch (e->key()) {
    case Qt::Key_Up: m_list->setCurrentRow(qMax(0, row - 1)); return true;
    // Moves stop at the first and the last row; there is no wrap-around.
    case Qt::Key_Down: m_list->setCurrentRow(qMin(n - 1, row + 1)); return true;
    case Qt::Key_PageUp: m_list->setCurrentRow(qMax(0, row - kVisibleLines)); return true;
    case Qt::Key_PageDown: m_list->setCurrentRow(qMin(n - 1, row + kVisibleLines)); return true;
    case Qt::Key_Escape: close(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        accept();
        return true;
    default: break;
    }
    // Every other key types what it types: the list only follows the text.
    return false;
}

void CompletionPopup::accept()
{
    if (!m_ed || !isOpen())
        return;
    const int row = m_list->currentRow();
    // With no current row nothing is inserted; the list just closes.
    if (row < 0 || row >= m_shownIndex.size()) {
        close();
        return;
    }
    const int index = m_shownIndex.at(row);
    const QString entry = m_entries.at(index);
    close();
    const long caret = m_ed->SendScintilla(Sci::SCI_GETCURRENTPOS);
    const QByteArray utf8 = entry.toUtf8();
    m_ed->SendScintilla(Sci::SCI_BEGINUNDOACTION);
    // qMax keeps the range valid if the caret ended up before m_start; the entry is then inserted
    // at m_start.
    m_ed->SendScintilla(Sci::SCI_SETTARGETRANGE, static_cast<unsigned long>(m_start), qMax(caret, m_start));
    m_ed->SendScintilla(Sci::SCI_REPLACETARGET, static_cast<uintptr_t>(utf8.size()), utf8.constData());
    m_ed->SendScintilla(Sci::SCI_ENDUNDOACTION);
    // By default the caret goes just past the inserted UTF-8 bytes.
    long pos = m_start + utf8.size();
    // An entry other than the first with a tag after its first character
    // leaves the caret before its last "<": between an opening and a closing tag.
    const qsizetype lt = entry.lastIndexOf(QLatin1Char('<'));
    // For example, "<b></b>" has its last "<" at 3, so the caret lands at m_start + 3. The first
    // entry (index 0) and entries whose only "<" opens them keep the caret at the end.
    if (index > 0 && lt > 0)
        pos = m_start + entry.left(lt).toUtf8().size();
    m_ed->SendScintilla(Sci::SCI_GOTOPOS, static_cast<unsigned long>(pos));
    emit accepted(entry, index);
}

} // namespace kalamo
