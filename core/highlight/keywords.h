#pragma once
// Fast word lookup for the lexers: an open-addressing hash table over static
// words, optionally ignoring ASCII case.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace kalamo::highlight {

class KeywordSet
{
public:
    KeywordSet(std::initializer_list<const char *> words, bool ignoreCase);
    KeywordSet(const KeywordSet &) = delete; // the slots point into the store
    KeywordSet &operator=(const KeywordSet &) = delete;
    bool contains(const char *word, size_t length) const;

    static constexpr size_t MaxWordLength = 32;

private:
    struct Slot
    {
        const char *word = nullptr;
        uint32_t length = 0;
    };
    static uint32_t hash(const unsigned char *w, size_t n);
    std::vector<Slot> m_slots;
    std::string m_store; // the (case-folded) words, one after another
    uint32_t m_mask = 0;
    bool m_ignoreCase;
};

// The word lists of the languages.
const KeywordSet &htmlTags();          // ignoring case; "!doctype" included
const KeywordSet &javaScriptReserved();
const KeywordSet &javaScriptEvents();   // ignoring case (onClick)
const KeywordSet &javaScriptNonReserved();
const KeywordSet &phpReserved();        // ignoring case
const KeywordSet &javaReserved();

} // namespace kalamo::highlight
