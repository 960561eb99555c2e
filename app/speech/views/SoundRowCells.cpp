#include "app/speech/views/SoundRowCells.h"

#include <algorithm>

#include "app/speech/views/SyllableSource.h"

namespace quendal {

using PhonemeScoring::Verdict;

namespace {

SoundCell cellOf(const PhoneResults &phones, IndexRange range, std::optional<std::string> text,
                 std::optional<IndexRange> highlight)
{
    SoundCell cell{range, std::move(text), groupVerdict(phones, range), false, {}};
    cell.highlighted = isHighlighted(range, cell.text.has_value(), highlight);
    for (std::size_t i = range.lower; i < range.upper && i < phones.size(); ++i)
        if (letterState(phones[i]) == LetterState::flagged)
            cell.flagged.push_back(i);
    return cell;
}

} // namespace

std::vector<SoundCell> soundRowCells(const PhoneResults &phones, std::string_view word,
                                     std::optional<IndexRange> highlight, const SyllableSource *syllables,
                                     const std::vector<std::size_t> &wordStarts)
{
    const auto groups = SoundVisuals::syllables(phoneClasses(phones), wordStarts);
    std::vector<SoundCell> cells;
    if (isSingleToken(word) && !phones.empty()) {
        std::optional<std::vector<std::string>> written;
        if (groups.size() == 1)
            written = std::vector<std::string>{std::string(word)};
        else if (syllables)
            written = syllables->syllables(word);
        if (written) {
            if (written->size() == groups.size()) {
                for (std::size_t i = 0; i < groups.size(); ++i)
                    cells.push_back(cellOf(phones, groups[i], (*written)[i], highlight));
            } else {
                cells.push_back(cellOf(phones, {0, phones.size()}, std::string(word), highlight));
            }
            return cells;
        }
    }
    for (const auto &group : groups)
        cells.push_back(cellOf(phones, group, std::nullopt, highlight));
    return cells;
}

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

bool isHighlighted(IndexRange cell, bool hasText, std::optional<IndexRange> highlight)
{
    if (!highlight)
        return false;
    if (*highlight == cell)
        return true;
    const auto length = [](IndexRange r) { return r.upper > r.lower ? r.upper - r.lower : 0; };
    return hasText && highlight->lower >= cell.lower && highlight->lower < cell.upper
        && length(*highlight) < length(cell);
}

LetterState letterState(const PronunciationAssessor::PhoneResult &phone)
{
    if (!phone.checkable)
        return LetterState::notCheckable;
    return phone.verdict == Verdict::flagged ? LetterState::flagged : LetterState::plain;
}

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
