#include "PhoneTargets.h"

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/lexicon/EspeakPhonemizer.h"
#include "core/scoring/PhoneClasses.h"

namespace quendal::tools {
namespace {

constexpr const char *kLanguage = "de";

} // namespace

void writePhoneTargets(std::istream &texts, std::ostream &out)
{
    const EspeakPhonemizer espeak(kLanguage);
    std::string line;
    while (std::getline(texts, line)) {
        if (line.empty())
            continue;
        std::vector<std::string> classes;
        try {
            for (const auto &token : espeak.tokens(line))
                classes.push_back(PhonemeScoring::phoneClass(token, kLanguage));
        } catch (const std::runtime_error &e) {
            out << nlohmann::json{{"text", line}, {"error", e.what()}}.dump() << '\n';
            continue;
        }
        const auto names = espeak.names(line);
        nlohmann::json row{{"text", line}, {"classes", classes}};
        row["names"] = names.size() == classes.size() ? nlohmann::json(names) : nlohmann::json();
        out << row.dump() << '\n';
    }
}

} // namespace quendal::tools
