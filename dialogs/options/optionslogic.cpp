/*
 * Holds the widget-free rules of the options dialog: the ordered page table, the checks run before
 * saving, the editable test-program list, the trimming of the recent-files text, the mapping from
 * a click in the colour preview to a highlighter attribute, and the table tying controls to option
 * bytes. The panel reads the page table by position, so row i here is also stack page i. checkSave
 * stops at the first failing field, and the TesterList methods return the index the list widget
 * should select next.
 */
#include "dialogs/options/optionslogic.h"

#include "core/format.h"
#include "core/highlight/colourscheme.h"
#include "core/names.h"
#include "varnel/varnel.h"

namespace kalamo {

const QList<OptionsPage> &optionsPages()
{
    // A sub entry belongs to the nearest non-sub entry above it, so reordering rows changes group
    // captions as well as the panel's stack order.
    static const QList<OptionsPage> pages = {
        {86, QStringLiteral("Általános"), false},     {41, QStringLiteral("Indítás"), true},
        {96, QStringLiteral("Hálózat"), true},        {84, QStringLiteral("Szerkesztő"), false},
        {88, QStringLiteral("Színek"), true},         {89, QStringLiteral("Margó"), true},
        {90, QStringLiteral("Tagfelismerés"), true},  {85, QStringLiteral("Kódsablonok"), true},
        {94, QStringLiteral("Szóellenőrzés"), true},  {91, QStringLiteral("Felület"), false},
        {92, QStringLiteral("Eszköztárak"), true},    {93, QStringLiteral("Programok"), false},
        {67, QStringLiteral("Összetevők"), false},    {98, QStringLiteral("Állománykezelő"), true},
    };
    return pages;
}

QString optionsPageEntry(const OptionsPage &page)
{
    return page.sub ? QStringLiteral("   ") + page.caption : page.caption;
}

QString optionsGroupCaption(int index)
{
    const QList<OptionsPage> &pages = optionsPages();
    if (index < 0 || index >= pages.size())
        return QString();
    if (!pages[index].sub)
        return QLatin1Char(' ') + pages[index].caption + QLatin1Char(' ');
    // Walks back to the owning main page: index 2 (Hálózat, a sub entry) stops at 0 and gives "
    // Általános > Hálózat ".
    int main = index;
    while (main > 0 && pages[main].sub)
        --main;
    return QLatin1Char(' ') + pages[main].caption + QStringLiteral(" > ") + pages[index].caption + QLatin1Char(' ');
}

std::optional<int> countValue(const QString &text)
{
    bool ok = false;
    // Trimmed and read in base 10: " 12 " gives 12, while "", "abc" and "-1" give nothing; zero is
    // accepted.
    const int v = text.trimmed().toInt(&ok, 10);
    if (!ok || v < 0)
        return std::nullopt;
    return v;
}

bool isPlainFileName(const QString &name)
{
    // Any ".." anywhere is refused, so "a..b" fails as well as ".."; slashes of both kinds rule
    // out folder parts.
    if (name.isEmpty() || name == QLatin1String(".") || name.contains(QLatin1String("..")) ||
        name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return false;
    for (const QChar c : name)
        if (c.unicode() < 32 || c.unicode() == 127)
            return false;
    // Only names that pass the local tests reach the library, which gets the UTF-8 bytes; a
    // nonzero result accepts the name.
    return D_ErvenyesFajlNev(name.toUtf8().constData()) != 0;
}

SaveCheck checkSave(const SaveFields &f)
{
    // Checks run in order and the first failure is returned, so a running search hides every field
    // error.
    if (f.searchRunning)
        return {SaveCheck::Information,
                fmt(QStringLiteral("Böngészőprogramok keresése folyik, várd meg a keresés végét, vagy kattints az "
                                   "\"Állj!\" gombra!%sA keresés folytatásához kattints az \"OK\" gombra!"),
                    {QStringLiteral("\r\n\r\n")})};
    // The temporary file sits beside the document: only a plain name will do.
    if (!isPlainFileName(f.tempName))
        return {SaveCheck::Error,
                QStringLiteral("A megadott átmeneti-állománynév érvénytelen.") + QStringLiteral("\r\n\r\n") +
                    QStringLiteral("Kérem javítani!")};
    // Builds the information result naming the field to correct; the undo and recent counts show
    // the entered text inside the field label.
    const auto field = [](const QString &name) {
        return SaveCheck{SaveCheck::Information,
                         QStringLiteral("A következő mezőnek mindenféleképp érvényes értéket kell adnod:") +
                             QStringLiteral("\r\n") + name};
    };
    if (!countValue(f.undoCount))
        return field(QLatin1Char('"') + f.undoCount + QStringLiteral("\" darab visszavonási lehetőség"));
    if (!countValue(f.recentCount))
        return field(QLatin1Char('"') + f.recentCount +
                     QStringLiteral("\" db állomány-hivatkozást tároljunk el maximálisan"));
    if (!countValue(f.digitCount))
        return field(QStringLiteral("Számjegyek száma"));
    return {};
}

TesterList::AddResult TesterList::add(const QString &path, bool alert)
{
    AddResult r;
    if (path.isEmpty())
        return r;
    if (m_items.contains(path)) {
        r.duplicate = fmt(QStringLiteral("A megadott elem már szerepel a rögzítettek között.%sÚjból nem került rögzítésre"),
                          {QStringLiteral("\r\n")});
        return r;
    }
    // Tested before appending: with five entries the sixth add gets the note and is still added;
    // with alert off no note is made.
    if (alert && m_items.size() >= MenuPrograms)
        r.note = fmt(QStringLiteral("A programban egyidőben csak 5 tesztelőprogramot tudsz elérni!%sA többi, itt "
                                    "bejegyzett programokat csak akkor, ha a listában az első 5 közé emeled!"),
                     {QStringLiteral("\r\n")});
    m_items << path;
    r.added = true;
    return r;
}

int TesterList::remove(int index)
{
    if (index < 0 || index >= m_items.size())
        return -1;
    m_items.removeAt(index);
    if (m_items.isEmpty())
        return -1;
    // Selects the entry that took the removed one's place, or the new last: of three entries,
    // removing 2 gives 1 and removing 0 gives 0.
    return qMin(index, int(m_items.size()) - 1);
}

int TesterList::moveUp(int index)
{
    if (index <= 0 || index >= m_items.size())
        return index;
    m_items.swapItemsAt(index, index - 1);
    return index - 1;
}

int TesterList::moveDown(int index)
{
    if (index < 0 || index + 1 >= m_items.size())
        return index;
    m_items.swapItemsAt(index, index + 1);
    return index + 1;
}

QStringList recentFilesFromEditor(const QString &text, int count)
{
    QStringList out;
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Each line is copied so a trailing carriage return can be cut; blank lines are skipped, kept
    // lines keep their outer spaces, and a count of 0 or less gives an empty list.
    for (QString line : lines) {
        if (out.size() >= count)
            break;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!line.trimmed().isEmpty())
            out << line;
    }
    return out;
}

QString colourPreviewText()
{
    // colourAttributeAt's word tests are written against this sample, so a changed word here needs
    // the matching change there.
    return QStringLiteral("<HTML>\r\n <BODY BgColor=\"#E9E4B6\">\r\n  Hello &nbsp; World! <BRR>\r\n  <!-- comment -->\r\n"
                          " </BODY>\r\n</HTML>");
}

int colourAttributeAt(const QString &text, int pos, QString *word)
{
    if (pos < 0 || pos > text.size())
        return -1;
    const auto isWordChar = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
    // The character under the caret first: a tag bracket is a symbol.
    for (int p : {pos, pos - 1}) {
        // A bracket before the caret counts only when the caret is at the end or not on a word
        // character: pos 1 in "<HTML" looks at 'H', so the word HTML is chosen instead.
        if (p >= 0 && p < text.size() && (text[p] == QLatin1Char('<') || text[p] == QLatin1Char('>'))) {
            if (p == pos || pos == text.size() || !isWordChar(text[pos])) {
                if (word)
                    *word = text[p];
                return AttrSymbol;
            }
        }
    }
    // Grows the word both ways from pos over letters, digits and underscores; a click between two
    // symbols gives an empty word and -1.
    int a = pos;
    while (a > 0 && isWordChar(text[a - 1]))
        --a;
    int b = pos;
    while (b < text.size() && isWordChar(text[b]))
        ++b;
    const QString w = text.mid(a, b - a);
    if (word)
        *word = w;
    if (w.isEmpty())
        return -1;
    if (w == QLatin1String("nbsp"))
        return AttrEscapedAmpersand;
    // Substring tests against the sample's words: "comment" falls inside the comment string, and
    // HTML or BODY inside "HTMLBODY".
    if (QStringLiteral("<!--comment-->").contains(w))
        return AttrComment;
    if (w == QLatin1String("BgColor"))
        return AttrIdentifier;
    if (QStringLiteral("HTMLBODY").contains(w))
        return AttrReservedWord;
    if (QStringLiteral("HelloWorld").contains(w))
        return AttrText;
    if (w == QLatin1String("BRR"))
        return AttrUnknownWord;
    if (w == QLatin1String("E9E4B6"))
        return AttrValue;
    return -1;
}

QString colourAttributeName(int attribute)
{
    switch (attribute) {
    case AttrComment: return QStringLiteral("Megjegyzés");
    case AttrIdentifier: return QStringLiteral("Tulajdonságnév");
    case AttrReservedWord: return QStringLiteral("Tagnév");
    case AttrSpace: return QStringLiteral("Szóköz");
    case AttrSymbol: return QStringLiteral("Jel");
    case AttrText: return QStringLiteral("Szöveg");
    case AttrUnknownWord: return QStringLiteral("Ismeretlen tag");
    case AttrValue: return QStringLiteral("Érték");
    case AttrEscapedAmpersand: return QStringLiteral("Karakterentitás");
    default: return QString();
    }
}

QString colourGroupCaption(const QString &word, int attribute)
{
    // For word BgColor and AttrIdentifier this gives "Beállítások  (BgColor [Tulajdonságnév])"; an
    // unknown attribute leaves the brackets empty.
    return QStringLiteral("Beállítások  (") + word + QStringLiteral(" [") + colourAttributeName(attribute) +
           QStringLiteral("])");
}

const QList<ByteBinding> &byteBindings()
{
    // page is the words-table number of the page holding the control, and defaults() resets only
    // bindings whose page matches the one shown. A combo box stores index + offset, so lst_opt3
    // with offset 1 stores index 0 as 1.
    static const QList<ByteBinding> bindings = {
        {93, "lst_opt3", ByteRunPreparation, 1, 1},
        {90, "chk_opt14", ByteTagRecognition, 1, 0},
        {90, "chk_opt15", ByteSafeTagModification, 0, 0},
        {90, "lst_opt4", ByteKeypad5, 0, 0},
    };
    return bindings;
}

} // namespace kalamo
