#pragma once
// The spelling checker of the program: the dictionaries found on this
// machine, the checker of the current language (libhunspell), and the
// personal word list of that language (dict/<language>.cus).
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class Hunspell;

namespace kalamo {

// The dictionaries: pairs <name>.aff + <name>.dic in the program's dict
// folder and in the system's Hunspell folder, by the names they are found
// under (the program's folder wins a name found in both).
class SpellDictionaries
{
public:
    // The folders looked in, in order; tests may replace the system folders.
    static QStringList folders();
    static void setSystemFolders(const QStringList &folders);
    // Name -> .aff path, of every pair whose .dic exists beside its .aff.
    static QMap<QString, QString> available();
    static QStringList names() { return available().keys(); }
    // The .aff of a language (empty when it has no complete pair).
    static QString affixPath(const QString &language);
    static QString dictionaryPath(const QString &language);
    // The dictionary of the program's interface language (hu_HU) when it is
    // installed, else empty.
    static QString interfaceLanguage();
    // The language to check in when the user has not chosen one: Hungarian
    // when its dictionary is there, else the one of the system's language,
    // else the first found (empty without any).
    static QString fallbackLanguage();
};

// The personal word list: one word a line; written atomically.
class PersonalList
{
public:
    // dict/<language>.cus in the program folder.
    static QString pathFor(const QString &language);
    // Reads the file (a missing file is an empty list).
    void load(const QString &path);
    void clear();
    QString path() const { return m_path; }
    const QStringList &words() const { return m_words; }
    bool contains(const QString &word) const { return m_words.contains(word); }
    // Adds the word (once); the list is then changed.
    void add(const QString &word);
    bool changed() const { return m_changed; }
    // Writes the words when changed; false with the reason when it failed
    // (the old file stays as it was).  Words the file on disk holds that the
    // list does not (added in an editor meanwhile) are kept.
    bool save(QString *error = nullptr);

private:
    QString m_path;
    QStringList m_words;
    bool m_changed = false;
};

// One Hunspell checker.
class SpellChecker
{
public:
    SpellChecker();
    ~SpellChecker();
    SpellChecker(const SpellChecker &) = delete;
    SpellChecker &operator=(const SpellChecker &) = delete;

    bool open(const QString &affix, const QString &dictionary);
    bool isOpen() const { return bool(m_hunspell); }
    bool spell(const QString &word) const;
    QStringList suggest(const QString &word) const;

private:
    QByteArray encode(const QString &word) const;
    QString decode(const std::string &text) const;

    std::unique_ptr<Hunspell> m_hunspell;
    bool m_utf8 = true;
    bool m_latin1 = false;
};

// The program's spelling state: the current language, its checker and its
// personal list.  The spelling panel, the options dialog and the
// underlining in the editors share it.
class SpellService : public QObject
{
    Q_OBJECT
public:
    static SpellService &instance();

    QString language() const { return m_language; }
    // Makes `language` the current one: the personal list of the old one is
    // saved, the new one's list loaded and its checker created.  False (the
    // language stays unset) when its files are missing or cannot be read.
    bool setLanguage(const QString &language);
    // Forgets the language (its files went missing); the list is saved.
    void forgetLanguage();
    bool ready() const { return m_checker && m_checker->isOpen(); }

    // The word test: nothing for a word taken as correct (the dictionary or
    // the personal list knows it, or the suggestions hold the word itself),
    // otherwise the suggestions, which may be none.
    std::optional<QStringList> test(const QString &word) const;
    // The dictionary's verdict alone (no suggestions): for the underlining.
    bool accepted(const QString &word) const;

    PersonalList &personal() { return m_personal; }
    // Adds a word to the personal list and tells the editors.
    void addPersonal(const QString &word);
    bool savePersonal(QString *error = nullptr);
    // A file was saved from an editor: when it is the personal list's file,
    // the list is read again from it (the editor's text wins).
    void fileSaved(const QString &path);

signals:
    // The language or the personal list changed: the underlining follows.
    void changed();

private:
    SpellService() = default;
    QString m_language;
    std::unique_ptr<SpellChecker> m_checker;
    PersonalList m_personal;
};

} // namespace kalamo
