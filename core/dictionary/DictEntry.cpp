/*
 * Reads dictionary entries from plain text and picks the translation to suggest. decode() takes
 * the headword from the first line, counts the example lines, then passes the other lines to
 * cleanSense() until one leaves some text. choose() ranks the decoded entries by example count and
 * label. The helpers above them run in a fixed order, since each relies on the shape the one
 * before leaves.
 */
#include "core/dictionary/DictEntry.h"

#include <algorithm>
#include <array>

#include "core/text/UnicodeText.h"

namespace quendal {

namespace {

// Lines that explain a sense rather than give one.
constexpr std::array<std::string_view, 7> kNoteStarts{"Note:", "Synonym:", "Synonyms:", "Antonym:", "Antonyms:",
                                                      "see:", "See:"};

// Needs a line without leading whitespace, as the tests look at its very start. The match is
// case-sensitive, which is why "see:" and "See:" are both listed.
bool isNote(std::string_view trimmedLine)
{
    if (trimmedLine.starts_with('"'))
        return true; // an example
    for (const std::string_view start : kNoteStarts)
        if (trimmedLine.starts_with(start))
            return true;
    return false;
}

bool isAsciiSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Drops every bracketed group opened by `open` and closed by `close` (an unclosed one runs to
// the end).
std::string withoutGroups(std::string_view text, char open, char close)
{
    std::string out;
    // Counts nesting, so "a (b (c) d) e" loses the whole outer group. A closing mark with nothing
    // open is kept as text, and the spaces around a dropped group both stay.
    int depth = 0;
    for (const char c : text) {
        if (c == open)
            ++depth;
        else if (c == close && depth > 0)
            --depth;
        else if (depth == 0)
            out += c;
    }
    return out;
}

// Whitespace runs become one space; none at either end.
std::string collapsedSpaces(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        if (isAsciiSpace(c)) {
            // Skipping a space while the output is empty trims the front; at most one can then be
            // left at the end, which the last step removes.
            if (!out.empty() && out.back() != ' ')
                out += ' ';
        } else {
            out += c;
        }
    }
    if (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

bool isNumbering(std::string_view word)
{
    // "1." or "12)"
    if (word.size() < 2 || (word.back() != '.' && word.back() != ')'))
        return false;
    for (const char c : word.substr(0, word.size() - 1))
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Sense numbers in front ("1. casa") and the next sense's number glued to the end ("dom 2.").
std::string withoutNumbering(std::string text)
{
    // Loops because numbers can follow one another: "1. 2. casa" becomes "2. casa", then "casa".
    while (true) {
        const std::size_t space = text.find(' ');
        if (space == std::string::npos || !isNumbering(std::string_view(text).substr(0, space)))
            break;
        text.erase(0, space + 1);
    }
    while (true) {
        const std::size_t space = text.rfind(' ');
        if (space == std::string::npos || !isNumbering(std::string_view(text).substr(space + 1)))
            break;
        text.erase(space);
    }
    // Both loops need a space to find a word, so a text that is just "2." gets past them and is
    // emptied here.
    if (isNumbering(text))
        text.clear();
    return text;
}

} // namespace

std::string DictEntry::cleanSense(std::string_view line)
{
    std::string text = withoutGroups(withoutGroups(withoutGroups(line, '<', '>'), '[', ']'), '{', '}');
    // Parenthesised notes go too, unless they are all there is: then only their parentheses go.
    if (const std::string bare = collapsedSpaces(withoutGroups(text, '(', ')')); !bare.empty())
        text = bare;
    else
        std::erase_if(text, [](char c) { return c == '(' || c == ')'; });
    // Spaces are collapsed first because a leading one would make the first word empty and hide a
    // "1." behind it.
    text = withoutNumbering(collapsedSpaces(text));
    // The first of several translations.
    const std::size_t separator = text.find_first_of(",;");
    // Without a separator the whole text is kept. A text that starts with one gives an empty
    // result, which decode() treats as no sense.
    return collapsedSpaces(std::string_view(text).substr(0, separator));
}

DictEntry DictEntry::decode(std::string_view text)
{
    DictEntry entry;
    const std::size_t firstBreak = text.find('\n');
    const std::string_view headLine = text.substr(0, firstBreak);
    // The headword runs up to its pronunciation or its grammar.
    const std::size_t headEnd = std::min(headLine.find(" /"), headLine.find(" <"));
    // A mark that isn't found gives npos, the largest value, so the minimum is whichever mark
    // comes first, or the whole line when there is neither.
    entry.headword = collapsedSpaces(headLine.substr(0, headEnd));
    if (firstBreak == std::string_view::npos)
        return entry;

    std::string_view rest = text.substr(firstBreak + 1);
    // Examples get a pass of their own because the sense loop below stops at the first usable line
    // and would miss those after it.
    for (std::string_view lines = rest; !lines.empty();) {
        const std::size_t end = lines.find('\n');
        if (text::trimmed(lines.substr(0, end)).starts_with('"'))
            ++entry.examples;
        lines = end == std::string_view::npos ? std::string_view() : lines.substr(end + 1);
    }
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        // Advances before the checks below, since their continue would otherwise repeat the same
        // line forever.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        const std::string_view trimmed = text::trimmed(line);
        if (trimmed.empty() || isNote(trimmed))
            continue;
        std::string cleaned = cleanSense(trimmed);
        if (cleaned.empty())
            continue;
        // Tested on the raw line because cleaning removes the label: "[bot.] apple <n>" sets this
        // and leaves "apple".
        entry.labelled = trimmed.starts_with('[');
        entry.translation = std::move(cleaned);
        break;
    }
    return entry;
}

std::optional<std::string> DictEntry::choose(const std::vector<DictEntry> &entries, std::string_view form)
{
    std::vector<const DictEntry *> candidates;
    // The second pass, which accepts any headword, runs only when no exact match has a
    // translation.
    for (const bool exactOnly : {true, false}) {
        for (const DictEntry &entry : entries)
            if (entry.translation && (!exactOnly || entry.headword == form))
                candidates.push_back(&entry);
        if (!candidates.empty())
            break;
    }
    int most = 0;
    for (const DictEntry *entry : candidates)
        most = std::max(most, entry->examples);
    const auto rank = [most](const DictEntry &entry) {
        // Doubling avoids the rounding of an integer half: with a most of 5, an entry with 3
        // examples counts as main (6 >= 5) and one with 2 doesn't (4 < 5).
        const bool main = most == 0 || (entry.examples > 0 && entry.examples * 2 >= most);
        // Being a main sense weighs more than lacking a label: a labelled main entry ranks 1,
        // ahead of an unlabelled minor one at 2.
        return (main ? 0 : 2) + (entry.labelled ? 1 : 0);
    };
    // The first of the best rank: dictionary order among equals.
    const DictEntry *best = nullptr;
    for (const DictEntry *entry : candidates)
        if (!best || rank(*entry) < rank(*best))
            best = entry;
    return best ? best->translation : std::nullopt;
}

} // namespace quendal
