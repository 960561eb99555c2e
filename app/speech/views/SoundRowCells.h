#pragma once
// The cells of the sound row: the word's sounds cut into written syllables (or, where the
// syllables do not match the sounds, into groups around each vowel), each with the verdict of
// its checkable sounds, its highlight, and the sounds that stood out.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/speech/views/SoundRowText.h"
#include "core/scoring/Verdict.h"

namespace quendal {

struct SoundCell {
    IndexRange range;
    // The written syllable or word the cell shows; none: it shows the letters of each sound.
    std::optional<std::string> text;
    // Over the checkable sounds of the range; none when there is none.
    std::optional<PhonemeScoring::Verdict> verdict;
    bool highlighted = false;
    // Phone indices of the checkable flagged sounds, in order.
    std::vector<std::size_t> flagged;

    bool operator==(const SoundCell &) const = default;
};

// How one sound's letters are drawn in a letter cell.
enum class LetterState { plain, flagged, notCheckable };

// The cells of a word. Cells with text need a single-token word and the written syllables;
// while `syllables` is null or not ready a word of two or more vowel groups shows letter cells
// (a word of one group needs no hyphenation: it is one cell with the word). The phones of a text
// of several words are cut word by word at `wordStarts` (the phone index each word begins at).
std::vector<SoundCell> soundRowCells(const PhoneResults &phones, std::string_view word,
                                     std::optional<IndexRange> highlight, const SyllableSource *syllables,
                                     const std::vector<std::size_t> &wordStarts = {});

// Flagged if any checkable sound is, else uncertain if any is, else fine; none without one.
std::optional<PhonemeScoring::Verdict> groupVerdict(const PhoneResults &phones, IndexRange range);

// An exact match; for a cell with text also a shorter stretch starting inside it.
bool isHighlighted(IndexRange cell, bool hasText, std::optional<IndexRange> highlight);

LetterState letterState(const PronunciationAssessor::PhoneResult &phone);

// "sch → s, r → ?": for each flagged sound its letters and those of what was heard instead, in
// the letters of the learning language `language` (English "sh → s"), named apart where both
// spell alike ("ch (ich) → ch (ach)").
std::string heardLine(const PhoneResults &phones, const std::vector<std::size_t> &flagged, std::string_view language);

// The status key of one sound for the row's accessibility label.
const char *statusKey(const PronunciationAssessor::PhoneResult &phone);

} // namespace quendal
