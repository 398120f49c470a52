/*
 * Runs nm on the built service library and checks its dynamic symbol table. Every defined exported
 * name must start with D_, and each name in a fixed list must be among them. The test skips where
 * nm is not installed and fails if the library is not in the build's binary folder.
 */
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

// The service library's dynamic symbol table: the program binds the D_
// functions by name, and nothing else may leak out of the library.
class TstExports : public QObject
{
    Q_OBJECT
private slots:
    void onlyDFunctionsAreExported()
    {
        const QString nm = QStandardPaths::findExecutable(QStringLiteral("nm"));
        if (nm.isEmpty())
            QSKIP("nm is not installed");
        const QString lib = QStringLiteral(KALAMO_BIN_DIR "/libvarnel.so");
        QVERIFY2(QFileInfo::exists(lib), qPrintable(lib));

        QProcess p;
        // -D reads the dynamic symbol table, and --defined-only leaves out the symbols the library
        // imports, which would not start with D_.
        p.start(nm, {QStringLiteral("-D"), QStringLiteral("--defined-only"), lib});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        QStringList names;
        const QList<QByteArray> out = p.readAllStandardOutput().split('\n');
        for (const QByteArray &line : out) {
            // Each output line reads address, type letter and name. simplified collapses the
            // blanks so the name is the third column, and shorter lines, such as the empty last
            // one, are skipped.
            const QList<QByteArray> cols = line.simplified().split(' ');
            if (cols.size() >= 3)
                names << QString::fromLatin1(cols.at(2));
        }
        // Without this check, output that parsed to nothing would pass the prefix loop.
        QVERIFY(!names.isEmpty());
        for (const QString &name : names)
            QVERIFY2(name.startsWith(QLatin1String("D_")), qPrintable(name));

        const QStringList bound = {
            "D_IniBeS", "D_IniKiS", "D_IniBeLista", "D_IniKiLista", "D_OptBeI", "D_OptBeS",
            "D_OptBeB", "D_OptKiI", "D_OptKiS", "D_OptKiB", "D_SzamAlap", "D_Seps",
            "D_ErvenyesFajlNev", "D_ErvenyesFajlNevRa", "D_LongFileName", "D_ShortFileName",
            "D_TempDir", "D_WinDir", "D_DirCreate", "D_GetWinVersion", "D_ExecuteCommand",
            "D_TagPropList", "D_WebAddress", "D_ProgramWebPage", "D_Pages", "D_CharsetList",
            "D_FontList", "D_ColorToHtml", "D_HtmlToColor", "D_Tipus", "D_Tipus2",
            "D_GetStyleFromInt", "D_SetStyleFromInt", "D_Text", "D_Ansi2Ascii", "D_Ascii2Ansi",
            "D_CHMName", "D_CHMID", "D_WebHelpGet", "D_WebHelpAdd", "D_WebHelpDel"};
        for (const QString &name : bound)
            QVERIFY2(names.contains(name), qPrintable("missing export " + name));
    }
};

QTEST_GUILESS_MAIN(TstExports)
#include "tst_exports.moc"
