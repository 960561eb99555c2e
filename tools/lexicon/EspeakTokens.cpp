#include "EspeakTokens.h"

#include <array>
#include <map>
#include <stdexcept>
#include <string_view>
#include <utility>

#include <espeak-ng/speak_lib.h>

namespace quendal::tools::EspeakTokens {
namespace {

// Between two phonemes espeak writes this character; within a word no phoneme contains it.
constexpr char kSeparator = '_';

// English w (Software, Workshop) as the v German speakers say, and the o of "Show" as their
// long o; the German model has neither w nor that diphthong.
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kNearestForms{{
    {"ɑ̃", "ɑ"}, {"ɛ̃", "ɛ"}, {"ɔ̃", "ɔ"}, {"œ̃", "œ"}, {"ɒ", "ɔ"}, {"ɛɪ", "eɪ"}, {"w", "v"}, {"əʊ", "oː"},
}};

// The r-coloured u of "Burg" is u followed by a vocalised r.
const std::map<std::string, std::vector<std::string>, std::less<>> kUnspelled{
    {"UR", {"ʊ", "ɐ"}},
};

// The stress mark a token begins with, taken off the token.
std::string takeStress(std::string &token)
{
    for (const std::string_view mark : {std::string_view("ˈ"), std::string_view("ˌ")})
        if (token.starts_with(mark)) {
            token.erase(0, mark.size());
            return std::string(mark);
        }
    return {};
}

// American English as espeak's en-us voice writes it; the classes are the shared ones, which have
// w, θ, ð, æ and the diphthongs, so only sounds that are two tokens to the recognizer change:
// r-coloured vowels (ɑːɹ), a vowel before ɚ or ə (aɪɚ in "fire", iə in "area"). British English
// (voice en) also has the rounded ɒ of "hot", where American has ɑ.
std::vector<std::string> englishForms(std::string token)
{
    const std::string stress = takeStress(token);
    if (token == "ɒ")
        return {stress + "ɑ"};
    if (token == "əl" || token == "l̩")
        return {stress + "ə", "l"};
    if (token == "n̩")
        return {stress + "ə", "n"};
    if (token == "ᵻ")
        return {stress + "ɪ"};
    for (const std::string_view tail : {std::string_view("ɹ"), std::string_view("ɚ"), std::string_view("ə")})
        if (token.size() > tail.size() && token.ends_with(tail))
            return {stress + token.substr(0, token.size() - tail.size()), std::string(tail)};
    return {stress + token};
}

// Persian as espeak's fa voice writes it: its sounds are all in the Persian classes (ɑ, q, ʔ), so
// nothing changes but the digit that the voice writes as a phoneme of its own after q (q_1 in
// قهوه), which is no sound.
std::vector<std::string> persianForms(std::string token)
{
    if (token.find_first_not_of("0123456789") == std::string::npos)
        return {};
    return {std::move(token)};
}

bool isBreakMark(const std::string &name) { return name.find_first_not_of("|;!") == std::string::npos; }

} // namespace

bool isLanguageSwitch(const std::string &token)
{
    return token.size() >= 3 && token.front() == '(' && token.back() == ')';
}

std::vector<std::string> nearestForms(std::string token, std::string_view language)
{
    if (language == "en")
        return englishForms(std::move(token));
    if (language == "fa")
        return persianForms(std::move(token));
    for (const auto &[from, to] : kNearestForms)
        for (auto at = token.find(from); at != std::string::npos; at = token.find(from, at + to.size()))
            token.replace(at, from.size(), to);
    // A stress mark before the sound stays on the first of the two.
    const std::string stress = takeStress(token);
    if (token == "əl")
        return {stress + "ə", "l"};
    if (token == "eə")
        return {stress + "ɛː", "ɐ"}; // "Software" as German says it
    return {stress + token};
}

std::vector<std::string> phonemes(const std::string &text, int mode)
{
    std::string all;
    const void *cursor = text.c_str();
    // One call per clause; a word or phrase without punctuation is one clause.
    while (cursor != nullptr) {
        const char *clause = espeak_TextToPhonemes(&cursor, espeakCHARS_UTF8, mode | (kSeparator << 8));
        if (clause == nullptr)
            break;
        all += clause;
        all += ' ';
    }
    std::vector<std::string> out;
    std::string current;
    auto flush = [&] {
        if (!current.empty() && !isLanguageSwitch(current) && !isBreakMark(current))
            out.push_back(current);
        current.clear();
    };
    for (char ch : all) {
        if (ch == kSeparator || ch == ' ' || ch == '\n')
            flush();
        else
            current += ch;
    }
    flush();
    return out;
}

std::vector<std::string> unspelledTokens(const std::string &text, std::size_t index, std::vector<std::string> &names)
{
    if (names.empty())
        names = phonemes(text, 0);
    if (index < names.size()) {
        std::string bare = names[index];
        std::erase_if(bare, [](char ch) { return ch == '\'' || ch == ',' || ch == ':'; });
        if (const auto it = kUnspelled.find(bare); it != kUnspelled.end())
            return it->second;
    }
    throw std::runtime_error("espeak-ng has no IPA for a sound of \"" + text + "\"");
}

std::string engineVersion()
{
    const char *dataPath = nullptr;
    const char *info = espeak_Info(&dataPath);
    return info != nullptr ? info : "";
}

} // namespace quendal::tools::EspeakTokens
