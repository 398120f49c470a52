/*
 * Checks that the help topics declared in the header, the list allHelpTopics returns and the pages
 * shipped under data/help all agree. Each installed page must be a byte-for-byte copy of its
 * source, parse as well-formed XML in UTF-8, and have a title and a UTF-8 meta tag. It must also
 * have no scripts and link only to files inside the help folder, which the contents page links
 * back to. The header is read as text with a regular expression, and the program's sources are
 * scanned line by line for help-topic assignments written as bare numbers or as unknown names.
 */
#include "core/helptopics.h"
#include "platform/programdir.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QTest>
#include <QUrl>
#include <QXmlStreamReader>

using namespace kalamo;
using kalamo::test::builtProgramDir;
using kalamo::test::readFile;

namespace {

// The source copies of the pages; init points ProgramDir at the build, so helpTopicPath() gives
// the installed copies.
const QString kSourceHelp = QStringLiteral(KALAMO_SOURCE_DIR "/data/help/");

// The topic names and numbers as the header declares them.
QHash<QString, int> declaredTopics()
{
    const QString header = QString::fromUtf8(readFile(QStringLiteral(KALAMO_SOURCE_DIR "/core/helptopics.h")));
    // Only the text between "enum HelpTopic" and the first "};" after it is searched.
    const qsizetype start = header.indexOf(QStringLiteral("enum HelpTopic"));
    const qsizetype end = header.indexOf(QStringLiteral("};"), start);
    QHash<QString, int> names;
    // Only entries with an explicit number are caught: "HelpGoto = 12" yields the pair HelpGoto
    // and 12, while an entry that leaves out "= n" is not collected.
    static const QRegularExpression entry(QStringLiteral("\\b(Help[A-Z]\\w*)\\s*=\\s*(\\d+)"));
    auto it = entry.globalMatch(header.mid(start, end - start));
    while (it.hasNext()) {
        const auto m = it.next();
        names.insert(m.captured(1), m.captured(2).toInt());
    }
    return names;
}

// What a page holds that the checks look at.
struct Page
{
    QString error;
    QString title;
    // Set only by a meta element whose charset attribute equals utf-8, ignoring case.
    bool utf8Meta = false;
    // Set by a script, iframe, object or embed element, or by any attribute whose name starts with
    // "on".
    bool script = false;
    QStringList references; // every href and src
};

// The bytes are decoded as strict UTF-8 first and then read as XML, so a page must be well-formed
// markup; element holds the name of the last opened element, and end tags clear it.
Page readPage(const QByteArray &bytes)
{
    Page page;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    if (utf8.hasError())
        page.error = QStringLiteral("not UTF-8");
    QXmlStreamReader xml(text);
    QString element;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            element = xml.name().toString().toLower();
            const QXmlStreamAttributes a = xml.attributes();
            if (element == QLatin1String("meta")
                && a.value(QLatin1String("charset")).compare(QLatin1String("utf-8"), Qt::CaseInsensitive) == 0)
                page.utf8Meta = true;
            if (element == QLatin1String("script") || element == QLatin1String("iframe")
                || element == QLatin1String("object") || element == QLatin1String("embed"))
                page.script = true;
            for (const QXmlStreamAttribute &at : a) {
                const QString n = at.name().toString().toLower();
                if (n == QLatin1String("href") || n == QLatin1String("src"))
                    page.references << at.value().toString();
                if (n.startsWith(QLatin1String("on")))
                    page.script = true;
            }
        } else if (xml.isCharacters() && element == QLatin1String("title")) {
            // Text chunks inside title are added up, each with its outer whitespace trimmed.
            page.title += xml.text().toString().trimmed();
        } else if (xml.isEndElement()) {
            // Clearing on every end tag means text after </title> is never counted toward the
            // title.
            element.clear();
        }
    }
    // A UTF-8 error, found first, keeps its message over a later XML error.
    if (xml.hasError() && page.error.isEmpty())
        page.error = QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
    return page;
}

// The file a reference names inside the help folder; empty for anything
// that leaves it (another scheme, a host, an absolute path, "..").
QString localTarget(const QString &reference)
{
    const QUrl url(reference);
    if (!url.scheme().isEmpty() || !url.host().isEmpty() || reference.startsWith(QLatin1String("//")))
        return QString();
    const QString path = url.path();
    if (path.isEmpty())
        return QStringLiteral("#"); // a place on the same page
    if (path.startsWith(QLatin1Char('/')) || path.contains(QLatin1String("..")) || path.contains(QLatin1Char('\\')))
        return QString();
    return path;
}

} // namespace

class TestHelpTopics : public QObject
{
    Q_OBJECT

private slots:
    void init() { ProgramDir::setPath(builtProgramDir()); }
    void cleanup() { ProgramDir::reset(); }

    // The topics the code names are the topics the program can open, and the
    // shipped pages are exactly those topics' pages.
    void topicsAndPagesAgree()
    {
        const QHash<QString, int> declared = declaredTopics();
        // A lower bound on the count, so a regular expression that silently matches nothing fails
        // here.
        QVERIFY(declared.size() >= 20);
        const QList<int> &all = allHelpTopics();
        const QSet<int> listed(all.cbegin(), all.cend());
        // Turning the list into a set would shrink it if any topic occurred twice.
        QCOMPARE(listed.size(), all.size()); // no topic twice
        QSet<int> values;
        for (auto it = declared.cbegin(); it != declared.cend(); ++it) {
            QVERIFY2(!values.contains(it.value()), qPrintable(it.key() + QStringLiteral(" reuses a number")));
            values.insert(it.value());
            QVERIFY2(listed.contains(it.value()), qPrintable(it.key() + QStringLiteral(" is missing from the list")));
        }
        // Equal sets mean that every listed topic is also declared, on top of the reverse check in
        // the loop.
        QCOMPARE(values, listed);

        QSet<int> shipped;
        const QStringList files = QDir(kSourceHelp).entryList({QStringLiteral("*.html")}, QDir::Files);
        for (const QString &f : files) {
            bool ok = false;
            // "12.html" gives the topic 12; any file whose base name isn't a number fails the
            // check.
            const int n = QFileInfo(f).completeBaseName().toInt(&ok);
            QVERIFY2(ok, qPrintable(f + QStringLiteral(": a page is named by its topic number")));
            shipped.insert(n);
        }
        QCOMPARE(shipped, listed);
    }

    void page_data()
    {
        QTest::addColumn<int>("topic");
        for (int topic : allHelpTopics())
            QTest::addRow("%d", topic) << topic;
    }

    // Every page a command can open is installed, reads as a page of its own
    // (title, UTF-8, nothing from outside, no scripts) and leads back to the
    // contents, which lists it.
    void page()
    {
        QFETCH(int, topic);
        QVERIFY2(helpTopicExists(topic), qPrintable(helpTopicPath(topic)));
        // A page has to sit directly in the help folder, since its links are resolved against that
        // folder.
        QCOMPARE(QFileInfo(helpTopicPath(topic)).absolutePath(), QFileInfo(helpTopicFolder()).absoluteFilePath());
        const QByteArray bytes = readFile(helpTopicPath(topic));
        QCOMPARE(bytes, readFile(kSourceHelp + QStringLiteral("%1.html").arg(topic))); // staged as shipped

        const Page page = readPage(bytes);
        QVERIFY2(page.error.isEmpty(), qPrintable(page.error));
        QVERIFY(!page.title.isEmpty());
        QVERIFY(page.utf8Meta);
        QVERIFY(!page.script);
        QVERIFY(page.references.contains(QStringLiteral("help.css")));
        if (topic != HelpGeneral)
            QVERIFY(page.references.contains(QStringLiteral("0.html")));
        for (const QString &ref : page.references) {
            const QString target = localTarget(ref);
            QVERIFY2(!target.isEmpty(), qPrintable(ref + QStringLiteral(" leaves the help folder")));
            // Links within the same page need no file.
            if (target != QLatin1String("#"))
                QVERIFY2(QFileInfo(QDir(helpTopicFolder()).filePath(target)).isFile(), qPrintable(ref));
        }

        const Page contents = readPage(readFile(helpTopicPath(HelpGeneral)));
        if (topic != HelpGeneral)
            QVERIFY(contents.references.contains(QStringLiteral("%1.html").arg(topic)));
    }

    // Code that sets a help topic names it: a bare number would open a page
    // that nobody keeps, and a new name must be in the list the pages follow.
    void codeNamesItsTopics()
    {
        const QHash<QString, int> declared = declaredTopics();
        const QSet<int> listed(allHelpTopics().cbegin(), allHelpTopics().cend());
        static const QList<QRegularExpression> setters = {
            QRegularExpression(QStringLiteral("\\bhelpPage\\s*=\\s*([^;]+);")),
            QRegularExpression(QStringLiteral("\\bkHelpTopic\\s*=\\s*([^;]+);")),
            QRegularExpression(QStringLiteral("\\bm_helpTopic\\s*=\\s*([^;]+);")),
            QRegularExpression(QStringLiteral("\\bhelpRequested\\(([^)]+)\\);")),
            QRegularExpression(QStringLiteral("\\bopenPanel\\(host,.*,\\s*([-\\w:]+)\\)")),
        };
        // Matches a value that starts with a digit, even after a minus sign or opening
        // parentheses: "5", "-1" and "(3)" all fail.
        static const QRegularExpression number(QStringLiteral("^[-(]*\\d"));
        // A value that is a topic name, with or without the namespace prefix, must be declared and
        // listed; any other expression, such as a variable, passes.
        static const QRegularExpression topicName(QStringLiteral("^(?:kalamo::)?(Help[A-Z]\\w*)$"));
        int found = 0;
        for (const char *folder : {"core", "editing", "tools", "dialogs", "app", "platform"}) {
            QDirIterator it(QStringLiteral(KALAMO_SOURCE_DIR "/") + QLatin1String(folder),
                            {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                // The scan works line by line, so an assignment split across lines is not seen.
                const QStringList lines = QString::fromUtf8(readFile(path)).split(QLatin1Char('\n'));
                for (int i = 0; i < lines.size(); ++i) {
                    for (const QRegularExpression &setter : setters) {
                        const auto m = setter.match(lines[i]);
                        if (!m.hasMatch())
                            continue;
                        ++found;
                        const QString value = m.captured(1).trimmed();
                        const QString where = QStringLiteral("%1:%2: %3").arg(path).arg(i + 1).arg(value);
                        QVERIFY2(!number.match(value).hasMatch(), qPrintable(where));
                        const auto name = topicName.match(value);
                        if (name.hasMatch()) {
                            QVERIFY2(declared.contains(name.captured(1)), qPrintable(where));
                            QVERIFY2(listed.contains(declared.value(name.captured(1))), qPrintable(where));
                        }
                    }
                }
            }
        }
        // At least 20 matches are required, so patterns that have drifted out of step with the
        // code fail the test instead of passing empty.
        QVERIFY2(found >= 20, qPrintable(QString::number(found)));
    }
};

QTEST_GUILESS_MAIN(TestHelpTopics)
#include "tst_helptopics.moc"
