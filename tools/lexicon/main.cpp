// Builds the German pronunciation lexicon: every word of the listed content, spoken by
// espeak-ng, cut into recognizer tokens and reduced to phone classes by the core's own
// reduction. Run from the repository root:
//   quendal_lexicon tools/content/de/lexicon-sources.txt resources/lexicon_de.json
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "EspeakPhonemizer.h"
#include "LexiconSources.h"
#include "core/lexicon/Lexicon.h"
#include "core/scoring/PhoneClasses.h"
#include "core/text/UnicodeText.h"

namespace {

using namespace quendal;

constexpr const char *kLanguage = "de";

bool hasNumber(const std::string &token)
{
    for (char32_t c : text::toCodePoints(token))
        if (text::isNumber(c))
            return true;
    return false;
}

// The token without punctuation around it ("Haus," → "Haus", "„Hallo“" → "Hallo"); inner
// hyphens and apostrophes stay, espeak reads them.
std::string spokenForm(const std::string &token)
{
    const std::u32string points = text::toCodePoints(token);
    std::size_t first = 0, last = points.size();
    while (first < last && !text::isLetter(points[first]))
        ++first;
    while (last > first && !text::isLetter(points[last - 1]))
        --last;
    return text::fromCodePoints(std::u32string_view(points).substr(first, last - first));
}

int run(const std::filesystem::path &list, const std::filesystem::path &output, const std::filesystem::path &root)
{
    const auto sources = tools::LexiconSources::read(list, root);

    // Lookup key → the first spelling met, which espeak reads.
    std::map<std::string, std::string> spelling;
    const Lexicon empty;
    for (const auto &textItem : sources.texts)
        for (const auto &entry : empty.phonesInSentence(textItem)) {
            if (hasNumber(entry.token))
                continue;
            const std::string key = Lexicon::key(entry.token);
            if (!key.empty())
                spelling.emplace(key, spokenForm(entry.token));
        }

    const tools::EspeakPhonemizer espeak(kLanguage);
    const auto &groups = PhonemeScoring::classGroups(kLanguage);
    std::map<std::string, Lexicon::Phones> words;
    std::map<std::string, std::set<std::string>> unknown; // class → words
    for (const auto &[key, word] : spelling) {
        Lexicon::Phones phones;
        for (const auto &token : espeak.tokens(word)) {
            std::string phoneClass = PhonemeScoring::phoneClass(token, kLanguage);
            if (!groups.contains(phoneClass))
                unknown[phoneClass].insert(word);
            phones.push_back(std::move(phoneClass));
        }
        if (phones.empty())
            unknown["(none)"].insert(word);
        words[key] = std::move(phones);
    }
    // A phrase of the vocabulary ("Guten Morgen") is also found as one word.
    for (const auto &headword : sources.headwords) {
        const std::string key = Lexicon::key(headword);
        if (key.empty() || words.contains(key))
            continue;
        Lexicon::Phones phones;
        for (const auto &entry : empty.phonesInSentence(headword))
            if (const auto found = words.find(Lexicon::key(entry.token)); found != words.end())
                phones.insert(phones.end(), found->second.begin(), found->second.end());
        words[key] = std::move(phones);
    }

    if (!unknown.empty()) {
        for (const auto &[phoneClass, examples] : unknown) {
            std::cerr << "no known phone class: " << phoneClass << " in";
            int shown = 0;
            for (const auto &word : examples)
                if (shown++ < 5)
                    std::cerr << ' ' << word;
            std::cerr << '\n';
        }
        std::cerr << "lexicon not written\n";
        return 1;
    }

    const std::string source = "espeak-ng " + espeak.version() + " (voice de), reduced to phone classes";
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out << "{\n  \"source\": " << nlohmann::json(source).dump() << ",\n  \"words\": {";
    bool first = true;
    for (const auto &[key, phones] : words) {
        out << (first ? "\n" : ",\n") << "    " << nlohmann::json(key).dump() << ": " << nlohmann::json(phones).dump();
        first = false;
    }
    out << "\n  }\n}\n";
    out.close();
    if (!out) {
        std::cerr << output.string() << ": cannot be written\n";
        return 1;
    }
    std::cout << "lexicon: " << words.size() << " words from " << sources.files.size() << " files\n";
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3 || argc > 4) {
        std::cerr << "usage: quendal_lexicon <sources-list> <output.json> [root folder, default: .]\n";
        return 2;
    }
    try {
        return run(argv[1], argv[2], argc == 4 ? argv[3] : ".");
    } catch (const std::exception &e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
}
