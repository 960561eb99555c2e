/*
 * Turns typed text into a bounded list of distinct words and builds the merging and the save
 * condition on that list. parse cuts the text into pieces and filters them; append and canSave
 * both start from its result, so they see the same words under the same limits.
 */
#include "core/road/CustomRoadWords.h"

#include <set>

#include "core/text/UnicodeText.h"

namespace quendal::CustomRoadWords {
namespace {

// Graphemes that end a piece. A Windows line break is one grapheme and still a line break.
bool isSeparator(const std::string &grapheme)
{
    return grapheme == "\n" || grapheme == "\r\n" || grapheme == "," || grapheme == ";";
}

} // namespace

std::vector<std::string> parse(std::string_view text)
{
    // Starts with one empty piece so that back() is valid before any separator is met; an empty
    // text leaves just that piece, which the loop below drops.
    std::vector<std::string> pieces(1);
    for (std::string &g : text::graphemes(text)) {
        if (isSeparator(g))
            pieces.emplace_back();
        else
            pieces.back() += g;
    }
    std::vector<std::string> words;
    std::set<std::string> seen;
    for (const std::string &piece : pieces) {
        std::string word = text::trim(piece);
        if (word.empty() || text::graphemeCount(word) > std::size_t(kMaxWordLength))
            continue;
        // Only the lower-case form is remembered, so "Cat, cat" keeps "Cat", the first spelling.
        if (!seen.insert(text::toLower(word)).second)
            continue;
        words.push_back(std::move(word));
        if (words.size() == std::size_t(kMaxWords))
            break;
    }
    return words;
}

std::optional<std::string> append(std::string_view text, const std::vector<std::string> &candidates)
{
    std::vector<std::string> words = parse(text);
    std::set<std::string> taken;
    for (const std::string &w : words)
        taken.insert(text::toLower(w));
    bool added = false;
    for (const std::string &candidate : candidates) {
        // The set also grows with each candidate, so one listed twice is added once.
        if (taken.insert(text::toLower(candidate)).second) {
            words.push_back(candidate);
            added = true;
        }
    }
    if (!added)
        return std::nullopt;
    std::string joined;
    for (const std::string &w : words) {
        if (!joined.empty())
            joined += '\n';
        joined += w;
    }
    return joined;
}

std::vector<std::string> singleWords(const std::vector<std::string> &texts)
{
    std::vector<std::string> out;
    for (const std::string &t : texts)
        if (t.find(' ') == std::string::npos)
            out.push_back(t);
    return out;
}

std::string trimmedName(std::string_view name)
{
    const auto first = name.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = name.find_last_not_of(" \t");
    // For " My road " first is 1 and last is 7, which gives 7 characters.
    return std::string(name.substr(first, last - first + 1));
}

bool canSave(std::string_view name, std::string_view text)
{
    // Repeats do not count: "cat, Cat" parses to one word, under the minimum of 2.
    return parse(text).size() >= std::size_t(kMinWords) && !trimmedName(name).empty();
}

} // namespace quendal::CustomRoadWords
