#pragma once
// Code templates and document templates: plain code the template commands,
// the template panel and the tests share.
//
// A code-template set is one abbreviation file Patterns/<SET>.cde (the format
// of the abbreviation expander).  Every change made through the template
// panel is written to its set file at once, atomically; a set whose last
// template is deleted loses its file.
#include "editing/abbrev.h"

#include <QString>
#include <QStringList>

namespace kalamo {

// The set name of a file name: without its last four characters, upper-cased
// ("web.cde" gives "WEB").
QString templateSetName(const QString &fileName);
// The sets of a Patterns folder: the set names of its *.cde files (regular
// files only), empty names left out, in name order.
QStringList templateSets(const QString &patternsFolder);
// The file of a set inside the folder; empty when the set name is not a
// usable file name (it would leave the folder).
QString templateSetFile(const QString &patternsFolder, const QString &set);

// What a template inserts: its code with the selection put in place of the
// first cursor mark "|", and the caret's distance from the end (CR LF counts
// two), so that without a selection the caret stands where the mark was.
// Without a mark the selection goes to the start.
struct TemplateInsertion
{
    QString text;
    int back = 0;
    bool operator==(const TemplateInsertion &o) const { return text == o.text && back == o.back; }
};
// The keyword is looked for exactly first, then without regard to case; none
// (an empty text) when the list does not hold it.
TemplateInsertion templateInsertion(const AbbreviationList &list, const QString &keyword, const QString &selection);

// The first line of a template's code (the keyword grid's second column).
QString templateFirstLine(const AbbreviationList &list, const QString &keyword);
// The code of a template for the panel: its lines joined with CR LF, the
// last cursor mark removed; its place in `caret` (-1 without one).
QString templateCode(const AbbreviationList &list, const QString &keyword, int *caret);
// The lines of a code as stored: the cursor mark put in at `caret` (a
// negative caret: none), split at every line end.
QStringList templateLines(const QString &code, int caret);

// The checks of a keyword typed in the template panel, in their order.
enum class KeywordProblem {
    None,
    Empty,           // nothing typed
    Blank,           // holds a blank (or a tab or a line end)
    Duplicate,       // another template of the set has it (without regard to case)
    LeadingEquals,   // "=" would make it a code line
    LeadingSemicolon // ";" would make it a comment line, lost when the set is read
};
// `keywords`: the set's keywords; `current`: in modify mode the keyword of
// the template being changed (kept unchanged it is no duplicate; a change of
// letter case alone is one).
KeywordProblem checkTemplateKeyword(const QString &keyword, const QStringList &keywords,
                                    const QString &current = QString(), bool modify = false);

// A set in memory bound to its file.  Every change is written at once; when
// the writing fails, the change stays in memory, `modified()` stays set and
// `error` gets the reason.
class TemplateSet
{
public:
    TemplateSet() = default;
    // Loads the set's file (a missing file gives an empty set).
    explicit TemplateSet(const QString &file);
    QString file() const { return m_file; }
    const AbbreviationList &list() const { return m_list; }
    QStringList keywords() const;
    bool modified() const { return m_modified; }

    // Appends a template (new mode).
    bool add(const QString &keyword, const QStringList &lines, QString *error = nullptr);
    // Replaces `oldKeyword`'s template: removed from its place, appended at
    // the end.  False when it is not in the set.
    bool modify(const QString &oldKeyword, const QString &keyword, const QStringList &lines, QString *error = nullptr);
    // Deletes a template; the last one takes the set file with it.
    bool remove(const QString &keyword, QString *error = nullptr);
    // Writes the set (or deletes its file when it is empty).
    bool save(QString *error = nullptr);

private:
    bool takeOut(const QString &keyword);
    QString m_file;
    AbbreviationList m_list;
    bool m_modified = false;
};

// --- document templates ---

// The built-in document templates (CR LF lines) of "HTML", "JavaScript" and
// "PHP"; empty for any other type.
QString builtInDocumentTemplate(const QString &type);
// The template file of a type ("html.ptr", "javascript.ptr", "php.ptr").
QString documentTemplateFileName(const QString &type);
// Writes bytes atomically; on failure the old file stays and `error` says why.
bool writeTemplateFile(const QString &path, const QByteArray &bytes, QString *error = nullptr);

} // namespace kalamo
