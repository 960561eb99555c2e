#pragma once
// What each learning language teaches on the speaking screens: its sound topics, its spelling table,
// example words and a summary line.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/sounds/SoundTopic.h"
#include "core/spelling/SpellingAlphabet.h"

namespace quendal {

struct SpeakProfile {
    std::string language; // "de", "en" or "fa"
    std::vector<SoundTopic> topics;
    std::optional<SpellingAlphabet::Kind> spelling; // none when the language has no spelling table
    std::vector<std::string> examples;              // example words, then one example sentence
    std::string soundsDetail;                       // one-line summary of the topics

    bool operator==(const SpeakProfile &) const = default;

    // The three constant profiles, each built once.
    static const SpeakProfile &german();
    static const SpeakProfile &english();
    static const SpeakProfile &persian();

    // "en" → English, "fa" → Persian, any other text (compared exactly) → German.
    static const SpeakProfile &profile(std::string_view language);
    static const std::vector<SoundTopic> &topicsFor(std::string_view language);
    // The profile's topics of one category, in list order.
    static std::vector<SoundTopic> topicsIn(SoundTopic::Category category, std::string_view language);
    // The first topic of the profile with exactly this id; another language's topic is never found.
    static std::optional<SoundTopic> topic(std::string_view id, std::string_view language);
};

} // namespace quendal
