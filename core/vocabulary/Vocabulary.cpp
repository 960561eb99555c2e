#include "core/vocabulary/Vocabulary.h"
#include "core/text/UnicodeText.h"

namespace quendal {
namespace {

// Removes one leading "der ", "die " or "das " per article, in that order, judged on the
// lower-cased text. Both texts lose the same bytes: only ASCII letters lower-case to these.
void stripArticles(std::string_view &text, std::string_view &lower)
{
    for (Article a : kAllArticles) {
        const std::string_view raw = rawValue(a);
        if (lower.size() > raw.size() && lower.starts_with(raw) && lower[raw.size()] == ' ') {
            text.remove_prefix(raw.size() + 1);
            lower.remove_prefix(raw.size() + 1);
        }
    }
}

} // namespace

Vocabulary::Vocabulary(std::vector<ThemeWorld> worlds, Entries entries, std::vector<NativeLanguage> languages)
    : m_worlds(std::move(worlds))
    , m_entries(std::move(entries))
    , m_languages(std::move(languages))
{
}

const WordMap<std::string> &Vocabulary::lowercased() const
{
    std::call_once(m_lowercased->built, [this] {
        WordMap<std::string> &map = m_lowercased->map;
        map.reserve(m_entries.size());
        for (const auto &[key, entry] : m_entries)
            map.try_emplace(text::toLower(key), key);
    });
    return m_lowercased->map;
}

const VocabEntry *Vocabulary::entry(std::string_view word) const
{
    std::string_view text = text::trimmed(word);
    // A text without a blank has no article to strip: its exact entry is found without the
    // lower-casing (the road's draws look up every lesson word this way).
    if (text.find(' ') == std::string_view::npos)
        if (auto it = m_entries.find(text); it != m_entries.end())
            return &it->second;
    const std::string lowered = text::toLower(text);
    std::string_view lower = lowered;
    stripArticles(text, lower);

    if (auto it = m_entries.find(text); it != m_entries.end())
        return &it->second;
    const WordMap<std::string> &index = lowercased();
    if (auto slot = index.find(lower); slot != index.end())
        if (auto it = m_entries.find(slot->second); it != m_entries.end())
            return &it->second;
    return nullptr;
}

std::vector<Lesson> Vocabulary::lessons() const
{
    std::vector<Lesson> out;
    for (const auto &w : m_worlds)
        for (const auto &t : w.topics)
            out.insert(out.end(), t.lessons.begin(), t.lessons.end());
    return out;
}

const Lesson *Vocabulary::lesson(std::string_view id) const
{
    for (const auto &w : m_worlds)
        for (const auto &t : w.topics)
            for (const auto &l : t.lessons)
                if (l.id == id)
                    return &l;
    return nullptr;
}

const Topic *Vocabulary::topic(std::string_view id) const
{
    for (const auto &w : m_worlds)
        for (const auto &t : w.topics)
            if (t.id == id)
                return &t;
    return nullptr;
}

const ThemeWorld *Vocabulary::worldContainingTopic(std::string_view topicId) const
{
    for (const auto &w : m_worlds)
        for (const auto &t : w.topics)
            if (t.id == topicId)
                return &w;
    return nullptr;
}

} // namespace quendal
