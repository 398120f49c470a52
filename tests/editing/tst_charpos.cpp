// Character positions (CR LF two, any character one) against the editor's byte positions.
#include "core/doceditor.h"
#include "core/docscintilla.h"
#include "editing/charpos.h"
#include "editing/insertion.h"

#include <QTest>

using namespace kalamo;

class TstCharPos : public QObject
{
    Q_OBJECT

private slots:
    // charIndex counts characters, with CR LF as two; bytePos is the UTF-8 byte offset in the
    // editor. In "árvíz", index 4 ("z") follows á(2) r(1) v(1) í(2), which gives byte 6. A
    // four-byte character counts as one, so "x", the emoji and "y" put index 2 at byte 5.
    void charToByteAndBack_data()
    {
        QTest::addColumn<QByteArray>("utf8");
        QTest::addColumn<int>("charIndex");
        QTest::addColumn<int>("bytePos");
        QTest::newRow("ascii") << QByteArray("abc") << 2 << 2;
        QTest::newRow("accented") << QByteArray("árvíz") << 4 << 6;
        QTest::newRow("crlf counts two") << QByteArray("a\r\nb") << 3 << 3;
        QTest::newRow("after accent and crlf") << QByteArray("á\r\nő") << 3 << 4;
        QTest::newRow("end after crlf") << QByteArray("ű\r\n") << 3 << 4;
        QTest::newRow("lf counts one") << QByteArray("é\nb") << 2 << 3;
        QTest::newRow("cr counts one") << QByteArray("é\rb") << 2 << 3;
        QTest::newRow("four-byte char is one") << QByteArray("x\xF0\x9F\x98\x80y") << 2 << 5;
    }
    // Each row is checked in both directions, so the two conversions must be exact inverses at
    // these points.
    void charToByteAndBack()
    {
        QFETCH(QByteArray, utf8);
        QFETCH(int, charIndex);
        QFETCH(int, bytePos);
        DocEditor ed;
        putIntoEditor(&ed, utf8, DocEol::CrLf);
        QCOMPARE(bytePosOfChar(&ed, charIndex), long(bytePos));
        QCOMPARE(charIndexOfByte(&ed, bytePos), long(charIndex));
    }

    // "ő\r\nú" is 6 bytes (2 + 2 + 2) and 4 characters. Out-of-range character indices clamp to 0
    // and to 6. Moving back 3 characters from byte 6 passes "ú" (one character, 2 bytes) and then
    // CR LF (two characters, 2 bytes), landing on byte 2; larger moves clamp to the document ends.
    // charAtByte at the end returns a null QChar.
    void countsAndClamping()
    {
        DocEditor ed;
        putIntoEditor(&ed, QByteArray("ő\r\nú"), DocEol::CrLf);
        QCOMPARE(editorCharCount(&ed), 4L);
        QCOMPARE(bytePosOfChar(&ed, 99), 6L);
        QCOMPARE(bytePosOfChar(&ed, -3), 0L);
        QCOMPARE(moveByChars(&ed, 6, -3), 2L); // back over CR LF: two characters
        QCOMPARE(moveByChars(&ed, 6, -10), 0L);
        QCOMPARE(moveByChars(&ed, 2, 10), 6L);
        QCOMPARE(textCharCount(QString::fromUtf8("ő\r\nú")), 4L);
        QCOMPARE(textCharCount(QString::fromUtf8("\xF0\x9F\x98\x80")), 1L);
        QCOMPARE(textBetween(&ed, 0, 2), QString::fromUtf8("ő"));
        QCOMPARE(charAtByte(&ed, 4), QChar(u'ú'));
        QCOMPARE(charAtByte(&ed, 6), QChar());
    }

    // `back` is the caret's distance from the end of the text, in characters. The pre template is
    // 15 characters long, so back 8 puts the caret at 7, between the two line breaks. Converted to
    // LF, the text is 13 long and the same caret is back 7. A caret between CR and LF ends up
    // after the single LF, and a back larger than the text shrinks by one for each CR removed (6
    // gives 5).
    void lineEndsOfTemplates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("back");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("expectedBack");
        const QString pre = QStringLiteral("<PRE>\r\n\r\n</pre>");
        QTest::newRow("crlf unchanged") << pre << 8 << int(QsciScintillaBase::SC_EOL_CRLF) << pre << 8;
        QTest::newRow("lf") << pre << 8 << int(QsciScintillaBase::SC_EOL_LF) << QStringLiteral("<PRE>\n\n</pre>") << 7;
        QTest::newRow("cr") << pre << 8 << int(QsciScintillaBase::SC_EOL_CR) << QStringLiteral("<PRE>\r\r</pre>") << 7;
        QTest::newRow("caret at end") << pre << 0 << int(QsciScintillaBase::SC_EOL_LF) << QStringLiteral("<PRE>\n\n</pre>") << 0;
        QTest::newRow("caret at start") << pre << 15 << int(QsciScintillaBase::SC_EOL_LF) << QStringLiteral("<PRE>\n\n</pre>") << 13;
        QTest::newRow("lf template into crlf") << QStringLiteral("a\nb") << 1 << int(QsciScintillaBase::SC_EOL_CRLF)
                                               << QStringLiteral("a\r\nb") << 1;
        QTest::newRow("between cr and lf lands after the break")
            << QStringLiteral("a\r\nb") << 2 << int(QsciScintillaBase::SC_EOL_LF) << QStringLiteral("a\nb") << 1;
        QTest::newRow("caret before the text") << QStringLiteral("a\r\nb") << 6 << int(QsciScintillaBase::SC_EOL_LF)
                                               << QStringLiteral("a\nb") << 5;
    }
    void lineEndsOfTemplates()
    {
        QFETCH(QString, text);
        QFETCH(int, back);
        QFETCH(int, mode);
        QFETCH(QString, expected);
        QFETCH(int, expectedBack);
        int b = back;
        QCOMPARE(adaptLineEnds(text, mode, &b), expected);
        QCOMPARE(b, expectedBack);
    }
};

QTEST_MAIN(TstCharPos)
#include "tst_charpos.moc"
