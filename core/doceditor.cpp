#include "core/doceditor.h"

#include "core/highlight/editortuning.h"

#include <QKeyEvent>
#include <QStackedLayout>
#include <QWebEngineView>

#include <cstring>

namespace kalamo {

DocEditor::DocEditor(QWidget *parent)
    : QsciScintilla(parent)
{
    setUtf8(true);
    setFrameShape(QFrame::NoFrame);
    setTabIndents(true);
    setEolVisibility(false);
    // The kind code rides in the right-edge column, which is never drawn.
    setEdgeMode(QsciScintilla::EdgeNone);
    connect(this, &QsciScintilla::cursorPositionChanged, this, &DocEditor::statusChanged);
    connect(this, &QsciScintilla::modificationChanged, this, &DocEditor::statusChanged);
    connect(this, &QsciScintilla::selectionChanged, this, &DocEditor::statusChanged);
    // Any change before the remembered column position makes it unknown (the
    // "before" notifications come with every change, also when the others are off).
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char *, int, int, int, int, int, int, int) {
                if ((type & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT | SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE))
                    && position < m_column.pos)
                    m_column.pos = -1;
            });
}

void DocEditor::setIdentity(const QString &id)
{
    m_identity = id;
    setToolTip(QString());
}

QByteArray DocEditor::bytes() const
{
    auto *self = const_cast<DocEditor *>(this);
    const long len = self->SendScintilla(SCI_GETLENGTH);
    QByteArray out;
    out.resize(len);
    if (len > 0) {
        const char *p = reinterpret_cast<const char *>(self->SendScintilla(SCI_GETCHARACTERPOINTER));
        memcpy(out.data(), p, size_t(len));
    }
    return out;
}

void DocEditor::setBytes(const QByteArray &bytes)
{
    const bool ro = isReadOnly();
    setReadOnly(false);
    SendScintilla(SCI_CLEARALL);
    if (!bytes.isEmpty())
        SendScintilla(SCI_APPENDTEXT, (unsigned long)bytes.size(), bytes.constData());
    setReadOnly(ro);
}

void DocEditor::setDocModified(bool m)
{
    const bool before = docModified();
    m_forceModified = m;
    if (!m)
        setModified(false);
    if (before != docModified())
        emit statusChanged();
}

int DocEditor::caretColumn() const
{
    auto *self = const_cast<DocEditor *>(this);
    const long pos = self->SendScintilla(SCI_GETCURRENTPOS);
    long column = -1;
    const long known = m_column.pos;
    if (known >= 0 && known != pos
        && self->SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(known))
               == self->SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos))) {
        // On the same line without a tab between, the column moves by the characters between.
        const long from = qMin(known, pos);
        const long to = qMax(known, pos);
        const auto *text = reinterpret_cast<const char *>(self->SendScintilla(
            SCI_GETRANGEPOINTER, static_cast<unsigned long>(from), static_cast<long>(to - from)));
        if (text && !memchr(text, '\t', size_t(to - from))) {
            const long chars = self->SendScintilla(SCI_COUNTCHARACTERS, static_cast<unsigned long>(from),
                                                   static_cast<long>(to));
            column = m_column.column + (pos > known ? chars : -chars);
        }
    } else if (known == pos) {
        column = m_column.column;
    }
    if (column < 0)
        column = self->SendScintilla(SCI_GETCOLUMN, static_cast<unsigned long>(pos));
    m_column.pos = pos;
    m_column.column = column;
    return int(column) + 1;
}

int DocEditor::caretLine() const
{
    // Not getCursorPosition(): it counts the characters of the line up to the
    // caret one call at a time, which on a line of megabytes takes seconds.
    auto *self = const_cast<DocEditor *>(this);
    const long pos = self->SendScintilla(SCI_GETCURRENTPOS);
    return int(self->SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos))) + 1;
}

bool DocEditor::overwriteMode() const
{
    return const_cast<DocEditor *>(this)->SendScintilla(SCI_GETOVERTYPE) != 0;
}

int DocEditor::longestLineLength() const
{
    int longest = 0;
    for (int l = 0, n = lines(); l < n; ++l)
        longest = qMax(longest, lineLength(l));
    return longest;
}

void DocEditor::undo()
{
    runQuietEdits(this, [this] { QsciScintilla::undo(); });
}

void DocEditor::redo()
{
    runQuietEdits(this, [this] { QsciScintilla::redo(); });
}

void DocEditor::keyPressEvent(QKeyEvent *e)
{
    QsciScintilla::keyPressEvent(e);
    if (e->key() == Qt::Key_Insert)
        emit statusChanged();
}

DocPage::DocPage(QWidget *parent)
    : QWidget(parent)
{
    auto *lay = new QStackedLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    setMinimumWidth(300);
}

void DocPage::setEditor(DocEditor *e)
{
    m_editor = e;
    auto *lay = static_cast<QStackedLayout *>(layout());
    lay->addWidget(e);
    lay->setCurrentWidget(e);
}

QWebEngineView *DocPage::browser()
{
    if (!m_browser) {
        m_browser = new QWebEngineView(this);
        m_browser->setProperty("tag", -1);
        auto *lay = static_cast<QStackedLayout *>(layout());
        lay->addWidget(m_browser);
        if (m_editor)
            lay->setCurrentWidget(m_editor);
    }
    return m_browser;
}

} // namespace kalamo
