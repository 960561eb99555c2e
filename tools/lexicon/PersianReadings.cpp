/*
 * Rewrites lists of phone classes in place for Persian. The two passes build a new list by moving
 * strings out of the old one, so they look back at the output, never at input already moved from.
 * addEzafe relies on the glide pass for its last step.
 */
#include "PersianReadings.h"

#include <set>

namespace quendal::tools::PersianReadings {
namespace {

bool isVowel(const std::string &phoneClass)
{
    static const std::set<std::string> vowels{"a", "ɑ", "e", "i", "o", "u"};
    return vowels.contains(phoneClass);
}

} // namespace

void lengthenBeforeConsonant(std::vector<std::string> &phones)
{
    std::vector<std::string> out;
    out.reserve(phones.size());
    for (std::size_t i = 0; i < phones.size(); ++i) {
        // b a ʔ d becomes b a d, while in s ɑ ʔ a t the stop is kept because a vowel follows.
        const bool lengthens = phones[i] == "ʔ" && !out.empty() && isVowel(out.back()) && i + 1 < phones.size() &&
                               !isVowel(phones[i + 1]);
        if (!lengthens)
            out.push_back(std::move(phones[i]));
    }
    phones = std::move(out);
}

void glideBetweenVowels(std::vector<std::string> &phones)
{
    std::vector<std::string> out;
    out.reserve(phones.size() + 2);
    for (auto &phone : phones) {
        if (!out.empty() && isVowel(out.back()) && isVowel(phone) &&
            (out.back() == "i" || (phone == "i" && out.back() != "a" && out.back() != "e")))
            out.emplace_back("j");
        out.push_back(std::move(phone));
    }
    phones = std::move(out);
}

std::optional<std::string> withoutEzafeMark(const std::string &word)
{
    static const std::string kasra = "\u0650";
    // A word that is nothing but the mark counts as unmarked, so the returned word is never empty.
    if (word.size() <= kasra.size() || !word.ends_with(kasra))
        return std::nullopt;
    return word.substr(0, word.size() - kasra.size());
}

void addEzafe(std::vector<std::string> &phones)
{
    // The glide pass adds nothing between ɑ or u and e, so the glide is put in here; a final i is
    // left to that pass.
    if (!phones.empty() && isVowel(phones.back()) && phones.back() != "i")
        phones.emplace_back("j");
    phones.emplace_back("e");
    glideBetweenVowels(phones);
}

} // namespace quendal::tools::PersianReadings
