#pragma once
#include "dialogs/host/hostpanel.h"
#include "dialogs/options/optionslogic.h"

#include <functional>
#include <optional>

class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QsciScintilla;
class QCheckBox;
class QComboBox;
class QLineEdit;

namespace kalamo {

class EditorDisplay;

// The options dialog ("Programbeállítások", panel pOptions): the page list,
// fourteen pages of controls bound by name to the option table's rows and
// to program option bytes (byteBindings), and the lists that are no option
// rows: the test programs, the recent files and the highlighter colours.
// The bindings load, store and reset every control; no page reads or
// writes settings on its own.
class OptionsPanel : public HostPanel
{
    Q_OBJECT
public:
    explicit OptionsPanel(TfBeker &host);

    // What the opener does after the dialog closed.
    struct Requests
    {
        bool spellSettings = false; // "További nyelvi beállítások"
        bool saved = false;
    };
    Requests requests() const { return m_requests; }
    void clearRequests() { m_requests = {}; }

    // The page shown (its words-table number); the opener may choose one.
    int currentPage() const;
    void showPage(int number);

    // "Mentés": checks, stores, applies; false when a check stopped it.
    bool save();
    // "Alapértékek": the defaults of the page shown.
    void defaults();

    void prepare() override;
    void defaultAction() override { save(); }
    void cancel() override;
    bool enterRunsDefault(QWidget *focus) const override;
    void closed() override;

    // The font dialog of "Módosítás"; tests answer it.
    static std::function<std::optional<QFont>(const QFont &initial, QWidget *parent)> fontChooser;

    // --- parts the page builders reach ---
    EditorDisplay &display() const;
    QsciScintilla *preview() const { return m_preview; }
    QGroupBox *previewGroup() const { return m_previewGroup; }
    TesterList &testers() { return m_testers; }
    QListWidget *testerList() const { return m_testerList; }
    QPlainTextEdit *recentEditor() const { return m_recent; }
    bool searchRunning() const { return m_searching; }
    void setSearchRunning(bool on) { m_searching = on; }
    Requests &requestFlags() { return m_requests; }

    // Page builders (one file per group of pages).
    QWidget *makeGeneralPage();
    QWidget *makeStartPage();
    QWidget *makeNetworkPage();
    QWidget *makeEditorPage();
    QWidget *makeColoursPage();
    QWidget *makeMarginPage();
    QWidget *makeTagPage();
    QWidget *makeTemplatesPage();
    QWidget *makeSpellPage();
    QWidget *makeSurfacePage();
    QWidget *makeToolbarsPage();
    QWidget *makeProgramsPage();
    QWidget *makeComponentsPage();
    QWidget *makeFileManagerPage();

    // Programs page: the list widget from the list model and back.
    void refreshTesters(int select);
    // Colours page: the attribute chosen at a preview position.
    void chooseAttributeAt(int pos);
    // Editor and margin pages: the preview follows the controls.
    void refreshPreview();

private:
    void pageChosen(int row);
    void loadBytes(bool defaultsOnly, int page);
    void storeBytes();
    void applyAttributeControls();
    void refreshAttributeGroup();
    void chooseFont();

    QListWidget *m_pages = nullptr;
    QGroupBox *m_group = nullptr;
    QStackedWidget *m_stack = nullptr;
    QList<int> m_pageNumbers;
    QPushButton *m_defaults = nullptr;

    QsciScintilla *m_preview = nullptr;
    QGroupBox *m_previewGroup = nullptr;
    QWidget *m_previewHomeColours = nullptr;
    QWidget *m_previewHomeMargin = nullptr;

    // Colours page.
    QGroupBox *m_attrGroup = nullptr;
    QCheckBox *m_attrStyle[4] = {};
    QPushButton *m_attrFore = nullptr;
    QPushButton *m_attrBack = nullptr;
    int m_attribute = -1;
    bool m_filling = false;

    TesterList m_testers;
    QListWidget *m_testerList = nullptr;
    QPlainTextEdit *m_recent = nullptr;
    bool m_searching = false;
    Requests m_requests;
};

} // namespace kalamo
