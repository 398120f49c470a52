/*
 * Free functions with no state of their own that hold the test view's rules: where a preview comes
 * from, how its temporary file is named and placed, how the table preview page is put together,
 * tab captions, zoom levels, context menu states and inspector values. TestView and the menu code
 * call them with plain values and use the results directly. previewExtension, renamedTempFile and
 * tempFilePattern feed each other in that order when a preview file is written.
 */
#include "tools/preview/previewlogic.h"

#include "core/kinds.h"

#include <QDir>
#include <QFileInfo>

namespace kalamo {

// The checks run in order. A document not on disk gets a temporary file whatever the method, and
// an unmodified one is shown from its own file before the method is looked at. Method 1, or any
// other value, also ends at TempFile.
PreviewSource previewSource(int method, bool modified, bool fileBacked)
{
    if (!fileBacked)
        return PreviewSource::TempFile; // nothing on disk to show
    if (!modified)
        return PreviewSource::OwnFile;
    if (method == 2)
        return PreviewSource::AskSave;
    if (method == 3)
        return PreviewSource::SaveFirst;
    return PreviewSource::TempFile;
}

QString previewExtension(const QString &documentPath, int kindCode)
{
    const QString suffix = QFileInfo(documentPath).suffix();
    // The file-name test keeps dot files out. For ".htaccess" the suffix is "htaccess" and the
    // name equals ".htaccess", so the kind decides; "index.htm" gives ".htm".
    if (!suffix.isEmpty() && QFileInfo(documentPath).fileName() != QLatin1Char('.') + suffix)
        return QLatin1Char('.') + suffix;
    switch (kindCode) {
    case KindHtml:
        return QStringLiteral(".html");
    case KindJavaScript:
        return QStringLiteral(".js");
    case KindPhp:
        return QStringLiteral(".php");
    default:
        return QStringLiteral(".txt");
    }
}

QString renamedTempFile(const QString &tempFile, const QString &extension)
{
    QString base = QFileInfo(tempFile).fileName();
    // dot > 0 leaves a leading dot alone, so ".cache" stays whole and is replaced by "tmp" below.
    // "page.old.html" loses only ".html".
    const int dot = base.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        base.truncate(dot);
    if (base.isEmpty() || base.startsWith(QLatin1Char('.')))
        base = QStringLiteral("tmp");
    return base + extension;
}

QString tempFilePattern(const QString &tempFile)
{
    const QString name = QFileInfo(tempFile).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // "tmp.html" splits into "tmp" and ".html" and gives "tmp_XXXXXX.html"; a name with no dot
    // keeps no extension, so "data" gives "data_XXXXXX".
    QString base = dot > 0 ? name.left(dot) : name;
    const QString ext = dot > 0 ? name.mid(dot) : QString();
    if (base.isEmpty() || base.startsWith(QLatin1Char('.')))
        base = QStringLiteral("tmp");
    return base + QStringLiteral("_XXXXXX") + ext;
}

QString previewFolder(const QString &documentPath, bool fileBacked, const QString &programDir)
{
    if (fileBacked) {
        const QString dir = QFileInfo(documentPath).absolutePath();
        if (QFileInfo(dir).isDir())
            return QDir::cleanPath(dir);
    }
    return QDir::cleanPath(programDir + QStringLiteral("/Projects"));
}

QString composeTablePreview(const QString &documentText, bool withDocument, const QString &tableHtml)
{
    QString page;
    // head must be above zero, so a text starting with "</HEAD>" and a text without it both get
    // the bare page. With withDocument false the search is skipped and -1 forces the bare page.
    const int head = withDocument ? int(documentText.indexOf(QLatin1String("</HEAD>"), 0, Qt::CaseInsensitive)) : -1;
    if (head > 0)
        page = documentText.left(head) + QStringLiteral("</HEAD>\r\n<BODY>");
    else
        page = QStringLiteral("<HTML>\r\n<BODY>");
    return page + tableHtml + QStringLiteral("</BODY>\r\n</HTML>");
}

QString tabCaption(const QString &location)
{
    QString s = location;
    const int dot = int(s.indexOf(QLatin1Char('.')));
    if (dot < 0)
        return s;
    int slash = -1;
    for (int i = dot; i < s.size(); ++i)
        if (s[i] == QLatin1Char('/') || s[i] == QLatin1Char('\\')) {
            slash = i;
            break;
        }
    if (slash >= 0)
        s.truncate(slash + 1);
    if (s.endsWith(QLatin1Char('/')) || s.endsWith(QLatin1Char('\\')))
        s.chop(1);
    if (s.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || s.startsWith(QLatin1String("http:\\\\"), Qt::CaseInsensitive))
        s.remove(0, 7);
    if (s.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        s.remove(0, 4);
    return s;
}

int zoomLevel(const QString &caption)
{
    if (caption.isEmpty())
        return -1;
    bool ok = false;
    // The last character is dropped unchecked. "150%" gives 150, while "%" and "0%" give -1,
    // because the rest must parse and be positive.
    const int v = caption.left(caption.size() - 1).toInt(&ok);
    return ok && v > 0 ? v : -1;
}

QStringList zoomCaptions()
{
    return {QStringLiteral("25%"),  QStringLiteral("50%"),  QStringLiteral("75%"), QStringLiteral("100%"),
            QStringLiteral("125%"), QStringLiteral("150%"), QStringLiteral("200%")};
}

BrowserMenuState browserMenuState(const BrowserMenuFacts &f)
{
    BrowserMenuState s;
    const bool idle = f.loaded && !f.busy;
    const bool hasSource = idle && f.hasSource;
    s.source = f.browserTab;
    s.savePage = hasSource;
    s.exitCaption = f.browserTab ? QStringLiteral("Bezár") : QStringLiteral("Tesztnézet ki");
    s.all = !f.busy;
    s.stop = f.busy;
    s.edit = f.editingAllowed && idle && f.designMode;
    s.edits = s.edit;
    s.elementProperties = s.edit && idle && f.elementSelected;
    s.cutCopy = s.elementProperties;
    // While not busy, source is offered only on a browser tab not in edit mode. The busy case
    // below then clears source and savePage, so a busy tab enables neither.
    if (!s.stop)
        s.source = f.browserTab && !s.edit;
    if (f.busy) {
        s.source = false;
        s.savePage = false;
    }
    s.sourceChecked = s.source && f.sourceShown;
    return s;
}

QStringList inspectorNames()
{
    return {QStringLiteral("TagName"), QStringLiteral("OuterHTML"), QStringLiteral("InnerText"), QStringLiteral("ID"),
            QStringLiteral("Title")};
}

namespace {
// CRLF is replaced first so that a Windows line break becomes one blank, not two.
QString oneLine(QString s)
{
    s.replace(QLatin1String("\r\n"), QLatin1String(" "));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return s;
}
} // namespace

QStringList inspectorValues(const QString &tagName, const QString &outerHtml, const QString &innerText,
                            const QString &id, const QString &title)
{
    QString text = innerText;
    // Only one trailing character goes: "ab\r\n" loses the LF, and the remaining CR then becomes a
    // blank, giving "ab ".
    if (text.endsWith(QLatin1Char(' ')) || text.endsWith(QLatin1Char('\r')) || text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return {tagName, oneLine(outerHtml), oneLine(text), id, title};
}

} // namespace kalamo
