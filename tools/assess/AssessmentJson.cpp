/*
 * Turns a finished assessment into JSON, words in the order given and each word's sounds nested
 * inside it. assessmentJson walks the words and passes each sound to phoneJson, and the ordered
 * JSON type keeps the keys in the order they are written.
 */
#include "AssessmentJson.h"

namespace quendal::tools {
namespace {

// An absent gop or competitor becomes null, so both keys are there for each sound. "checkable" is
// written only when false, so a missing key means true.
nlohmann::ordered_json phoneJson(const PronunciationAssessor::PhoneResult &phone)
{
    nlohmann::ordered_json out{{"class", phone.phoneClass},
                               {"verdict", PhonemeScoring::rawValue(phone.verdict)},
                               {"gop", phone.gop ? nlohmann::ordered_json(*phone.gop) : nlohmann::ordered_json()},
                               {"competitor", phone.competitor ? nlohmann::ordered_json(*phone.competitor)
                                                               : nlohmann::ordered_json()},
                               {"start", phone.start},
                               {"end", phone.end}};
    if (!phone.checkable)
        out["checkable"] = false;
    return out;
}

} // namespace

nlohmann::ordered_json assessmentJson(const PronunciationAssessor::Assessment &assessment)
{
    auto words = nlohmann::ordered_json::array();
    for (const PronunciationAssessor::WordResult &word : assessment.words) {
        nlohmann::ordered_json entry{{"word", word.word}, {"verdict", PhonemeScoring::rawValue(word.verdict())}};
        if (word.phones) {
            auto phones = nlohmann::ordered_json::array();
            for (const PronunciationAssessor::PhoneResult &phone : *word.phones)
                phones.push_back(phoneJson(phone));
            entry["phones"] = std::move(phones);
        } else {
            // Not in the lexicon: nothing to judge it by.
            entry["phones"] = nullptr;
        }
        words.push_back(std::move(entry));
    }
    // An object rather than a bare array, so assessTake can merge it beside "text" and "seconds".
    return {{"words", std::move(words)}};
}

} // namespace quendal::tools
