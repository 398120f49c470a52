/*
 * Provides spell checking built on Hunspell. SpellDictionaries finds aff/dic pairs, first in the
 * program's dict folder and then in the system folders. PersonalList keeps a language's extra
 * words in dict/<language>.cus. SpellChecker converts words between QString and the dictionary's
 * encoding. SpellService, a single instance, ties these together: setLanguage opens a checker and
 * switches the personal list, accepted and test consult the personal words before the dictionary,
 * and addPersonal, fileSaved and language changes emit changed so that listeners check again.
 */
#include "editing/spell/spellservice.h"

#include "platform/programdir.h"
#include "varnel/safefile.h"

#include <hunspell/hunspell.hxx>

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include "core/docfile.h"
#include <QStringDecoder>
#include <QStringEncoder>

namespace kalamo {

namespace {
QStringList &systemFolders()
{
    static QStringList folders = {QStringLiteral("/usr/share/hunspell"), QStringLiteral("/usr/local/share/hunspell")};
    return folders;
}
} // namespace

// ---------------------------------------------------------------- dictionaries

QStringList SpellDictionaries::folders()
{
    // The program's own folder comes first, so its dictionaries win over system dictionaries with
    // the same name.
    return QStringList{ProgramDir::file(QStringLiteral("dict"))} + systemFolders();
}

void SpellDictionaries::setSystemFolders(const QStringList &folders)
{
    systemFolders() = folders;
}

QMap<QString, QString> SpellDictionaries::available()
{
    QMap<QString, QString> found;
    for (const QString &folder : folders()) {
        const QDir dir(folder);
        const QFileInfoList affs = dir.entryInfoList({QStringLiteral("*.aff")}, QDir::Files | QDir::Readable);
        for (const QFileInfo &aff : affs) {
            // "hu_HU.aff" gives the name "hu_HU". A dictionary is listed only when a .dic file of
            // the same name lies beside it.
            const QString name = aff.completeBaseName();
            if (found.contains(name))
                continue;
            if (QFileInfo(dir.filePath(name + QStringLiteral(".dic"))).isFile())
                found.insert(name, aff.absoluteFilePath());
        }
    }
    return found;
}

QString SpellDictionaries::affixPath(const QString &language)
{
    if (language.isEmpty())
        return {};
    return available().value(language);
}

QString SpellDictionaries::interfaceLanguage()
{
    const QString hungarian = QStringLiteral("hu_HU");
    return affixPath(hungarian).isEmpty() ? QString() : hungarian;
}

QString SpellDictionaries::fallbackLanguage()
{
    // The order of preference is hu_HU, then the exact system locale, then the first name with the
    // same language part (for example "de_AT" matches a "de_DE"), then the first name found.
    const QStringList found = names();
    if (found.isEmpty())
        return {};
    if (found.contains(QStringLiteral("hu_HU")))
        return QStringLiteral("hu_HU");
    const QString system = QLocale::system().name();
    if (found.contains(system))
        return system;
    for (const QString &name : found)
        if (name.section(QLatin1Char('_'), 0, 0) == system.section(QLatin1Char('_'), 0, 0))
            return name;
    return found.first();
}

QString SpellDictionaries::dictionaryPath(const QString &language)
{
    const QString aff = affixPath(language);
    // Swaps the four-character ".aff" for ".dic", so "/x/hu_HU.aff" gives "/x/hu_HU.dic".
    return aff.isEmpty() ? QString() : aff.left(aff.size() - 4) + QStringLiteral(".dic");
}

// ---------------------------------------------------------------- personal list

QString PersonalList::pathFor(const QString &language)
{
    // The personal list always lives in the program's dict folder, wherever the dictionary was
    // found.
    return ProgramDir::file(QStringLiteral("dict/") + language + QStringLiteral(".cus"));
}

void PersonalList::clear()
{
    m_path.clear();
    m_words.clear();
    m_changed = false;
}

void PersonalList::load(const QString &path)
{
    clear();
    // The path is kept even when reading fails, so that a later save can create the file.
    m_path = path;
    const std::optional<QByteArray> bytes = readOwnFile(path, FileLimit::List);
    if (!bytes)
        return;
    QString text = QString::fromUtf8(*bytes);
    // A replacement character means the bytes were not valid UTF-8, so the file is decoded again
    // as Latin-1.
    if (text.contains(QChar::ReplacementCharacter)) {
        auto decoder = QStringDecoder(QStringDecoder::Latin1);
        text = decoder(*bytes);
    }
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        // Removing the "\r" lets both CRLF and LF files load. Empty lines and repeated words are
        // dropped, and the order of first appearance is kept.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!line.isEmpty() && !m_words.contains(line))
            m_words << line;
    }
}

void PersonalList::add(const QString &word)
{
    if (word.isEmpty() || m_words.contains(word))
        return;
    m_words << word;
    m_changed = true;
}

bool PersonalList::save(QString *error)
{
    // Saving with nothing changed, or with no path, counts as success.
    if (!m_changed || m_path.isEmpty())
        return true;
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    // The file may have been edited since it was read: its words stay.
    PersonalList onDisk;
    // Words already in the file come first, followed by the in-memory words the file lacks, each
    // ending in CRLF.
    onDisk.load(m_path);
    QStringList words = onDisk.words();
    for (const QString &w : std::as_const(m_words))
        if (!words.contains(w))
            words << w;
    QByteArray bytes;
    for (const QString &w : std::as_const(words))
        bytes += w.toUtf8() + "\r\n";
    if (!writeFileAtomically(m_path, bytes, error))
        return false;
    // After a successful write, the in-memory list matches the file.
    m_words = words;
    m_changed = false;
    return true;
}

// ---------------------------------------------------------------- checker

SpellChecker::SpellChecker() = default;
SpellChecker::~SpellChecker() = default;

bool SpellChecker::open(const QString &affix, const QString &dictionary)
{
    // The old checker is dropped first, so a failed open leaves no checker behind.
    m_hunspell.reset();
    if (!QFileInfo(affix).isFile() || !QFileInfo(dictionary).isFile())
        return false;
    m_hunspell = std::make_unique<Hunspell>(QFile::encodeName(affix).constData(),
                                            QFile::encodeName(dictionary).constData());
    const QString enc = QString::fromLatin1(m_hunspell->get_dict_encoding().c_str()).toUpper();
    // An empty encoding name counts as UTF-8.
    m_utf8 = enc.isEmpty() || enc == QLatin1String("UTF-8") || enc == QLatin1String("UTF8");
    m_latin1 = enc == QLatin1String("ISO8859-1") || enc == QLatin1String("ISO-8859-1");
    if (!m_utf8 && !m_latin1) {
        // Other single-byte dictionaries only where this Qt can convert them.
        QStringEncoder probe(enc.toLatin1().constData());
        // When Qt cannot convert the dictionary's encoding, words are passed as UTF-8.
        if (!probe.isValid())
            m_utf8 = true;
    }
    return true;
}

QByteArray SpellChecker::encode(const QString &word) const
{
    if (m_utf8 || !m_hunspell)
        return word.toUtf8();
    if (m_latin1)
        return word.toLatin1();
    QStringEncoder e(m_hunspell->get_dict_encoding().c_str());
    return e(word);
}

QString SpellChecker::decode(const std::string &text) const
{
    const QByteArray b = QByteArray::fromStdString(text);
    if (m_utf8 || !m_hunspell)
        return QString::fromUtf8(b);
    if (m_latin1)
        return QString::fromLatin1(b);
    QStringDecoder d(m_hunspell->get_dict_encoding().c_str());
    return d(b);
}

bool SpellChecker::spell(const QString &word) const
{
    // Without a dictionary, every word passes.
    return !m_hunspell || m_hunspell->spell(encode(word).toStdString());
}

QStringList SpellChecker::suggest(const QString &word) const
{
    QStringList out;
    if (!m_hunspell)
        return out;
    for (const std::string &s : m_hunspell->suggest(encode(word).toStdString())) {
        const QString d = decode(s);
        if (!d.isEmpty())
            out << d;
    }
    return out;
}

// ---------------------------------------------------------------- service

SpellService &SpellService::instance()
{
    static SpellService s;
    return s;
}

bool SpellService::setLanguage(const QString &language)
{
    const QString aff = SpellDictionaries::affixPath(language);
    const QString dic = SpellDictionaries::dictionaryPath(language);
    // The new checker is opened before anything is replaced, so a failed open keeps the current
    // language and checker.
    auto checker = std::make_unique<SpellChecker>();
    if (aff.isEmpty() || !checker->open(aff, dic))
        return false;
    // The personal list is saved and swapped only when the language really changes. Reopening the
    // same language keeps the words that are not yet saved.
    if (language != m_language) {
        m_personal.save();
        m_personal.load(PersonalList::pathFor(language));
    }
    m_language = language;
    m_checker = std::move(checker);
    emit changed();
    return true;
}

void SpellService::forgetLanguage()
{
    m_personal.save();
    m_personal.clear();
    m_language.clear();
    m_checker.reset();
    emit changed();
}

bool SpellService::accepted(const QString &word) const
{
    // When no language is ready, every word passes. Personal words pass before the dictionary is
    // asked.
    if (!ready() || m_personal.contains(word))
        return true;
    return m_checker->spell(word);
}

std::optional<QStringList> SpellService::test(const QString &word) const
{
    if (accepted(word))
        return std::nullopt;
    const QStringList suggestions = m_checker->suggest(word);
    // If the suggestions contain the word itself, the word counts as correct.
    if (suggestions.contains(word))
        return std::nullopt;
    return suggestions;
}

void SpellService::addPersonal(const QString &word)
{
    m_personal.add(word);
    emit changed();
}

bool SpellService::savePersonal(QString *error)
{
    return m_personal.save(error);
}

void SpellService::fileSaved(const QString &path)
{
    // When the saved file is the personal list, its contents replace the list in memory, unsaved
    // additions included, and changed triggers a new check.
    if (m_personal.path().isEmpty() || QFileInfo(path) != QFileInfo(m_personal.path()))
        return;
    m_personal.load(m_personal.path());
    emit changed();
}

} // namespace kalamo
