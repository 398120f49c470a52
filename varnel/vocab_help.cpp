// Web-help lists (numbered addresses in a profile file) and help-page look-up.

#include "varnel/varnel.h"
#include "varnel/profile_core.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QUrl>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const char *keep(std::string &buffer, std::string value)
{
    buffer = std::move(value);
    return buffer.c_str();
}

std::string text(const char *s)
{
    return s ? std::string(s) : std::string();
}

// Decimal text of a key number (std::to_string would pull an exported
// template instantiation into the library).
std::string number(unsigned n)
{
    char out[16];
    std::snprintf(out, sizeof out, "%u", n);
    return out;
}

std::string readKey(const std::string &file, const std::string &section, int index)
{
    const char *v = D_IniKiS(file.c_str(), section.c_str(), number(unsigned(index)).c_str(), "");
    return text(v); // copied at once: the profile functions reuse their buffer
}

bool writeKey(const std::string &file, const std::string &section, int index,
              const std::string &value)
{
    return D_IniBeS(file.c_str(), section.c_str(), number(unsigned(index)).c_str(),
                    value.c_str()) == nullptr;
}

// The entries under "1", "2", ... up to the first empty or missing key.
std::vector<std::string> readList(const std::string &file, const std::string &section)
{
    std::vector<std::string> list;
    for (int i = 1;; ++i) {
        std::string v = readKey(file, section, i);
        if (v.empty())
            break;
        list.push_back(std::move(v));
    }
    return list;
}

// ---- Help pages -------------------------------------------------------------

bool isInside(const QString &path, const QString &folder)
{
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    return path.startsWith(prefix);
}

std::string helpPage(const char *helpFileArg, const std::string &topic)
{
    const QString helpFile = QString::fromUtf8(text(helpFileArg));
    if (helpFile.isEmpty())
        return {};
    const QFileInfo help(helpFile);
    if (!help.exists())
        return {};

    QString folder;
    QString entry;
    if (help.isDir()) {
        folder = help.canonicalFilePath();
        entry = QDir(folder).filePath(QStringLiteral("index.html"));
        const QString htm = QDir(folder).filePath(QStringLiteral("index.htm"));
        if (!QFileInfo(entry).isFile() && QFileInfo(htm).isFile())
            entry = htm;
    } else {
        folder = help.canonicalPath();
        entry = help.canonicalFilePath();
    }

    // "help.chm::/pages/x.htm#part" -> page "pages/x.htm", anchor "part".
    QString t = QString::fromUtf8(topic);
    const qsizetype container = t.lastIndexOf(QLatin1String("::"));
    if (container >= 0)
        t = t.mid(container + 2);
    t.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString anchor;
    const qsizetype hash = t.indexOf(QLatin1Char('#'));
    if (hash >= 0) {
        anchor = t.mid(hash + 1);
        t.truncate(hash);
    }
    while (t.startsWith(QLatin1Char('/')))
        t.remove(0, 1);

    // A page that is missing is still named: the help window says so, as a
    // help viewer does for a missing topic.  A topic may not lead out of the
    // help folder, neither by ".." nor through a symbolic link.
    QString page = t.isEmpty() ? entry : QDir::cleanPath(QDir(folder).filePath(t));
    if (page != entry && !isInside(page, folder))
        return {};
    const QFileInfo target(page);
    if (target.exists()) {
        if (target.isDir())
            return {};
        page = target.canonicalFilePath();
        if (page != help.canonicalFilePath() && !isInside(page, folder))
            return {};
    }
    QUrl url = QUrl::fromLocalFile(page);
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    return url.toString(QUrl::FullyEncoded).toStdString();
}

bool pageExists(const std::string &url)
{
    return QFileInfo::exists(QUrl(QString::fromStdString(url)).toLocalFile());
}

} // namespace

extern "C" {

D_EXPORT const char *D_WebHelpGet(const char *file, const char *section)
{
    static thread_local std::string buffer;
    std::string out;
    for (const std::string &entry : readList(text(file), text(section)))
        out += entry + "\r\n";
    return keep(buffer, std::move(out));
}

D_EXPORT int D_WebHelpAdd(const char *fileArg, const char *sectionArg, const char *addressArg)
{
    const std::string file = text(fileArg);
    const std::string section = text(sectionArg);
    const std::string address = text(addressArg);
    if (address.empty())
        return 0;
    const std::vector<std::string> list = readList(file, section);
    for (const std::string &entry : list) {
        if (entry == address)
            return 0;
    }
    return writeKey(file, section, int(list.size()) + 1, address) ? 1 : 0;
}

D_EXPORT int D_WebHelpDel(const char *fileArg, const char *sectionArg, const char *addressArg)
{
    const std::string file = text(fileArg);
    const std::string section = text(sectionArg);
    const std::string address = text(addressArg);
    std::vector<std::string> list = readList(file, section);
    if (!address.empty()) {
        size_t found = 0;
        while (found < list.size() && list[found] != address)
            ++found;
        if (found == list.size())
            return 1; // not listed: nothing to take out
        list.erase(list.begin() + std::ptrdiff_t(found));
    } else {
        list.clear();
    }

    // The section is written anew: the remaining entries from "1" on, no
    // other key left behind; an empty list leaves no section at all.
    const QString path = QFile::decodeName(QByteArray(file.c_str()));
    if (path.isEmpty() || QFile::encodeName(path) != QByteArray(file.c_str()))
        return 0;
    kalamo::ini::Document doc;
    bool existed = false;
    if (!kalamo::ini::readFile(path, doc, &existed))
        return 0;
    if (!existed)
        return 1;
    const QString name = QString::fromUtf8(section.c_str());
    doc.eraseSection(name);
    for (size_t i = 0; i < list.size(); ++i)
        doc.setValue(name, QString::number(i + 1), QString::fromUtf8(list[i].c_str()));
    return kalamo::ini::writeFile(path, doc).isEmpty() ? 1 : 0;
}

D_EXPORT const char *D_CHMName(const char *helpFile, const char *topic)
{
    static thread_local std::string buffer;
    buffer = helpPage(helpFile, text(topic));
    return buffer.empty() ? nullptr : buffer.c_str();
}

D_EXPORT const char *D_CHMID(const char *helpFile, unsigned number)
{
    static thread_local std::string buffer;
    const std::string n = ::number(number);
    buffer = helpPage(helpFile, n + ".html");
    if (!buffer.empty() && !pageExists(buffer)) {
        std::string htm = helpPage(helpFile, n + ".htm");
        if (!htm.empty() && pageExists(htm))
            buffer = std::move(htm);
    }
    return buffer.empty() ? nullptr : buffer.c_str();
}

} // extern "C"
