#pragma once
#include "dialogs/elements/elementmarkup.h"
#include "dialogs/host/hostpanel.h"

#include <QPixmap>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QTabWidget;
class QTreeView;

namespace kalamo {

class Browser;

// pKepBeker: an image from a local file (folder tree, file list, preview)
// or from a web address.
class ImagePanel : public HostPanel
{
    Q_OBJECT
public:
    explicit ImagePanel(TfBeker &host);

    enum Page { LocalPage = 0, WebPage = 1 };
    void setPage(Page p);
    Page page() const;

    // The folder the file list shows.
    void showFolder(const QString &folder);
    QString folder() const;
    // Chooses a picture: the path, the preview and its size with border "0";
    // false (with the error box) when the file does not exist.
    bool choosePicture(const QString &path);
    QString picturePath() const { return m_picture; }
    // No picture: the option fields are disabled and emptied.
    void clearPicture();

    void setWebAddress(const QString &address);
    // The fields (name, width, height, border, title, alternative text) as the command fills them.
    void setOptions(const QString &name, const QString &width, const QString &height, const QString &border,
                    const QString &title, const QString &alt = QString());
    QLineEdit *nameField() const { return m_name; }
    QLineEdit *widthField() const { return m_width; }
    QLineEdit *heightField() const { return m_height; }
    QLineEdit *borderField() const { return m_border; }
    QLineEdit *titleField() const { return m_title; }
    QLineEdit *altField() const { return m_alt; }
    QComboBox *addressList() const { return m_address; }
    QSize previewSize() const;

    // The preview menu's steps.
    void shrink();
    void enlarge();
    void originalSize();
    void editPicture();

    void insert();
    void prepare() override;
    void defaultAction() override { insert(); }
    bool enterRunsDefault(QWidget *focus) const override;
    bool functionKey(int key) override;
    void closed() override;
    // Cancel also collapses the editor's selection.
    void cancel() override;

private:
    void refreshPreview();
    void revealFolder();
    void sizeFields(const QSize &s);
    void setOptionsEnabled(bool on);
    void viewWebPicture();
    void searchWeb();
    void searchComputer();

    QTabWidget *m_tabs;
    QFileSystemModel *m_dirs;
    QFileSystemModel *m_files;
    QTreeView *m_dirView;
    QListView *m_fileView;
    QLabel *m_preview;
    QLabel *m_pathLabel;
    QComboBox *m_address;
    QWidget *m_webPage;
    Browser *m_browser = nullptr;
    QLineEdit *m_name;
    QLineEdit *m_width;
    QLineEdit *m_height;
    QLineEdit *m_border;
    QLineEdit *m_title;
    QLineEdit *m_alt;
    QString m_picture;
    QString m_shownFolder;
    QPixmap m_pixmap;
    QSize m_shown;
    bool m_sizing = false;
};

} // namespace kalamo
