#pragma once
#include "dialogs/host/hostpanel.h"
#include "editing/scripts/scriptlibrary.h"

#include <QPointer>
#include <QStringList>

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QTemporaryDir;
class QToolButton;

namespace kalamo {

class Browser;

// pscripts: the script library.  Page 0 the editor (new script, save as
// script, edit), 1 the test view, 2 the browser (choose and insert), 3 the
// insertion options.  The files, the list and the placement are plain code
// in editing/scripts/.
class ScriptsPanel : public HostPanel
{
    Q_OBJECT
public:
    enum Page { EditorPage = 0, TestPage = 1, BrowserPage = 2, OptionsPage = 3 };

    explicit ScriptsPanel(TfBeker &host);
    ~ScriptsPanel() override;

    // Set by the openers before the showing.
    void startEditor(const QString &code);
    void startBrowser();
    int page() const;

    // The close requests of one showing of the browser.
    bool downloadRequested() const { return m_downloadRequest; }
    bool conversionRequested() const { return m_convertRequest; }
    void clearRequests() { m_downloadRequest = m_convertRequest = false; }
    // The foreign files of the last list loading that the user chose to convert.
    QStringList foreignFiles() const { return m_foreign; }

    // What the page shows (tests drive the panel through these).
    QComboBox *typeList() const { return m_types; }
    QComboBox *categoryList() const { return m_categories; }
    QTableWidget *scriptList() const { return m_list; }
    QPlainTextEdit *codeEditor() const { return m_code; }
    QPlainTextEdit *descriptionBox() const { return m_description; }
    Browser *testBrowser() const;
    QString testFile() const { return m_testFile; }
    QString currentFile() const { return m_currentFile; }
    QLineEdit *nameField() const { return m_name; }
    QLineEdit *titleEnField() const { return m_titleEn; }

    // Type change; with `offer` foreign files found are offered for conversion.
    void changeType(const QString &type, bool offer);
    // List loading of the current type (browser page).
    void loadList(bool offer);
    // Clicking a row.
    void selectRow(int row);
    // "Beszúr": the clicked script into the active document.
    void insertScript();
    // "Mentés (F2)".
    bool save();
    // "Szerkesztés".
    void editScript();
    // "Törlés".
    void deleteScript();
    // "Tesztnézet (F9)": the internal viewer shows the script.
    void testInternal();
    // Runs the test file in the test program `program`.
    void testInProgram(const QString &program);
    // "vissza" from the test or options page.
    void back();

    void prepare() override;
    void defaultAction() override;
    bool enterRunsDefault(QWidget *focus) const override;
    bool functionKey(int key) override;
    void closed() override;

private:
    QWidget *buildEditorPage();
    QWidget *buildTestPage();
    QWidget *buildBrowserPage();
    QWidget *buildOptionsPage();
    void fillTypes();
    void fillEditorCategories();
    void applyFilter();
    void showDescription();
    void setPage(int page);
    void setListsEnabled(bool on);
    void columnMenu(const QPoint &at);
    int columnWidth(int column) const;
    void fillTestMenu();
    bool prepareTestFile();
    QString clickedPath() const;
    const ScriptInfo *clickedScript() const;
    void pasteIntoCode();
    void loadTemplate();

    QStackedWidget *m_pages;
    // Page 0
    QComboBox *m_editTypes;
    QComboBox *m_editCategories;
    QGroupBox *m_header;
    QLineEdit *m_name;
    QLineEdit *m_source;
    QLineEdit *m_titleEn;
    QLineEdit *m_version;
    QLineEdit *m_titleHu;
    QLineEdit *m_browsers;
    QLabel *m_date;
    QPlainTextEdit *m_descEn;
    QPlainTextEdit *m_descHu;
    QComboBox *m_language;
    QPlainTextEdit *m_code;
    QPushButton *m_delete;
    QPushButton *m_loadTemplate;
    // Page 1
    QWidget *m_browserHolder;
    QPointer<Browser> m_browser;
    // Page 2
    QComboBox *m_types;
    QComboBox *m_categories;
    QTableWidget *m_list;
    QLabel *m_wait;
    QGroupBox *m_descGroup;
    QPlainTextEdit *m_description;
    QPushButton *m_insert;
    QPushButton *m_edit;
    QToolButton *m_test0;
    QToolButton *m_test2;
    QMenu *m_testMenu;
    // Page 3
    QCheckBox *m_pack;
    QCheckBox *m_align;

    QList<ScriptInfo> m_all;
    QList<ScriptInfo> m_visible;
    QStringList m_foreign;
    QString m_type;          // remembered type
    QString m_category;      // remembered category
    QString m_currentFile;   // the editor's current file
    QString m_clicked;       // path of the script clicked last
    QString m_testFile;
    std::unique_ptr<QTemporaryDir> m_testDir;
    int m_returnPage = EditorPage;
    bool m_downloadRequest = false;
    bool m_convertRequest = false;
    bool m_filling = false;
};

} // namespace kalamo
