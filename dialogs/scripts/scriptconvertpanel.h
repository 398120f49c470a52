#pragma once
#include "dialogs/host/hostpanel.h"
#include "editing/scripts/scriptconvert.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableWidget;

namespace kalamo {

// pScriptKonvert: code files turned into script files of the library, in
// five pages: 0 files and defaults, 1 the property table, 2 the target,
// 3 progress, 4 finished.  The names, checks and the conversion of one file
// are plain code in editing/scripts/scriptconvert.h.
class ScriptConvertPanel : public HostPanel
{
    Q_OBJECT
public:
    explicit ScriptConvertPanel(TfBeker &host);

    // The file list (kept between showings); duplicates are not added.
    void addFiles(const QStringList &files);
    QStringList files() const;
    // Each showing: page 0, the close request cleared.
    void start();
    bool browserRequested() const { return m_browseRequest; }
    void clearRequest() { m_browseRequest = false; }

    int page() const;
    QTableWidget *table() const { return m_table; }
    QComboBox *targetType() const { return m_type; }
    QCheckBox *removeSources() const { return m_remove; }
    QRadioButton *besideSources() const { return m_beside; }
    QCheckBox *defaultBox(int i) const { return m_defaults[i]; }
    // "Következő" / "Végrehajtás" and "Előző".
    void next();
    void previous();
    QStringList failedDeletions() const { return m_failedDeletes; }

    void prepare() override;
    void defaultAction() override {}
    bool enterRunsDefault(QWidget *focus) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setPage(int p);
    void rebuildTable();
    QList<ConvertRow> rows() const;
    void convert();
    void openCellEditor(const QString &typed = QString());
    void storeCell();
    void askDefault(int box, bool checked);
    void showSource(bool on);
    void updateFileCaption();

    QStackedWidget *m_pages;
    QGroupBox *m_fileGroup;
    QPlainTextEdit *m_files;
    QCheckBox *m_defaults[6];
    QTableWidget *m_table;
    QPlainTextEdit *m_sourceView;
    QCheckBox *m_viewSource;
    QPlainTextEdit *m_cell;
    QRadioButton *m_library;
    QRadioButton *m_beside;
    QComboBox *m_type;
    QCheckBox *m_remove;
    QProgressBar *m_gauge;
    QLabel *m_progress;
    QPushButton *m_next;
    QPushButton *m_back;
    QStringList m_failedDeletes;
    bool m_browseRequest = false;
};

} // namespace kalamo
