#pragma once
// One pronunciation contrast of a learning language, taught with minimal pairs.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/RecordFields.h"
#include "core/json/StrictJson.h"

namespace quendal {

struct SoundTopic {
    enum class Category { vowels, consonants, prosody };
    static constexpr std::array<Category, 3> allCategories{Category::vowels, Category::consonants,
                                                           Category::prosody};

    // Two words (or short labelled words) that differ in the topic's sound.
    struct WordPair {
        std::string a;
        std::string b;

        static constexpr auto fields()
        {
            return std::tuple{json::field("a", &WordPair::a), json::field("b", &WordPair::b)};
        }
        json::Json toJson() const { return json::encodeFields(*this); }
    };

    std::string id;
    Category category = Category::vowels;
    std::string title;
    std::string subtitle;
    std::string explanation;
    std::vector<WordPair> pairs;
    // True when the automatic pronunciation check judges this contrast; false for listen-only topics.
    bool assessable = false;

    // The distinct words of the pairs in order (a before b); a repeated word keeps its first place.
    std::vector<std::string> words() const;

    // All seven keys required; an unknown category fails.
    static constexpr auto fields()
    {
        return std::tuple{json::field("id", &SoundTopic::id),
                          json::field("category", &SoundTopic::category),
                          json::field("title", &SoundTopic::title),
                          json::field("subtitle", &SoundTopic::subtitle),
                          json::field("explanation", &SoundTopic::explanation),
                          json::field("pairs", &SoundTopic::pairs),
                          json::field("assessable", &SoundTopic::assessable)};
    }
    json::Json toJson() const { return json::encodeFields(*this); }
};

// "vowels", "consonants", "prosody"; only the three exact texts read back.
template <>
inline constexpr EnumNames<SoundTopic::Category, 3> enumNames<SoundTopic::Category>{
    "sound category",
    {{{SoundTopic::Category::vowels, "vowels"},
      {SoundTopic::Category::consonants, "consonants"},
      {SoundTopic::Category::prosody, "prosody"}}}};

inline std::string_view rawValue(SoundTopic::Category category) { return enumText(category); }
inline std::optional<SoundTopic::Category> soundCategoryFromRaw(std::string_view raw)
{
    return enumFromRaw<SoundTopic::Category>(raw);
}

} // namespace quendal
