#include "core/transcription/DecoderVocabulary.h"

#include <algorithm>
#include <cmath>

#include "core/text/UnicodeText.h"

namespace quendal::transcription {

namespace {

// Shifts the Zipf curve so the first few ranks do not dwarf the rest.
constexpr double kRankOffset = 10.0;

// The key with its first letter in upper case when the list knows the word only so; else the key.
std::string spelled(const std::string &key, const SpellingWords *spelling)
{
    if (!spelling || spelling->knows(key))
        return key;
    const std::u32string letters = text::toCodePoints(key);
    if (letters.empty())
        return key;
    const std::string capital = text::toUpper(text::fromCodePoint(letters.front()));
    // "ß" has no one-letter capital: such a word stays as it is.
    if (text::toCodePoints(capital).size() != 1)
        return key;
    std::string word = capital + text::fromCodePoints(std::u32string_view(letters).substr(1));
    return spelling->knows(word) ? word : key;
}

} // namespace

std::optional<std::vector<int>> DecoderVocabulary::classIndices(const Lexicon::Phones &phones,
                                                                const PhonemeScoring::ClassMap &classMap)
{
    std::vector<int> out;
    out.reserve(phones.size());
    for (const std::string &phone : phones) {
        const std::optional<int> index = classMap.classIndex(phone);
        if (!index)
            return std::nullopt;
        out.push_back(*index);
    }
    if (out.empty())
        return std::nullopt;
    return out;
}

void WordRanking::add(const VocabEntry &entry)
{
    const std::string key = Lexicon::key(entry.word);
    if (key.empty())
        return;
    auto [it, added] = ranks.try_emplace(key, entry.rank);
    if (added || entry.rank < it->second) {
        it->second = entry.rank;
        display[key] = entry.word;
    }
}

DecoderVocabulary DecoderVocabulary::open(const Lexicon &lexicon, const PhonemeScoring::ClassMap &classMap,
                                          const WordRanking &ranking)
{
    const std::map<std::string, int> &ranks = ranking.ranks;
    const std::map<std::string, std::string> &display = ranking.display;
    // A lexicon word without a rank is mostly a function word or an inflected form of a ranked
    // one: as common as a typical ranked word, not rarer than all of them.
    std::vector<int> known;
    known.reserve(ranks.size());
    for (const auto &[key, rank] : ranks)
        known.push_back(std::max(rank, 1));
    std::nth_element(known.begin(), known.begin() + known.size() / 2, known.end());
    const int unranked = known.empty() ? 1 : known[known.size() / 2];

    // Sorted keys keep the vocabulary (and so ties in decoding) the same from run to run.
    std::vector<std::string> keys;
    keys.reserve(lexicon.words.size());
    for (const auto &[key, phones] : lexicon.words)
        keys.push_back(key);
    std::sort(keys.begin(), keys.end());

    DecoderVocabulary out;
    double total = 0;
    for (const std::string &key : keys) {
        std::optional<std::vector<int>> phones = classIndices(lexicon.words.at(key), classMap);
        if (!phones)
            continue;
        const auto rank = ranks.find(key);
        const double r = rank != ranks.end() ? std::max(rank->second, 1) : unranked;
        const double weight = 1.0 / (r + kRankOffset);
        total += weight;
        const auto shown = display.find(key);
        out.words.push_back({shown != display.end() ? shown->second : spelled(key, ranking.spelling.get()),
                             std::move(*phones), std::log(weight)});
    }
    const double norm = std::log(total);
    for (DecoderWord &word : out.words)
        word.logPrior -= norm;
    return out;
}

DecoderVocabulary DecoderVocabulary::closed(const std::vector<std::string> &words, const Lexicon &lexicon,
                                            const PhonemeScoring::ClassMap &classMap)
{
    DecoderVocabulary out;
    for (const std::string &word : words) {
        const std::optional<Lexicon::Phones> phones = lexicon.phones(word);
        if (!phones)
            continue;
        std::optional<std::vector<int>> indices = classIndices(*phones, classMap);
        if (indices)
            out.words.push_back({word, std::move(*indices), 0});
    }
    const double prior = out.words.empty() ? 0 : -std::log(static_cast<double>(out.words.size()));
    for (DecoderWord &word : out.words)
        word.logPrior = prior;
    return out;
}

} // namespace quendal::transcription
