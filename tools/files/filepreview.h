#pragma once
// The file preview pane under the file list ("pcAllomany"): a web page in a
// browser (made the first time a page is previewed), a picture scaled down to
// the pane, any other file's beginning as highlighted text.  Files are read
// on a worker thread and the newest request wins, so browsing the list never
// waits for a big file.
#include "core/browser.h"

#include <QImage>
#include <QPointer>
#include <QStackedWidget>
#include <QThreadPool>

class QLabel;
class QsciScintilla;

namespace kalamo {

class EditorDisplay;

class FilePreviewPane : public QStackedWidget
{
    Q_OBJECT
public:
    // The pages in order.
    enum PaneIndex { PanePage = 0, PanePicture = 1, PaneText = 2, PaneMessage = 3 };

    FilePreviewPane(EditorDisplay &display, QWidget *parent);
    ~FilePreviewPane() override;

    // Shows `path`, an existing file.  Returns at once; shown() follows.
    void showFile(const QString &path);
    // Lets go of what is shown (the pane is switched off).
    void clear();
    // The file shown or being shown (the pane's hint).
    QString shownPath() const { return toolTip(); }

    Browser *browser() const { return m_browser; }
    QLabel *picture() const { return m_picture; }
    QsciScintilla *textView() const { return m_text; }
    QLabel *message() const { return m_message; }
    // The picture as decoded (at most the size the pane may need).
    QImage pictureImage() const { return m_image; }

signals:
    // The content of `path` is in place (a page once it has loaded); `ok`
    // false when it could not be shown (the pane then says so).
    void shown(const QString &path, bool ok);

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void showPage(const QString &path, quint64 request, const QString &encoding);
    void showFailure(const QString &path);
    void placePicture();

    EditorDisplay &m_display;
    QWidget *m_pageHost = nullptr;
    QPointer<Browser> m_browser;
    QLabel *m_picture = nullptr;
    QsciScintilla *m_text = nullptr;
    QLabel *m_message = nullptr;
    QImage m_image;
    QThreadPool m_pool;
    quint64 m_request = 0; // the newest request; older results are dropped
    quint64 m_pageRequest = 0;
};

} // namespace kalamo
