#pragma once
// The program's own file search, for desktops without a search tool: files
// under a folder whose name fits a pattern and whose content holds a text.
// The search runs on a worker thread; the list fills as files are found and
// a double click opens one as a document.
#include <QDialog>

#include <atomic>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QThread;

namespace kalamo {

class FileSearchWindow : public QDialog
{
    Q_OBJECT
public:
    explicit FileSearchWindow(QWidget *parent = nullptr);
    ~FileSearchWindow() override;

    // Opens a found file (the program's open path).
    std::function<void(const QString &)> openFile;

    void setFolder(const QString &folder);
    QString folder() const;
    void setNamePattern(const QString &pattern);
    void setText(const QString &text);
    // Starts a search with the fields (a running one is stopped first).
    void start();
    void stop();
    bool running() const { return m_thread != nullptr; }
    QStringList results() const;

signals:
    void finished(int count);

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void browse();
    void addResult(const QString &path);
    void threadDone(int count);

    QLineEdit *m_folder = nullptr;
    QLineEdit *m_pattern = nullptr;
    QLineEdit *m_text = nullptr;
    QCheckBox *m_case = nullptr;
    QPushButton *m_start = nullptr;
    QListWidget *m_list = nullptr;
    QLabel *m_status = nullptr;
    QThread *m_thread = nullptr;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    // Each search has its own number; late messages of an earlier one are dropped.
    int m_run = 0;
};

} // namespace kalamo
