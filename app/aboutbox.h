#pragma once
// The about box (TfrmNevjegy): the program's picture, its version, the
// author line and the components it is built on.  Escape, Enter or a click
// anywhere closes it; a click on the picture opens the program's home page.
#include <QDialog>
#include <QString>

#include <functional>

class QLabel;

namespace kalamo {

class TfrmNevjegy : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmNevjegy(QWidget *parent = nullptr);

    // The texts from the settings (author, credits) and the version.
    void refresh();
    // Modal, centred on the parent.
    void showAbout();

    QString versionText() const;
    // Opens the program's home page (the window sets it).
    std::function<void()> openHomePage;

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    QLabel *m_picture;
    QLabel *m_version;
    QLabel *m_author;
    QLabel *m_editor;
    QLabel *m_ftp;
};

} // namespace kalamo
