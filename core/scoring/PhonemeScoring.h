#pragma once
// From the recognizer's output for one take and the expected phone classes to a score and a
// verdict per expected sound: class posteriors per frame, a forced alignment of the expected
// classes, goodness of pronunciation (GOP) and the strongest competing class. Stateless;
// nothing here throws, and a take that cannot be judged yields unscored (uncertain) phones.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/scoring/ClassMap.h"
#include "core/scoring/PhoneClasses.h"
#include "core/scoring/Verdict.h"

namespace quendal::PhonemeScoring {

// The recognizer's output: one row per 20 ms frame, one natural-log probability per token id.
using Logits = std::vector<std::vector<float>>;

// A class without probability mass in a frame counts as this probability (ln ≈ −20.72).
inline constexpr double kProbabilityFloor = 1e-9;
// A class whose mean log-posterior is below this (about 1.8 %) was not heard. Such a phone is not
// fine for being likelier than every other class: a sound the learner left out is aligned onto
// a frame of the blank beside it, where all classes are near nothing.
inline constexpr double kMinHeardGop = -4.0;
// Log-probabilities are at most 0; this allows for rounding. A larger value (or NaN) means
// the row holds no log-probabilities, e.g. raw logits were passed.
inline constexpr double kMaxLogProbability = 1e-3;

struct PhoneScore {
    std::string phoneClass;                 // the expected class as given
    std::optional<double> gop;              // mean log-posterior of the class over its frames
    std::optional<std::string> competitor;  // strongest other class over the same frames
    std::optional<double> competitorScore;  // its mean log-posterior there
    int startFrame = 0;                     // first aligned frame
    int endFrame = 0;                       // one past the last; both 0 when unscored

    bool operator==(const PhoneScore &) const = default;
};

struct Thresholds {
    double fineAbove = -1.5;
    double flagBelow = -2.0;
    double minCompetitorMargin = 2.0;
    // The German -er ending (class ɐ) spoken as a is standard speech. Other languages spell other
    // vowels with ɐ (English its ʌ, as in "cup"), where a is a real error.
    bool erEndingMayBeA = true;

    static const Thresholds standard;
    // The standard values with the rules of a learning language ("de", "en", "fa"; any other
    // code is judged as German).
    static constexpr Thresholds forLanguage(std::string_view language);
    bool operator==(const Thresholds &) const = default;
};
inline constexpr Thresholds Thresholds::standard{};
constexpr Thresholds Thresholds::forLanguage(std::string_view language)
{
    Thresholds out;
    out.erEndingMayBeA = language != "en" && language != "fa";
    return out;
}

// Per frame, one value per class in the order of ClassMap::names.
struct ClassPosteriors {
    std::vector<std::vector<double>> logPosteriors; // ln of the probability, floored
    std::vector<std::vector<double>> probabilities; // summed token probabilities
};

// A row is usable when it holds every column the map reads (its classes' tokens and the
// blank) and each of those is a log-probability (not NaN, not above kMaxLogProbability).
bool isUsableFrame(const std::vector<float> &row, const ClassMap &classMap);

// Class probabilities and floored log-posteriors of every frame. A row that is not usable
// has no probability mass: every class gets probability 0 and ln(kProbabilityFloor).
ClassPosteriors classLogPosteriors(const Logits &logits, const ClassMap &classMap);

// The tables one scoring fills: about 180 KB for a 3 s take over a large vocabulary. Kept from
// take to take they are allocated and faulted in once instead of on every call. One
// workspace serves one call at a time.
class Workspace {
public:
    Workspace();
    ~Workspace();
    Workspace(Workspace &&) noexcept;
    Workspace &operator=(Workspace &&) noexcept;

    struct Tables;
    Tables &tables() { return *m_tables; }

private:
    std::unique_ptr<Tables> m_tables;
};

// One score per expected phone, in order. Every phone is unscored when any class is unknown
// to the map, the take has no frames or any frame is not usable; a phone that receives no
// frame is unscored too. With a single-class map a scored phone has no competitor.
std::vector<PhoneScore> score(const Logits &logits, const std::vector<std::string> &phones, const ClassMap &classMap,
                              Workspace &workspace);
// The same with the calling thread's own workspace.
std::vector<PhoneScore> score(const Logits &logits, const std::vector<std::string> &phones, const ClassMap &classMap);

// The verdict of one phone: fine when the GOP is high or the expected class heard and at least
// as likely as its competitor, flagged only for a clear confusion between two vowels or two
// consonants, otherwise uncertain. No GOP (or a NaN) is uncertain.
Verdict verdict(const PhoneScore &score, const Thresholds &thresholds = Thresholds::standard);

} // namespace quendal::PhonemeScoring
