// Builds a learning language's pronunciation lexicon: every word of the listed content, spoken by
// espeak-ng, cut into recognizer tokens and reduced to phone classes by the core's own
// reduction. German, from the repository root:
//   quendal_lexicon tools/content/de/lexicon-sources.txt resources/lexicon_de.json
// English (voice en-us), from the package's folder "en" that build_content.py wrote:
//   quendal_lexicon --lang en tools/content/en/lexicon-sources.txt OUT/lexicon.json OUT
// Persian (voice fa, the Persian phone classes) the same way with --lang fa.
// With --patterns it builds the built-in patterns instead: the phone classes of every headword
// and word of the listed content under its ribbon key (lower case, trimmed), joined from the lexicon's
// words and, for the words the lexicon lacks, spoken by espeak-ng:
//   quendal_lexicon --patterns tools/content/de/lexicon-sources.txt resources/lexicon_de.json resources/builtin-patterns.json
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <ranges>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "EspeakPhonemizer.h"
#include "LexiconSources.h"
#include "PersianReadings.h"
#include "core/lexicon/Lexicon.h"
#include "core/scoring/PhoneClasses.h"
#include "core/text/UnicodeText.h"

namespace {

using namespace quendal;

// The learning language's code for the phone classes and the espeak-ng voice that speaks it.
// With `spellings`, words of one key but other readings ("were", "we're") each keep their own
// under their spelling key, and the key takes the reading of the spelling its texts use most.
struct Language {
    std::string code;
    std::string voice;
    bool spellings = false;
};

Language languageFor(const std::string &code)
{
    if (code == "de")
        return {"de", "de"};
    if (code == "en")
        return {"en", "en-us", true};
    if (code == "fa")
        return {"fa", "fa"};
    throw std::runtime_error("no lexicon for the learning language \"" + code + "\" (de, en or fa)");
}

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

// Phone class → words that gave it, for the classes the recognizer does not know.
using Unknown = std::map<std::string, std::set<std::string>>;

// The word as espeak speaks it, reduced to phone classes; classes the recognizer lacks (and
// words without any phones) are noted in `unknown`.
Lexicon::Phones spokenClasses(const tools::EspeakPhonemizer &espeak, const std::string &language, const std::string &word,
                              Unknown &unknown)
{
    const auto &groups = PhonemeScoring::classGroups(language);
    Lexicon::Phones phones;
    for (const auto &token : espeak.tokens(word)) {
        std::string phoneClass = PhonemeScoring::phoneClass(token, language);
        if (!groups.contains(phoneClass))
            unknown[phoneClass].insert(word);
        phones.push_back(std::move(phoneClass));
    }
    if (phones.empty())
        unknown["(none)"].insert(word);
    if (language == "fa") {
        tools::PersianReadings::lengthenBeforeConsonant(phones);
        tools::PersianReadings::glideBetweenVowels(phones);
    }
    return phones;
}

// Lists the unknown classes with a few words each; true when there were any.
bool reportUnknown(const Unknown &unknown, const char *what)
{
    for (const auto &[phoneClass, examples] : unknown) {
        std::cerr << "no known phone class: " << phoneClass << " in";
        int shown = 0;
        for (const auto &word : examples)
            if (shown++ < 5)
                std::cerr << ' ' << word;
        std::cerr << '\n';
    }
    if (!unknown.empty())
        std::cerr << what << " not written\n";
    return !unknown.empty();
}

bool writeOrComplain(std::ofstream &out, const std::filesystem::path &output)
{
    out.close();
    if (!out)
        std::cerr << output.string() << ": cannot be written\n";
    return bool(out);
}

int run(const Language &language, const std::filesystem::path &list, const std::filesystem::path &output,
        const std::filesystem::path &root)
{
    const auto sources = tools::LexiconSources::read(list, root);

    // Lookup key → spelling key → the first form met of that spelling, which espeak reads, and
    // how often the spelling occurs.
    struct Spelling {
        std::string spoken;
        int count = 0;
        std::size_t order = 0;
    };
    std::map<std::string, std::map<std::string, Spelling>> spellings;
    std::size_t met = 0;
    const Lexicon empty;
    for (const auto &textItem : sources.texts)
        for (const auto &entry : empty.phonesInSentence(textItem)) {
            if (hasNumber(entry.token))
                continue;
            const std::string key = Lexicon::key(entry.token);
            if (key.empty())
                continue;
            Spelling &spelling = spellings[key][Lexicon::spellingKey(entry.token)];
            if (spelling.count++ == 0) {
                spelling.spoken = spokenForm(entry.token);
                spelling.order = met++;
            }
        }

    const tools::EspeakPhonemizer espeak(language.voice, language.code);
    std::map<std::string, Lexicon::Phones> words;
    std::map<std::string, Lexicon::Phones> ownReadings;
    Unknown unknown;
    for (const auto &[key, forms] : spellings) {
        // The first spelling met speaks for the key, or with `spellings` the one used most.
        const auto chosen = std::min_element(forms.begin(), forms.end(), [&](const auto &a, const auto &b) {
            if (language.spellings && a.second.count != b.second.count)
                return a.second.count > b.second.count;
            return a.second.order < b.second.order;
        });
        const Lexicon::Phones &phones = words[key] = spokenClasses(espeak, language.code, chosen->second.spoken, unknown);
        if (!language.spellings || forms.size() < 2)
            continue;
        std::map<std::string, Lexicon::Phones> readings;
        for (const auto &[written, spelling] : forms)
            readings[written] = &spelling == &chosen->second ? phones
                                                                 : spokenClasses(espeak, language.code, spelling.spoken, unknown);
        if (std::any_of(readings.begin(), readings.end(), [&](const auto &r) { return r.second != phones; }))
            ownReadings.insert(readings.begin(), readings.end());
    }
    // Words espeak-ng reads wrong from their letters (Persian leaves its short vowels unwritten,
    // English homographs and weak forms): said from the phoneme input they were given, before the
    // phrases are made of them; a phrase given so is one entry.
    for (const auto &[word, phonemes] : sources.pronunciations)
        if (const std::string key = Lexicon::key(word); !key.empty()) {
            words[key] = spokenClasses(espeak, language.code, phonemes, unknown);
            if (const auto own = ownReadings.find(Lexicon::spellingKey(word)); own != ownReadings.end())
                own->second = words[key];
        }
    // Persian's ezafe marked with a kasra (نامِ) is the word's own reading, as mended above, and e;
    // espeak-ng would read the mark itself.
    if (language.code == "fa")
        for (const auto &key : std::views::keys(spellings))
            if (const auto bare = tools::PersianReadings::withoutEzafeMark(key)) {
                const auto found = words.find(*bare);
                Lexicon::Phones phones = found != words.end() ? found->second : spokenClasses(espeak, language.code, *bare, unknown);
                tools::PersianReadings::addEzafe(phones);
                words[key] = std::move(phones);
            }
    // A phrase of the vocabulary ("Guten Morgen") is also found as one word, made of its words
    // as the lexicon reads them.
    for (const auto &headword : sources.headwords) {
        const std::string key = Lexicon::key(headword);
        if (key.empty() || words.contains(key))
            continue;
        Lexicon::Phones phones;
        for (const auto &entry : empty.phonesInSentence(headword)) {
            const Lexicon::Phones *found = nullptr;
            if (const auto own = ownReadings.find(Lexicon::spellingKey(entry.token)); own != ownReadings.end())
                found = &own->second;
            else if (const auto word = words.find(Lexicon::key(entry.token)); word != words.end())
                found = &word->second;
            if (found != nullptr)
                phones.insert(phones.end(), found->begin(), found->end());
        }
        words[key] = std::move(phones);
    }

    if (reportUnknown(unknown, "lexicon"))
        return 1;

    const std::string source = "espeak-ng " + espeak.version() + " (voice " + language.voice + "), reduced to phone classes";
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out << "{\n  \"source\": " << nlohmann::json(source).dump() << ",\n  \"words\": {";
    bool first = true;
    for (const auto &[key, phones] : words) {
        out << (first ? "\n" : ",\n") << "    " << nlohmann::json(key).dump() << ": " << nlohmann::json(phones).dump();
        first = false;
    }
    out << "\n  }";
    if (!ownReadings.empty()) {
        out << ",\n  \"spellings\": {";
        first = true;
        for (const auto &[written, phones] : ownReadings) {
            out << (first ? "\n" : ",\n") << "    " << nlohmann::json(written).dump() << ": " << nlohmann::json(phones).dump();
            first = false;
        }
        out << "\n  }";
    }
    out << "\n}\n";
    if (!writeOrComplain(out, output))
        return 1;
    std::cout << "lexicon: " << words.size() << " words from " << sources.files.size() << " files\n";
    return 0;
}

// The built-in patterns: every headword and every word of the texts under its ribbon key with
// its phone classes, from the lexicon where it knows the word and from espeak-ng where it does not.
int runPatterns(const Language &language, const std::filesystem::path &list, const std::filesystem::path &lexiconFile,
                const std::filesystem::path &output, const std::filesystem::path &root)
{
    const auto sources = tools::LexiconSources::read(list, root);
    const Lexicon lexicon(lexiconFile);
    const tools::EspeakPhonemizer espeak(language.voice, language.code);

    std::map<std::string, Lexicon::Phones> patterns;
    Unknown unknown;
    int spoken = 0;
    // Headwords as written (a phrase, "E-Mail"), then every word of the texts without the
    // punctuation around it.
    std::vector<std::string> items = sources.headwords;
    for (const auto &textItem : sources.texts)
        for (const auto &entry : lexicon.phonesInSentence(textItem))
            if (!hasNumber(entry.token))
                items.push_back(spokenForm(entry.token));
    for (const auto &headword : items) {
        const std::string key = text::trim(text::toLower(headword));
        if (key.empty() || hasNumber(key) || patterns.contains(key))
            continue;
        Lexicon::Phones phones;
        for (const auto &entry : lexicon.phonesInSentence(headword)) {
            if (entry.phones) {
                phones.insert(phones.end(), entry.phones->begin(), entry.phones->end());
            } else if (const std::string word = spokenForm(entry.token); !word.empty()) {
                const auto more = spokenClasses(espeak, language.code, word, unknown);
                phones.insert(phones.end(), more.begin(), more.end());
                ++spoken;
            }
        }
        if (!phones.empty())
            patterns[key] = std::move(phones);
    }
    if (reportUnknown(unknown, "patterns"))
        return 1;

    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out << "{";
    bool first = true;
    for (const auto &[key, phones] : patterns) {
        out << (first ? "\n" : ",\n") << "  " << nlohmann::json(key).dump() << ": {\"classes\": " << nlohmann::json(phones).dump() << "}";
        first = false;
    }
    out << "\n}\n";
    if (!writeOrComplain(out, output))
        return 1;
    std::cout << "patterns: " << patterns.size() << " words, " << spoken << " words spoken by espeak-ng\n";
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string code = "de";
    if (args.size() >= 2 && args[0] == "--lang") {
        code = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    const bool patterns = !args.empty() && args[0] == "--patterns";
    if (patterns ? (args.size() < 4 || args.size() > 5) : (args.size() < 2 || args.size() > 3)) {
        std::cerr << "usage: quendal_lexicon [--lang de|en|fa] <sources-list> <output.json> [root folder, default: .]\n"
                     "       quendal_lexicon [--lang de|en|fa] --patterns <sources-list> <lexicon.json> <output.json> [root folder]\n";
        return 2;
    }
    try {
        const Language language = languageFor(code);
        if (patterns)
            return runPatterns(language, args[1], args[2], args[3], args.size() == 5 ? args[4] : ".");
        return run(language, args[0], args[1], args.size() == 3 ? args[2] : ".");
    } catch (const std::exception &e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
}
