#pragma once
// One pronunciation contrast of a learning language, taught with minimal pairs.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

        bool operator==(const WordPair &) const = default;
        static WordPair decode(const json::Node &n);
        json::Json toJson() const;
    };

    std::string id;
    Category category = Category::vowels;
    std::string title;
    std::string subtitle;
    std::string explanation;
    std::vector<WordPair> pairs;
    // True when the automatic pronunciation check judges this contrast; false for listen-only topics.
    bool assessable = false;

    bool operator==(const SoundTopic &) const = default;

    // The distinct words of the pairs in order (a before b); a repeated word keeps its first place.
    std::vector<std::string> words() const;

    // All seven keys required; an unknown category fails.
    static SoundTopic decode(const json::Node &n);
    json::Json toJson() const;
};

// "vowels", "consonants", "prosody".
std::string_view rawValue(SoundTopic::Category category);
// Only the three exact texts.
std::optional<SoundTopic::Category> soundCategoryFromRaw(std::string_view raw);

namespace json {
template <> struct Decoder<SoundTopic::Category> {
    static SoundTopic::Category decode(const Node &n);
};
template <> struct Encoder<SoundTopic::Category> {
    static Json encode(SoundTopic::Category c) { return std::string(rawValue(c)); }
};
} // namespace json

} // namespace quendal

template <> struct std::hash<quendal::SoundTopic::WordPair> {
    std::size_t operator()(const quendal::SoundTopic::WordPair &p) const noexcept;
};
template <> struct std::hash<quendal::SoundTopic> {
    std::size_t operator()(const quendal::SoundTopic &t) const noexcept;
};
