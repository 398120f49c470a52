#include "varnel/varnel.h"
#include "varnel/profile_core.h"

#include <QByteArray>
#include <QFile>
#include <QString>

using kalamo::ini::Document;

namespace {

// Texts handed back to the caller live here until the next call.
const char *hold(const QString &text)
{
    thread_local QByteArray buffer;
    buffer = text.toUtf8();
    return buffer.constData();
}

const char *holdError(const QString &text)
{
    thread_local QByteArray error;
    error = text.toUtf8();
    return error.constData();
}

QString str(const char *s)
{
    return s ? QString::fromUtf8(s) : QString();
}

// The file name as a path the program can open: empty when it is missing or
// its bytes do not survive the conversion to text and back (a name that is
// not UTF-8 would otherwise lead to a file of another name).
QString filePath(const char *file)
{
    if (!file || !*file)
        return QString();
    const QByteArray raw(file);
    const QString path = QFile::decodeName(raw);
    return QFile::encodeName(path) == raw ? path : QString();
}

QString shownName(const char *file)
{
    return file ? QFile::decodeName(QByteArray(file)) : QString();
}

// Reads the file for a change; a file that exists but cannot be read is not
// overwritten (that would lose its contents).
bool readForWrite(const QString &path, Document &doc)
{
    return kalamo::ini::readFile(path, doc);
}

const char *writeResult(const QString &path, const Document &doc)
{
    const QString err = kalamo::ini::writeFile(path, doc);
    return err.isEmpty() ? nullptr : holdError(err);
}

void setLine(const D_OptList *list, unsigned short index, const QByteArray &value)
{
    if (!list || !list->count || !list->append)
        return;
    int count = list->count(list->ctx);
    while (count < int(index)) {
        list->append(list->ctx, " ");
        ++count;
    }
    if (int(index) < count) {
        if (list->set)
            list->set(list->ctx, index, value.constData());
    } else {
        list->append(list->ctx, value.constData());
    }
}

// Line index, or nullptr when there is none.
const char *line(const D_OptList *list, unsigned short index)
{
    if (!list || !list->count || !list->get)
        return nullptr;
    if (int(index) >= list->count(list->ctx))
        return nullptr;
    const char *s = list->get(list->ctx, index);
    return s ? s : "";
}

} // namespace

extern "C" {

D_EXPORT const char *D_IniBeS(const char *file, const char *section, const char *key, const char *value)
{
    const QString path = filePath(file);
    Document doc;
    if (path.isEmpty() || !readForWrite(path, doc))
        return holdError(QStringLiteral("Unable to write to %1").arg(shownName(file)));
    doc.setValue(str(section), str(key), str(value));
    return writeResult(path, doc);
}

D_EXPORT const char *D_IniKiS(const char *file, const char *section, const char *key, const char *dflt)
{
    Document doc;
    const QString path = filePath(file);
    if (!path.isEmpty() && kalamo::ini::readFile(path, doc)) {
        if (auto v = doc.value(str(section), str(key)))
            return hold(*v);
    }
    return dflt ? hold(QString::fromUtf8(dflt)) : nullptr;
}

D_EXPORT const char *D_IniBeLista(const char *file, const char *section, const char *prefix, const char *list)
{
    const QString path = filePath(file);
    Document doc;
    if (path.isEmpty() || !readForWrite(path, doc))
        return holdError(QStringLiteral("Unable to write to %1").arg(shownName(file)));
    QString text = str(list);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // A trailing line break ends the last line; it does not start another one.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    const QStringList lines = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    doc.setList(str(section), str(prefix), lines);
    return writeResult(path, doc);
}

D_EXPORT const char *D_IniKiLista(const char *file, const char *section, const char *prefix)
{
    Document doc;
    const QString path = filePath(file);
    if (path.isEmpty() || !kalamo::ini::readFile(path, doc))
        return hold(QString());
    return hold(doc.list(str(section), str(prefix), false).join(QLatin1String("\r\n")));
}

D_EXPORT void D_OptBeI(const D_OptList *list, unsigned short index, int value)
{
    setLine(list, index, QByteArray::number(value));
}

D_EXPORT void D_OptBeS(const D_OptList *list, unsigned short index, const char *value)
{
    setLine(list, index, QByteArray(value ? value : ""));
}

D_EXPORT void D_OptBeB(const D_OptList *list, unsigned short index, int value)
{
    setLine(list, index, value ? QByteArray("1") : QByteArray("0"));
}

D_EXPORT int D_OptKiI(const D_OptList *list, unsigned short index)
{
    const char *s = line(list, index);
    if (!s)
        return 0;
    return kalamo::ini::parseInt(QString::fromUtf8(s)).value_or(0);
}

D_EXPORT const char *D_OptKiS(const D_OptList *list, unsigned short index)
{
    const char *s = line(list, index);
    return s ? hold(QString::fromUtf8(s)) : nullptr;
}

D_EXPORT int D_OptKiB(const D_OptList *list, unsigned short index)
{
    const char *s = line(list, index);
    return s && qstrcmp(s, "0") != 0 ? 1 : 0;
}

D_EXPORT int D_SzamAlap(const char *text, int *result)
{
    if (!text)
        return 0;
    const auto v = kalamo::ini::parseInt(QString::fromUtf8(text));
    if (!v)
        return 0;
    if (result)
        *result = *v;
    return 1;
}

D_EXPORT int D_Seps(unsigned char c)
{
    if (c < 32)
        return 1;
    switch (c) {
    case ' ': case ',': case '.': case '/': case ':': case ';':
    case '<': case '=': case '>': case '?': case '\\':
        return 1;
    default:
        return 0;
    }
}

} // extern "C"
