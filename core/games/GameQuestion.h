#pragma once
// One question of a quiz run: what it shows, the right option, what is said before and after
// the answer (and from which recorded clips), the word that goes back into review when it is
// missed, and what the correction after the answer compares.
#include <optional>
#include <string>
#include <vector>

namespace quendal {

struct GameQuestion {
    // The instruction line: a key of the string table.
    std::optional<std::string> hint;
    // What the learner reads and answers; may be empty.
    std::string prompt;
    std::optional<std::string> subtitle;
    std::vector<std::string> options;
    // Index into `options` of the right one.
    int answer = 0;
    // Said when the question is shown.
    std::optional<std::string> spoken;
    // Said once answered; also the right sentence of the correction.
    std::optional<std::string> resolvedSpoken;
    // `spoken` and `resolvedSpoken` are vocabulary words (the word voice), not sentences.
    bool isWord = false;
    // Clips of `spoken` and `resolvedSpoken` in the sentence pack of `audioLevel` ("A1" …;
    // absent: the run's level).
    std::optional<std::string> audio;
    std::optional<std::string> resolvedAudio;
    std::optional<std::string> audioLevel;
    // The vocabulary word scheduled for review again after a wrong answer.
    std::optional<std::string> reviewWord;
    // The prompt is in the learner's native language, written right to left.
    bool rightToLeft = false;
    // The sentence as shown, compared with `resolvedSpoken` after the answer.
    std::optional<std::string> correctionBase;
    // The correction shows `correctionBase` as the wrong sentence above the right one.
    bool showsWrongSentence = false;

    bool operator==(const GameQuestion &) const = default;
};

} // namespace quendal
