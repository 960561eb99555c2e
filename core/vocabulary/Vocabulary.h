#pragma once
// The vocabulary of one learning language: its words, grouped into theme worlds, topics and
// lessons, and the translation languages its package declares. Immutable once built; it only
// answers lookups.
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/vocabulary/NativeLanguage.h"
#include "core/vocabulary/ThemeWorld.h"
#include "core/vocabulary/VocabEntry.h"
#include "core/vocabulary/WordKeys.h"

namespace quendal {

class Vocabulary {
public:
    using Entries = WordMap<VocabEntry>;

    Vocabulary() = default;
    // The lower-cased index is built from the entries' keys at its first use.
    Vocabulary(std::vector<ThemeWorld> worlds, Entries entries, std::vector<NativeLanguage> languages);

    const std::vector<ThemeWorld> &worlds() const { return m_worlds; }
    const Entries &entries() const { return m_entries; }
    const std::vector<NativeLanguage> &languages() const { return m_languages; }
    // Lower-cased word → the key it stands under in entries(); of keys that differ only in
    // case, one (unspecified) owns the slot. Built at the first call (safe from any thread).
    const WordMap<std::string> &lowercased() const;

    // A typed or stored word: trimmed, leading articles ("die Katze", "DIE KATZE") removed,
    // then looked up exactly and, failing that, by its lower-cased form. Null when unknown.
    const VocabEntry *entry(std::string_view word) const;

    // All lessons: worlds, their topics and their lessons, each in order.
    std::vector<Lesson> lessons() const;
    // First lesson / topic with exactly this id, or null.
    const Lesson *lesson(std::string_view id) const;
    const Topic *topic(std::string_view id) const;
    // The first world that has a topic with this id, or null.
    const ThemeWorld *worldContainingTopic(std::string_view topicId) const;

private:
    std::vector<ThemeWorld> m_worlds;
    Entries m_entries;
    std::vector<NativeLanguage> m_languages;
    // Most lookups find their word as written, so the index waits for the first that does not;
    // copies share it, as they share the keys it is made of.
    struct LowercasedIndex {
        std::once_flag built;
        WordMap<std::string> map;
    };
    std::shared_ptr<LowercasedIndex> m_lowercased = std::make_shared<LowercasedIndex>();
};

} // namespace quendal
