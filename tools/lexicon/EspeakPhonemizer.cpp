#include "EspeakPhonemizer.h"

#include <array>
#include <map>
#include <utility>

#include <espeak-ng/speak_lib.h>

namespace quendal::tools {
namespace {

// Between two phonemes espeak writes this character; within a word no phoneme contains it.
constexpr char kSeparator = '_';

bool isLanguageSwitch(const std::string &token)
{
    return token.size() >= 3 && token.front() == '(' && token.back() == ')';
}

// Sounds of loan words that the recognizer has no token for, written as the nearest
// token it has: nasal vowels as their oral vowel, English ɒ as ɔ, ɛɪ as eɪ.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kNearestForms{{
    {"ɑ̃", "ɑ"}, {"ɛ̃", "ɛ"}, {"ɔ̃", "ɔ"}, {"œ̃", "œ"}, {"ɒ", "ɔ"}, {"ɛɪ", "eɪ"},
}};

// espeak phonemes without an IPA spelling (shown as "??"), by their espeak name: the
// r-coloured u of "Burg" is u followed by a vocalised r.
const std::map<std::string, std::vector<std::string>, std::less<>> kUnspelled{
    {"UR", {"ʊ", "ɐ"}},
};

std::string nearestForm(std::string token)
{
    for (const auto &[from, to] : kNearestForms)
        for (auto at = token.find(from); at != std::string::npos; at = token.find(from, at + to.size()))
            token.replace(at, from.size(), to);
    return token;
}

// espeak's phoneme names of a text (IPA or espeak's own), split at the separator.
std::vector<std::string> phonemeNames(const std::string &text, int mode)
{
    std::string phonemes;
    const void *cursor = text.c_str();
    // One call per clause; a word or phrase without punctuation is one clause.
    while (cursor != nullptr) {
        const char *clause = espeak_TextToPhonemes(&cursor, espeakCHARS_UTF8, mode | (kSeparator << 8));
        if (clause == nullptr)
            break;
        phonemes += clause;
        phonemes += ' ';
    }
    std::vector<std::string> out;
    std::string current;
    auto flush = [&] {
        if (!current.empty() && !isLanguageSwitch(current))
            out.push_back(current);
        current.clear();
    };
    for (char ch : phonemes) {
        if (ch == kSeparator || ch == ' ' || ch == '\n')
            flush();
        else
            current += ch;
    }
    flush();
    return out;
}

// An espeak name without its stress and length marks.
std::string bareName(std::string name)
{
    std::erase_if(name, [](char ch) { return ch == '\'' || ch == ',' || ch == ':'; });
    return name;
}

} // namespace

EspeakPhonemizer::EspeakPhonemizer(const std::string &voice)
{
    if (espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT) < 0)
        throw std::runtime_error("espeak-ng could not be initialised");
    if (espeak_SetVoiceByName(voice.c_str()) != EE_OK)
        throw std::runtime_error("espeak-ng has no voice \"" + voice + "\"");
}

std::vector<std::string> EspeakPhonemizer::tokens(const std::string &text) const
{
    const auto ipa = phonemeNames(text, espeakPHONEMES_IPA);
    std::vector<std::string> out;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < ipa.size(); ++i) {
        if (ipa[i].find("??") == std::string::npos) {
            out.push_back(nearestForm(ipa[i]));
            continue;
        }
        if (names.empty())
            names = this->names(text);
        const auto spelled = names.size() == ipa.size() ? kUnspelled.find(bareName(names[i])) : kUnspelled.end();
        if (spelled == kUnspelled.end())
            throw std::runtime_error("espeak-ng has no IPA for a sound of \"" + text + "\"");
        out.insert(out.end(), spelled->second.begin(), spelled->second.end());
    }
    return out;
}

std::vector<std::string> EspeakPhonemizer::names(const std::string &text) const
{
    auto names = phonemeNames(text, 0);
    // Marks of breaks and glottal onsets ("|", ";", "!") have no IPA spelling at all.
    std::erase_if(names, [](const std::string &name) { return name.find_first_not_of("|;!") == std::string::npos; });
    return names;
}

std::string EspeakPhonemizer::version() const
{
    const char *dataPath = nullptr;
    const char *info = espeak_Info(&dataPath);
    return info != nullptr ? info : "";
}

} // namespace quendal::tools
