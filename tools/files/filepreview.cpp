/*
 * Previews a file in a stack of four pages: a host for a lazily made browser, a picture label, a
 * read-only Scintilla editor and a message label. showFile picks the kind with filePreviewChoice
 * and does the slow read on a one-thread pool, then posts the result back to the GUI thread
 * through a queued invokeMethod. Each showFile, clear and the destructor raise m_request, and a
 * result arrives through a QPointer and is used only if its number is still the latest. Pages
 * finish later through the browser's loadFinished, while m_pageRequest marks the load. Each
 * finished display, good or failed, emits shown(path, ok).
 */
#include "tools/files/filepreview.h"

#include "core/browser.h"
#include "core/editordisplay.h"
#include "core/highlight/highlighterset.h"
#include "core/messages.h"
#include "core/names.h"
#include "tools/files/previewread.h"

#include <QApplication>
#include <QLabel>
#include <QMetaObject>
#include <QPixmap>
#include <QResizeEvent>
#include <QUrl>
#include <QVBoxLayout>
#include <Qsci/qsciscintilla.h>

namespace kalamo {

FilePreviewPane::FilePreviewPane(EditorDisplay &display, QWidget *parent)
    : QStackedWidget(parent)
    , m_display(display)
{
    setObjectName(QStringLiteral("pcAllomany"));
    // One worker thread runs the reads one at a time, in the order showFile starts them.
    m_pool.setMaxThreadCount(1);
    setFrameShape(QFrame::StyledPanel);
    // While a page loads, the browser does not take the keyboard from the
    // list the user browses with; a click in the page still gives it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        // Focus is handed back only while a page load is pending, when it moved into the pane from
        // outside it, and while no mouse button is down.
        if (m_pageRequest != 0 && old && now && isAncestorOf(now) && !isAncestorOf(old)
            && QGuiApplication::mouseButtons() == Qt::NoButton)
            old->setFocus(Qt::OtherFocusReason);
    });

    // Page 0 holds the browser once one is wanted.
    m_pageHost = new QWidget(this);
    m_pageHost->setObjectName(QStringLiteral("tsElonezetWeb"));
    auto *pageLay = new QVBoxLayout(m_pageHost);
    pageLay->setContentsMargins(0, 0, 0, 0);
    addWidget(m_pageHost);

    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("imgAllomany"));
    m_picture->setAlignment(Qt::AlignCenter);
    // With an ignored size policy and a 1x1 minimum, the pixmap never makes the pane grow;
    // placePicture scales it to the room instead.
    m_picture->setMinimumSize(1, 1);
    m_picture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    addWidget(m_picture);

    m_text = new QsciScintilla(this);
    m_text->setObjectName(QStringLiteral("synElonezet"));
    m_text->setUtf8(true);
    m_text->setReadOnly(true);
    // Margin 1 is hidden, so the preview shows text without that margin.
    m_text->setMarginWidth(1, 0);
    // Click focus only: tabbing through the panel does not enter the preview.
    m_text->setFocusPolicy(Qt::ClickFocus);
    addWidget(m_text);

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("lblElonezet"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    addWidget(m_message);
    // An empty pane starts on the message page.
    setCurrentIndex(PaneMessage);
}

FilePreviewPane::~FilePreviewPane()
{
    // A read still running reports to nobody.
    ++m_request;
    // The destructor waits for a running read. The read's queued callback then finds the QPointer
    // empty or the number outdated, and does nothing.
    m_pool.waitForDone();
}

void FilePreviewPane::showFile(const QString &path)
{
    // The number identifies this call. Any later showFile or clear makes the results of this one
    // stale.
    const quint64 request = ++m_request;
    setToolTip(path);
    const FilePreviewChoice choice = filePreviewChoice(path);
    QPointer<FilePreviewPane> self(this);
    // Without a browser, a page is read and shown as text, because the picture test below does not
    // match it either.
    if (choice.kind == FilePreviewKind::Page && browserAvailable()) {
        // The page's encoding when it declares none is the one the editor would give it.
        m_pool.start([self, path, request] {
            // The encoding is worked out on the worker thread, and the page is shown only if no
            // newer request came in meanwhile.
            const QString encoding = previewPageEncoding(path);
            QMetaObject::invokeMethod(
                self.data(),
                [self, path, request, encoding] {
                    if (self && self->m_request == request)
                        self->showPage(path, request, encoding);
                },
                Qt::QueuedConnection);
        });
        return;
    }
    if (choice.kind == FilePreviewKind::Picture) {
        // Room for the pane to grow without decoding again.
        const QSize box = (size() * 2).expandedTo(QSize(512, 512)) * devicePixelRatioF();
        m_pool.start([self, path, request, box] {
            const QImage image = readPreviewPicture(path, box);
            QMetaObject::invokeMethod(
                self.data(),
                [self, path, request, image] {
                    if (!self || self->m_request != request)
                        return;
                    if (image.isNull()) {
                        self->showFailure(path);
                        return;
                    }
                    // The decoded image is kept so that later resizes rescale it without reading
                    // the file again.
                    self->m_image = image;
                    self->setCurrentIndex(PanePicture);
                    self->placePicture();
                    emit self->shown(path, true);
                },
                Qt::QueuedConnection);
        });
        return;
    }
    const int kindCode = choice.kindCode;
    m_pool.start([self, path, request, kindCode] {
        const PreviewText text = readPreviewText(path);
        QMetaObject::invokeMethod(
            self.data(),
            [self, path, request, kindCode, text] {
                if (!self || self->m_request != request)
                    return;
                if (!text.ok) {
                    self->showFailure(path);
                    return;
                }
                HighlighterSet &h = self->m_display.highlighters();
                // The editor is set up for the file's kind with the main display's wrap and
                // colouring choices. When no lexer results, the plain editor font is used.
                h.configureEditorForKind(self->m_text, kindCode, self->m_display.wordWrap(), self->m_display.colouringOn());
                if (!self->m_text->lexer())
                    self->m_text->setFont(h.editorFont());
                // Read-only is lifted only to load the text. A text cut short gets a line break
                // and an ellipsis appended.
                self->m_text->setReadOnly(false);
                self->m_text->setText(text.cut ? text.text + QStringLiteral("\r\n…") : text.text);
                self->m_text->setReadOnly(true);
                self->m_text->setCursorPosition(0, 0);
                self->setCurrentIndex(PaneText);
                emit self->shown(path, true);
            },
            Qt::QueuedConnection);
    });
}

void FilePreviewPane::showPage(const QString &path, quint64 request, const QString &encoding)
{
    // From here until the page has loaded the list keeps the keyboard.
    m_pageRequest = request;
    // The browser is made once, for the first page previewed, and reused for later pages.
    if (!m_browser) {
        // The first page previewed makes the browser.
        m_browser = makeBrowser(m_pageHost);
        // When no browser can be made, the page mark is cleared so focus is no longer held back,
        // and the failure page is shown.
        if (!m_browser) {
            m_pageRequest = 0;
            showFailure(path);
            return;
        }
        m_browser->setObjectName(QStringLiteral("wbElonezet"));
        m_pageHost->layout()->addWidget(m_browser);
        connect(m_browser, &Browser::loadFinished, this, [this](bool ok) {
            // Loads that belong to an older request, or come when no page is pending such as the
            // blank page from clear, emit nothing.
            if (m_pageRequest != m_request || m_pageRequest == 0)
                return;
            m_pageRequest = 0;
            emit shown(shownPath(), ok);
        });
    }
    // The encoding is set before navigating, so it applies to this page.
    m_browser->setDefaultEncoding(encoding);
    setCurrentIndex(PanePage);
    m_browser->navigate(QUrl::fromLocalFile(path));
}

void FilePreviewPane::showFailure(const QString &path)
{
    m_message->setText(mes(MesFailed));
    setCurrentIndex(PaneMessage);
    emit shown(path, false);
}

void FilePreviewPane::clear()
{
    // Raising the number drops any read still in flight, and clearing m_pageRequest stops a page
    // load from emitting shown.
    ++m_request;
    m_pageRequest = 0;
    setToolTip(QString());
    if (m_browser)
        m_browser->navigate(QUrl(QStringLiteral("about:blank")));
    m_image = QImage();
    m_picture->clear();
    m_text->setReadOnly(false);
    m_text->clear();
    m_text->setReadOnly(true);
    m_message->clear();
    setCurrentIndex(PaneMessage);
}

void FilePreviewPane::placePicture()
{
    if (m_image.isNull())
        return;
    const qreal ratio = devicePixelRatioF();
    // The stack gives its size to the page shown only: the room is its own.
    const QSize room = contentsRect().size() * ratio;
    // The image is rescaled only when fittedSize gives a size other than its own; otherwise it is
    // shown unchanged.
    const QSize want = fittedSize(m_image.size(), room);
    QPixmap pix = QPixmap::fromImage(want == m_image.size() ? m_image
                                                            : m_image.scaled(want, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // With the ratio set, the pixmap is drawn at logical size, sharp on high-density screens.
    pix.setDevicePixelRatio(ratio);
    m_picture->setPixmap(pix);
}

void FilePreviewPane::resizeEvent(QResizeEvent *e)
{
    QStackedWidget::resizeEvent(e);
    // Only the picture page needs refitting on a resize; the other pages lay themselves out.
    if (currentIndex() == PanePicture)
        placePicture();
}

} // namespace kalamo
