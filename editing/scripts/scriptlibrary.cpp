/*
 * Stores library scripts as profile files in the program folder's Scripts folder, with one
 * subfolder per script type, and reads, lists, filters, describes and checks them. A script file
 * has an info section with one-letter keys for source, version, browsers, category, date and type.
 * The en and hu sections hold the titles and description lines, and the code section holds
 * numbered lines. readScriptFile and writeScriptFile use the same keys, so what one writes the
 * other reads back. loadScriptList splits a type folder into scripts and other files, and
 * scriptCategories and filterScripts work on that list. ensureScriptLibrary seeds the library from
 * a starter folder when the library folder is missing.
 */
#include "editing/scripts/scriptlibrary.h"

#include "core/profilefile.h"
#include "platform/programdir.h"
#include "varnel/varnel.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace kalamo {

namespace {
const QString kInfo = QStringLiteral("info");
const QString kEn = QStringLiteral("en");
const QString kHu = QStringLiteral("hu");
const QString kCode = QStringLiteral("code");
const QString kBreak = QStringLiteral("\r\n");

// prefix + 0, 1, ... up to the first missing key; empty lines (the first
// one too) are kept: a code line may well be empty.
QStringList readLines(const ProfileFile &f, const QString &section, const QString &prefix)
{
    QStringList out;
    // Reading stops at the first missing index: with d0, d1 and d3, two lines are read and d3 is
    // never reached.
    for (int i = 0;; ++i) {
        const auto v = f.document().value(section, prefix + QString::number(i));
        // A present key with an empty value still counts, so empty code lines survive.
        if (!v)
            break;
        out << *v;
    }
    return out;
}

bool validFileName(const QString &name)
{
    return D_ErvenyesFajlNev(name.toUtf8().constData()) != 0;
}

bool copyFolder(const QString &from, const QString &to)
{
    // mkpath also succeeds on an existing folder, so the copy can merge into one.
    if (!QDir().mkpath(to))
        return false;
    const QDir src(from);
    bool ok = true;
    for (const QFileInfo &fi : src.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = QDir(to).filePath(fi.fileName());
        // Files already in the target are kept. A failed entry does not stop the others; only the
        // result reports it.
        if (fi.isDir())
            ok = copyFolder(fi.filePath(), target) && ok;
        else if (!QFileInfo::exists(target))
            ok = QFile::copy(fi.filePath(), target) && ok;
    }
    return ok;
}
} // namespace

QString scriptLibraryFolder()
{
    return ProgramDir::path() + QStringLiteral("Scripts");
}

QString scriptTypeFolder(const QString &type)
{
    return scriptLibraryFolder() + QLatin1Char('/') + type;
}

QString scriptFilePath(const QString &type, const QString &name)
{
    return scriptTypeFolder(type) + QLatin1Char('/') + name + QStringLiteral(".cde");
}

QString scriptNameOf(const QString &fileName)
{
    // Everything before the first dot: "menu.v2.cde" gives "menu".
    return fileName.section(QLatin1Char('.'), 0, 0);
}

QStringList scriptTypes()
{
    const QString library = scriptLibraryFolder();
    // An empty canonical path (no library) makes every linked folder be skipped.
    const QString root = QFileInfo(library).canonicalFilePath();
    QStringList types;
    for (const QFileInfo &fi : QDir(library).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // A linked folder counts only when it stays inside the library:
        // one leading elsewhere would make its files scripts of ours.
        if (fi.isSymLink()) {
            const QString real = fi.canonicalFilePath();
            // The appended "/" keeps a sibling such as "Scripts2" from passing the prefix test.
            if (root.isEmpty() || real.isEmpty() || !real.startsWith(root + QLatin1Char('/')))
                continue;
        }
        types << fi.fileName();
    }
    // Sorting ignores case, so "css" comes before "HTML".
    std::sort(types.begin(), types.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return types;
}

bool ensureScriptLibrary()
{
    const QString lib = scriptLibraryFolder();
    // An existing library is never refreshed from the starter folder.
    if (QFileInfo(lib).isDir())
        return true;
    const QString starter = ProgramDir::path() + QStringLiteral("ScriptLibrary");
    if (!QFileInfo(starter).isDir())
        return false;
    // The copy's result is not used: a partial copy that created the folder still counts as
    // success.
    copyFolder(starter, lib);
    return QFileInfo(lib).isDir();
}

std::optional<ScriptInfo> readScriptFile(const QString &path, QString *error)
{
    ProfileFile f(path);
    // A missing file can load without error but has not existed; both cases return nothing, with
    // readError as the reason.
    if (!f.load() || !f.existed()) {
        if (error)
            *error = f.readError();
        return std::nullopt;
    }
    ScriptInfo s;
    s.source = f.readString(kInfo, QStringLiteral("a"));
    s.version = f.readString(kInfo, QStringLiteral("v"));
    s.browsers = f.readString(kInfo, QStringLiteral("t"));
    s.category = f.readString(kInfo, QStringLiteral("c"));
    s.date = f.readString(kInfo, QStringLiteral("m"));
    s.type = f.readString(kInfo, QStringLiteral("p"));
    s.titleEn = f.readString(kEn, QStringLiteral("a"));
    s.descEn = readLines(f, kEn, QStringLiteral("d"));
    s.titleHu = f.readString(kHu, QStringLiteral("a"));
    s.descHu = readLines(f, kHu, QStringLiteral("d"));
    s.code = readLines(f, kCode, QStringLiteral("l"));
    // The name and path come from the file's path, not from its contents.
    s.name = scriptNameOf(QFileInfo(path).fileName());
    s.path = path;
    return s;
}

QStringList readScriptCode(const QString &path)
{
    const auto s = readScriptFile(path);
    return s ? s->code : QStringList();
}

bool writeScriptFile(const QString &path, const ScriptInfo &s, QString *error)
{
    ProfileFile f(path);
    f.writeString(kInfo, QStringLiteral("a"), s.source);
    f.writeString(kInfo, QStringLiteral("v"), s.version);
    f.writeString(kInfo, QStringLiteral("t"), s.browsers);
    f.writeString(kInfo, QStringLiteral("c"), s.category);
    f.writeString(kInfo, QStringLiteral("m"), s.date);
    f.writeString(kInfo, QStringLiteral("p"), s.type);
    f.writeString(kEn, QStringLiteral("a"), s.titleEn);
    f.writeList(kEn, QStringLiteral("d"), s.descEn);
    f.writeString(kHu, QStringLiteral("a"), s.titleHu);
    f.writeList(kHu, QStringLiteral("d"), s.descHu);
    f.writeList(kCode, QStringLiteral("l"), s.code);
    if (f.save())
        return true;
    // The write reason is added on a new line only when one is known.
    if (error)
        *error = f.writeReason().isEmpty() ? f.errorText() : f.errorText() + kBreak + f.writeReason();
    return false;
}

ScriptListing loadScriptList(const QString &typeFolder)
{
    ScriptListing out;
    QDir dir(typeFolder);
    // Hidden files are included, in name order.
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &fi : entries) {
        const auto s = readScriptFile(fi.filePath());
        // A file without an English title is listed as foreign even when it parses.
        if (s && !s->titleEn.isEmpty())
            out.scripts << *s;
        else
            out.foreign << fi.absoluteFilePath();
    }
    return out;
}

QString allCategoriesText()
{
    return QStringLiteral("Összes");
}

QStringList scriptCategories(const QList<ScriptInfo> &scripts, bool withAll)
{
    QStringList out;
    for (const ScriptInfo &s : scripts) {
        // The first spelling wins: "Menu" then "menu" keeps only "Menu".
        if (!s.category.isEmpty() && !out.contains(s.category, Qt::CaseInsensitive))
            out << s.category;
    }
    // The all-categories entry is added only when there is at least one category.
    if (withAll && !out.isEmpty())
        out.prepend(allCategoriesText());
    return out;
}

QList<ScriptInfo> filterScripts(const QList<ScriptInfo> &scripts, const QString &category)
{
    // An empty category or the all-categories label shows everything; scripts without a category
    // stay hidden even then.
    const bool all = category.isEmpty() || category == allCategoriesText();
    QList<ScriptInfo> out;
    for (const ScriptInfo &s : scripts) {
        if (s.category.isEmpty())
            continue;
        if (all || s.category.compare(category, Qt::CaseInsensitive) == 0)
            out << s;
    }
    return out;
}

QString scriptDescription(const ScriptInfo &s)
{
    QStringList lines;
    const auto add = [&lines](const QString &label, const QString &value, bool always = false) {
        if (always || !value.isEmpty())
            lines << QStringLiteral("- ") + label + QStringLiteral(" : ") + value;
    };
    // The English title line is always present, even when the title is empty.
    add(QStringLiteral("Cím (en)"), s.titleEn, true);
    const QString descEn = s.descEn.join(QLatin1Char('\n'));
    // The leading "\n" puts a description on the lines below its label.
    if (!descEn.isEmpty())
        add(QStringLiteral("Bővebb leírás (en)"), QStringLiteral("\n") + descEn);
    add(QStringLiteral("Cím (hu)"), s.titleHu);
    const QString descHu = s.descHu.join(QLatin1Char('\n'));
    if (!descHu.isEmpty())
        add(QStringLiteral("Bővebb leírás (hu)"), QStringLiteral("\n") + descHu);
    add(QStringLiteral("Tesztelt böngészők"), s.browsers);
    add(QStringLiteral("Módosítva"), s.date);
    add(QStringLiteral("Verzió"), s.version);
    add(QStringLiteral("Forrás"), s.source);
    if (!s.name.isEmpty())
        add(QStringLiteral("Állomány"), s.name + QStringLiteral(".cde"));
    return lines.join(QLatin1Char('\n'));
}

const QList<ScriptColumn> &scriptColumns()
{
    // The column order matches the cases 0 to 6 of scriptColumnText.
    static const QList<ScriptColumn> cols = {
        {QStringLiteral("Cím (en)"), 235, true},  {QStringLiteral("Tesztelt böngészők"), 180, true},
        {QStringLiteral("Módosítva"), 60, true},  {QStringLiteral("Verzió"), 35, true},
        {QStringLiteral("Állomány"), 55, true},   {QStringLiteral("Cím (hu)"), 200, true},
        {QStringLiteral("Forrás"), 110, false},
    };
    return cols;
}

QString scriptColumnText(const ScriptInfo &s, int column)
{
    switch (column) {
    case 0: return s.titleEn;
    case 1: return s.browsers;
    case 2: return s.date;
    case 3: return s.version;
    case 4: return s.name;
    case 5: return s.titleHu;
    case 6: return s.source;
    default: return QString();
    }
}

QString requiredFieldMessage(const QString &label)
{
    return QStringLiteral("A következő mezőnek mindenféleképp érvényes értéket kell adnod:") + kBreak + QLatin1Char('"') +
           label + QLatin1Char('"');
}

ScriptCheck checkScriptSave(const QString &type, const QString &category, const QString &name, const QString &titleEn,
                            const QString &code)
{
    // Checks run in field order and return the first failure, so one field is reported at a time.
    // The type must be a valid file name because it names a folder.
    if (type.trimmed().isEmpty() || !validFileName(type))
        return {ScriptField::Type, requiredFieldMessage(QStringLiteral("Forráskód-típus"))};
    if (category.trimmed().isEmpty())
        return {ScriptField::Category, requiredFieldMessage(QStringLiteral("Kategória"))};
    // A name with a dot would be saved as one file and listed as another.
    if (!validFileName(name) || name.contains(QLatin1Char('.')))
        return {ScriptField::Name, requiredFieldMessage(QStringLiteral("Név")) + kBreak +
                                       QStringLiteral("(A név nem tartalmazhat pontot.)")};
    if (titleEn.trimmed().isEmpty())
        return {ScriptField::TitleEn, requiredFieldMessage(QStringLiteral("Cím (en)"))};
    // The code is not trimmed, so text made only of blanks counts as given.
    if (code.isEmpty())
        return {ScriptField::Code, requiredFieldMessage(QStringLiteral("A forráskód teljes szövege"))};
    return {};
}

} // namespace kalamo
