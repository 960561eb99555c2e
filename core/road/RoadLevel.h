#pragma once
// A sound road: its words, one per gate, and how each gate is asked; plus the small value
// records a run keeps about its gates.
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "core/json/RecordFields.h"
#include "core/text/Uuid.h"
#include "core/time/Instant.h"
#include "core/vocabulary/Levels.h"

namespace quendal {

// How the learner meets a gate.
enum class RoadGateMode {
    repeatAfter, // repeats the word after the reference
    recall,      // says the word from the sign (with its article when the card has one)
    article,     // says article and word; the heard article is checked
};

template <>
inline constexpr EnumNames<RoadGateMode, 3> enumNames<RoadGateMode>{
    "gate mode",
    {{{RoadGateMode::repeatAfter, "repeatAfter"}, {RoadGateMode::recall, "recall"}, {RoadGateMode::article, "article"}}}};

inline std::string_view rawValue(RoadGateMode m) { return enumText(m); }
inline std::optional<RoadGateMode> gateModeFromRaw(std::string_view raw) { return enumFromRaw<RoadGateMode>(raw); }

// What a road is made of.
namespace RoadKind {
struct Topic { // vocabulary-topic, level and sound roads
    std::string id;
    bool operator==(const Topic &) const = default;
};
struct Mine { // the learner's own words
    bool operator==(const Mine &) const = default;
};
struct Custom { // a road the learner made
    Uuid id;
    bool operator==(const Custom &) const = default;
};
struct Lesson {
    std::string id;
    bool operator==(const Lesson &) const = default;
};
struct Review { // the words due for review
    bool operator==(const Review &) const = default;
};
} // namespace RoadKind

using RoadLevelKind = std::variant<RoadKind::Topic, RoadKind::Mine, RoadKind::Custom, RoadKind::Lesson, RoadKind::Review>;

struct RoadLevel {
    std::string id; // stable: progress is kept under it
    RoadLevelKind kind;
    std::string title;
    std::optional<std::string> subtitle;
    std::vector<std::string> words; // one per gate, in driving order
    // Phone classes that may block a gate; none: any may.
    std::optional<std::set<std::string>> focusSounds;
    // Takes are judged by the pronunciation check; otherwise a clean recording opens the gate.
    bool assessable = true;
    // Per gate by index; a gate past the end of the list is a repeatAfter gate.
    std::vector<RoadGateMode> modes;
    // The scenery zone's name, when the road has one.
    std::optional<std::string> world;

    bool operator==(const RoadLevel &) const = default;
};

// What a gate's sign and the play screen show besides the word.
struct RoadGateCard {
    std::optional<Article> article;
    std::optional<std::string> translation;
    std::optional<std::string> plural;
    std::optional<std::string> example;
    std::optional<std::string> exampleTranslation;
    bool rightToLeft = false; // the translations are in a right-to-left script

    bool operator==(const RoadGateCard &) const = default;
};

// One opened gate.
struct RoadAttempt {
    std::string word;
    int tries = 0;           // failed tries before the gate opened
    bool passed = false;     // opened by a passing take
    bool heartSpent = false; // a skip spent a heart on it
    bool revealed = false;   // the answer had been shown before it opened

    bool operator==(const RoadAttempt &) const = default;
};

struct RoadBurst {
    enum class Kind { sparkle, dust }; // a gate opened by a passing take / a gate blocked
    Kind kind = Kind::sparkle;
    Instant at;

    bool operator==(const RoadBurst &) const = default;
};

enum class RoadPhase {
    idle,       // created, not started
    waiting,    // waits for the pronunciation check to become ready
    driving,    // the car drives between positions
    announcing, // the car stands at a gate and the gate is presented
    armed,      // ready for the learner's take
    listening,  // the learner is speaking
    assessing,  // the take is being judged
    passed,     // the gate is open
    blocked,    // the gate stays shut after a failed take or a wrong article
    note,       // a note is shown before the gate is tried again
    decide,     // the learner chooses how to go on
    drill,      // the learner drills one syllable
    paused,
    finished, // the car has passed the last gate
};

// The car stands at a gate that is presented to the learner (from its announcement to the
// drill): the camera closes in and the gate's sounds are shown.
constexpr bool atPresentedGate(RoadPhase phase)
{
    switch (phase) {
    case RoadPhase::announcing:
    case RoadPhase::armed:
    case RoadPhase::listening:
    case RoadPhase::assessing:
    case RoadPhase::passed:
    case RoadPhase::blocked:
    case RoadPhase::note:
    case RoadPhase::decide:
    case RoadPhase::drill: return true;
    default: return false;
    }
}

template <>
inline constexpr EnumNames<RoadPhase, 14> enumNames<RoadPhase>{
    "road phase",
    {{{RoadPhase::idle, "idle"},
      {RoadPhase::waiting, "waiting"},
      {RoadPhase::driving, "driving"},
      {RoadPhase::announcing, "announcing"},
      {RoadPhase::armed, "armed"},
      {RoadPhase::listening, "listening"},
      {RoadPhase::assessing, "assessing"},
      {RoadPhase::passed, "passed"},
      {RoadPhase::blocked, "blocked"},
      {RoadPhase::note, "note"},
      {RoadPhase::decide, "decide"},
      {RoadPhase::drill, "drill"},
      {RoadPhase::paused, "paused"},
      {RoadPhase::finished, "finished"}}}};

inline std::string_view rawValue(RoadPhase p) { return enumText(p); }

} // namespace quendal
