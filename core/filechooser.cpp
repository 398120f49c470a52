/*
 * Defines the file dialog's filter lists and the rules that tie them to file extensions and kind
 * codes, and shows the dialog itself. The open and save filter tables are fixed arrays whose row
 * order is the 1-based index the other functions return and accept. openFilterForPath,
 * saveFilterForKind and saveFilterExtension must therefore change in step with any change to those
 * tables. chooseFiles hands the request to a chooser installed through setFileChooser when there
 * is one, and otherwise runs a modal Qt dialog built from the same request.
 */
#include "core/filechooser.h"

#include "core/doceditor.h"

#include <QFileDialog>
#include <QFileInfo>

namespace kalamo {

namespace {
// A function-local static, built on first use and kept for the whole run; it stays empty until
// setFileChooser stores a function.
FileChooser &chooserSlot()
{
    static FileChooser c;
    return c;
}

struct FilterRow
{
    const char *caption;
    const char *patterns;
};

// Row order is the open filter index: row 1 is what openFilterForPath returns for html, and row 9
// is returned for anything else.
const FilterRow kOpenFilters[] = {
    {"HTML állományok (.htm , .html )", "*.htm *.html"},
    {"JavaScript állományok (.js)", "*.js"},
    {"PHP állományok (*.php,*.php3,*.phtml,*.inc)", "*.php *.php3 *.phtml *.inc"},
    {"Stílus állományok (*.css)", "*.css"},
    {"Java állományok (*.java)", "*.java"},
    {"XML állományok (*.xml)", "*.xml"},
    {"Szöveges állományok (.txt)", "*.txt"},
    {"HTML-Kalamo táblázat (.tbl)", "*.tbl"},
    {"Minden állomány", "*"},
};

// Row order is the save filter index used by saveFilterForKind and saveFilterExtension; the last
// row, 10, has no extension of its own.
const FilterRow kSaveFilters[] = {
    {"Webállomány (.html )", "*.html"},
    {"Win 3.1-es webállomány (.htm)", "*.htm"},
    {"JavaScript állományok (.js)", "*.js"},
    {"PHP állományok (*.php)", "*.php"},
    {"Stílus állományok (*.css)", "*.css"},
    {"Java állományok (*.java)", "*.java"},
    {"XML állományok (*.xml)", "*.xml"},
    {"HTML-Kalamo táblázat (.tbl)", "*.tbl"},
    {"Szöveges állományok (.txt)", "*.txt"},
    {"Minden állomány", "*"},
};

// The array size is deduced from the table, so adding a row needs no separate count.
template <size_t N>
QStringList captions(const FilterRow (&rows)[N])
{
    QStringList out;
    for (const FilterRow &r : rows)
        out << QString::fromUtf8(r.caption);
    return out;
}

template <size_t N>
QStringList filters(const FilterRow (&rows)[N])
{
    QStringList out;
    for (const FilterRow &r : rows)
        out << fileFilter(QString::fromUtf8(r.caption), QString::fromLatin1(r.patterns));
    return out;
}
} // namespace

QString fileFilter(const QString &caption, const QString &patterns)
{
    // The dialog takes the patterns from the last pair of brackets.
    return caption + QStringLiteral(" (") + patterns + QLatin1Char(')');
}

QStringList openFilterCaptions() { return captions(kOpenFilters); }
QStringList openFilters() { return filters(kOpenFilters); }
QStringList saveFilterCaptions() { return captions(kSaveFilters); }
QStringList saveFilters() { return filters(kSaveFilters); }

int openFilterForPath(const QString &path)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == QLatin1String("html") || ext == QLatin1String("htm"))
        return 1;
    if (ext == QLatin1String("js"))
        return 2;
    if (ext == QLatin1String("php") || ext == QLatin1String("php3") || ext == QLatin1String("phtml")
        || ext == QLatin1String("inc"))
        return 3;
    if (ext == QLatin1String("css"))
        return 4;
    if (ext == QLatin1String("java"))
        return 5;
    if (ext == QLatin1String("xml"))
        return 6;
    if (ext == QLatin1String("txt"))
        return 7;
    if (ext == QLatin1String("tbl"))
        return 8;
    // Unknown and missing extensions fall to the last row, "Minden állomány".
    return 9;
}

int saveFilterForKind(int kindCode)
{
    switch (kindCode) {
    case KindHtml: return 1;
    case KindJavaScript: return 3;
    case KindPhp: return 4;
    case KindCss: return 5;
    case KindJava: return 6;
    case KindXml: return 7;
    // The other kind is offered the table filter, row 8; unknown codes get the plain text row, 9.
    case KindOther: return 8;
    default: return 9;
    }
}

QString saveFilterExtension(int filterIndex)
{
    // One extension for each save row from 1 to 9; row 10 and any out-of-range index give an empty
    // string.
    static const char *const ext[] = {".html", ".htm", ".js", ".php", ".css", ".java", ".xml", ".tbl", ".txt"};
    return filterIndex >= 1 && filterIndex <= 9 ? QString::fromLatin1(ext[filterIndex - 1]) : QString();
}

QString saveAsFileName(const QString &typed, int filterIndex)
{
    const int slash = typed.lastIndexOf(QLatin1Char('/'));
    // With no slash, lastIndexOf gives -1, so the folder is empty and the whole typed text is the
    // name.
    const QString folder = typed.left(slash + 1);
    const QString name = typed.mid(slash + 1);
    const int firstDot = name.indexOf(QLatin1Char('.'));
    const int lastDot = name.lastIndexOf(QLatin1Char('.'));
    const QString ext = lastDot >= 0 ? name.mid(lastDot) : saveFilterExtension(filterIndex);
    const QString base = firstDot >= 0 ? name.left(firstDot) : name;
    // Example: "/d/a.b.c" keeps ".c" with base "a", giving "/d/a.c"; "/d/page" with filter 1 gives
    // "/d/page.html".
    return folder + base + ext;
}

int saveAsKindCode(const QString &path)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == QLatin1String("html") || ext == QLatin1String("htm"))
        return KindHtml;
    if (ext == QLatin1String("js"))
        return KindJavaScript;
    if (ext == QLatin1String("php"))
        return KindPhp;
    if (ext == QLatin1String("css"))
        return KindCss;
    if (ext == QLatin1String("java"))
        return KindJava;
    if (ext == QLatin1String("xml"))
        return KindXml;
    if (ext == QLatin1String("tbl"))
        return KindOther;
    // Only the extensions listed here give a kind, so php3, phtml, inc and txt give KindNone,
    // unlike in openFilterForPath.
    return KindNone;
}

void setFileChooser(FileChooser chooser)
{
    chooserSlot() = std::move(chooser);
}

std::optional<FileChoice> chooseFiles(QWidget *parent, const FileChooserRequest &r)
{
    // An installed chooser replaces the dialog entirely, and parent is not passed to it.
    if (chooserSlot())
        return chooserSlot()(r);
    QFileDialog dlg(parent, r.title, r.startDir);
    dlg.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(r.save ? QFileDialog::AnyFile
                           : (r.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile));
    // The program asks its own overwrite questions.
    dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    dlg.setNameFilters(r.filters);
    if (r.filterIndex >= 1 && r.filterIndex <= r.filters.size())
        dlg.selectNameFilter(r.filters.at(r.filterIndex - 1));
    if (!r.proposedName.isEmpty())
        dlg.selectFile(r.proposedName);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return std::nullopt;
    FileChoice c;
    c.files = dlg.selectedFiles();
    // The chosen filter is looked up by its text in the request's list; indexOf's -1 becomes 0 and
    // falls back to the preselected index.
    c.filterIndex = int(r.filters.indexOf(dlg.selectedNameFilter())) + 1;
    if (c.filterIndex < 1)
        c.filterIndex = r.filterIndex;
    return c;
}

} // namespace kalamo
