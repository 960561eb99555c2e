#pragma once
// The texts the road's rules write into a run, as English keys, and the hint for a blocking
// sound. A lookup turns a key into the interface language; without one the key stands.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quendal::RoadTexts {

// A key → its translation (the key itself when there is none).
using Lookup = std::function<std::string(std::string_view)>;

inline constexpr std::string_view softPass = "Not quite yet. Saved for review.";
inline constexpr std::string_view wrongArticle = "It is “%@ %@”, not “%@”.";
inline constexpr std::string_view startMissing =
    "The beginning was missing. Say the whole word as soon as the sign lights up.";
inline constexpr std::string_view wholeWord = "That did not sound like the whole word. Say it completely and clearly.";
inline constexpr std::string_view soundedLike = "“%@” sounded more like “%@”. Listen to the reference and compare.";
inline constexpr std::string_view differentSound =
    "“%@” sounded different from the standard. Listen to the reference and compare.";
// A word the pronunciation check does not know opens its gate unjudged.
inline constexpr std::string_view listenOnly = "This word can't be checked yet. Listen to it and say it along.";

// The notes of a take that could not be judged (a take of bad quality has its quality's message).
inline constexpr std::string_view nothingHeard = "I did not hear anything. Say the word as soon as the sign lights up.";
inline constexpr std::string_view checkNotReady = "The pronunciation check is not ready yet. Please try again in a moment.";
inline constexpr std::string_view assessmentFailed = "The assessment could not run. Try again.";

// `text` with its n-th "%@" replaced by the n-th argument; surplus placeholders stay.
std::string filled(std::string_view text, const std::vector<std::string> &arguments);

// The hint for a blocking sound in the learning language `language`: the language's advice for
// the confusion with its competitor, else how the sound is made (without competitor), else the
// sounded-like / different-sound text with the sounds' labels. Every text and label goes
// through `lookup`.
std::string flaggedSoundHint(const std::string &phoneClass, const std::optional<std::string> &competitor,
                             std::string_view language, const Lookup &lookup);

} // namespace quendal::RoadTexts
