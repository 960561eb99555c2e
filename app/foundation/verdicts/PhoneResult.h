#pragma once
// The verdicts of one assessed take, sound by sound and word by word: plain values that stores
// keep and views show, apart from the model that makes them.
#include <optional>
#include <string>
#include <vector>

#include <QUuid>

#include "core/scoring/Verdict.h"

namespace quendal {

// One expected sound of an assessed take.
struct PhoneResult {
    // The sound's phone class (a short IPA text), as lexicon and class map name it.
    std::string phoneClass;
    // Goodness of pronunciation; absent when the sound got no frame or could not be scored.
    std::optional<double> gop;
    PhonemeScoring::Verdict verdict = PhonemeScoring::Verdict::uncertain;
    // The strongest competing class over the sound's frames.
    std::optional<std::string> competitor;
    // Seconds from the start of the samples: the start of the first and of the last frame
    // (a one-frame sound has start == end); both 0 for an unscored sound.
    double start = 0;
    double end = 0;
    // False only once the same sound was flagged on the reference recording: word verdicts
    // then ignore it and views show it grey.
    bool checkable = true;

    // The learner's sound calibrated by the same sound judged on the reference recording:
    // a reference that cannot say the sound well makes a flag uncertain (and, when the
    // reference itself is flagged, not checkable).
    PhoneResult adjusted(const PhoneResult &reference) const;

    bool operator==(const PhoneResult &) const = default;
};

// One token of the expected text.
struct WordResult {
    QUuid id = QUuid::createUuid();
    // The token as written (case and punctuation kept).
    std::string word;
    // Absent: the token has no lexicon entry (unknown, or it holds a digit); empty: the
    // lexicon lists it without phones.
    std::optional<std::vector<PhoneResult>> phones;

    // Over checkable phones: flagged if any is flagged, else uncertain if any is, else
    // fine; uncertain without phones.
    PhonemeScoring::Verdict verdict() const;
    // The end of the last phone; absent without phones.
    std::optional<double> endTime() const;

    bool operator==(const WordResult &) const = default;
};

} // namespace quendal
