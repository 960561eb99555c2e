#pragma once
// One entry of a FreeDict dictionary as dictd serves it: a headword line ("Tisch /tˈɪʃ/
// <masc, n, sg>"), then senses, each a line of translations ("table <n>", " [bot.] apple <n>",
// "1. casa 2."), among lines of examples ("  \"auf dem Tisch\"  - on the table") and notes
// ("   Synonyms: …", " see: …", "   Note: …").
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quendal {

struct DictEntry {
    std::string headword;
    // The first translation of the first sense, grammatical notes, labels and numbering removed;
    // none when the entry has no sense that leaves any text.
    std::optional<std::string> translation;
    // The first sense carries a subject or usage label ("[adm.]", "[ugs.]").
    bool labelled = false;
    // Usage examples: a word's main senses have the most.
    int examples = 0;

    bool operator==(const DictEntry &) const = default;

    // Never fails: text out of shape gives an entry without a translation.
    static DictEntry decode(std::string_view text);
    // "table <n>, board <n> [Br.]" → "table"; " 1. casa 2." → "casa". Empty when nothing is left.
    static std::string cleanSense(std::string_view line);

    // The translation to suggest for `form` among the entries of its headword. Only entries
    // written exactly as `form` are considered when there are any. Among them, main senses first
    // (entries with at least half as many examples as the one with the most, or all when none
    // has any), then an unlabelled first sense before a labelled one, then dictionary order.
    // None when no entry has a translation.
    static std::optional<std::string> choose(const std::vector<DictEntry> &entries, std::string_view form);
};

} // namespace quendal
