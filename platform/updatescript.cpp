/*
 * Applies a pending Data/update.bat by interpreting a small batch-file subset itself instead of
 * handing it to a shell. applyPending reads the script, renames it to update.bat.failed before
 * running it, normalises line ends and passes the lines to run; the Interpreter indexes command
 * lines and labels, then steps through them, accepting only echo, del, ren/rename, if exist … goto
 * and a quoted call of Data/restart.bat. Every path goes through resolve, which keeps actions
 * below the program directory, and steps, jumps and log lines are capped. A script that ran to its
 * end is deleted; one that stopped early stays as update.bat.failed.
 */
#include "platform/updatescript.h"

#include "varnel/safefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <vector>

#include <cstdio>
#include <sys/stat.h>

namespace kalamo {

namespace {

// One word of a line; a quoted word is never taken as a command name or a switch.
struct Token
{
    QString text;
    bool quoted = false;
};

// Splits a line into blank-separated words and "quoted" words.  Characters
// that chain or redirect commands in a batch file are refused outside quotes;
// inside quotes every character except '"' is taken literally.
std::optional<QList<Token>> tokenize(const QString &line, QString *why)
{
    // Refused only in bare words: del a&b is refused, while del "a&b" names a file called a&b.
    static const QString special = QStringLiteral("&|<>^%()!");
    QList<Token> out;
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (i < n) {
        const QChar c = line.at(i);
        if (c.isSpace()) {
            ++i;
            continue;
        }
        Token t;
        // Example: "a b" c gives the quoted word a b and the bare word c; "a"b is refused because
        // the closing quote is not followed by a blank.
        if (c == QLatin1Char('"')) {
            const qsizetype end = line.indexOf(QLatin1Char('"'), i + 1);
            if (end < 0) {
                *why = QStringLiteral("lezáratlan idézőjel");
                return std::nullopt;
            }
            t.text = line.mid(i + 1, end - i - 1);
            t.quoted = true;
            i = end + 1;
            if (i < n && !line.at(i).isSpace()) {
                *why = QStringLiteral("hibás idézőjelezés");
                return std::nullopt;
            }
        } else {
            const qsizetype start = i;
            while (i < n && !line.at(i).isSpace()) {
                const QChar d = line.at(i);
                // A quote inside a bare word, as in a"b, is refused rather than joined.
                if (d == QLatin1Char('"')) {
                    *why = QStringLiteral("hibás idézőjelezés");
                    return std::nullopt;
                }
                if (special.contains(d)) {
                    *why = QStringLiteral("tiltott karakter: %1").arg(d);
                    return std::nullopt;
                }
                ++i;
            }
            t.text = line.mid(start, i - start);
        }
        out.append(t);
    }
    // A line with any non-blank character yields at least one token, which step relies on for
    // t.at(0).
    return out;
}

// The longest part of a script line copied into the log.
constexpr qsizetype kMaxLoggedLine = 300;

// One script run, built by UpdateScript::run: the lines, the program directory in lexical and
// link-resolved form, the indexes from index() and the counters of the Result.
class Interpreter
{
public:
    Interpreter(const QStringList &lines, const QString &programDir)
        : m_lines(lines)
    {
        m_progClean = QDir::cleanPath(QDir(programDir).absolutePath());
        // Empty when the directory cannot be reached; run then refuses the whole script.
        m_progCanon = QFileInfo(m_progClean).canonicalFilePath();
        index();
    }

    UpdateScript::Result run()
    {
        if (m_progCanon.isEmpty()) {
            m_result.log << QStringLiteral("Frissítés: a programkönyvtár nem érhető el: %1").arg(m_progClean);
            // Every line counts as refused here, blank and comment lines included.
            m_result.refused = static_cast<int>(m_lines.size());
            m_result.stoppedEarly = true;
            return m_result;
        }
        int steps = 0;
        // Starts at the first command line; with no command at all this is n and the loop is
        // skipped.
        qsizetype pc = m_nextCommand.at(0);
        const qsizetype n = m_lines.size();
        while (pc < n) {
            // Steps count executed lines, repeats through goto included.
            if (++steps > UpdateScript::kMaxSteps) {
                ++m_result.refused;
                log(pc, QStringLiteral("a futás túl hosszú, leállítva"));
                m_result.stoppedEarly = true;
                break;
            }
            const std::optional<qsizetype> next = step(pc);
            if (!next) {
                m_result.stoppedEarly = true;
                break;
            }
            // next may be n, after the last line; the extra slot of m_nextCommand maps it to n and
            // the loop ends.
            pc = m_nextCommand.at(*next);
        }
        if (m_unlogged > 0)
            m_result.log << QStringLiteral("Frissítés (update.bat): további %1 elutasított sor, ezeket "
                                           "nem naplóztam egyenként")
                                .arg(m_unlogged);
        return m_result;
    }

private:
    // Labels match regardless of case, so :End and goto end meet.
    static QString labelKey(const QString &label) { return label.toCaseFolded(); }

    // One pass over the script: which lines are commands, where the next
    // command after each line is, and where each label stands.
    void index()
    {
        const qsizetype n = m_lines.size();
        m_nextCommand.resize(n + 1);
        m_nextCommand[n] = n;
        std::vector<bool> command(size_t(n), false);
        for (qsizetype i = 0; i < n; ++i) {
            const QString t = m_lines.at(i).trimmed();
            if (t.isEmpty())
                continue;
            if (t.startsWith(QLatin1Char(':'))) {
                // The name is the first word after the colon: ":loop again" gives loop.
                const QString name = t.mid(1).section(QLatin1Char(' '), 0, 0).trimmed();
                // Lines are appended in ascending order, which findLabel's binary search needs.
                m_labels[labelKey(name)].append(i);
                continue;
            }
            const QString firstWord = t.section(QLatin1Char(' '), 0, 0).toLower();
            // rem comments, with or without @, are neither commands nor labels.
            if (firstWord == QLatin1String("rem") || firstWord == QLatin1String("@rem"))
                continue;
            command[size_t(i)] = true;
        }
        // Backward pass; example: lines "", ":top", "del a", "rem x" give 2, 2, 2, 4 and 4 for the
        // extra slot.
        for (qsizetype i = n - 1; i >= 0; --i)
            m_nextCommand[i] = command[size_t(i)] ? i : m_nextCommand[i + 1];
    }

    void log(qsizetype index, const QString &what)
    {
        // Once the log holds kMaxLogLines entries, later messages only raise m_unlogged, reported
        // once by run.
        if (m_result.log.size() >= UpdateScript::kMaxLogLines) {
            ++m_unlogged;
            return;
        }
        QString text = m_lines.at(index).trimmed();
        if (text.size() > kMaxLoggedLine)
            text = text.left(kMaxLoggedLine) + QStringLiteral("…");
        // Line numbers in the log are one-based.
        m_result.log << QStringLiteral("Frissítés (update.bat, %1. sor): %2 – %3")
                            .arg(index + 1)
                            .arg(what, text);
    }

    void refuse(qsizetype index, const QString &why)
    {
        ++m_result.refused;
        log(index, QStringLiteral("elutasítva (%1)").arg(why));
    }

    static bool isInside(const QString &path, const QString &dir)
    {
        // Strictly below dir: with dir /opt/k, /opt/k/a is inside, while /opt/k itself and /opt/kx
        // are not.
        return path.startsWith(dir + QLatin1Char('/')) && path.size() > dir.size() + 1;
    }

    // Resolves a script path to the entry it names inside the program
    // directory: the parent folder with symbolic links resolved, the last
    // component as written (a link is acted on as a link).  Empty when the
    // path leaves the program directory.
    QString resolve(const QString &raw, QString *why) const
    {
        QString p = raw;
        // Windows-style paths are accepted: Data\new.txt names Data/new.txt.
        p.replace(QLatin1Char('\\'), QLatin1Char('/'));
        // Wildcards and NUL are refused since each command acts on exactly one entry.
        if (p.isEmpty() || p.contains(QLatin1Char('*')) || p.contains(QLatin1Char('?'))
            || p.contains(QChar(0))) {
            *why = QStringLiteral("érvénytelen útvonal");
            return QString();
        }
        if (!QDir::isAbsolutePath(p))
            p = m_progClean + QLatin1Char('/') + p;
        const QString clean = QDir::cleanPath(p);
        // Either form may lead, so an absolute path written through the given directory or through
        // its resolved form passes.
        if (!isInside(clean, m_progClean) && !isInside(clean, m_progCanon)) {
            *why = QStringLiteral("a programkönyvtáron kívüli útvonal");
            return QString();
        }
        const QFileInfo fi(clean);
        const QString name = fi.fileName();
        if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) {
            *why = QStringLiteral("érvénytelen útvonal");
            return QString();
        }
        // Catches a folder link below the program directory that points outside it, e.g. Data
        // linked to /tmp makes Data/x refused.
        const QString parentCanon = QFileInfo(fi.path()).canonicalFilePath();
        if (parentCanon.isEmpty()) {
            // The folder does not exist: nothing can be there.  Keep the
            // lexical form, it was checked above.
            return clean;
        }
        if (parentCanon != m_progCanon && !isInside(parentCanon, m_progCanon)) {
            *why = QStringLiteral("a programkönyvtáron kívülre mutató hivatkozás");
            return QString();
        }
        // Built from the resolved parent, so the restart check can compare it with m_progCanon.
        return parentCanon + QLatin1Char('/') + name;
    }

    static bool entryExists(const QString &path)
    {
        const QFileInfo fi(path);
        // exists follows links, so a dangling link is counted through isSymLink.
        return fi.exists() || fi.isSymLink();
    }

    // The first line of that label after `from`, else the first one before
    // it (the search goes on from the top, as a batch file's goto does).
    std::optional<qsizetype> findLabel(const QString &label, qsizetype from) const
    {
        const auto it = m_labels.constFind(labelKey(label));
        if (it == m_labels.cend() || it->isEmpty())
            return std::nullopt;
        const QList<qsizetype> &at = *it;
        const auto after = std::upper_bound(at.cbegin(), at.cend(), from);
        return after != at.cend() ? *after : at.first();
    }

    // Executes one line; returns the index of the next line, or nothing to
    // end the script.
    std::optional<qsizetype> step(qsizetype pc)
    {
        // Only command lines come here (see index()).
        const QString line = m_lines.at(pc).trimmed();
        const qsizetype next = pc + 1;

        QString why;
        const std::optional<QList<Token>> toks = tokenize(line, &why);
        if (!toks) {
            refuse(pc, why);
            return next;
        }
        const QList<Token> &t = *toks;
        // A quoted first word matches no command name, only the restart call below.
        const QString cmd = t.at(0).quoted ? QString() : t.at(0).text.toLower();

        // Echo lines have no effect and count neither as applied nor as refused.
        if (cmd == QLatin1String("@echo") || cmd == QLatin1String("echo")
            || cmd == QLatin1String("@echo.") || cmd == QLatin1String("echo."))
            return next;

        if (cmd == QLatin1String("del")) {
            // Accepted forms: del path and del path /q; a bare path starting with / would read as
            // a switch, so an absolute path must be quoted.
            if (t.size() < 2 || t.size() > 3
                || (t.size() == 3 && (t.at(2).quoted || t.at(2).text.compare(QLatin1String("/q"), Qt::CaseInsensitive) != 0))
                || (!t.at(1).quoted && t.at(1).text.startsWith(QLatin1Char('/')))) {
                refuse(pc, QStringLiteral("ismeretlen formátum"));
                return next;
            }
            doDelete(pc, t.at(1).text);
            return next;
        }

        if (cmd == QLatin1String("ren") || cmd == QLatin1String("rename")) {
            if (t.size() != 3) {
                refuse(pc, QStringLiteral("ismeretlen formátum"));
                return next;
            }
            doRename(pc, t.at(1).text, t.at(2).text);
            return next;
        }

        if (cmd == QLatin1String("if")) {
            // Form: if exist <path> goto <label>; only the path may be quoted.
            if (t.size() != 5 || t.at(1).quoted || t.at(3).quoted || t.at(4).quoted
                || t.at(1).text.compare(QLatin1String("exist"), Qt::CaseInsensitive) != 0
                || t.at(3).text.compare(QLatin1String("goto"), Qt::CaseInsensitive) != 0) {
                refuse(pc, QStringLiteral("ismeretlen formátum"));
                return next;
            }
            const QString target = resolve(t.at(2).text, &why);
            if (target.isEmpty()) {
                refuse(pc, why);
                return next;
            }
            // A missing entry falls through to the next line without using a jump.
            if (!entryExists(target))
                return next;
            // Counts the jumps taken from this if line; past kMaxJumpsPerLine the line falls
            // through, ending a loop that never ends on its own.
            int &jumps = m_jumps[pc];
            if (jumps >= UpdateScript::kMaxJumpsPerLine) {
                ++m_result.refused;
                log(pc, QStringLiteral("az ismétlés nem ér véget, kihagyva"));
                return next;
            }
            ++jumps;
            QString label = t.at(4).text;
            // Both goto :end and goto end are accepted.
            if (label.startsWith(QLatin1Char(':')))
                label.remove(0, 1);
            const std::optional<qsizetype> dest = findLabel(label, pc);
            if (!dest) {
                ++m_result.refused;
                log(pc, QStringLiteral("a címke nem található, a végrehajtás leáll"));
                // A missing label ends the whole script and marks it stopped early.
                return std::nullopt;
            }
            // Execution resumes after the label line; run then skips ahead to the next command.
            return *dest + 1;
        }

        // The update script ends by calling the restart script; the program
        // applies the update itself and simply goes on starting.
        if (t.size() == 1 && t.at(0).quoted) {
            const QString target = resolve(t.at(0).text, &why);
            if (!target.isEmpty()
                && target == m_progCanon + QStringLiteral("/Data/restart.bat"))
                return next;
        }

        refuse(pc, QStringLiteral("ismeretlen parancs"));
        return next;
    }

    void doDelete(qsizetype pc, const QString &raw)
    {
        QString why;
        const QString target = resolve(raw, &why);
        if (target.isEmpty()) {
            refuse(pc, why);
            return;
        }
        const QFileInfo fi(target);
        // An absent entry is no error: nothing is done and nothing is counted.
        if (!fi.exists() && !fi.isSymLink())
            return;
        // isDir follows links, so a link to a folder passes this check and goes to QFile::remove.
        if (fi.isDir() && !fi.isSymLink()) {
            refuse(pc, QStringLiteral("könyvtárat nem törlök"));
            return;
        }
        if (!QFile::remove(target)) {
            ++m_result.refused;
            log(pc, QStringLiteral("nem sikerült törölni"));
            return;
        }
        ++m_result.applied;
    }

    void doRename(qsizetype pc, const QString &rawFrom, const QString &newName)
    {
        QString why;
        const QString from = resolve(rawFrom, &why);
        if (from.isEmpty()) {
            refuse(pc, why);
            return;
        }
        // The new name must be a single plain name, so a rename never moves the entry to another
        // folder.
        if (newName.isEmpty() || newName.contains(QLatin1Char('/'))
            || newName.contains(QLatin1Char('\\')) || newName == QLatin1String(".")
            || newName == QLatin1String("..") || newName.contains(QLatin1Char('*'))
            || newName.contains(QLatin1Char('?')) || newName.contains(QChar(0))) {
            refuse(pc, QStringLiteral("az új név nem egyszerű állománynév"));
            return;
        }
        const QFileInfo fi(from);
        if (!fi.exists() && !fi.isSymLink()) {
            ++m_result.refused;
            log(pc, QStringLiteral("az átnevezendő állomány nem található"));
            return;
        }
        // The target stays in the source's folder as resolved.
        const QString to = fi.path() + QLatin1Char('/') + newName;
        // An existing target, a dangling link too, is refused, so nothing is overwritten.
        if (entryExists(to)) {
            ++m_result.refused;
            log(pc, QStringLiteral("a célállomány már létezik"));
            return;
        }
        if (!QFile::rename(from, to)) {
            ++m_result.refused;
            log(pc, QStringLiteral("nem sikerült átnevezni"));
            return;
        }
        ++m_result.applied;
    }

    QStringList m_lines;
    QString m_progClean;
    QString m_progCanon;
    // If-line index to the number of jumps taken from it.
    QHash<qsizetype, int> m_jumps;
    QHash<QString, QList<qsizetype>> m_labels; // case-folded name -> lines, ascending
    QList<qsizetype> m_nextCommand;            // line -> first command line at or after it
    // Messages dropped once the log was full.
    int m_unlogged = 0;
    UpdateScript::Result m_result;
};

} // namespace

UpdateScript::Result UpdateScript::run(const QStringList &lines, const QString &programDir)
{
    Interpreter in(lines, programDir);
    return in.run();
}

namespace {

bool entryPresent(const QString &path)
{
    // lstat looks at the entry itself, so a dangling link counts as present.
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// Renames the entry itself (a link stays a link), replacing an older copy.
bool renameEntry(const QString &from, const QString &to)
{
    // On the same file system rename replaces an existing target, so a new update.bat.failed
    // replaces an older one.
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

} // namespace

UpdateScript::Result UpdateScript::applyPending(const QString &programDir)
{
    Result res;
    const QString path = QDir(programDir).absoluteFilePath(QStringLiteral("Data/update.bat"));
    const QString aside = path + QStringLiteral(".failed");
    // No script: the Result stays all zero with found false.
    if (!entryPresent(path))
        return res;
    res.found = true;

    auto finish = [&] {
        // True when nothing is left under the name update.bat, renamed or deleted.
        res.removed = !entryPresent(path);
        if (!res.removed)
            res.log << QStringLiteral("Frissítés: az update.bat nem törölhető és nem nevezhető át: %1").arg(path);
        return res;
    };
    // A script that is not run (to its end) is kept as update.bat.failed.
    auto putAside = [&](const QString &why) {
        res.stoppedEarly = true;
        res.log << QStringLiteral("Frissítés: %1").arg(why);
        // Renamed aside if possible, else deleted; if both fail, finish reports it and no notice
        // is set.
        if (entryPresent(path) && !renameEntry(path, aside)) {
            if (!QFile::remove(path))
                return finish();
        }
        // setAside is filled only when the aside file really exists.
        if (entryPresent(aside)) {
            res.setAside = aside;
            res.log << QStringLiteral("Frissítés: a parancsfájlt félretettem: %1").arg(aside);
        }
        QString sentence = why;
        // why is never empty at its callers, so its first letter can be capitalised.
        sentence[0] = sentence.at(0).toUpper();
        res.notice = QStringLiteral("A program frissítése nem fejeződött be.\r\n%1\r\n"
                                    "A frissítés parancsfájlját félretettem: %2")
                         .arg(sentence, res.setAside.isEmpty() ? path : res.setAside);
        return finish();
    };

    QString reason;
    const std::optional<QByteArray> bytes =
        readOwnFile(path, FileLimit::Script, &reason, nullptr, LinkPolicy::Refuse);
    if (!bytes)
        return putAside(reason + QStringLiteral(" A frissítést nem hajtottam végre."));
    QStringDecoder dec(QStringDecoder::Utf8);
    QString text = dec.decode(*bytes);
    // Text that is not valid UTF-8 is never run; it is put aside.
    if (dec.hasError())
        return putAside(QStringLiteral("az update.bat nem UTF-8 szöveg, nem hajtom végre: %1").arg(path));

    // Out of the way before it runs: a start that ends while the script runs
    // must not find it again next time.
    if (!renameEntry(path, aside)) {
        res.stoppedEarly = true;
        res.log << QStringLiteral("Frissítés: az update.bat nem nevezhető át (%1), nem hajtom végre: %2")
                       .arg(systemErrorText(errno), path);
        QFile::remove(path);
        return finish();
    }

    // A leading byte order mark would otherwise stick to the first command word.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // CRLF first, then lone CR, so a\r\nb gives two lines, not three.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // A final line break would add an empty last line: "a\nb\n" gives a and b.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    const Result r = run(lines, programDir);
    res.applied = r.applied;
    res.refused = r.refused;
    res.log << r.log;
    // A run that stopped early keeps update.bat.failed and a notice; a full run deletes it.
    if (r.stoppedEarly) {
        res.stoppedEarly = true;
        res.setAside = aside;
        res.log << QStringLiteral("Frissítés: a parancsfájl futása idő előtt leállt; félretettem: %1").arg(aside);
        res.notice = QStringLiteral("A program frissítése nem fejeződött be: a parancsfájl futása idő előtt "
                                    "leállt.\r\nA parancsfájlt félretettem: %1")
                         .arg(aside);
    } else {
        QFile::remove(aside);
    }
    // update.bat itself was renamed before running, so removed is normally true here.
    return finish();
}

} // namespace kalamo
