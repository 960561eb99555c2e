/*
 * Scores takes of log probabilities against their expected phones, using a class map and
 * thresholds chosen for the language. The input is parsed as a whole and the result is written
 * once at the end, so a take that throws leaves no output behind.
 */
#include "TakeScores.h"

#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/json/StrictJson.h"
#include "core/scoring/PhonemeScoring.h"

namespace quendal::tools {
namespace {

template <class T> nlohmann::json orNull(const std::optional<T> &value)
{
    return value ? nlohmann::json(*value) : nlohmann::json();
}

} // namespace

void writeTakeScores(const std::string &vocabularyJson, std::istream &takes, std::ostream &out,
                     const std::string &language)
{
    const auto vocabulary = json::decodeDocument<PhonemeScoring::Vocabulary>(vocabularyJson, "phoneme_vocab.json");
    const PhonemeScoring::ClassMap classMap(vocabulary, language);
    const auto thresholds = PhonemeScoring::Thresholds::forLanguage(language);
    const nlohmann::json input = nlohmann::json::parse(takes);
    // Iterating a JSON object would silently visit its member values, so another root is refused
    // first.
    if (!input.is_array())
        throw std::runtime_error("takes: expected a JSON array");
    nlohmann::json result = nlohmann::json::array();
    for (const auto &take : input) {
        // at() throws when a member is absent.
        const auto phones = take.at("phones").get<std::vector<std::string>>();
        const auto logits = take.at("logProbs").get<PhonemeScoring::Logits>();
        // Starts as an array because a default json is null; a take without scores still adds [],
        // keeping results and takes at the same index.
        nlohmann::json scored = nlohmann::json::array();
        for (const auto &s : PhonemeScoring::score(logits, phones, classMap))
            scored.push_back({{"phone", s.phoneClass},
                              {"verdict", PhonemeScoring::rawValue(PhonemeScoring::verdict(s, thresholds))},
                              {"gop", orNull(s.gop)},
                              {"competitor", orNull(s.competitor)},
                              {"competitorScore", orNull(s.competitorScore)}});
        result.push_back(std::move(scored));
    }
    out << result.dump() << '\n';
}

} // namespace quendal::tools
