#pragma once
// Where the German content and its sources live, and reading them, for the content checks.
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/lexicon/Lexicon.h"
#include "core/text/UnicodeText.h"
#include "core/vocabulary/Vocabulary.h"
#include "core/vocabulary/VocabularyFile.h"
#include "QuendalPaths.h"

namespace quendal::contentcheck {

namespace fs = std::filesystem;

inline const fs::path kRoot{QUENDAL_SOURCE_DIR};
inline const fs::path kResources = kRoot / "resources";
inline const fs::path kSources = kRoot / "tools" / "content" / "de";

inline std::string readText(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline nlohmann::json readJson(const fs::path &path) { return nlohmann::json::parse(readText(path)); }

// The built-in German vocabulary, decoded once.
inline const Vocabulary &germanVocabulary()
{
    static const Vocabulary v = VocabularyFile::read(readText(kResources / "vocab_de.json"), "vocab_de.json");
    return v;
}

// The built-in German lexicon, read once.
inline const Lexicon &germanLexicon()
{
    static const Lexicon l(kResources / "lexicon_de.json");
    return l;
}

// The tokens of the texts that the lexicon's sentence lookup leaves without phones, split and
// keyed as the lookup does; tokens with a digit (never looked up) and tokens without letters
// do not count.
inline std::set<std::string> tokensWithoutPhones(const std::vector<std::string> &texts)
{
    const auto hasNumber = [](const std::string &token) {
        for (char32_t c : text::toCodePoints(token))
            if (text::isNumber(c))
                return true;
        return false;
    };
    std::set<std::string> missing;
    for (const auto &t : texts)
        for (const auto &entry : germanLexicon().phonesInSentence(t))
            if (!entry.phones && !hasNumber(entry.token) && !Lexicon::key(entry.token).empty())
                missing.insert(entry.token);
    return missing;
}

// The .json files of a folder, sorted by name (empty when there is no such folder).
inline std::set<fs::path> jsonFilesIn(const fs::path &folder)
{
    std::set<fs::path> files;
    std::error_code error;
    for (const auto &item : fs::directory_iterator(folder, error))
        if (item.is_regular_file() && item.path().extension() == ".json")
            files.insert(item.path());
    return files;
}

// Keys that an object of the text repeats; a plain parse silently keeps the last of them.
inline std::set<std::string> repeatedKeys(const std::string &text)
{
    std::set<std::string> repeated;
    std::vector<std::set<std::string>> open;
    nlohmann::json::parser_callback_t callback = [&](int, nlohmann::json::parse_event_t event, nlohmann::json &value) {
        using Event = nlohmann::json::parse_event_t;
        if (event == Event::object_start)
            open.emplace_back();
        else if (event == Event::object_end)
            open.pop_back();
        else if (event == Event::key && !open.back().insert(value.get<std::string>()).second)
            repeated.insert(value.get<std::string>());
        return true;
    };
    const auto parsed = nlohmann::json::parse(text, callback);
    (void)parsed;
    return repeated;
}

} // namespace quendal::contentcheck
