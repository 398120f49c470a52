#include "platform/updatescript.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>

#include <optional>

namespace kalamo {

namespace {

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
    return out;
}

class Interpreter
{
public:
    Interpreter(const QStringList &lines, const QString &programDir)
        : m_lines(lines)
    {
        m_progClean = QDir::cleanPath(QDir(programDir).absolutePath());
        m_progCanon = QFileInfo(m_progClean).canonicalFilePath();
    }

    UpdateScript::Result run()
    {
        if (m_progCanon.isEmpty()) {
            m_result.log << QStringLiteral("Frissítés: a programkönyvtár nem érhető el: %1").arg(m_progClean);
            m_result.refused = static_cast<int>(m_lines.size());
            return m_result;
        }
        int steps = 0;
        qsizetype pc = 0;
        while (pc < m_lines.size()) {
            if (++steps > UpdateScript::kMaxSteps) {
                log(pc, QStringLiteral("a futás túl hosszú, leállítva"));
                ++m_result.refused;
                break;
            }
            const std::optional<qsizetype> next = step(pc);
            if (!next)
                break;
            pc = *next;
        }
        return m_result;
    }

private:
    void log(qsizetype index, const QString &what)
    {
        m_result.log << QStringLiteral("Frissítés (update.bat, %1. sor): %2 – %3")
                            .arg(index + 1)
                            .arg(what, m_lines.at(index).trimmed());
    }

    void refuse(qsizetype index, const QString &why)
    {
        ++m_result.refused;
        log(index, QStringLiteral("elutasítva (%1)").arg(why));
    }

    static bool isInside(const QString &path, const QString &dir)
    {
        return path.startsWith(dir + QLatin1Char('/')) && path.size() > dir.size() + 1;
    }

    // Resolves a script path to the entry it names inside the program
    // directory: the parent folder with symbolic links resolved, the last
    // component as written (a link is acted on as a link).  Empty when the
    // path leaves the program directory.
    QString resolve(const QString &raw, QString *why) const
    {
        QString p = raw;
        p.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (p.isEmpty() || p.contains(QLatin1Char('*')) || p.contains(QLatin1Char('?'))
            || p.contains(QChar(0))) {
            *why = QStringLiteral("érvénytelen útvonal");
            return QString();
        }
        if (!QDir::isAbsolutePath(p))
            p = m_progClean + QLatin1Char('/') + p;
        const QString clean = QDir::cleanPath(p);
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
        return parentCanon + QLatin1Char('/') + name;
    }

    static bool entryExists(const QString &path)
    {
        const QFileInfo fi(path);
        return fi.exists() || fi.isSymLink();
    }

    std::optional<qsizetype> findLabel(const QString &label, qsizetype from) const
    {
        const qsizetype n = m_lines.size();
        for (qsizetype k = 1; k <= n; ++k) {
            const qsizetype idx = (from + k) % n;
            const QString t = m_lines.at(idx).trimmed();
            if (!t.startsWith(QLatin1Char(':')))
                continue;
            const QString name = t.mid(1).section(QLatin1Char(' '), 0, 0).trimmed();
            if (name.compare(label, Qt::CaseInsensitive) == 0)
                return idx;
        }
        return std::nullopt;
    }

    // Executes one line; returns the index of the next line, or nothing to
    // end the script.
    std::optional<qsizetype> step(qsizetype pc)
    {
        const QString line = m_lines.at(pc).trimmed();
        const qsizetype next = pc + 1;
        if (line.isEmpty() || line.startsWith(QLatin1Char(':')))
            return next;
        const QString firstWord = line.section(QLatin1Char(' '), 0, 0).toLower();
        if (firstWord == QLatin1String("rem") || firstWord == QLatin1String("@rem"))
            return next;

        QString why;
        const std::optional<QList<Token>> toks = tokenize(line, &why);
        if (!toks) {
            refuse(pc, why);
            return next;
        }
        const QList<Token> &t = *toks;
        const QString cmd = t.at(0).quoted ? QString() : t.at(0).text.toLower();

        if (cmd == QLatin1String("@echo") || cmd == QLatin1String("echo")
            || cmd == QLatin1String("@echo.") || cmd == QLatin1String("echo."))
            return next;

        if (cmd == QLatin1String("del")) {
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
            if (!entryExists(target))
                return next;
            int &jumps = m_jumps[pc];
            if (jumps >= UpdateScript::kMaxJumpsPerLine) {
                ++m_result.refused;
                log(pc, QStringLiteral("az ismétlés nem ér véget, kihagyva"));
                return next;
            }
            ++jumps;
            QString label = t.at(4).text;
            if (label.startsWith(QLatin1Char(':')))
                label.remove(0, 1);
            const std::optional<qsizetype> dest = findLabel(label, pc);
            if (!dest) {
                ++m_result.refused;
                log(pc, QStringLiteral("a címke nem található, a végrehajtás leáll"));
                return std::nullopt;
            }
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
        if (!fi.exists() && !fi.isSymLink())
            return;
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
        const QString to = fi.path() + QLatin1Char('/') + newName;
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
    QHash<qsizetype, int> m_jumps;
    UpdateScript::Result m_result;
};

} // namespace

UpdateScript::Result UpdateScript::run(const QStringList &lines, const QString &programDir)
{
    Interpreter in(lines, programDir);
    return in.run();
}

UpdateScript::Result UpdateScript::applyPending(const QString &programDir)
{
    Result res;
    const QString path = QDir(programDir).absoluteFilePath(QStringLiteral("Data/update.bat"));
    const QFileInfo fi(path);
    if (!fi.exists() && !fi.isSymLink())
        return res;
    res.found = true;

    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        res.log << QStringLiteral("Frissítés: az update.bat nem olvasható: %1").arg(path);
    } else {
        // A batch file is small; a huge one is not ours.
        const QByteArray bytes = f.read(4 * 1024 * 1024 + 1);
        f.close();
        QStringDecoder dec(QStringDecoder::Utf8);
        QString text = dec.decode(bytes);
        if (bytes.size() > 4 * 1024 * 1024) {
            res.log << QStringLiteral("Frissítés: az update.bat túl nagy, nem hajtom végre: %1").arg(path);
        } else if (dec.hasError()) {
            res.log << QStringLiteral("Frissítés: az update.bat nem UTF-8 szöveg, nem hajtom végre: %1").arg(path);
        } else {
            if (text.startsWith(QChar(0xFEFF)))
                text.remove(0, 1);
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
            QStringList lines = text.split(QLatin1Char('\n'));
            if (!lines.isEmpty() && lines.last().isEmpty())
                lines.removeLast();
            const Result r = run(lines, programDir);
            res.applied = r.applied;
            res.refused = r.refused;
            res.log << r.log;
        }
    }

    if (!QFile::remove(path) && (QFileInfo(path).exists() || QFileInfo(path).isSymLink()))
        res.log << QStringLiteral("Frissítés: az update.bat nem törölhető: %1").arg(path);
    res.removed = !QFileInfo(path).exists() && !QFileInfo(path).isSymLink();
    return res;
}

} // namespace kalamo
