// The file preview pane of the left panel's file list: its place under the
// list, its switch (mi_preview) and height, and what the selection shows.
#include "tools/files/filepanel.h"

#include "core/documentmanager.h"
#include "tools/files/filepreview.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>

#include <functional>

namespace kalamo {

namespace {
// The height a pane gets the first time it is shown.
constexpr int kFirstPreviewHeight = 150;
// Less than this shows nothing useful.
constexpr int kSmallestPreviewHeight = 40;

// Runs a function when the watched widget is shown or gets its size.
class ResizeWatch : public QObject
{
public:
    ResizeWatch(QObject *parent, std::function<void()> resized)
        : QObject(parent)
        , m_resized(std::move(resized))
    {
    }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Resize || e->type() == QEvent::Show)
            m_resized();
        return false;
    }

private:
    std::function<void()> m_resized;
};
} // namespace

QWidget *FilePanel::buildPreview(QWidget *page)
{
    m_previewSplit = new QSplitter(Qt::Vertical, page);
    m_previewSplit->setObjectName(QStringLiteral("SplitterPreView"));
    m_previewSplit->setChildrenCollapsible(false);
    m_previewSplit->addWidget(m_views);
    m_preview = new FilePreviewPane(m_docs.display(), m_previewSplit);
    m_previewSplit->addWidget(m_preview);
    m_previewSplit->setStretchFactor(0, 1);
    m_previewSplit->setStretchFactor(1, 0);
    m_preview->hide();
    // A pane switched on while the panel was hidden gets its height once the list has its own.
    m_previewSplit->installEventFilter(new ResizeWatch(m_previewSplit, [this] {
        if (m_previewHeightPending && m_previewSplit->height() > 0 && !m_preview->isHidden())
            placePreview();
    }));
    connect(m_previewSplit, &QSplitter::splitterMoved, this, [this] {
        if (m_preview->isVisible())
            m_previewSize = m_preview->height();
    });
    m_previewTimer = new QTimer(this);
    m_previewTimer->setSingleShot(true);
    m_previewTimer->setInterval(120);
    connect(m_previewTimer, &QTimer::timeout, this, &FilePanel::previewSelected);
    // A page that took the keyboard gives it back to the list.
    connect(m_preview, &FilePreviewPane::shown, this, [this] {
        QWidget *focus = QApplication::focusWidget();
        if (focus && m_preview->isAncestorOf(focus) && currentIndex() == PageFiles)
            fileList()->setFocus();
    });
    return m_previewSplit;
}

bool FilePanel::previewShown() const
{
    const QAction *a = m_actions.act("mi_preview");
    return a && a->isChecked();
}

int FilePanel::previewHeight() const
{
    return m_preview && m_preview->isVisible() ? m_preview->height() : m_previewSize;
}

void FilePanel::setPreviewShown(bool on)
{
    if (!m_preview)
        return;
    if (!on) {
        if (!m_preview->isHidden()) {
            if (m_preview->isVisible())
                m_previewSize = m_preview->height();
            m_preview->hide();
        }
        m_preview->clear();
        return;
    }
    if (!m_preview->isHidden())
        return;
    m_preview->show();
    m_previewHeightPending = true;
    if (m_previewSplit->isVisible())
        placePreview();
    previewSelected();
}

void FilePanel::placePreview()
{
    m_previewHeightPending = false;
    const int total = m_previewSplit->height();
    int want = qMax(m_previewSize > 0 ? m_previewSize : kFirstPreviewHeight, kSmallestPreviewHeight);
    // The list keeps a third of the room at least.
    if (total > 3 * kSmallestPreviewHeight)
        want = qMin(want, total - total / 3);
    m_previewSplit->setSizes({qMax(total - want, kSmallestPreviewHeight), want});
    m_previewSize = want;
}

void FilePanel::previewSelected()
{
    m_previewTimer->stop();
    if (!m_preview || m_preview->isHidden() || !previewShown() || !parentWidget() || !parentWidget()->isVisible())
        return;
    const QString path = selectedPath();
    if (path == m_root || path == m_preview->shownPath())
        return;
    const QFileInfo fi(path);
    if (fi.isDir())
        return;
    if (!fi.isFile()) {
        // Gone since the list was read.
        refresh();
        return;
    }
    m_preview->showFile(fi.absoluteFilePath());
}

} // namespace kalamo
