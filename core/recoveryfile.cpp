/*
 * Builds, parses and finds recovery files. recoveryFileBytes writes a magic line, percent-encoded
 * key=value header lines and the content; parseRecoveryFile checks and reverses that;
 * writeRecoveryFile makes the folder and writes the bytes atomically. Each running copy names its
 * files with its process id and its start stamp from /proc, and findLeftRecoveryFiles compares the
 * same stamp to skip files whose writer still runs.
 */
#include "core/recoveryfile.h"

#include "varnel/safefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace kalamo {

namespace {

const QByteArray kMagic = "HTML-Kalamo recovery 1";

struct EncodingName
{
    DocEncoding encoding;
    const char *name;
};

// One table serves both directions, so every name encodingName writes is accepted by
// encodingFromName.
constexpr EncodingName kEncodingNames[] = {
    {DocEncoding::Utf8, "utf-8"},       {DocEncoding::Windows1250, "windows-1250"},
    {DocEncoding::Iso8859_2, "iso-8859-2"}, {DocEncoding::Utf16Le, "utf-16le"},
    {DocEncoding::Utf16Be, "utf-16be"}, {DocEncoding::Utf32Le, "utf-32le"},
    {DocEncoding::Utf32Be, "utf-32be"},
};

QByteArray encodingName(DocEncoding e)
{
    for (const EncodingName &n : kEncodingNames)
        if (n.encoding == e)
            return n.name;
    // An encoding that is not in the table is written as utf-8.
    return "utf-8";
}

bool encodingFromName(const QByteArray &name, DocEncoding *out)
{
    for (const EncodingName &n : kEncodingNames)
        if (name == n.name) {
            *out = n.encoding;
            return true;
        }
    return false;
}

QByteArray eolName(DocEol e)
{
    switch (e) {
    case DocEol::Lf: return "lf";
    case DocEol::Cr: return "cr";
    case DocEol::CrLf: break;
    }
    return "crlf";
}

bool eolFromName(const QByteArray &name, DocEol *out)
{
    if (name == "crlf")
        *out = DocEol::CrLf;
    else if (name == "lf")
        *out = DocEol::Lf;
    else if (name == "cr")
        *out = DocEol::Cr;
    else
        return false;
    return true;
}

// Names and paths may hold any character, line ends included.
QByteArray encodeText(const QString &s)
{
    // Spaces and slashes stay readable, while CR and LF are percent-encoded, so no header value
    // can hold the empty line that ends the header.
    return QUrl::toPercentEncoding(s, "/ ");
}

QString decodeText(const QByteArray &b)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(b));
}

// The process's start time in clock ticks since boot (field 22 of its stat
// line); empty when the process does not exist.
QByteArray processStartStamp(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray line = f.read(4096);
    // The command name in parentheses may hold blanks: count after its end.
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return QByteArray();
    // Skipping ") " puts field 3 at index 0, so field 22 is at index 19. The last parenthesis is
    // searched because the name itself may hold one.
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    // Fields after the name start at field 3; the start time is field 22.
    return fields.size() > 19 ? fields[19] : QByteArray();
}

} // namespace

namespace {

// Makes the folder (with `mode`) and the missing ones above it.  0, or the
// errno of the step that failed.
int makeFolder(const QByteArray &dir, mode_t mode)
{
    struct stat st {};
    // An existing path ends the recursion: 0 for a folder, ENOTDIR for anything else.
    if (::stat(dir.constData(), &st) == 0)
        return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    const qsizetype slash = dir.lastIndexOf('/');
    if (slash > 0) {
        // Missing parents are made first with 0777; only the last folder gets `mode`.
        if (const int e = makeFolder(dir.left(slash), 0777))
            return e;
    }
    // EEXIST is accepted because another process may make the folder between the stat and the
    // mkdir.
    if (::mkdir(dir.constData(), mode) != 0 && errno != EEXIST)
        return errno;
    return 0;
}

} // namespace

bool writeRecoveryFile(const QString &file, const RecoveryRecord &r, QString *reason)
{
    const QString folder = QFileInfo(file).absolutePath();
    // The texts are the user's: their folder is the user's alone.
    if (const int e = makeFolder(QFile::encodeName(folder), 0700)) {
        if (reason)
            *reason = QStringLiteral("A mappája nem hozható létre. ") + writeFailureText(e);
        return false;
    }
    return writeAtomically(file, recoveryFileBytes(r), reason);
}

QByteArray recoveryFileBytes(const RecoveryRecord &r)
{
    QByteArray content;
    bool own = false;
    // The document's own bytes are kept only when decoding them back gives exactly the editor's
    // bytes with the same encoding and byte-order mark. A failed encode or any difference stores
    // the editor's bytes instead.
    if (encodeDocument(r.editorBytes, r.format, &content)) {
        const DocBytes back = decodeDocument(content, r.format.eol);
        own = back.exact && back.editorBytes == r.editorBytes && back.format.encoding == r.format.encoding
            && back.format.bom == r.format.bom;
    }
    if (!own)
        content = r.editorBytes;
    QByteArray out;
    out.reserve(content.size() + 512);
    out += kMagic + "\r\n";
    out += "Path=" + encodeText(r.path) + "\r\n";
    out += "Name=" + encodeText(r.name) + "\r\n";
    out += "Caret=" + QByteArray::number(r.caret) + "\r\n";
    out += "Encoding=" + encodingName(r.format.encoding) + "\r\n";
    out += "Bom=" + QByteArray(r.format.bom ? "1" : "0") + "\r\n";
    out += "Eol=" + eolName(r.format.eol) + "\r\n";
    out += "MixedEol=" + QByteArray(r.format.mixedEol ? "1" : "0") + "\r\n";
    out += "Declared=" + QByteArray(r.format.declared ? "1" : "0") + "\r\n";
    out += "Kind=" + QByteArray::number(r.kind) + "\r\n";
    out += "Highlighter=" + QByteArray::number(r.highlighter) + "\r\n";
    out += "Taken=" + r.taken.toUTC().toString(Qt::ISODate).toLatin1() + "\r\n";
    out += "Content=" + QByteArray(own ? "document" : "editor") + "\r\n";
    // Length lets the parser reject a file that was cut off.
    out += "Length=" + QByteArray::number(content.size()) + "\r\n";
    out += "\r\n";
    out += content;
    return out;
}

std::optional<RecoveryRecord> parseRecoveryFile(const QByteArray &bytes)
{
    if (!bytes.startsWith(kMagic + "\r\n"))
        return std::nullopt;
    // The first empty line ends the header; the content after it may hold any bytes, empty lines
    // included.
    const qsizetype end = bytes.indexOf("\r\n\r\n");
    if (end < 0)
        return std::nullopt;
    RecoveryRecord r;
    QByteArray contentKind;
    qint64 length = -1;
    bool ok = true;
    const QList<QByteArray> lines = bytes.left(end).split('\n');
    // Index 0 is the magic line. Unknown keys are skipped, and a line without '=' rejects the
    // file. A bad number, encoding or line end sets ok false, which ends the loop.
    for (qsizetype i = 1; i < lines.size() && ok; ++i) {
        QByteArray line = lines[i];
        if (line.endsWith('\r'))
            line.chop(1);
        const qsizetype eq = line.indexOf('=');
        if (eq < 0)
            return std::nullopt;
        const QByteArray key = line.left(eq), value = line.mid(eq + 1);
        if (key == "Path")
            r.path = decodeText(value);
        else if (key == "Name")
            r.name = decodeText(value);
        else if (key == "Caret")
            r.caret = value.toLongLong(&ok);
        else if (key == "Encoding")
            ok = encodingFromName(value, &r.format.encoding);
        else if (key == "Bom")
            r.format.bom = value == "1";
        else if (key == "Eol")
            ok = eolFromName(value, &r.format.eol);
        else if (key == "MixedEol")
            r.format.mixedEol = value == "1";
        else if (key == "Declared")
            r.format.declared = value == "1";
        else if (key == "Kind")
            r.kind = value.toInt(&ok);
        else if (key == "Highlighter")
            r.highlighter = value.toInt(&ok);
        else if (key == "Taken")
            r.taken = QDateTime::fromString(QString::fromLatin1(value), Qt::ISODate);
        else if (key == "Content")
            contentKind = value;
        else if (key == "Length")
            length = value.toLongLong(&ok);
    }
    const QByteArray content = bytes.mid(end + 4);
    // A missing Length stays -1 and never matches, so a header without it is rejected as well.
    if (!ok || length != content.size())
        return std::nullopt;
    if (contentKind == "editor") {
        r.editorBytes = content;
    } else if (contentKind == "document") {
        // Document content is decoded again with the stored line end, and it must come back exact
        // in the recorded encoding.
        const DocBytes doc = decodeDocument(content, r.format.eol);
        if (!doc.exact || doc.format.encoding != r.format.encoding)
            return std::nullopt;
        r.editorBytes = doc.editorBytes;
    } else {
        return std::nullopt;
    }
    // A caret past the text is pulled back into range: 500 in a 300-byte text becomes 300.
    r.caret = std::clamp<qint64>(r.caret, 0, r.editorBytes.size());
    return r;
}

QString recoveryOwnPrefix()
{
    // Computed once per process. For example, pid 1234 with stamp 567890 gives "1234-567890-".
    static const QString prefix = [] {
        const qint64 pid = qint64(::getpid());
        return QStringLiteral("%1-%2-").arg(pid).arg(QString::fromLatin1(processStartStamp(pid)));
    }();
    return prefix;
}

QList<RecoveryFound> findLeftRecoveryFiles(const QString &folder, QStringList *unreadable)
{
    QList<RecoveryFound> found;
    const QDir dir(folder);
    const QFileInfoList files = dir.entryInfoList({QStringLiteral("*") + QLatin1String(kRecoverySuffix)},
                                                  QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo &fi : files) {
        // "1234-567890-3.rec" splits into three parts; a name with fewer parts is read without the
        // running check.
        const QStringList parts = fi.fileName().split(QLatin1Char('-'));
        if (parts.size() >= 3) {
            bool isNumber = false;
            // A reused process id has another start stamp, so only files of a copy that is really
            // still running, this one included, are skipped. An empty stamp part never matches.
            const qint64 pid = parts[0].toLongLong(&isNumber);
            // A copy still running keeps its own files.
            if (isNumber && !parts[1].isEmpty() && processStartStamp(pid) == parts[1].toLatin1())
                continue;
        }
        // A file that cannot be read within the size cap, or cannot be parsed, goes to unreadable
        // and is not returned.
        const std::optional<QByteArray> bytes = readOwnFile(fi.absoluteFilePath(), kMaxRecoveryFileBytes);
        std::optional<RecoveryRecord> record;
        if (bytes)
            record = parseRecoveryFile(*bytes);
        if (!record) {
            if (unreadable)
                *unreadable << fi.absoluteFilePath();
            continue;
        }
        found.append({fi.absoluteFilePath(), *record});
    }
    // The sort is stable, so files with equal times keep the name order from entryInfoList.
    std::stable_sort(found.begin(), found.end(), [](const RecoveryFound &a, const RecoveryFound &b) {
        return a.record.taken < b.record.taken;
    });
    return found;
}

} // namespace kalamo
