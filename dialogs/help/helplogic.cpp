/*
 * Keeps the help window's and the small web tools' rules in free functions without widgets. These
 * cover F1 routing, look-up and feedback mail addresses, host checks and ping arguments,
 * download-time figures and the about box caption. Page templates and the web help lists come from
 * the library through the D_ functions. A section's list is read by webHelpEntries, reordered by
 * webHelpListOnClose when the window closes and written back by rewriteWebHelpList. A saved page
 * goes through nextSavedPageSlot, savedPageText and writeSavedPage, and savedPagePath maps its
 * entry back to the file.
 */
#include "dialogs/help/helplogic.h"

#include "core/docfile.h"
#include "core/format.h"
#include "core/messages.h"
#include "core/names.h"
#include "core/profilefile.h"
#include "dialogs/host/hostfields.h"
#include "platform/programdir.h"
#include "varnel/varnel.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cctype>
#include <cmath>

namespace kalamo {

F1Route routeF1(const F1State &s)
{
    // The checks run in order. A shown clipboard manager wins over everything, then having no tab
    // or the file manager active. An editor with a selection looks the selection up (its topic
    // field is 0), an editor without one falls back to the general topic, and any other tab counts
    // as a browser tab.
    if (s.clipboardVisible)
        return {false, TopicClipboard, {}};
    if (s.tabCount == 0 || s.fileManagerActive)
        return {false, TopicGeneral, {}};
    if (s.editorActive) {
        if (!s.selection.isEmpty())
            return {true, 0, s.selection};
        return {false, TopicGeneral, {}};
    }
    // A browser tab.
    return {false, TopicBrowserTab, {}};
}

QString builtinPage(unsigned page)
{
    return QString::fromUtf8(D_Pages(page, nullptr, nullptr));
}

QString lookUpAddress(int site, const QString &text, const PageTemplate &page)
{
    if (text.isEmpty())
        return {};
    // toPercentEncoding encodes the text's UTF-8 bytes and keeps only unreserved ASCII, so "a b"
    // becomes "a%20b". Each site has its own template number, and the PHP template takes three
    // values.
    const QString words = QString::fromLatin1(QUrl::toPercentEncoding(text));
    switch (site) {
    case SiteSearch: return fmt(page(39), {words});
    case SitePhp: return fmt(page(40), {QStringLiteral("hu2."), words, QStringLiteral("hu")});
    case SiteWiki: return fmt(page(41), {words});
    case SiteW3c: return fmt(page(42), {words});
    case SiteTutorial: return fmt(page(43), {words});
    default: return {};
    }
}

QString feedbackMailText(bool bug, const QString &address, const QString &title, const QString &lineTemplate)
{
    const QString subject = QStringLiteral("?Subject=") + title + QLatin1Char(' ');
    const QString body = QStringLiteral("&Body=");
    const QString one = QStringLiteral("%0D%0A");
    const QString two = one + one;
    const QString three = two + one;
    // After the subject and body, the template gets four break groups. A bug report uses one,
    // three, three and one encoded CR LFs; a suggestion uses two, two, three and one.
    const QStringList breaks = bug ? QStringList{one, three, three, one} : QStringList{two, two, three, one};
    return QStringLiteral("mailto:") + address + fmt(lineTemplate, QStringList{subject, body} + breaks);
}

QUrl feedbackMailUrl(const QString &mailText)
{
    // The codes the text carries ("%0D%0A") stay as they are; blanks and
    // letters outside ASCII are encoded as UTF-8.
    static const QByteArray plain = QByteArrayLiteral(":?&=@.!,-_~+/'()*;");
    const QByteArray bytes = mailText.toUtf8();
    QByteArray out;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        // A "%" is copied through only when two hex digits follow it; a lone one becomes "%25".
        // Other bytes outside ASCII letters, digits and the kept marks are encoded: a space
        // becomes "%20", and "é" becomes its two UTF-8 bytes "%C3%A9".
        const bool code = c == '%' && i + 2 < bytes.size() && isxdigit(uchar(bytes[i + 1])) && isxdigit(uchar(bytes[i + 2]));
        if (code || (uchar(c) < 0x80 && (isalnum(uchar(c)) || plain.contains(c))))
            out += c;
        else
            out += '%' + QByteArray(1, c).toHex().toUpper();
    }
    return QUrl::fromEncoded(out, QUrl::StrictMode);
}

bool isHostTarget(const QString &target)
{
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9.:-]+$"));
    // A leading "-" is refused so that the target can never be read as an option. The anchored
    // pattern also excludes blanks: "example.org" passes, while "-c" and "a b" do not.
    return !target.isEmpty() && target.size() <= 253 && !target.startsWith(QLatin1Char('-'))
        && allowed.match(target).hasMatch();
}

QStringList pingArguments(const QString &ping, const QString &target)
{
    return {QStringLiteral("-e"), ping, QStringLiteral("--"), target};
}

const QList<LineSpeed> &lineSpeeds()
{
    static const QList<LineSpeed> speeds = {
        {"33 (Modem)", 33792},    {"53 (Modem)", 54579},    {"64 (ISDN)", 65536},     {"128 (ISDN)", 131072},
        {"512 (ADSL)", 524288},   {"1024 (ADSL)", 1048576}, {"2000 (ADSL)", 2048000},
    };
    return speeds;
}

QString generalNumber(double value, int digits)
{
    QString text;
    // magnitude is the power of ten of the leading digit. Zero is given 0 because log10(0) is
    // undefined.
    const double magnitude = value == 0 ? 0 : std::floor(std::log10(std::fabs(value)));
    // Example: 123456 with 4 digits has magnitude 5 and scale 100, so 1234.56 rounds to 1235 and
    // prints as "123500". From magnitude 18 up, the 'g' form with its exponent is used.
    if (magnitude >= digits && magnitude < 18) {
        // Large figures keep their digits instead of an exponent: rounded to
        // the significant digits.
        const double scale = std::pow(10.0, magnitude - digits + 1);
        text = QString::number(std::round(value / scale) * scale, 'f', 0);
    } else {
        text = QString::number(value, 'g', digits);
    }
    // 12.3456 with 4 digits gives "12.35" and then "12,35".
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

QString speedSizeLabel(qint64 size, qint64 extra1, qint64 extra2)
{
    const auto n = [](qint64 v) { return Ezredel(QString::number(v)); };
    QString text = n(size);
    // extra2 is listed before extra1. An extra that is zero is left out of the terms, but all
    // three values are always summed.
    if (extra2 != 0)
        text += QStringLiteral(" + ") + n(extra2);
    if (extra1 != 0)
        text += QStringLiteral(" + ") + n(extra1);
    return text + QStringLiteral(" = ") + n(size + extra1 + extra2) + QStringLiteral(" b");
}

QStringList speedRow(qint64 sum)
{
    QStringList row;
    for (const LineSpeed &s : lineSpeeds())
        row << generalNumber(double(sum) / double(s.divisor), 4);
    return row;
}

QString ownSpeedFigure(qint64 sum, const QString &typed)
{
    bool ok = false;
    const qint64 v = typed.trimmed().toLongLong(&ok);
    if (!ok || v <= 0)
        return {};
    // The typed value is multiplied by 1000: a sum of 2000000 with "8" gives 2000000 / 8000 = 250.
    // Text, zero or a negative number gives an empty figure.
    return generalNumber(double(sum) / (double(v) * 1000.0), 15);
}

QString versionCaption(const QString &version)
{
    // The suffix follows the sound of the last number read out.
    QString digits = version;
    // Trailing non-digits are cut only to find the number. The suffix is still added to the whole
    // version, so "2.0b" gets the suffix chosen for "0".
    while (!digits.isEmpty() && !digits.back().isDigit())
        digits.chop(1);
    QString suffix = QStringLiteral("-es");
    if (!digits.isEmpty()) {
        qsizetype start = digits.size();
        while (start > 0 && digits.at(start - 1).isDigit())
            --start;
        const QString last = digits.mid(start);
        const QChar d = last.back();
        static const char *const ones[10] = {"-s", "-es", "-es", "-as", "-es", "-ös", "-os", "-es", "-as", "-es"};
        static const char *const tens[10] = {"-as", "-es", "-as", "-as", "-es", "-es", "-as", "-es", "-as", "-es"};
        // A last digit other than 0, or a run that is all zeros, picks from ones: "2.0.2" gets
        // "-es" and "1.0" gets "-s". For a run with trailing zeros, one zero uses tens by the
        // digit before it, so "10" uses tens[1]. Two or more zeros give "-es" when their count is
        // a multiple of three ("1000") and "-as" otherwise ("100").
        if (d != QLatin1Char('0') || last.toLongLong() == 0) {
            suffix = QString::fromUtf8(ones[d.digitValue()]);
        } else {
            // 10, 20, ... 100: by the last digit that is not zero.
            QString rest = last;
            while (rest.endsWith(QLatin1Char('0')))
                rest.chop(1);
            const int zeros = int(last.size() - rest.size());
            suffix = zeros >= 2 ? (zeros % 3 == 0 ? QStringLiteral("-es") : QStringLiteral("-as"))
                                : QString::fromUtf8(tens[rest.back().digitValue()]);
        }
    }
    return version + suffix + QStringLiteral(" változat");
}

QString webHelpFile()
{
    return ProgramDir::file(QStringLiteral("Data/webhelp.ini"));
}

QStringList webHelpList(const QString &file, const QString &section)
{
    const QString list = QString::fromUtf8(D_WebHelpGet(file.toUtf8().constData(), section.toUtf8().constData()));
    // SkipEmptyParts drops blank lines, so an empty section reads as an empty list.
    return list.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

QStringList webHelpEntries(const QString &file, const QString &section)
{
    const QStringList list = webHelpList(file, section);
    return list.isEmpty() ? QStringList{builtinPage(0), builtinPage(2), builtinPage(3)} : list;
}

QStringList webHelpListOnClose(QStringList list, const QString &current)
{
    // removeAll drops every copy of current, and current comes back once, at the end, only if it
    // was there. ["a", "b", "a"] with "a" gives ["b", "a"], and a typed address that is not in the
    // list is not added.
    if (list.removeAll(current) > 0)
        list.append(current);
    return list;
}

bool rewriteWebHelpList(const QString &file, const QString &section, const QStringList &list)
{
    // The same keys the service library writes, in one atomic step: a failed
    // write leaves the old list.
    ProfileFile f(file);
    // A file that fails to load is left untouched.
    if (!f.load())
        return false;
    f.eraseSection(section);
    QStringList written;
    // Keys run "1", "2", ... by the number written so far, so skipped empty or duplicate entries
    // leave no gap in the numbering.
    for (const QString &entry : list) {
        if (entry.isEmpty() || written.contains(entry))
            continue;
        written << entry;
        f.writeString(section, QString::number(written.size()), entry);
    }
    // An empty list still writes key "1" with an empty value, so the section stays in the file.
    if (written.isEmpty())
        f.writeString(section, QStringLiteral("1"), QString());
    return f.save();
}

bool isSavedPageEntry(const QString &entry)
{
    return entry.contains(QLatin1Char(' '));
}

QString savedPagePath(const QString &programDir, const QString &entry)
{
    QString name = entry;
    // Blanks become "_", so "Font 0" maps to WebHelp/Font_0.htm. A leading dot, ".." included, is
    // refused along with separators.
    name.replace(QLatin1Char(' '), QLatin1Char('_'));
    // A saved page lies in the WebHelp folder itself: no path in its name.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.startsWith(QLatin1Char('.')))
        return {};
    return QDir(programDir).filePath(QStringLiteral("WebHelp/") + name + QStringLiteral(".htm"));
}

SavedPageSlot nextSavedPageSlot(const QString &programDir, const QString &element)
{
    QString name = element;
    // Each "&" is dropped first. Every other character outside letters, digits, "_" and "-" then
    // becomes "_", so "A B" gives "A_B".
    name.remove(QLatin1Char('&'));
    // Only a plain name goes into the file name.
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("_"));
    SavedPageSlot slot;
    const QDir folder(QDir(programDir).filePath(QStringLiteral("WebHelp")));
    // There are only two slots: _0 while it does not exist, otherwise _1, which a later save
    // writes over. The entry "name n" maps back to this file through savedPagePath.
    slot.number = QFileInfo::exists(folder.filePath(name + QStringLiteral("_0.htm"))) ? 1 : 0;
    slot.path = folder.filePath(name + QLatin1Char('_') + QString::number(slot.number) + QStringLiteral(".htm"));
    slot.entry = name + QLatin1Char(' ') + QString::number(slot.number);
    return slot;
}

QString savedPageText(const QString &html, const QString &address)
{
    // The address is escaped for both the href and the link text, so quotes or angle brackets in
    // it cannot break the appended markup.
    const QString a = address.toHtmlEscaped();
    QString text = html;
    // A missing final line break is added so the source line starts on a line of its own.
    if (!text.endsWith(QLatin1Char('\n')))
        text += QStringLiteral("\r\n");
    return text + QStringLiteral("<html><hr><hr>") + egy(EgyPageSource) + QStringLiteral(": <a href=\"") + a
        + QStringLiteral("\" target=\"_self\">") + a + QStringLiteral("</a></html>\r\n");
}

bool writeSavedPage(const SavedPageSlot &slot, const QString &text)
{
    if (slot.path.isEmpty() || !QDir().mkpath(QFileInfo(slot.path).absolutePath()))
        return false;
    // The byte order mark wins over a charset the page itself declares.
    return writeFileAtomically(slot.path, QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8());
}

QString savedTopicPath(const QString &programDir, int section)
{
    // Section 3, for example, gives Help/help_3.html under programDir.
    return QDir(programDir).filePath(QStringLiteral("Help/help_%1.html").arg(section));
}

} // namespace kalamo
