/*
 * Dumps what the app expects texts to sound like: one JSON record per input line, an empty line
 * included, so output and input lines pair up, and the topic words of a language.
 */
#include "TextReadings.h"

#include <set>

#include <nlohmann/json.hpp>

#include "core/lexicon/Lexicon.h"
#include "core/sounds/SpeakProfile.h"

namespace quendal::tools {

void writeTextPhones(const std::filesystem::path &lexicon, std::istream &texts, std::ostream &out)
{
    const Lexicon words(lexicon);
    for (std::string line; std::getline(texts, line);) {
        nlohmann::json entries = nlohmann::json::array();
        for (const auto &entry : words.phonesInSentence(line))
            entries.push_back({{"token", entry.token}, {"phones", entry.phones ? nlohmann::json(*entry.phones) : nlohmann::json()}});
        out << nlohmann::json{{"text", line}, {"words", std::move(entries)}}.dump() << '\n';
    }
}

void writeTopicWords(const std::string &language, std::ostream &out)
{
    // Shared by all topics: a word in two topics is printed once, at its first place.
    std::set<std::string> seen;
    for (const auto &topic : SpeakProfile::topicsFor(language))
        for (const auto &word : topic.words())
            if (seen.insert(word).second)
                out << word << '\n';
}

} // namespace quendal::tools
