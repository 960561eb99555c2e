/*
 * Splits a take's phones into the cells of a sound row and gives each its written text, verdict,
 * highlight and flagged phones. Phones are grouped by vowel and cut at word starts; each spoken
 * word is then paired with its written word, and its syllables are laid over the groups. Where the
 * pairing or the syllables are unavailable, cells without text are returned for the groups. The
 * helpers at the end judge a range or a phone and word what was heard. Ranges are half-open and
 * index the whole take's phones.
 */
#include "app/speech/views/SoundRowCells.h"

#include <algorithm>
#include <iterator>

#include "app/speech/views/SyllableSource.h"
#include "core/text/UnicodeText.h"

namespace quendal {

using PhonemeScoring::Verdict;

namespace {

SoundCell cellOf(const PhoneResults &phones, IndexRange range, std::optional<std::string> text,
                 std::optional<IndexRange> highlight)
{
    SoundCell cell{range, std::move(text), groupVerdict(phones, range), false, {}};
    // Reads the cell's text, since the parameter has already been moved from.
    cell.highlighted = isHighlighted(range, cell.text.has_value(), highlight);
    for (std::size_t i = range.lower; i < range.upper && i < phones.size(); ++i)
        if (letterState(phones[i]) == LetterState::flagged)
            cell.flagged.push_back(i);
    return cell;
}

// The written words of a text of several words, each trimmed of the punctuation around it;
// tokens without a letter (a dash between clauses) are no word.
std::vector<std::string> writtenWords(std::string_view text)
{
    std::vector<std::string> words;
    const std::u32string points = text::toCodePoints(text);
    std::size_t i = 0;
    while (i < points.size()) {
        while (i < points.size() && text::isWhitespace(points[i]))
            ++i;
        std::size_t end = i;
        while (end < points.size() && !text::isWhitespace(points[end]))
            ++end;
        // Punctuation is trimmed only at the ends, so "Tag!" becomes "Tag" while a mark inside a
        // word stays. A token of punctuation alone shrinks to nothing and fails the letter test
        // below.
        std::size_t lower = i, upper = end;
        while (lower < upper && text::isPunctuation(points[lower]))
            ++lower;
        while (upper > lower && text::isPunctuation(points[upper - 1]))
            --upper;
        const std::u32string_view token(points.data() + lower, upper - lower);
        if (std::any_of(token.begin(), token.end(), [](char32_t c) { return text::isLetter(c); }))
            words.push_back(text::fromCodePoints(token));
        // Continues from the untrimmed end, so trimmed closing punctuation is not read again as a
        // token.
        i = end;
    }
    return words;
}

// The phone range of each word: cut at `wordStarts`, as the vowel groups are.
std::vector<IndexRange> wordRanges(std::size_t phoneCount, const std::vector<std::size_t> &wordStarts)
{
    std::vector<IndexRange> ranges;
    std::size_t start = 0;
    // Starts that would make an empty range are skipped. For 9 phones and starts 0, 4 and 9, the 0
    // and the 9 are dropped, leaving 0–4 and 4–9. Repeated or backward starts are dropped too.
    for (const std::size_t wordStart : wordStarts)
        if (wordStart > start && wordStart < phoneCount) {
            ranges.push_back({start, wordStart});
            start = wordStart;
        }
    ranges.push_back({start, phoneCount});
    return ranges;
}

// The cells of one written word over `groups`, its vowel groups: its syllables when they match
// the groups, else the word whole; none while its syllables are not known yet.
std::optional<std::vector<SoundCell>> writtenCells(const PhoneResults &phones, const std::string &word,
                                                   const std::vector<IndexRange> &groups,
                                                   std::optional<IndexRange> highlight, const SyllableSource *syllables)
{
    std::optional<std::vector<std::string>> written;
    // One vowel group takes the whole word, so it needs no syllable source and has its text at
    // once.
    if (groups.size() == 1)
        written = std::vector<std::string>{word};
    else if (syllables)
        written = syllables->syllables(word);
    // No answer is different from a mismatch: the caller then shows cells without text for this
    // word.
    if (!written)
        return std::nullopt;
    std::vector<SoundCell> cells;
    // Three syllables over three groups give three cells. Two syllables over three groups cannot
    // be placed, so one cell spans from the first group's start to the last group's end.
    if (written->size() == groups.size()) {
        for (std::size_t i = 0; i < groups.size(); ++i)
            cells.push_back(cellOf(phones, groups[i], (*written)[i], highlight));
    } else {
        cells.push_back(cellOf(phones, {groups.front().lower, groups.back().upper}, word, highlight));
    }
    return cells;
}

} // namespace

// Builds the row from left to right, deciding for each word between written text and textless
// cells, so one word with unknown syllables does not take the text from the others.
std::vector<SoundCell> soundRowCells(const PhoneResults &phones, std::string_view word,
                                     std::optional<IndexRange> highlight, const SyllableSource *syllables,
                                     const std::vector<std::size_t> &wordStarts)
{
    const auto groups = SoundVisuals::syllables(phoneClasses(phones), wordStarts);
    std::vector<SoundCell> cells;
    const auto letterCells = [&](IndexRange within) {
        for (const auto &group : groups)
            if (group.lower >= within.lower && group.upper <= within.upper)
                cells.push_back(cellOf(phones, group, std::nullopt, highlight));
    };
    // Leaves before wordRanges, which would return one empty range for zero phones.
    if (phones.empty())
        return cells;
    const auto ranges = wordRanges(phones.size(), wordStarts);
    // One word: the text as it stands. Several: each spoken word shows its own written word,
    // when the text has one for each.
    std::vector<std::string> words;
    if (ranges.size() == 1 && isSingleToken(word))
        words.emplace_back(word);
    else if (ranges.size() > 1)
        words = writtenWords(word);
    // Words can be paired by position only when the counts agree. Three written words over two
    // spoken ranges, or a single range whose text is not one token, fall back to textless cells
    // for the whole take.
    if (words.size() != ranges.size()) {
        letterCells({0, phones.size()});
        return cells;
    }
    for (std::size_t w = 0; w < ranges.size(); ++w) {
        std::vector<IndexRange> own;
        // The groups were cut at the same word starts, so those lying fully inside the range are
        // this word's own.
        std::copy_if(groups.begin(), groups.end(), std::back_inserter(own), [&](IndexRange g) {
            return g.lower >= ranges[w].lower && g.upper <= ranges[w].upper;
        });
        // writtenCells takes the first and last group of its list, so an empty one must not reach
        // it.
        if (own.empty())
            continue;
        if (auto written = writtenCells(phones, words[w], own, highlight, syllables))
            cells.insert(cells.end(), written->begin(), written->end());
        else
            letterCells(ranges[w]);
    }
    return cells;
}

// The worst checkable phone decides: flagged, then uncertain, then fine. Phones that are not
// checkable are ignored, and a range with none that is checkable has no verdict at all.
std::optional<Verdict> groupVerdict(const PhoneResults &phones, IndexRange range)
{
    bool any = false;
    bool uncertain = false;
    for (std::size_t i = range.lower; i < range.upper && i < phones.size(); ++i) {
        if (!phones[i].checkable)
            continue;
        any = true;
        if (phones[i].verdict == Verdict::flagged)
            return Verdict::flagged;
        uncertain = uncertain || phones[i].verdict == Verdict::uncertain;
    }
    if (!any)
        return std::nullopt;
    return uncertain ? Verdict::uncertain : Verdict::fine;
}

// An exact match lights any cell. A cell with text also lights for a shorter highlight that starts
// inside it: cell 2–6 lights for 3–4, but not for 2–8, which is longer than the cell.
bool isHighlighted(IndexRange cell, bool hasText, std::optional<IndexRange> highlight)
{
    if (!highlight)
        return false;
    if (*highlight == cell)
        return true;
    // The comparison keeps an inverted range from wrapping around in the unsigned subtraction; its
    // length counts as 0.
    const auto length = [](IndexRange r) { return r.upper > r.lower ? r.upper - r.lower : 0; };
    return hasText && highlight->lower >= cell.lower && highlight->lower < cell.upper
        && length(*highlight) < length(cell);
}

LetterState letterState(const PronunciationAssessor::PhoneResult &phone)
{
    // Checkability comes first, so a flagged verdict on a phone that is not checkable is not shown
    // as flagged.
    if (!phone.checkable)
        return LetterState::notCheckable;
    return phone.verdict == Verdict::flagged ? LetterState::flagged : LetterState::plain;
}

// Joins one "expected → heard" pair per flagged index with commas, and puts "?" where no
// competitor is known. Indices past the phone list are skipped without leaving a stray comma,
// because the separator is added after that check.
std::string heardLine(const PhoneResults &phones, const std::vector<std::size_t> &flagged, std::string_view language)
{
    std::string line;
    for (std::size_t i : flagged) {
        if (i >= phones.size())
            continue;
        if (!line.empty())
            line += ", ";
        if (!phones[i].competitor) {
            line += SoundVisuals::letters(phones[i].phoneClass, language) + " → ?";
            continue;
        }
        const auto [expected, heard] = SoundVisuals::contrast(phones[i].phoneClass, *phones[i].competitor, language);
        line += expected + " → " + heard;
    }
    return line;
}

const char *statusKey(const PronunciationAssessor::PhoneResult &phone)
{
    // Tested before the verdict, which says nothing usable about a phone that could not be
    // checked.
    if (!phone.checkable)
        return "not checkable";
    switch (phone.verdict) {
    case Verdict::fine: return "fine";
    case Verdict::uncertain: return "unclear";
    case Verdict::flagged: return "stands out";
    }
    return "unclear";
}

} // namespace quendal
