#pragma once
#include "dialogs/host/hostpanel.h"
#include "editing/spell/spellscanner.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;

namespace kalamo {

class DocEditor;

// The warning for a language whose dictionary files are not found.
QString missingLanguageText(const QString &language);
// The question that follows the missing-dictionary messages.
QString dictionaryDownloadQuestion();
// The download centre for dictionaries: `kind` 4 all language files, 5 the
// files of a language.
void openDictionaryDownload(int kind);

// The spelling check panel (pspell): the word page with the suggestions,
// the settings page (language, exclusions, stepping) and the wait page.
// The check walks the active document from the caret with SpellScanner and
// SpellService's word test.
class SpellPanel : public HostPanel
{
    Q_OBJECT
public:
    explicit SpellPanel(TfBeker &host);

    enum Page { WordPage = 0, SettingsPage = 1, WaitPage = 2 };
    void showPage(Page p);
    Page page() const;

    // What the opener does after the close: open the options dialog.
    bool moreRequested() const { return m_more; }
    // ... or the download centre for the dictionaries.
    bool downloadRequested() const { return m_download; }

    // The opener's preparation: empty fields, languages, "Felvesz" off.
    void start(const QString &caption);
    // The check begins by itself once the window is shown ("Indítás").
    void startWhenShown() { m_startOnShow = true; }

    // "Következő" (also "Indítás"); with the scan running it stops it.
    void next();
    // "Javítás", "Felvesz", "Előző".
    void correct();
    void addWord();
    bool applyLanguage();
    // The settings page's language list: dictionaries found, the current one chosen.
    void refreshLanguages();

    // The scan's settings from the controls.
    SpellScanOptions scanOptions() const;
    bool scanning() const { return m_scanning; }

    void prepare() override;
    void defaultAction() override;
    // Esc empties a correction the user has begun instead of closing.
    bool keepsEscape() const override;
    void cancel() override;
    void closed() override;

private:
    void afterChange();
    void setCaption();
    void storeRegions();
    bool loadChecker(const QString &language);

    QStackedWidget *m_stack;
    QListWidget *m_suggestions;
    QLineEdit *m_word;
    QPushButton *m_fix;
    QPushButton *m_settings;
    QPushButton *m_next;
    QPushButton *m_add;
    QComboBox *m_languages;
    QGroupBox *m_skipMarkup;
    QListWidget *m_regions;
    QCheckBox *m_jump;
    QString m_caption;
    QString m_found; // the word the check stopped at last
    bool m_started = false;  // "Indítás" pressed once in this run
    bool m_startOnShow = false;
    bool m_scanning = false;
    bool m_abort = false;
    bool m_more = false;
    bool m_download = false;
};

} // namespace kalamo
