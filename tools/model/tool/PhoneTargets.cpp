/*
 * Maps espeak-ng's tokens for each text, or tokens given directly, to phone classes through the
 * same PhonemeScoring::phoneClass. A text that fails becomes an error row and the loop goes on,
 * whereas a failure to set up the voice comes before the loop and ends the call.
 */
#include "PhoneTargets.h"

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/lexicon/EspeakPhonemizer.h"
#include "core/scoring/PhoneClasses.h"

namespace quendal::tools {

void writePhoneTargets(std::istream &texts, std::ostream &out, const std::string &voice, const std::string &language)
{
    const EspeakPhonemizer espeak(voice, language);
    const auto &groups = PhonemeScoring::classGroups(language);
    std::string line;
    while (std::getline(texts, line)) {
        // Blank lines get no row, so rows are to be matched by their "text", not by line number.
        if (line.empty())
            continue;
        std::vector<std::string> tokens;
        try {
            tokens = espeak.tokens(line);
        } catch (const std::runtime_error &e) {
            out << nlohmann::json{{"text", line}, {"error", e.what()}}.dump() << '\n';
            continue;
        }
        const auto names = espeak.names(line);
        // Names can be paired with classes by index only if the counts agree; otherwise the row
        // carries null.
        const bool aligned = names.size() == tokens.size();
        std::vector<std::string> classes;
        std::string unknown;
        for (const auto &token : tokens) {
            std::string phoneClass = PhonemeScoring::phoneClass(token, language);
            if (!groups.contains(phoneClass) && unknown.empty())
                unknown = phoneClass;
            classes.push_back(std::move(phoneClass));
        }
        if (!unknown.empty()) {
            out << nlohmann::json{{"text", line}, {"error", "no phone class " + unknown}}.dump() << '\n';
            continue;
        }
        nlohmann::json row{{"text", line}, {"classes", classes}, {"tokens", tokens}};
        row["names"] = aligned ? nlohmann::json(names) : nlohmann::json();
        out << row.dump() << '\n';
    }
}

void writeTokenClasses(std::istream &tokens, std::ostream &out, const std::string &language)
{
    std::string line;
    // Blank lines are mapped too, so output line n belongs to input line n.
    while (std::getline(tokens, line))
        out << PhonemeScoring::phoneClass(line, language) << '\n';
}

} // namespace quendal::tools
