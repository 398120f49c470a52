/*
 * Turns the attribute values that post-editing recognised into what the element panels show. It
 * pairs values with attribute names, builds the font panel's face and size lists and checks
 * membership in them, classifies and formats colours, classifies links, picks target-list indexes,
 * checks picture extensions and parses numeric sizes. Each warning text is built by fmt from a
 * template whose %s placeholders are matched by its list of CR LF breaks. Apart from a constant
 * extension list nothing is kept between calls, and the face list is fetched from the library anew
 * on each call.
 */
#include "dialogs/elements/elementvalues.h"

#include "core/format.h"
#include "editing/characters.h"
#include "editing/tagattrs.h"
#include "varnel/varnel.h"

#include <QFileInfo>

namespace kalamo {

namespace {
const QString kBr = QStringLiteral("\r\n");
const QString kEmptyLine = QStringLiteral("\r\n\r\n");

// A text that ends in CR LF would split into a trailing empty string, which is dropped so only
// real lines remain; "A\r\nB\r\n" gives ["A", "B"].
QStringList libraryLines(const char *text)
{
    QStringList lines = QString::fromUtf8(text).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}
} // namespace

// Names and values are paired by position: the i-th recognised name of the tag gets the i-th
// value. Values beyond the names are ignored and missing ones read empty.
QHash<QString, QString> valuesByName(const QString &tag, const QStringList &values)
{
    QHash<QString, QString> byName;
    const QStringList names = recognisedAttributeNames(tag);
    for (qsizetype i = 0; i < names.size(); ++i)
        byName.insert(names.at(i), i < values.size() ? values.at(i) : QString());
    return byName;
}

int keywordEntry(const QString &value, const QStringList &keywords)
{
    const QString lower = value.toLower();
    int found = -1;
    // The loop does not stop at the first hit, so a later keyword overrides an earlier one.
    // Matching is by substring, so "_Self", lowered to "_self", contains "self" and gives 0.
    for (int i = 0; i < keywords.size(); ++i) {
        if (lower.contains(keywords.at(i)))
            found = i;
    }
    return found;
}

// --------------------------------------------------------------------- font

QStringList fontFaceList()
{
    QStringList faces = libraryLines(D_FontList());
    // The library's last line is a single blank: the empty entry.
    for (QString &f : faces)
        if (f.trimmed().isEmpty())
            f.clear();
    // This guarantees an empty entry at the end, even when the library sent none or sent nothing
    // at all.
    if (faces.isEmpty() || !faces.last().isEmpty())
        faces << QString();
    return faces;
}

QStringList fontSizeList()
{
    QStringList sizes;
    for (int i = 1; i <= 7; ++i)
        sizes << QString::number(i);
    for (int i = 1; i <= 7; ++i)
        sizes << QStringLiteral("-%1").arg(i);
    for (int i = 1; i <= 7; ++i)
        sizes << QStringLiteral("+%1").arg(i);
    sizes << QString();
    return sizes;
}

bool isListedFace(const QString &face)
{
    // An empty face is never listed, although the list ends with an empty entry. Faces compare
    // without case.
    return !face.isEmpty() && fontFaceList().contains(face, Qt::CaseInsensitive);
}

bool isListedSize(const QString &size)
{
    return !size.isEmpty() && fontSizeList().contains(size);
}

ColourKind colourKind(const QString &colour)
{
    if (colour.isEmpty())
        return ColourKind::Empty;
    if (AngolSzin(colour))
        return ColourKind::Name;
    // Any character that is not a hex digit makes the value Invalid, and that includes a leading
    // "#". Only all-hex values reach the length check: "ff00aa" is Code and "fff" is BadCode.
    for (const QChar c : colour.toLower()) {
        const bool hex = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
        if (!hex)
            return ColourKind::Invalid;
    }
    return colour.size() == 6 ? ColourKind::Code : ColourKind::BadCode;
}

QString shownColour(const QString &colour)
{
    // A name keeps one capital, so a name "dARKred" that AngolSzin accepts would become "Darkred".
    // Any other value is only upper-cased, so "ff00aa" becomes "FF00AA".
    if (colourKind(colour) == ColourKind::Name)
        return colour.left(1).toUpper() + colour.mid(1).toLower();
    return colour.toUpper();
}

QString fontFaceWarning()
{
    return fmt(QStringLiteral("A megadott betűtípus vagy nem létezik, vagy nem ajánlott használni!%s"
                              "(Utóbbi esetben valószínű, hogy különböző böngészőkben máshogy fog kinézni!)%s"
                              "Ha lehet, válassz másikat! A \"gyanús betűtípus\" van legfelül a Betűtípus listában!"),
               {kBr, kEmptyLine});
}

QString fontSizeWarning()
{
    return fmt(QStringLiteral("A megadott méret formátuma érvénytelen!%sKétfajta megadási módot használhatsz:%s"
                              "'''''1'''',''''2''''...''''7'''' - Konkrétan megmondod a méretet%s"
                              "'''''+7'''', ''''+6'''', ''''+5'''', .... , ''''-5'''', ''''-6'''', ''''-7'''' : "
                              "Az előzőleg beállított mérettől való eltérés.%s"
                              "Az áldalad megadott értéket a Betűméret-lista tetejére helyeztem!"),
               {kEmptyLine, kBr, kBr, kEmptyLine});
}

QString colourHelpText()
{
    return kEmptyLine
        + fmt(QStringLiteral("Kétfajta megadási módot használhatsz:%s"
                             "- Angol szín-elnevezés (pl: \"Black\"- Fekete, \"White\"- Fehér, \"Green\"- Zöld, stb...)%s"
                             "- Egy \"#\"-al kezdődő 6 jegyű színkód használatával (pl:\"#FFFFFF\" - A fehér szín)%s"
                             "(A programhoz mellékelt HTML segédletben a színekről bővebben is olvashatsz!)"),
              {kBr, kBr, kEmptyLine});
}

QString fontColourDoubtful()
{
    return fmt(QStringLiteral("A Font TAG Color tulajdonságánál megadott színkód valószínűleg hibás!%s"
                              "Nézd majd meg, a gyanús értéket a Betűszín értékéhez írtam."),
               {kBr})
        + colourHelpText();
}

QString fontColourInvalid()
{
    return fmt(QStringLiteral("A Font TAG Color tulajdonságánál megadott színkód érvénytelen!%sAz értékét töröltem."), {kBr})
        + colourHelpText();
}

QString targetWarning()
{
    return fmt(QStringLiteral("Nem szabványos a hivatkozás célpontjának megnevezése!%s"
                              "(A gyanús megnevezést a célpont-lista aljára helyeztem)"),
               {kBr});
}

QString alignWarning()
{
    return fmt(QStringLiteral("Az Align igazítási tulajdonságnál megadott érték szabálytalan!%s"
                              "Szabványos értékei: \"Left\" (balra), \"Center\" (középre), \"Right\" (jobbra)%s"
                              "Az értéket az igazítási mód listában a legalsó helyre tettem."),
               {kEmptyLine, kEmptyLine});
}

QString directionWarning()
{
    return fmt(QStringLiteral("A Direction mozgatási iránynál megadott érték szabálytalan!%sSzabványos értékei:%s"
                              "Left -> jobbról balra;%sRight -> balról jobbra;%sUp -> lentrol felfelé;%s"
                              "Down -> fentrol lefelé.%sAz értéket a \"Mozgatás\" listában a legalsó helyre tettem."),
               {kEmptyLine, kBr, kBr, kBr, kBr, kEmptyLine});
}

QString behaviorWarning()
{
    return fmt(QStringLiteral("A Behavior mozgatási stílusnál megadott érték szabálytalan!%sSzabványos értékei:%s"
                              "Slide -> beúszás;%sScroll -> ismétlodo;%sAlternate -> irányt váltó.%s"
                              "Az értéket az \"Animálás végén\"-listában a legalsó helyre tettem."),
               {kEmptyLine, kBr, kBr, kBr, kEmptyLine});
}

// -------------------------------------------------------------------- image

bool supportedPictureName(const QString &src)
{
    // Only the last path component is kept, for either separator, so a dot in a folder name is
    // never taken as the extension. "img.v2/photo" is refused, and "Pic.JPG" matches ".jpg"
    // because the extension is lower-cased.
    const QString name = src.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    const QString ext = name.mid(dot).toLower();
    static const QStringList known = {QStringLiteral(".jpg"), QStringLiteral(".jpeg"), QStringLiteral(".gif"),
                                      QStringLiteral(".bmp"), QStringLiteral(".ico"),  QStringLiteral(".emf"),
                                      QStringLiteral(".wmf"), QStringLiteral(".png")};
    return known.contains(ext);
}

// --------------------------------------------------------------------- link

LinkClass classifyLink(const QString &href, const QString &status, const QString &target, const QString &name)
{
    // The order of the tests decides the class. A tag with only a name is an anchor. An href
    // starting with "#" links to an anchor only while status and target are both empty; otherwise
    // it falls through to the web, mail and ordinary tests.
    if (href.isEmpty() && status.isEmpty() && target.isEmpty() && !name.isEmpty())
        return LinkClass::Anchor;
    if (href.startsWith(QLatin1Char('#')) && status.isEmpty() && target.isEmpty())
        return LinkClass::AnchorLink;
    if (isWebAddress(href))
        return LinkClass::Web;
    // The match is anywhere in the href and ignores case, so "MAILTO:" counts too. An href that
    // isWebAddress accepts has already been classed as Web.
    if (href.toLower().contains(QLatin1String("mailto:")))
        return LinkClass::Email;
    return LinkClass::Ordinary;
}

int targetEntry(const QString &target)
{
    // An empty target picks entry 4 before any keyword search. A value that matches no keyword,
    // such as "frame1", gives -1.
    if (target.isEmpty())
        return 4;
    return keywordEntry(target, {QStringLiteral("self"), QStringLiteral("blank"), QStringLiteral("top"),
                                 QStringLiteral("parent")});
}

// -------------------------------------------------------------------- sizes

SizeValue sizeValue(const QString &value)
{
    SizeValue s;
    QString v = value;
    // Every "%" is removed wherever it stands, and any one of them marks the value as a
    // percentage: "50%" gives number "50" with percent set.
    if (v.contains(QLatin1Char('%'))) {
        s.percent = true;
        v.remove(QLatin1Char('%'));
    }
    bool ok = false;
    // The trimmed rest must parse as a whole number, optionally signed. Otherwise number stays
    // empty while percent may still be set, as for "5 0%".
    v.trimmed().toLongLong(&ok);
    if (ok)
        s.number = v.trimmed();
    return s;
}

} // namespace kalamo
