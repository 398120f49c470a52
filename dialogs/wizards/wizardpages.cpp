/*
 * Builds the text of the pages the three wizards make, along with helpers they share.
 * newPageLines, framesetLines and downloadListLines each return a list of lines. pageText joins
 * such a list with one line-end style, and pageBytes encodes the result in the charset the page
 * declares. wizardTargetPath accepts only a plain file name directly inside the site folder. User
 * values pass through htmlAttribute or htmlText before they enter markup, and q wraps an attribute
 * value in double quotes.
 */
#include "dialogs/wizards/wizardpages.h"

#include "core/doccodec.h"
#include "core/htmlescape.h"
#include "dialogs/host/hostfields.h"
#include "varnel/varnel.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace kalamo {

namespace {
// A field as a quoted attribute value.
QString q(const QString &v)
{
    return QLatin1Char('"') + htmlAttribute(v) + QLatin1Char('"');
}

QStringList libraryLines(const char *text)
{
    // Splits a library text into lines after turning "\r\n" into "\n" and dropping trailing empty
    // lines, so "a\r\nb\r\n" gives ["a", "b"].
    QString s = QString::fromUtf8(text);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList out = s.split(QLatin1Char('\n'));
    while (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out;
}
} // namespace

QString pageText(const QStringList &lines, const QString &eol)
{
    // Each line gets "\n" first. Then every "\r\n" and every lone "\r" becomes "\n", and only
    // after that is "\n" swapped for eol. In that order, lines ["a", "b\r\nc"] with eol "\r\n"
    // give "a\r\nb\r\nc\r\n"; swapping first would turn an embedded "\r\n" into "\r\r\n".
    QString text;
    for (const QString &line : lines)
        text += line + QLatin1Char('\n');
    // Line breaks inside a line (multi-line fields, the fixed "\r\n" parts)
    // take the same style.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (eol != QLatin1String("\n"))
        text.replace(QLatin1Char('\n'), eol);
    return text;
}

QByteArray pageBytes(const QString &text)
{
    // The charset declared inside the page text decides the encoding. A page declaring a charset
    // other than UTF-8 is encoded into it when encoding succeeds; an undeclared or unknown
    // charset, or a failed encoding, gives plain UTF-8.
    const QByteArray utf8 = text.toUtf8();
    DocFormat fmt;
    DocEncoding enc = DocEncoding::Utf8;
    if (docEncodingFromLabel(docDeclaredCharset(utf8), &enc))
        fmt.encoding = enc;
    QByteArray out;
    if (fmt.encoding != DocEncoding::Utf8 && encodeDocument(utf8, fmt, &out))
        return out;
    return utf8;
}

QString wizardTargetPath(const QString &siteFolder, const QString &name)
{
    // Rejects an empty name, one refused by D_ErvenyesFajlNev, any slash or backslash, and "." or
    // "..". The parent check then requires the cleaned path to sit directly in the site folder:
    // "index.html" under "/w" gives "/w/index.html", and anything that resolves elsewhere gives an
    // empty string.
    if (name.isEmpty() || !D_ErvenyesFajlNev(name.toUtf8().constData()) || name.contains(QLatin1Char('/'))
        || name.contains(QLatin1Char('\\')) || name == QLatin1String("..") || name == QLatin1String("."))
        return QString();
    const QString folder = QDir::cleanPath(QFileInfo(siteFolder).absoluteFilePath());
    const QString path = QDir::cleanPath(folder + QLatin1Char('/') + name);
    return QFileInfo(path).absolutePath() == folder ? path : QString();
}

// ------------------------------------------------------------------ new page

QString defaultOtherMeta()
{
    // Lines are joined with "\r\n" and there is no break at the end; newPageLines splits the block
    // and indents each line.
    return QStringLiteral("<META Name=\"Robots\" Content=\"ALL\">\r\n"
                          "<META Name=\"Distribution\" Content=\"Global\">\r\n"
                          "<META Name=\"Rating\" Content=\"General\">\r\n"
                          "<META Name=\"Classification\" Content=\"Internet\">\r\n"
                          "<META Name=\"Revisit-after\" Content=\"15 days\">\r\n"
                          "<META Name=\"Resource-type\" Content=\"document\">");
}

QStringList charsetEntries()
{
    return libraryLines(D_CharsetList());
}

QStringList charsetLines(const QString &charset, const QStringList &entries)
{
    // The first two list entries are special: entries[0] gives only a language line with no
    // Content-Type, and entries[1] gives a fixed language and iso-8859-2 pair. Any other text is
    // cut at its first '<' and stripped of trailing whitespace, so "utf-8 " gives Charset=utf-8.
    // Text that ends up empty adds no line.
    if (!entries.isEmpty() && charset == entries.at(0))
        return {QStringLiteral("  <META HTTP-EQUIV=\"Content-Language\" Content=\"en-us\">")};
    if (entries.size() > 1 && charset == entries.at(1))
        return {QStringLiteral("  <META HTTP-EQUIV=\"Content-Language\" Content=\"hu\">"),
                QStringLiteral("  <META HTTP-EQUIV=\"Content-Type\" Content=\"text/html; Charset=iso-8859-2\">")};
    QString value = charset;
    const qsizetype lt = value.indexOf(QLatin1Char('<'));
    if (lt >= 0)
        value.truncate(lt);
    while (!value.isEmpty() && value.back().isSpace())
        value.chop(1);
    if (value.isEmpty())
        return {};
    return {QStringLiteral("  <META HTTP-EQUIV=\"Content-Type\" Content=\"text/html; Charset=") + htmlAttribute(value)
            + QStringLiteral("\">")};
}

bool marginsValid(const BodyFields &b)
{
    // Each of the four margins must be empty or an optional sign followed by digits; a single bad
    // margin fails the whole check.
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
    for (const QString *m : {&b.left, &b.top, &b.right, &b.bottom})
        if (!m->isEmpty() && !integer.match(*m).hasMatch())
            return false;
    return true;
}

QStringList newPageLines(const NewPageFields &f, bool test, const QStringList &charsets, const QString &home)
{
    QStringList l;
    // The head lines come in this order: the optional title, the charset lines, the Generator line
    // (always present), then description, keywords and the other meta lines. The body tag follows
    // with its attributes from bodyAttributes.
    l << QStringLiteral("<HTML>") << QStringLiteral(" <HEAD>");
    if (f.titleOn)
        l << QStringLiteral("  <TITLE>") + htmlText(f.title) + QStringLiteral("</TITLE>");
    if (f.charsetOn)
        l << charsetLines(f.charset, charsets);
    l << QStringLiteral("  <META Name=\"Generator\" Content=\"HTML-Kalamo\"> <!-- ") + home + QStringLiteral(" -->");
    // Kept as it always was written: pages made earlier may rely on it.
    if (f.descriptionOn)
        l << QStringLiteral("  <META Description=") + q(f.description) + QLatin1Char('>');
    if (f.keywordsOn)
        l << QStringLiteral("  <META Name=\"Keywords\" Content=") + q(f.keywords) + QLatin1Char('>');
    // The free meta text is normalised to "\n", and empty lines are dropped, so blank lines typed
    // by the user leave no gaps; each kept line is indented by two spaces.
    if (f.otherMetaOn && !f.otherMeta.isEmpty()) {
        QString other = f.otherMeta;
        other.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        other.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        for (const QString &line : other.split(QLatin1Char('\n')))
            if (!line.isEmpty())
                l << QStringLiteral("  ") + line;
    }
    l << QStringLiteral(" </HEAD>");
    l << QStringLiteral(" <BODY") + bodyAttributes(f.body) + QLatin1Char('>');
    // Test pages get a line of sample text and a link to home, so the text and link colours can be
    // seen in the test view.
    if (test)
        l << QStringLiteral("Ez itt egy sima, formázatlan szöveg színe.<BR><BR><A Href=\"") + htmlAttribute(home)
                 + QStringLiteral("\" Target=\"Blank\">Én egy hivatkozás(link) vagyok, ha rámkattintasz a színem "
                                  "megváltozik, mert már \"meglátogatott\" leszek!</A>");
    l << QStringLiteral(" </BODY>") << QStringLiteral("</HTML>");
    return l;
}

// ------------------------------------------------------------------ frameset

QString defaultNoframesText()
{
    // The lines are joined with "\r\n"; pageText later converts them to the page's line-end style.
    return QStringLiteral(
        "Az Ön böngészője nem támogatja a keretek használatát, így ez az oldal nem megfelelően látható.<BR>\r\n"
        "Javaslom, hogy töltsön le az egy újabb verziójú böngészőt, mert számos oldal igényli a keretek "
        "támogatását.<BR>\r\n"
        "Ajánlott böngészők letöltéséhez kattintson az alábbi linkekre:<BR>\r\n"
        "<A Href=\"https://www.mozilla.org/firefox/\">Mozilla Firefox böngésző</A><BR>\r\n"
        "<A Href=\"https://archive.org/details/netscape-navigator\">Netscape böngésző</A><BR>\r\n"
        "<A Href=\"https://www.microsoft.com/windows/internet-explorer\">Microsoft Internet Explorer böngésző</A>");
}

QString frameSource(const QString &document, const QString &siteFolder)
{
    // An empty document gives an empty Src. A value that starts with one of the D_WebAddress
    // prefixes (ignoring case), is longer than that prefix and contains a dot is kept as given.
    // Otherwise backslashes become slashes, and an absolute path is made relative to the site
    // folder.
    if (document.isEmpty())
        return QString();
    for (const QString &prefix : libraryLines(D_WebAddress())) {
        if (document.startsWith(prefix, Qt::CaseInsensitive) && document.size() > prefix.size()
            && document.contains(QLatin1Char('.')))
            return document;
    }
    QString path = document;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QFileInfo(path).isAbsolute())
        path = QDir(siteFolder).relativeFilePath(path);
    return path;
}

QStringList framesetLines(const FrameFields &f, const QString &siteFolder)
{
    const QString &U = f.unit;
    // Each size is its text followed by the unit. remainder fills the other track: with "%" it is
    // 100 minus that size, so sizes[0] = "30" gives "70%", and text that is not a number counts as
    // 0 and gives "100%". Any other unit gives "*".
    const auto size = [&](int i) { return htmlAttribute(f.sizes[i] + U); };
    const bool percent = U == QLatin1String("%");
    const auto remainder = [&](int from) {
        if (!percent)
            return QStringLiteral("*");
        return QString::number(100 - f.sizes[from].trimmed().toInt()) + U;
    };
    // FrameBorder follows the border-line box. FrameSpacing is 1 when the frames are resizable or
    // a line colour is set. BorderColor, with '#' added, is written only when the line colour is
    // on.
    const QString attrs = QStringLiteral(" FrameBorder=") + q(f.borderLine ? QStringLiteral("1") : QStringLiteral("0"))
                          + QStringLiteral(" FrameSpacing=")
                          + q(f.resizable || f.lineColourOn ? QStringLiteral("1") : QStringLiteral("0"))
                          + QStringLiteral(" Border=\"1\" Scrolling=") + q(f.scrolling)
                          + (f.lineColourOn ? QStringLiteral(" BorderColor=") + q(QLatin1Char('#') + f.lineColour)
                                            : QString())
                          + QLatin1Char('>');
    const auto frame = [&](int i) {
        const QString src = frameSource(f.documents[i], siteFolder);
        // A frame with no document gets no Name attribute and an empty Src.
        const QString name = f.documents[i].isEmpty() ? QString() : QStringLiteral("Name=") + q(f.names[i]) + QLatin1Char(' ');
        return QStringLiteral("<frame ") + name + QStringLiteral("Src=") + q(src) + QLatin1Char('>');
    };
    // The opening tag is left without '>', so the outer frameset can take attrs while nested ones
    // are closed with a plain '>'.
    const auto set = [](const char *kind, const QStringList &sizes) {
        return QStringLiteral("<frameset ") + QLatin1String(kind) + QStringLiteral("=\"") + sizes.join(QLatin1Char(','))
               + QLatin1Char('"');
    };
    const QString end = QStringLiteral("</frameset>");

    QStringList l{QStringLiteral("<!doctype html public \"-//w3c//dtd html 4.0 //en\">"), QStringLiteral("<html>")};
    // Layouts 1..4 are a single frameset of columns or rows with two or three frames. Layout 5 is
    // rows: A on top and B,C side by side below. Layout 6 is columns: A,B stacked on the left and
    // C alone in a 100% rows frameset. Layout 7 is rows: A,B in columns on top and C below. Layout
    // 8 is columns: A on the left and B,C stacked on the right. For example, layout 5 with sizes
    // 20, 50, 50 and "%" gives Rows="20%,80%" and Cols="50%,50%".
    switch (f.layout) {
    case 1: l << set("Cols", {size(0), size(1)}) + attrs << frame(0) << frame(1); break;
    case 2: l << set("Rows", {size(0), size(1)}) + attrs << frame(0) << frame(1); break;
    case 3: l << set("Cols", {size(0), size(1), size(2)}) + attrs << frame(0) << frame(1) << frame(2); break;
    case 4: l << set("Rows", {size(0), size(1), size(2)}) + attrs << frame(0) << frame(1) << frame(2); break;
    case 5:
        l << set("Rows", {size(0), remainder(0)}) + attrs << frame(0) << set("Cols", {size(1), size(2)}) + QLatin1Char('>')
          << frame(1) << frame(2) << end;
        break;
    case 6:
        l << set("Cols", {remainder(2), size(2)}) + attrs << set("Rows", {size(0), size(1)}) + QLatin1Char('>')
          << frame(0) << frame(1) << end << QStringLiteral("<frameset Rows=\"100%\">") << frame(2) << end;
        break;
    case 7:
        l << set("Rows", {remainder(0), size(2)}) + attrs << set("Cols", {size(0), size(1)}) + QLatin1Char('>')
          << frame(0) << frame(1) << end << frame(2);
        break;
    case 8:
        l << set("Cols", {size(0), remainder(0)}) + attrs << frame(0) << set("Rows", {size(1), size(2)}) + QLatin1Char('>')
          << frame(1) << frame(2) << end;
        break;
    default: break;
    }
    // The noframes text is added unescaped, so any markup it contains is kept; the closing tag
    // goes on the same line.
    if (f.noframesOn)
        l << QStringLiteral("<noframes>") << f.noframesText + QStringLiteral("</noframes>");
    // This last end closes the outermost frameset; the nested framesets are closed inside their
    // own cases.
    l << end << QStringLiteral("</html>");
    return l;
}

// ------------------------------------------------------------- download list

QString downloadFileName(const QString &path)
{
    // Keeps whatever follows the last slash or backslash: "files\a.zip" gives "a.zip", and a path
    // with neither separator is returned whole.
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p.mid(p.lastIndexOf(QLatin1Char('/')) + 1);
}

QString downloadSizeText(qint64 size)
{
    return Ezredel(QString::number(size));
}

QString downloadTimeText(const QDateTime &t)
{
    // An invalid time leaves the cell empty rather than printing a placeholder.
    return t.isValid() ? t.toString(QStringLiteral("yyyy.MM.dd. HH:mm:ss")) : QString();
}

QList<DownloadEntry> sortedDownloads(const QList<DownloadEntry> &entries, DownloadSort sort, bool ascending)
{
    // With no sort the input order is kept. Names are compared by their file name only, ignoring
    // case. Descending order swaps the arguments of the same comparison, and stable_sort keeps
    // entries with equal keys in their input order either way.
    QList<DownloadEntry> out = entries;
    if (sort == DownloadSort::None)
        return out;
    const auto less = [sort](const DownloadEntry &a, const DownloadEntry &b) {
        switch (sort) {
        case DownloadSort::Size: return a.size < b.size;
        case DownloadSort::Time: return a.modified < b.modified;
        default: return downloadFileName(a.path).compare(downloadFileName(b.path), Qt::CaseInsensitive) < 0;
        }
    };
    if (ascending)
        std::stable_sort(out.begin(), out.end(), less);
    else
        std::stable_sort(out.begin(), out.end(), [&less](const DownloadEntry &a, const DownloadEntry &b) { return less(b, a); });
    return out;
}

QList<DownloadEntry> downloadEntries(const QStringList &paths, const QString &siteFolder)
{
    QList<DownloadEntry> out;
    for (const QString &p : paths) {
        // The path is stored exactly as given; backslashes are changed only to look the file up
        // under the site folder. An entry that is not a file keeps DownloadEntry's default size
        // and time.
        QString local = p;
        local.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QFileInfo fi(QDir(siteFolder).filePath(local));
        DownloadEntry e;
        e.path = p;
        if (fi.isFile()) {
            e.size = fi.size();
            e.modified = fi.lastModified();
        }
        out << e;
    }
    return out;
}

QStringList downloadListLines(const DownloadFields &f, const QString &home)
{
    const QString title = QStringLiteral("Letöltés");
    // Description and Keywords both hold the comma-joined file names in input order, not the
    // sorted order used for the table.
    QStringList names;
    for (const DownloadEntry &e : f.entries)
        names << downloadFileName(e.path);
    const QString n = names.join(QLatin1Char(','));
    QStringList l;
    // Some entries carry an embedded "\r\n", which pageText later converts to the page's line-end
    // style.
    l << QStringLiteral("<html>\r\n <head>") << QStringLiteral("  <title>") + title + QStringLiteral("</title>")
      << QStringLiteral("  <meta HTTP-EQUIV=\"Content-Language\" Content=\"hu\">")
      << QStringLiteral("  <meta HTTP-EQUIV=\"Content-Type\" Content=\"text/html; Charset=iso-8859-2\">")
      << QStringLiteral("  <meta Name=\"Generator\" Content=\"HTML-Kalamo\"> <!-- ") + home + QStringLiteral(" -->")
      << QStringLiteral("  <meta Description=") + q(n) + QLatin1Char('>')
      << QStringLiteral("  <meta Name=\"Keywords\" Content=") + q(n) + QLatin1Char('>')
      << QStringLiteral("  <style Type=\"text/css\">") << QStringLiteral("  body {font-family: Arial; font-size: 13px}")
      << QStringLiteral("  span.address {font-family: Arial; font-size: 18px}")
      << QStringLiteral("  table.color {font-family: Arial; font-size: 13px; background-color:#CFE2F1;}")
      << QStringLiteral("  tr.header {font-family: Arial; font-size: 13px; background-color:#9BA9EC;}")
      << QStringLiteral("  </style>") << QStringLiteral(" </head>\r\n <body>")
      << QStringLiteral(" <Center><span class=\"address\"><big>") + title + QStringLiteral("</big></span></Center>");
    // The text before and after the table is added as given, without escaping, so markup typed
    // there stays markup.
    if (!f.before.isEmpty())
        l << QStringLiteral("<br>") + f.before;
    l << QStringLiteral("<br><br><Table Align=\"Center\" Border=\"1\" CellSpacing=\"0\" CellPadding=\"0\" Width=\"520\" "
                        "Class=\"color\">\r\n");
    QString header = QStringLiteral("<tr Class=\"header\" Align=\"Center\"><td Width=\"250\"><b>Állomány</b></td>");
    if (f.sizeColumn)
        header += QStringLiteral("<td><b>Méret(byte)</b></td>");
    if (f.timeColumn)
        header += QStringLiteral("<td><b>Módosítva</b></td>");
    l << header + QStringLiteral("</tr>");
    // The href keeps the full given path with slashes; the link text is only the escaped file
    // name, and the optional size and time cells follow the header's columns.
    for (const DownloadEntry &e : sortedDownloads(f.entries, f.sort, f.ascending)) {
        QString href = e.path;
        href.replace(QLatin1Char('\\'), QLatin1Char('/'));
        QString row = QStringLiteral("<tr><td><A Href=") + q(href) + QLatin1Char('>') + htmlText(downloadFileName(e.path))
                      + QStringLiteral("</a></td>");
        if (f.sizeColumn)
            row += QStringLiteral("<td>") + downloadSizeText(e.size) + QStringLiteral("</td>");
        if (f.timeColumn)
            row += QStringLiteral("<td>") + downloadTimeText(e.modified) + QStringLiteral("</td>");
        l << row + QStringLiteral("</tr>");
    }
    // The closing parts, the after text, the back link and the end tags are built as one line with
    // embedded line breaks; the back link appears only when backOn is set.
    QString last = QStringLiteral(" </table>\r\n ");
    if (!f.after.isEmpty())
        last += QStringLiteral("<br>") + f.after + QStringLiteral("\r\n");
    if (f.backOn)
        last += QStringLiteral("<br><br><center><a Href=") + q(f.backPath)
                + QStringLiteral(" Target=\"_self\"><span class=\"address\">Vissza</span></a></center>\r\n");
    last += QStringLiteral(" </body>\r\n</html>");
    l << last;
    return l;
}

} // namespace kalamo
