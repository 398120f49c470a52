/*
 * Manages code-template sets, each stored as one abbreviation file in a patterns folder, and the
 * three built-in document templates. Free functions find set files, turn a template's lines into
 * the text to insert, with the cursor mark "|" replaced by the selection or the caret position,
 * and turn edited code back into stored lines. TemplateSet holds one set's abbreviation list in
 * memory; add, modify and remove change the list and then call save, which writes the whole list
 * back or deletes the file once the list is empty. The document-template helpers give built-in
 * text and file names per type and write template files through an atomic write.
 */
#include "editing/templates/codetemplates.h"

#include "core/messages.h"
#include "core/names.h"
#include "varnel/varnel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "core/docfile.h"

namespace kalamo {

QString templateSetName(const QString &fileName)
{
    // Drops the last four characters without checking them; a name of four characters or fewer
    // gives an empty set name.
    return fileName.left(qMax<qsizetype>(0, fileName.size() - 4)).toUpper();
}

QStringList templateSets(const QString &patternsFolder)
{
    QStringList sets;
    const QFileInfoList files =
        QDir(patternsFolder).entryInfoList({QStringLiteral("*.cde")}, QDir::Files | QDir::NoSymLinks, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &fi : files) {
        const QString name = templateSetName(fi.fileName());
        if (!name.isEmpty() && !sets.contains(name))
            sets << name;
    }
    return sets;
}

QString templateSetFile(const QString &patternsFolder, const QString &set)
{
    const QString name = set + QStringLiteral(".cde");
    // An empty set name, or one that D_ErvenyesFajlNev rejects, gives no file.
    if (set.isEmpty() || !D_ErvenyesFajlNev(name.toUtf8().constData()))
        return QString();
    const QString folder = QDir::cleanPath(QFileInfo(patternsFolder).absoluteFilePath());
    const QString path = QDir::cleanPath(folder + QLatin1Char('/') + name);
    // cleanPath resolves "..", so a name like "../x" lands outside the folder and is refused.
    if (QFileInfo(path).absolutePath() != folder)
        return QString();
    // An existing file of another letter case is the set's file.
    const QStringList present = QDir(folder).entryList({QStringLiteral("*.cde")}, QDir::Files);
    // A case-insensitive match lets "web" find an existing "WEB.cde"; otherwise the path in the
    // given spelling is returned, whether or not that file exists.
    for (const QString &p : present)
        if (p.compare(name, Qt::CaseInsensitive) == 0)
            return folder + QLatin1Char('/') + p;
    return path;
}

namespace {
// The exact match comes first so that a keyword differing only in case from another picks its own
// template; findAbbreviation is the fallback.
const Abbreviation *findTemplate(const AbbreviationList &list, const QString &keyword)
{
    for (const Abbreviation &a : list)
        if (a.keyword == keyword)
            return &a;
    return findAbbreviation(list, keyword);
}
} // namespace

TemplateInsertion templateInsertion(const AbbreviationList &list, const QString &keyword, const QString &selection)
{
    const Abbreviation *a = findTemplate(list, keyword);
    if (!a)
        return {};
    QString text = a->lines.join(QStringLiteral("\r\n"));
    // Only the first mark is removed; any later "|" stays in the text.
    qsizetype p = text.indexOf(QLatin1Char('|'));
    if (p >= 0)
        text.remove(p, 1);
    else
        p = 0;
    text.insert(p, selection);
    // back counts from the end to the mark's place, so the caret lands before the inserted
    // selection. Example: "<b>|</b>" with "hi" gives "<b>hi</b>" and back 6; with no selection
    // "<b></b>" and back 4.
    return {text, int(text.size() - p)};
}

QString templateFirstLine(const AbbreviationList &list, const QString &keyword)
{
    const Abbreviation *a = findTemplate(list, keyword);
    return a && !a->lines.isEmpty() ? a->lines.first() : QString();
}

QString templateCode(const AbbreviationList &list, const QString &keyword, int *caret)
{
    if (caret)
        *caret = -1;
    const Abbreviation *a = findAbbreviation(list, keyword);
    if (!a)
        return QString();
    QString code = a->lines.join(QStringLiteral("\r\n"));
    // Unlike templateInsertion, the last mark is taken.
    const qsizetype mark = code.lastIndexOf(QLatin1Char('|'));
    if (mark >= 0) {
        code.remove(mark, 1);
        if (caret)
            *caret = int(mark);
    }
    return code;
}

QStringList templateLines(const QString &code, int caret)
{
    QString c = code;
    // A caret past the end puts the mark at the end.
    if (caret >= 0)
        c.insert(qMin<qsizetype>(caret, c.size()), QLatin1Char('|'));
    c.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // CR LF pairs become one "\n" first, so they do not leave an extra empty line; lone CRs then
    // count as line ends too.
    c.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return c.split(QLatin1Char('\n'));
}

KeywordProblem checkTemplateKeyword(const QString &keyword, const QStringList &keywords, const QString &current,
                                    bool modify)
{
    if (keyword.isEmpty())
        return KeywordProblem::Empty;
    for (const QChar c : keyword)
        if (c.isSpace())
            return KeywordProblem::Blank;
    // Only the exact current keyword is exempt; a change of case still finds the old keyword in
    // keywords and counts as a duplicate.
    const bool unchanged = modify && keyword == current;
    if (!unchanged && keywords.contains(keyword, Qt::CaseInsensitive))
        return KeywordProblem::Duplicate;
    if (keyword.startsWith(QLatin1Char('=')))
        return KeywordProblem::LeadingEquals;
    if (keyword.startsWith(QLatin1Char(';')))
        return KeywordProblem::LeadingSemicolon;
    return KeywordProblem::None;
}

// ------------------------------------------------------------------ TemplateSet

TemplateSet::TemplateSet(const QString &file)
    : m_file(file)
{
    QString text;
    // When the file cannot be read the list stays empty.
    if (readProgramTextFile(file, &text))
        m_list = parseAbbreviations(text);
}

QStringList TemplateSet::keywords() const
{
    QStringList k;
    for (const Abbreviation &a : m_list)
        k << a.keyword;
    return k;
}

bool TemplateSet::takeOut(const QString &keyword)
{
    // Removes only the first case-insensitive match.
    for (qsizetype i = 0; i < m_list.size(); ++i) {
        if (m_list[i].keyword.compare(keyword, Qt::CaseInsensitive) == 0) {
            m_list.removeAt(i);
            return true;
        }
    }
    return false;
}

bool TemplateSet::add(const QString &keyword, const QStringList &lines, QString *error)
{
    // add does not test for a duplicate keyword.
    m_list.append(Abbreviation{keyword, lines});
    m_modified = true;
    return save(error);
}

bool TemplateSet::modify(const QString &oldKeyword, const QString &keyword, const QStringList &lines, QString *error)
{
    // A missing template returns false before anything changes or is saved.
    if (!takeOut(oldKeyword))
        return false;
    m_list.append(Abbreviation{keyword, lines});
    m_modified = true;
    return save(error);
}

bool TemplateSet::remove(const QString &keyword, QString *error)
{
    if (!takeOut(keyword))
        return false;
    m_modified = true;
    return save(error);
}

bool TemplateSet::save(QString *error)
{
    if (m_list.isEmpty()) {
        // An empty set removes its file; a file that is already gone counts as success.
        if (QFileInfo::exists(m_file) && !QFile::remove(m_file)) {
            if (error)
                *error = mes(MesFailed);
            return false;
        }
        m_modified = false;
        return true;
    }
    QString reason;
    // On failure m_modified stays true, so the change remains visible as unsaved.
    if (!writeProgramTextFile(m_file, writeAbbreviations(m_list), &reason)) {
        if (error)
            *error = reason;
        return false;
    }
    m_modified = false;
    return true;
}

// ------------------------------------------------------------ document templates

QString builtInDocumentTemplate(const QString &type)
{
    const QString c = egy(EgyTemplateHint);
    QStringList lines;
    if (type == QLatin1String("HTML"))
        lines = {QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 //EN\">"),
                 QStringLiteral("<!-- ") + c + QStringLiteral(" -->"),
                 QStringLiteral("<HTML>"),
                 QStringLiteral(" <HEAD>"),
                 QString(),
                 QStringLiteral(" </HEAD>"),
                 QStringLiteral("<BODY>"),
                 QString(),
                 QStringLiteral("</BODY>"),
                 QStringLiteral("</HTML>")};
    else if (type == QLatin1String("JavaScript"))
        lines = {QStringLiteral("// ") + c, QStringLiteral("function ()"), QStringLiteral("{"), QStringLiteral(" "),
                 QStringLiteral("}")};
    else if (type == QLatin1String("PHP"))
        lines = {QStringLiteral("<?php "), QStringLiteral("// ") + c, QStringLiteral(" "), QStringLiteral(" "),
                 QStringLiteral("?>")};
    // Any other type leaves lines empty, so the join gives an empty text.
    return lines.join(QStringLiteral("\r\n"));
}

QString documentTemplateFileName(const QString &type)
{
    if (type == QLatin1String("HTML"))
        return QStringLiteral("html.ptr");
    if (type == QLatin1String("JavaScript"))
        return QStringLiteral("javascript.ptr");
    if (type == QLatin1String("PHP"))
        return QStringLiteral("php.ptr");
    return QString();
}

bool writeTemplateFile(const QString &path, const QByteArray &bytes, QString *error)
{
    return writeFileAtomically(path, bytes, error);
}

} // namespace kalamo
