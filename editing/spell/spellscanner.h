#pragma once
// The word scanner of the spelling check: it walks the text, keeps out the
// markup and the excluded regions (comments, scripts, styles, forms, PHP),
// cuts the rest into words and hands each word to a checker until one is
// rejected.  Plain code: the checker is a function, so the rules are tested
// without a dictionary.
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

namespace kalamo {

// The exclusion list of the spelling panel, in its order.
enum SpellRegion : int {
    RegionComment = 0, // "<!--" ... "-->"
    RegionScript = 1,  // "<script" ... "</script"
    RegionStyle = 2,   // "<style" ... "</style"
    RegionForm = 3,    // "<form" ... "</form"
    RegionPhp = 4,     // "<?php>" ... "?>"
    SpellRegionCount = 5
};

// The captions of the exclusion list ("<!-- - -->", ...).
const QStringList &spellRegionCaptions();

struct SpellScanOptions
{
    std::array<bool, SpellRegionCount> regions{true, true, true, true, true};
    bool skipMarkup = true; // "HTML elemek kihagyása": nothing inside a tag is a word
};

// Whether the character ends a word: control characters and the blank, and
// ( ) , . / : ; < = > ? and backslash.
bool isSpellSeparator(QChar c);

// A rejected word: where it stands in the text and what the checker offers.
struct SpellHit
{
    int start = 0;
    int length = 0;
    QString word;
    QStringList suggestions; // may be empty: no suggestion, still a fault
};

// The checker: nullopt for a word taken as correct, else its suggestions.
using SpellTest = std::function<std::optional<QStringList>(const QString &word)>;

// The scanner's state at one place of the text: the region and tag depths
// and the word being collected.
class SpellScanner
{
public:
    explicit SpellScanner(const SpellScanOptions &options)
        : m_options(options)
    {
    }

    // The first rejected word that starts at `from` or later, in text order;
    // nothing when every word after `from` passes.  The depths are followed
    // from `stateFrom` (0: the start of the text), so a check starting in the
    // middle of a comment or a tag knows where it is; words before `from` are
    // not tested.  `stop`, when given, is asked between words and ends the
    // scan when it says so.
    std::optional<SpellHit> next(const QString &text, int from, const SpellTest &test, int stateFrom = 0,
                                 const std::function<bool()> &stop = {});

    // Every word the scan would test that starts in [from, to), with its
    // place (no suggestions).  For the underlining of the visible lines: the
    // caller tests the words itself.
    QList<SpellHit> words(const QString &text, int from, int to, int stateFrom = 0);

private:
    struct State
    {
        int regionKind = -1; // the open region of the exclusion list, -1: none
        int tagDepth = 0;
        bool entity = false; // inside a character reference
        int wordStart = -1;
        int wordEnd = 0;     // after the last character added to the word
        QString word;
    };
    // Feeds one character; returns true when a word ended at it (the word
    // is then in `done`, its start in `doneStart`).
    bool feed(State &s, const QString &text, int i, QString *done, int *doneStart) const;
    bool markerEndsAt(const QString &text, int i, const char *marker, bool exactCase = false) const;

    SpellScanOptions m_options;
};

} // namespace kalamo
