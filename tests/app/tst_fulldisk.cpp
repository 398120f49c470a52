// Every writer of the program on a full disk: a small tmpfs filled to the
// brim, then each writer asked to write contents of every size class (empty,
// a few bytes, one page, more than any write buffer).  A write that needs
// room fails, names the full disk, leaves the old file byte for byte and
// leaves no temporary file behind; a write that needs no room succeeds.
#include "tests/support/fulldisk.h"
#include "tests/support/testsupport.h"

#include "core/docfile.h"
#include "core/recoveryfile.h"
#include "editing/abbrev.h"
#include "editing/spell/spellservice.h"
#include "editing/table/tablefile.h"
#include "editing/table/tablemodel.h"
#include "editing/templates/codetemplates.h"
#include "tools/files/filerules.h"
#include "varnel/profile_core.h"
#include "varnel/safefile.h"

#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace kalamo;
using namespace kalamo::test;

namespace {

// The old content every writer's file has before the disk fills.
const QByteArray kOld = "[a]\r\nk=old\r\n";

// A writer: writes content of about `size` bytes to `path`; false with a
// Hungarian reason when it failed.  `scratch` is a roomy folder for its inputs.
using Writer = std::function<bool(const QString &path, int size, const QString &scratch, QString *reason)>;

struct NamedWriter
{
    const char *name;
    Writer write;
};

QString textOf(int size)
{
    QString t;
    for (int i = 0; i < size; ++i)
        t += QChar(u"abcdefghij\u0151"[i % 11]);
    return t.left(size);
}

const QList<NamedWriter> &writers()
{
    static const QList<NamedWriter> list = {
        {"document", [](const QString &path, int size, const QString &, QString *reason) {
             return writeFileAtomically(path, QByteArray(size, 'd'), reason);
         }},
        {"recovery", [](const QString &path, int size, const QString &, QString *reason) {
             RecoveryRecord r;
             r.name = QStringLiteral("a.html");
             r.taken = QDateTime::currentDateTimeUtc();
             r.editorBytes = QByteArray(size, 'r');
             return writeRecoveryFile(path, r, reason);
         }},
        {"table", [](const QString &path, int size, const QString &, QString *reason) {
             TableModel cells;
             cells.resize(1, 1);
             cells.setText(0, 0, textOf(size));
             return TableFile::write(path, TableSettings(), cells, reason);
         }},
        {"spreadsheet", [](const QString &path, int size, const QString &, QString *reason) {
             TableModel cells;
             cells.resize(1, 1);
             cells.setText(0, 0, textOf(qMin(size, SpreadsheetFile::kMaxTextChars)));
             return SpreadsheetFile::write(path, cells, reason);
         }},
        {"configuration", [](const QString &path, int size, const QString &, QString *reason) {
             ini::Document doc;
             if (size > 0)
                 doc.setValue(QStringLiteral("a"), QStringLiteral("k"), textOf(size));
             return ini::writeFile(path, doc, reason).isEmpty();
         }},
        {"program list", [](const QString &path, int size, const QString &, QString *reason) {
             return writeProgramTextFile(path, textOf(size), reason);
         }},
        {"code templates", [](const QString &path, int size, const QString &, QString *reason) {
             return writeTemplateFile(path, textOf(size).toUtf8(), reason);
         }},
        {"personal words", [](const QString &path, int size, const QString &, QString *reason) {
             PersonalList words;
             words.load(path);
             if (size > 0)
                 words.add(textOf(size));
             return words.save(reason);
         }},
        {"file copy", [](const QString &path, int size, const QString &scratch, QString *reason) {
             const QString source = scratch + QStringLiteral("/source");
             if (!writeFile(source, QByteArray(size, 'c')))
                 return false;
             return copyReplacing(source, path, reason);
         }},
        {"streamed download", [](const QString &path, int size, const QString &, QString *reason) {
             AtomicFile f(path);
             bool ok = f.open();
             const QByteArray chunk(1000, 's');
             for (int done = 0; ok && done < size; done += chunk.size())
                 ok = f.write(chunk.left(qMin<int>(chunk.size(), size - done)));
             ok = ok && f.commit();
             if (!ok && reason)
                 *reason = f.errorString();
             return ok;
         }},
    };
    return list;
}

} // namespace

class TstFullDisk : public QObject
{
    Q_OBJECT

private slots:
    void writerOnFullDisk_data()
    {
        QTest::addColumn<int>("writer");
        QTest::addColumn<int>("size");
        const QList<QPair<const char *, int>> sizes = {
            {"empty", 0}, {"a few bytes", 5}, {"one page", 4096}, {"larger than the buffer", 100000}};
        for (int w = 0; w < writers().size(); ++w)
            for (const auto &s : sizes)
                QTest::addRow("%s, %s", writers()[w].name, s.first) << w << s.second;
    }
    void writerOnFullDisk()
    {
        QFETCH(int, writer);
        QFETCH(int, size);
        const Writer &write = writers()[writer].write;
        QTemporaryDir dir;
        QVERIFY(dir.isValid());

        // What the writer makes of the content where there is room.
        const QString roomy = dir.filePath("roomy/file");
        QVERIFY(writeFile(roomy, kOld));
        QString reason;
        QVERIFY2(write(roomy, size, dir.path(), &reason), qPrintable(reason));
        const QByteArray expected = readFile(roomy);

        FullDisk disk(dir.filePath("full"));
        if (!disk.mounted())
            QSKIP(qPrintable(disk.skipReason()));
        const QString path = disk.folder() + "/file";
        QVERIFY(writeFile(path, kOld));
        QVERIFY(disk.fill());

        reason.clear();
        const bool ok = write(path, size, dir.path(), &reason);
        const QByteArray after = readFile(path);
        QCOMPARE(disk.files(), QStringList{"file"});
        if (expected.isEmpty() || expected == kOld) {
            // Nothing to store: no room needed.
            QVERIFY2(ok, qPrintable(reason));
            QCOMPARE(after, expected);
        } else {
            QVERIFY(!ok);
            QCOMPARE(after, kOld);
            QVERIFY2(reason.contains(QString::fromUtf8("Betelt a lemez")), qPrintable(reason));
        }
    }
};

QTEST_MAIN(TstFullDisk)
#include "tst_fulldisk.moc"
