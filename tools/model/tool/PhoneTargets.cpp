#include "PhoneTargets.h"

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/lexicon/EspeakPhonemizer.h"
#include "core/scoring/PhoneClasses.h"

namespace quendal::tools {
namespace {

// espeak's Persian writes a tone digit after some phonemes as a phoneme of its own ("q", "1"):
// no sound, and a mark the classes ignore.
bool isBareMark(const std::string &token)
{
    return !token.empty() && std::all_of(token.begin(), token.end(), [](char c) { return c >= '1' && c <= '5'; });
}

} // namespace

void writePhoneTargets(std::istream &texts, std::ostream &out, const std::string &voice, const std::string &language)
{
    const EspeakPhonemizer espeak(voice, language);
    const auto &groups = PhonemeScoring::classGroups(language);
    std::string line;
    while (std::getline(texts, line)) {
        if (line.empty())
            continue;
        std::vector<std::string> tokens;
        try {
            tokens = espeak.tokens(line);
        } catch (const std::runtime_error &e) {
            out << nlohmann::json{{"text", line}, {"error", e.what()}}.dump() << '\n';
            continue;
        }
        auto names = espeak.names(line);
        const bool aligned = names.size() == tokens.size();
        std::vector<std::string> kept;
        std::vector<std::string> keptNames;
        std::vector<std::string> classes;
        std::string unknown;
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            if (isBareMark(tokens[i])) {
                if (aligned && !keptNames.empty())
                    keptNames.back() += names[i];
                continue;
            }
            std::string phoneClass = PhonemeScoring::phoneClass(tokens[i], language);
            if (!groups.contains(phoneClass) && unknown.empty())
                unknown = phoneClass;
            kept.push_back(tokens[i]);
            if (aligned)
                keptNames.push_back(names[i]);
            classes.push_back(std::move(phoneClass));
        }
        if (!unknown.empty()) {
            out << nlohmann::json{{"text", line}, {"error", "no phone class " + unknown}}.dump() << '\n';
            continue;
        }
        nlohmann::json row{{"text", line}, {"classes", classes}, {"tokens", kept}};
        row["names"] = aligned ? nlohmann::json(keptNames) : nlohmann::json();
        out << row.dump() << '\n';
    }
}

void writeTokenClasses(std::istream &tokens, std::ostream &out, const std::string &language)
{
    std::string line;
    while (std::getline(tokens, line))
        out << PhonemeScoring::phoneClass(line, language) << '\n';
}

} // namespace quendal::tools
