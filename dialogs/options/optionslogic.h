#pragma once
// The rules of the options dialog that are not about widgets: its pages, the
// checks before saving, the test-program list, the recent-files editor, the
// colours page's words and the program option bytes bound to its controls.
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kalamo {

class Settings;

// One entry of the page list: its words-table number (also the page's
// number), its caption and whether it is a sub-entry.
struct OptionsPage
{
    int number;
    QString caption;
    bool sub;
};
// The fourteen pages in list order.
const QList<OptionsPage> &optionsPages();
// The list entry text (a sub-entry indented by three blanks).
QString optionsPageEntry(const OptionsPage &page);
// The page group's caption: " name " or " main > sub ".
QString optionsGroupCaption(int index);

// What "Mentés" checks, in order.
struct SaveFields
{
    bool searchRunning = false;
    QString tempName;          // the temporary file name field (a plain file name)
    QString undoCount;
    QString recentCount;
    QString digitCount;
};
struct SaveCheck
{
    enum Kind { Ok, Information, Error };
    Kind kind = Ok;
    QString message;
};
SaveCheck checkSave(const SaveFields &f);

// A temporary preview file name: a plain file name (no folder part, not
// "." or "..", no "..", no control characters) that the service library
// accepts.
bool isPlainFileName(const QString &name);
// A count field: a whole number, not negative.
std::optional<int> countValue(const QString &text);

// The test programs' list of the "Programok" page.
class TesterList
{
public:
    explicit TesterList(QStringList items = {})
        : m_items(std::move(items))
    {
    }
    const QStringList &items() const { return m_items; }

    struct AddResult
    {
        bool added = false;
        QString note;      // the five-program note (shown first), or empty
        QString duplicate; // the "already listed" message, or empty
    };
    // Appends a path; `alert` is the warning option.
    AddResult add(const QString &path, bool alert);
    // Removes the entry; returns the index selected afterwards (-1: none).
    int remove(int index);
    // Moves an entry one place; returns its new index.
    int moveUp(int index);
    int moveDown(int index);
    // Programs beyond this many do not reach the run menu.
    static constexpr int MenuPrograms = 5;

private:
    QStringList m_items;
};

// The recent files the editor's text gives for a count of `count`: its
// lines without the empty ones, at most `count` of them.
QStringList recentFilesFromEditor(const QString &text, int count);

// The colours page: the highlighter attribute chosen by a click at `pos` of
// the preview text, the word that chose it in *word; -1 outside the known
// words.
int colourAttributeAt(const QString &text, int pos, QString *word = nullptr);
// The attribute names shown in the settings group's caption.
QString colourAttributeName(int attribute);
// "Beállítások  (word [name])".
QString colourGroupCaption(const QString &word, int attribute);
// The preview text of the colours and margin pages.
QString colourPreviewText();

// Controls of the dialog bound to program option bytes (the option rows are
// bound through the option table's own rows).  A combo box stores its item
// index + `offset`; a check box 1 or 0.
struct ByteBinding
{
    int page;
    const char *control;
    int byte;
    int dflt;
    int offset;
};
const QList<ByteBinding> &byteBindings();

} // namespace kalamo
