/*
 * Qt Test cases that pin down the varnel C-string functions: fixed vocabulary lists, page
 * addresses built from numbered entries and optional hosts, colour conversion to and from
 * six-digit hex, file kinds by extension, byte conversion between Windows-1250 and code page 852,
 * a per-section address list kept in an INI file, and help topics resolved to file URLs. The
 * lines() helper turns a returned CR LF list into a QStringList, so whole lists can be compared at
 * once. readAll() takes snapshots of files, which lets the INI cases check exactly what was
 * written. Each data-driven case pairs a _data slot that builds the rows with a slot of the same
 * name that fetches and checks each row.
 */
#include "varnel/varnel.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

// A returned list: each line ends with CR LF.
QStringList lines(const char *list)
{
    // The returned text is read as UTF-8, so non-ASCII entries compare as Unicode.
    QString s = QString::fromUtf8(list);
    // An empty return gives an empty list; splitting "" would instead give one empty entry.
    if (s.isEmpty())
        return {};
    // A list without the final CR LF yields a sentinel entry, so the comparison fails visibly
    // instead of matching by chance.
    if (!s.endsWith(QLatin1String("\r\n")))
        return {QStringLiteral("<no final line break>")};
    // Dropping the last CR LF keeps split() from adding a trailing empty entry: "a\r\nb\r\n"
    // becomes "a\r\nb", then {"a", "b"}.
    s.chop(2);
    return s.split(QLatin1String("\r\n"));
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A file that can't be opened reads as empty, so a missing file compares equal to an empty
    // one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TstVocab : public QObject
{
    Q_OBJECT
private slots:
    void fixedLists()
    {
        // Entries are tag|attribute pairs, and the order is checked as well as the content.
        QCOMPARE(lines(D_TagPropList()),
                 (QStringList{"a|href", "img|src", "link|href", "script|src", "iframe|src",
                              "frame|src", "form|action", "embed|src", "applet|code", "base|href",
                              "area|href", "head|profile", "html|xmlns", "ins|cite"}));
        QCOMPARE(lines(D_WebAddress()), (QStringList{"http://", "https://", "ftp://", "www."}));
        // The plain-text list is compared as raw bytes because it is a single space and its line
        // break.
        QCOMPARE(QByteArray(D_Text()), QByteArray(" \r\n"));

        const QStringList fonts = lines(D_FontList());
        QCOMPARE(fonts.size(), 28);
        QCOMPARE(fonts.first(), QStringLiteral("Arial"));
        QCOMPARE(fonts.at(16), QStringLiteral("MS Sans Serif"));
        QCOMPARE(fonts.at(26), QStringLiteral("Wingdings"));
        // The list ends with an entry of one space, and the count of 28 includes it.
        QCOMPARE(fonts.last(), QStringLiteral(" "));
    }

    void charsetList()
    {
        const QStringList sets = lines(D_CharsetList());
        QCOMPARE(sets.size(), 20);
        // Each line is the charset name padded with spaces, then a label in angle brackets.
        QCOMPARE(sets.at(0), QStringLiteral("utf-8        <Universal (UTF-8)>"));
        QCOMPARE(sets.at(2), QStringLiteral("iso-8859-1   <Western >"));
        QCOMPARE(sets.at(15), QStringLiteral("windows-1250 <Central European >"));
        QCOMPARE(sets.last(), QStringLiteral("windows-1254 <Turkish>"));
        QStringList names;
        for (const QString &line : sets)
            names << line.section(QLatin1Char(' '), 0, 0);
        // iso-8859-2 appears at positions 1 and 3, so names in this list are not unique.
        QCOMPARE(names, (QStringList{"utf-8", "iso-8859-2", "iso-8859-1", "iso-8859-2", "iso-8859-3",
                                     "iso-8859-4", "iso-8859-5", "iso-8859-6", "iso-8859-7",
                                     "iso-8859-8", "big5", "euc-kr", "koi8-r", "shift-jis", "x-euc",
                                     "windows-1250", "windows-1251", "windows-1252", "windows-1253",
                                     "windows-1254"}));
    }

    void pages_data()
    {
        QTest::addColumn<uint>("number");
        QTest::addColumn<QByteArray>("host");
        QTest::addColumn<QByteArray>("siteHost");
        QTest::addColumn<QString>("expected");
        // A null host or site host means the built-in one is used.
        QTest::newRow("W3C root") << 2u << QByteArray() << QByteArray() << "https://www.w3.org/";
        QTest::newRow("CSS validator text")
            << 10u << QByteArray() << QByteArray()
            << "https://jigsaw.w3.org/css-validator/validator?text=";
        QTest::newRow("CSS validator start")
            << 11u << QByteArray() << QByteArray() << "https://jigsaw.w3.org/css-validator";
        QTest::newRow("search, host set")
            << 39u << QByteArray("kereso.example") << QByteArray()
            << "https://kereso.example/search?q=%s";
        // A host that already has a scheme and a trailing slash keeps its http scheme, and the
        // slash is not doubled.
        QTest::newRow("host with scheme and slash")
            << 23u << QByteArray("http://letoltes.example/") << QByteArray()
            << "http://letoltes.example/Easy_Button_Creator-download-6382.html";
        QTest::newRow("whois")
            << 38u << QByteArray("w.example") << QByteArray()
            << "https://w.example/cgi-bin/Domain_Search?action=whois&DomainName=%s&AdCode=infobox2";
        // %s placeholders are returned as they are, for the caller to fill in.
        QTest::newRow("PHP manual mirror")
            << 40u << QByteArray() << QByteArray()
            << "https://%sphp.net/manual-lookup.php?pattern=%s&lang=%s";
        QTest::newRow("W3C site search, default site")
            << 42u << QByteArray("s.example") << QByteArray()
            << "https://s.example/custom?q=%s&sitesearch=www.w3.org&domains=www.w3.org";
        QTest::newRow("W3C site search, site set")
            << 42u << QByteArray("s.example") << QByteArray("https://w3.example/")
            << "https://s.example/custom?q=%s&sitesearch=w3.example&domains=w3.example";
        QTest::newRow("tutorial site search")
            << 43u << QByteArray("s.example") << QByteArray("t.example")
            << "https://s.example/search?sitesearch=t.example&as_q=%s";
        QTest::newRow("home page") << 30u << QByteArray("h.example") << QByteArray()
                                   << "https://h.example/?n=1&p=html";
        // 37 gives an empty address even when a host is given; unlisted numbers, small or large,
        // do the same.
        QTest::newRow("37 is none") << 37u << QByteArray("x.example") << QByteArray() << "";
        QTest::newRow("unknown") << 4u << QByteArray() << QByteArray() << "";
        QTest::newRow("far unknown") << 100000u << QByteArray() << QByteArray() << "";
    }
    void pages()
    {
        QFETCH(uint, number);
        QFETCH(QByteArray, host);
        QFETCH(QByteArray, siteHost);
        QFETCH(QString, expected);
        // A null QByteArray is passed as nullptr, so "no host" stays distinct from an empty
        // string.
        QCOMPARE(QString::fromUtf8(D_Pages(number, host.isNull() ? nullptr : host.constData(),
                                           siteHost.isNull() ? nullptr : siteHost.constData())),
                 expected);
    }

    void everyPageHasAHost()
    {
        // These are the numbers with an address; 37 is left out because it has no host.
        const uint known[] = {0, 1, 2, 3, 10, 11, 12, 20, 21, 22, 23, 24, 30, 31, 32,
                              33, 34, 35, 36, 38, 39, 40, 41, 42, 43};
        for (uint n : known) {
            const QByteArray host(D_PageHost(n));
            QVERIFY2(!host.isEmpty(), QByteArray::number(n));
            const QString address = QString::fromUtf8(D_Pages(n, nullptr, nullptr));
            QVERIFY2(address.startsWith("https://" + QString::fromUtf8(host)), qPrintable(address));
            // The built-in host gives the same address as no host.
            QCOMPARE(QString::fromUtf8(D_Pages(n, host.constData(), nullptr)), address);
        }
        QCOMPARE(QByteArray(D_PageHost(37)), QByteArray());
        // Without a host, the program page falls back to page 30's host followed by a slash.
        QCOMPARE(QString::fromUtf8(D_ProgramWebPage(nullptr)),
                 "https://" + QString::fromUtf8(D_PageHost(30)) + "/");
        QCOMPARE(QByteArray(D_ProgramWebPage("kalamo.example")),
                 QByteArray("https://kalamo.example/"));
    }

    void colorToHtml_data()
    {
        QTest::addColumn<uint>("colour");
        QTest::addColumn<QByteArray>("html");
        // The integer keeps red in its low byte, while the HTML text puts red first: 0x123456
        // gives bytes 56, 34, 12, which read as "563412".
        QTest::newRow("red") << 0x0000FFu << QByteArray("FF0000");
        QTest::newRow("blue") << 0xFF0000u << QByteArray("0000FF");
        QTest::newRow("mixed") << 0x123456u << QByteArray("563412");
        // Only the low 24 bits are used, so the 0x80 top byte disappears.
        QTest::newRow("top byte ignored") << 0x8000000Fu << QByteArray("0F0000");
        QTest::newRow("black") << 0u << QByteArray("000000");
    }
    void colorToHtml()
    {
        QFETCH(uint, colour);
        QFETCH(QByteArray, html);
        QCOMPARE(QByteArray(D_ColorToHtml(colour)), html);
        int ok = 0;
        // The round trip is compared with the masked colour, because the top byte can't come back.
        QCOMPARE(uint(D_HtmlToColor(html.constData(), &ok)), colour & 0xFFFFFFu);
        QCOMPARE(ok, 1);
    }

    void htmlToColor_data()
    {
        QTest::addColumn<QByteArray>("html");
        QTest::addColumn<int>("colour");
        QTest::addColumn<bool>("ok");
        // Hex digits are read without regard to case, and the first pair goes to the low byte.
        QTest::newRow("#ff0000") << QByteArray("#ff0000") << 0x0000FF << true;
        QTest::newRow("upper case") << QByteArray("#00FF00") << 0x00FF00 << true;
        QTest::newRow("no #") << QByteArray("0000ff") << 0xFF0000 << true;
        // Short input is padded with 9s: "abc" becomes "abc999", giving bytes AB, C9 and 99, that
        // is 0x99C9AB.
        QTest::newRow("abc reads as abc999") << QByteArray("abc") << (0xAB | 0xC9 << 8 | 0x99 << 16)
                                             << true;
        // Empty text pads to 999999 and still counts as success.
        QTest::newRow("empty reads as 999999") << QByteArray("") << 0x999999 << true;
        QTest::newRow("only #") << QByteArray("#") << 0x999999 << true;
        // Only six digits after an optional leading # are read; anything after them is ignored.
        QTest::newRow("longer text cut to six") << QByteArray("#123456zz") << 0x563412 << true;
        // Any non-hex character among the first six gives -1 with ok false; a second # counts as
        // such a character.
        QTest::newRow("not hexadecimal") << QByteArray("xyz") << -1 << false;
        QTest::newRow("bad sixth digit") << QByteArray("#12345g") << -1 << false;
        QTest::newRow("second #") << QByteArray("##123456") << -1 << false;
        QTest::newRow("blank") << QByteArray("12 456") << -1 << false;
        QTest::newRow("accented") << QByteArray("ééé") << -1 << false;
    }
    void htmlToColor()
    {
        QFETCH(QByteArray, html);
        QFETCH(int, colour);
        QFETCH(bool, ok);
        // ok starts at -5, so the check proves the function writes both 1 and 0 itself.
        int gotOk = -5;
        QCOMPARE(int(D_HtmlToColor(html.constData(), &gotOk)), colour);
        QCOMPARE(gotOk, ok ? 1 : 0);
        // A null ok pointer is accepted and doesn't change the returned colour.
        QCOMPARE(int(D_HtmlToColor(html.constData(), nullptr)), colour);
    }

    void htmlToColorNull()
    {
        int ok = 0;
        // Null text is treated like empty text: 999999 with success.
        QCOMPARE(int(D_HtmlToColor(nullptr, &ok)), 0x999999);
        QCOMPARE(ok, 1);
    }

    void tipus_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("kind");
        // The extension after the last dot is matched without regard to case, and it yields a
        // number code and a one-letter kind.
        QTest::newRow("upper-case .HTM") << QByteArray("INDEX.HTM") << 1 << QByteArray("h");
        QTest::newRow("html in a path") << QByteArray("/a.b/lap.html") << 1 << QByteArray("h");
        QTest::newRow("picture") << QByteArray("/k/kep.JpEg") << 2 << QByteArray("t");
        QTest::newRow("icon") << QByteArray("x.ico") << 2 << QByteArray("t");
        QTest::newRow("js") << QByteArray("a.js") << 3 << QByteArray("j");
        QTest::newRow("php3") << QByteArray("page.php3") << 4 << QByteArray("p");
        QTest::newRow("inc") << QByteArray("head.inc") << 4 << QByteArray("p");
        QTest::newRow("css") << QByteArray("s.CSS") << 5 << QByteArray("c");
        QTest::newRow("xml") << QByteArray("d.xml") << 6 << QByteArray("x");
        // java has its own code (7) but kind "t", the same as tbl and unknown files, so the kind
        // doesn't follow the code one to one.
        QTest::newRow("java") << QByteArray("A.java") << 7 << QByteArray("t");
        QTest::newRow("table file") << QByteArray("t.tbl") << 8 << QByteArray("t");
        // Only the last extension counts; "gz" is unknown, so the file gets code 0.
        QTest::newRow(".tar.gz") << QByteArray("archive.tar.gz") << 0 << QByteArray("t");
        QTest::newRow("no extension") << QByteArray("README") << 0 << QByteArray("t");
        // A dot in a folder name doesn't count as an extension of the file.
        QTest::newRow("dot in folder only") << QByteArray("/site.html/README") << 0
                                            << QByteArray("t");
        // A trailing dot leaves an empty extension, which is unknown.
        QTest::newRow("trailing dot") << QByteArray("lap.") << 0 << QByteArray("t");
        QTest::newRow("empty") << QByteArray("") << 0 << QByteArray("t");
    }
    void tipus()
    {
        QFETCH(QByteArray, name);
        QFETCH(int, code);
        QFETCH(QByteArray, kind);
        QCOMPARE(int(D_Tipus(name.constData())), code);
        QCOMPARE(QByteArray(D_Tipus2(name.constData())), kind);
    }

    void tipusNull()
    {
        // Null input is treated as an unknown file.
        QCOMPARE(int(D_Tipus(nullptr)), 0);
        QCOMPARE(QByteArray(D_Tipus2(nullptr)), QByteArray("t"));
    }

    void fontStyles()
    {
        // Only the low four bits survive in either direction: 0x1F gives 15, -1 gives 15 and 0x30
        // gives 0.
        QCOMPARE(D_GetStyleFromInt(0x1F), 15);
        QCOMPARE(D_GetStyleFromInt(5), 5);
        QCOMPARE(D_SetStyleFromInt(-1), 15);
        QCOMPARE(D_SetStyleFromInt(0x30), 0);
    }

    void codePagesRoundTripEveryByte()
    {
        QSet<uchar> oemSeen;
        // Byte 0 is skipped because it would end the C string.
        for (int b = 1; b < 256; ++b) {
            const char in[2] = {char(b), 0};
            const QByteArray oem(D_Ansi2Ascii(in));
            QCOMPARE(oem.size(), 1);
            // No two input bytes may map to the same output byte, so the conversion is one-to-one
            // over 1 to 255.
            QVERIFY2(!oemSeen.contains(uchar(oem[0])), QByteArray::number(b));
            oemSeen.insert(uchar(oem[0]));
            QCOMPARE(QByteArray(D_Ascii2Ansi(oem.constData())), QByteArray(in));

            // The other direction must also return each byte to itself.
            const QByteArray ansi(D_Ascii2Ansi(in));
            QCOMPARE(ansi.size(), 1);
            QCOMPARE(QByteArray(D_Ansi2Ascii(ansi.constData())), QByteArray(in));
        }
        QByteArray all;
        for (int b = 1; b < 256; ++b)
            all += char(b);
        // All 255 bytes in one string must also round-trip, not only single bytes.
        const QByteArray oem(D_Ansi2Ascii(all.constData()));
        QCOMPARE(QByteArray(D_Ascii2Ansi(oem.constData())), all);
    }

    void codePagesKnownLetters()
    {
        // "árvíztűrő tükörfúrógép ÁRVÍZTŰRŐ" in Windows-1250 and in code page 852.
        const QByteArray ansi("\xE1rv\xEDzt\xFBr\xF5 t\xFCk\xF6rf\xFAr\xF3g\xE9p \xC1RV\xCDZT\xDBR\xD5");
        const QByteArray oem("\xA0rv\xA1zt\xFBr\x8B t\x81k\x94rf\xA3r\xA2g\x82p \xB5RV\xD6ZT\xEBR\x8A");
        QCOMPARE(QByteArray(D_Ansi2Ascii(ansi.constData())), oem);
        QCOMPARE(QByteArray(D_Ascii2Ansi(oem.constData())), ansi);
        // ASCII text, markup signs included, passes through unchanged.
        QCOMPARE(QByteArray(D_Ansi2Ascii("plain ASCII <>&")), QByteArray("plain ASCII <>&"));
        // Null input gives an empty result.
        QCOMPARE(QByteArray(D_Ansi2Ascii(nullptr)), QByteArray());
    }

    void codePagesAgreeWithSystemCodecs()
    {
        // Where the system knows both code pages, every character the two
        // share must map the same way.
        QStringDecoder fromAnsi("windows-1250");
        // The case is skipped where the system lacks either codec.
        QStringEncoder toOem("IBM852");
        if (!fromAnsi.isValid() || !toOem.isValid())
            QSKIP("no system codecs for windows-1250 / IBM852");
        int checked = 0;
        // Only bytes from 0x80 up are compared, since both code pages agree on ASCII.
        for (int b = 0x80; b < 256; ++b) {
            const char in[2] = {char(b), 0};
            QStringDecoder decoder("windows-1250");
            const QString ch = decoder.decode(QByteArray(in));
            // Bytes are skipped when they don't decode to exactly one real character, or when they
            // decode to the C1 control range U+0080 to U+009F.
            if (decoder.hasError() || ch.size() != 1 || ch.at(0) == QChar::ReplacementCharacter
                || (ch.at(0).unicode() >= 0x80 && ch.at(0).unicode() < 0xA0))
                continue;
            QStringEncoder encoder("IBM852"); // a fresh one: an error state sticks
            const QByteArray expected = encoder.encode(ch);
            // A character the 852 codec substitutes with "?" or 0x1A has no counterpart there, so
            // it is not compared.
            if (encoder.hasError() || expected.size() != 1 || expected == "?" || expected == "\x1a")
                continue;
            QCOMPARE(QByteArray(D_Ansi2Ascii(in)), expected);
            ++checked;
        }
        // More than 90 bytes must actually be compared, so a sparse codec can't let the case pass
        // with almost nothing checked.
        QVERIFY(checked > 90);
    }

    void webHelpAddGetDel()
    {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        // The Data folder is created first, so the first write finds its folder.
        const QByteArray file = (tmp.path() + "/Data/webhelp.ini").toUtf8();
        QDir().mkpath(tmp.path() + "/Data");
        const char *f = file.constData();

        // A file that doesn't exist yet gives an empty list.
        QCOMPARE(QByteArray(D_WebHelpGet(f, "HTML súgó")), QByteArray());
        // Add returns 1 on success, and entries are listed in the order they were added.
        QCOMPARE(D_WebHelpAdd(f, "HTML súgó", "http://a/"), 1);
        QCOMPARE(D_WebHelpAdd(f, "HTML súgó", "http://b/"), 1);
        QCOMPARE(D_WebHelpAdd(f, "HTML súgó", "http://c/"), 1);
        // Sections are separate: the same address may appear in another one.
        QCOMPARE(D_WebHelpAdd(f, "CSS", "http://b/"), 1); // other section, same address
        QCOMPARE(lines(D_WebHelpGet(f, "HTML súgó")),
                 (QStringList{"http://a/", "http://b/", "http://c/"}));
        // Entries sit under numbered keys starting at 1; "?" is the default D_IniKiS returns for a
        // missing key.
        QCOMPARE(QByteArray(D_IniKiS(f, "HTML súgó", "1", "?")), QByteArray("http://a/"));

        // An address already there: false, the file is left as it was.
        const QByteArray before = readAll(QString::fromUtf8(file));
        // A duplicate address and an empty address both return 0, and the file stays the same byte
        // for byte.
        QCOMPARE(D_WebHelpAdd(f, "HTML súgó", "http://b/"), 0);
        QCOMPARE(D_WebHelpAdd(f, "HTML súgó", ""), 0);
        QCOMPARE(readAll(QString::fromUtf8(file)), before);

        // Deleting the middle entry renumbers the rest from 1.
        QCOMPARE(D_WebHelpDel(f, "HTML súgó", "http://b/"), 1);
        // After the delete, c moves from key 3 to key 2.
        QCOMPARE(lines(D_WebHelpGet(f, "HTML súgó")), (QStringList{"http://a/", "http://c/"}));
        QCOMPARE(QByteArray(D_IniKiS(f, "HTML súgó", "2", "?")), QByteArray("http://c/"));
        // The section is written anew: no emptied key is left behind.
        QCOMPARE(QByteArray(D_IniKiS(f, "HTML súgó", "3", "?")), QByteArray("?"));
        // No "3=" key may be left in the file after renumbering.
        QVERIFY(!readAll(QString::fromUtf8(file)).contains("3="));
        // The next added entry takes the next free number, 3.
        QCOMPARE(D_WebHelpAdd(f, "HTML súgó", "http://d/"), 1);
        QCOMPARE(QByteArray(D_IniKiS(f, "HTML súgó", "3", "?")), QByteArray("http://d/"));

        // An address that is not listed changes nothing.
        QCOMPARE(D_WebHelpDel(f, "HTML súgó", "http://nincs/"), 1);
        // The deletion in the step before still returned 1.
        QCOMPARE(lines(D_WebHelpGet(f, "HTML súgó")),
                 (QStringList{"http://a/", "http://c/", "http://d/"}));

        // An empty address clears the section; other sections stay.
        QCOMPARE(D_WebHelpDel(f, "HTML súgó", ""), 1);
        QCOMPARE(QByteArray(D_WebHelpGet(f, "HTML súgó")), QByteArray());
        // ... erases it from the file, keys and heading alike.
        QVERIFY(!readAll(QString::fromUtf8(file)).contains("[HTML súgó]"));
        // With the section gone, its keys read as the default.
        QCOMPARE(QByteArray(D_IniKiS(f, "HTML súgó", "1", "?")), QByteArray("?"));
        QCOMPARE(lines(D_WebHelpGet(f, "CSS")), (QStringList{"http://b/"}));
        QCOMPARE(D_WebHelpAdd(f, "HTML súgó", "http://e/"), 1);
        QCOMPARE(lines(D_WebHelpGet(f, "HTML súgó")), (QStringList{"http://e/"}));
        // Clearing a section that doesn't exist still returns 1.
        QCOMPARE(D_WebHelpDel(f, "nincs ilyen", ""), 1);

        // Taking out the last entry leaves no empty key and no section.
        QCOMPARE(D_WebHelpDel(f, "CSS", "http://b/"), 1);
        QCOMPARE(QByteArray(D_WebHelpGet(f, "CSS")), QByteArray());
        QVERIFY(!readAll(QString::fromUtf8(file)).contains("[CSS]"));
        // Removing CSS leaves the other section untouched.
        QCOMPARE(lines(D_WebHelpGet(f, "HTML súgó")), (QStringList{"http://e/"}));
    }

    void webHelpListEndsAtFirstEmptyKey()
    {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QString path = tmp.path() + "/webhelp.ini";
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // Section A has an empty key 2, and section B has no key 1.
        out.write("[A]\r\n1=http://x/\r\n2=\r\n3=http://z/\r\n[B]\r\n2=http://y/\r\n");
        out.close();
        const QByteArray file = path.toUtf8();
        QCOMPARE(lines(D_WebHelpGet(file.constData(), "a")), (QStringList{"http://x/"}));
        // B lists nothing because its numbering doesn't start at 1.
        QCOMPARE(QByteArray(D_WebHelpGet(file.constData(), "B")), QByteArray());
        // A new entry goes under the first empty key.
        QCOMPARE(D_WebHelpAdd(file.constData(), "A", "http://n/"), 1);
        // Add fills the empty key 2 rather than using the next number after 3.
        QCOMPARE(QByteArray(D_IniKiS(file.constData(), "A", "2", "?")), QByteArray("http://n/"));
    }

    void webHelpWriteFailure()
    {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        // A plain file sits where the list file's folder should be.
        QFile blocker(tmp.path() + "/file");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The parent of the list file is a file: nothing can be written.
        const QByteArray file = (tmp.path() + "/file/webhelp.ini").toUtf8();
        // A failed write returns 0, and nothing can be read back.
        QCOMPARE(D_WebHelpAdd(file.constData(), "A", "http://x/"), 0);
        QCOMPARE(QByteArray(D_WebHelpGet(file.constData(), "A")), QByteArray());
    }

    void helpPages()
    {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        // The canonical path is used, so results compare equal even when the temporary folder sits
        // behind a symbolic link.
        const QString root = QFileInfo(tmp.path()).canonicalFilePath();
        const QString help = root + "/help";
        QVERIFY(QDir().mkpath(help + "/sub"));
        // The files are empty: only their existence matters. 12.htm serves the numeric lookup, and
        // outside.html lies outside the help folder.
        for (const QString &name : {help + "/index.html", help + "/page.html", help + "/sub/x.htm",
                                    help + "/12.htm", root + "/outside.html"}) {
            QFile f(name);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const QByteArray dir = help.toUtf8();
        const QByteArray page = (help + "/page.html").toUtf8();
        // Builds the expected result: a fully encoded file URL, with an optional fragment.
        auto url = [](const QString &path, const QString &anchor = QString()) {
            QUrl u = QUrl::fromLocalFile(path);
            if (!anchor.isEmpty())
                u.setFragment(anchor);
            return u.toString(QUrl::FullyEncoded);
        };
        // A null result prints as "<null>", so it stays distinct from an empty string in failure
        // messages.
        auto name = [](const char *r) { return r ? QString::fromUtf8(r) : QStringLiteral("<null>"); };

        // An empty or null topic gives the folder's index.html.
        QCOMPARE(name(D_CHMName(dir.constData(), "")), url(help + "/index.html"));
        QCOMPARE(name(D_CHMName(dir.constData(), nullptr)), url(help + "/index.html"));
        // Text after # becomes the URL fragment.
        QCOMPARE(name(D_CHMName(dir.constData(), "page.html#fonts")),
                 url(help + "/page.html", "fonts"));
        // Everything up to and including "::" is dropped, leaving the path within the help folder.
        QCOMPARE(name(D_CHMName(dir.constData(), "kalamo.chm::/page.html")),
                 url(help + "/page.html"));
        // Backslashes act as separators, and a leading one still resolves inside the help folder.
        QCOMPARE(name(D_CHMName(dir.constData(), "\\sub\\x.htm")), url(help + "/sub/x.htm"));
        // The entry page itself, with its neighbours as topics.
        QCOMPARE(name(D_CHMName(page.constData(), "")), url(help + "/page.html"));
        // When the help path is a page, topics resolve against that page's folder.
        QCOMPARE(name(D_CHMName(page.constData(), "sub/x.htm")), url(help + "/sub/x.htm"));
        // A number is looked up as a page file named after it; 12.htm exists here.
        QCOMPARE(name(D_CHMID(dir.constData(), 12)), url(help + "/12.htm"));

        // With no file for 13, the expected name is 13.html.
        QCOMPARE(name(D_CHMID(dir.constData(), 13)), url(help + "/13.html"));

        // A missing page is still named: the help window reports it.
        QCOMPARE(name(D_CHMName(dir.constData(), "nincs.html#a")), url(help + "/nincs.html", "a"));

        // Missing help, a folder as topic, or a topic leading out of the help folder.
        const QByteArray missing = (root + "/nincs").toUtf8();
        // A help folder that doesn't exist, or a null help path, gives null.
        QCOMPARE(name(D_CHMName(missing.constData(), "page.html")), QStringLiteral("<null>"));
        QCOMPARE(name(D_CHMName(nullptr, "page.html")), QStringLiteral("<null>"));
        QCOMPARE(name(D_CHMID(missing.constData(), 1)), QStringLiteral("<null>"));
        // A topic that climbs out of the help folder gives null, even through a subfolder.
        QCOMPARE(name(D_CHMName(dir.constData(), "../outside.html")), QStringLiteral("<null>"));
        QCOMPARE(name(D_CHMName(dir.constData(), "sub/../../outside.html")),
                 QStringLiteral("<null>"));
        // A topic that names a folder gives null.
        QCOMPARE(name(D_CHMName(dir.constData(), "sub")), QStringLiteral("<null>"));
        QVERIFY(QFile::link(root + "/outside.html", help + "/escape.html"));
        // A link inside the help folder that points outside it also gives null, so the check
        // follows links.
        QCOMPARE(name(D_CHMName(dir.constData(), "escape.html")), QStringLiteral("<null>"));

        // Without index.html the folder's entry page is index.htm.
        QVERIFY(QFile::rename(help + "/index.html", help + "/index.htm"));
        // The fallback entry page is index.htm.
        QCOMPARE(name(D_CHMName(dir.constData(), "")), url(help + "/index.htm"));
    }
};

// Runs the cases without a GUI application. The moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(TstVocab)
#include "tst_vocab.moc"
