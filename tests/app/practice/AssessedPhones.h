#pragma once
// Assessor results written by hand: a sound over whole 20 ms frames, a word with its sounds.
#include <optional>
#include <vector>

#include "app/speech/PronunciationAssessor.h"

namespace quendal::testing {

// A sound from `frame` over `frames` frames (its end is the start of its last frame).
inline PronunciationAssessor::PhoneResult sound(const char *phoneClass, PhonemeScoring::Verdict verdict, int frame,
                                                int frames = 3)
{
    PronunciationAssessor::PhoneResult p;
    p.phoneClass = phoneClass;
    p.verdict = verdict;
    p.start = frame * 0.02;
    p.end = (frame + frames - 1) * 0.02;
    return p;
}

inline PronunciationAssessor::WordResult word(const char *text,
                                              std::optional<std::vector<PronunciationAssessor::PhoneResult>> phones)
{
    PronunciationAssessor::WordResult w;
    w.word = text;
    w.phones = std::move(phones);
    return w;
}

} // namespace quendal::testing
