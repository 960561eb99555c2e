#pragma once
// What the road scene draws, condensed from a run into one plain value. The scene view makes
// one on every evaluation and hands it on only when it differs from the last one, so every
// field compares by value and the microphone level moves in steps of 0.05.
#include <optional>
#include <string>
#include <vector>

#include "core/json/RecordFields.h"
#include "core/road/RoadLevel.h"
#include "core/road/RoadRun.h"

namespace quendal {

struct RoadSceneState {
    // When the gate signs may show the translation (the setting "roadTranslation").
    enum class TranslationDisplay { always, afterAnswer, never };

    struct Burst {
        RoadBurst::Kind kind = RoadBurst::Kind::sparkle;
        double at = 0; // seconds since 2001-01-01 UTC
        bool operator==(const Burst &) const = default;
    };

    RoadPhase phase = RoadPhase::idle;
    std::vector<std::string> words;
    int index = 0;
    int gateCount = 0;
    // Times in seconds since 2001-01-01 UTC, the clock the scene reads each frame.
    std::optional<double> driveStart;
    double driveFrom = -1;
    double driveTo = 0;
    double restPosition = -1;
    double driveDuration = RoadRun::kDriveSeconds;
    std::optional<double> openedAt;
    std::optional<double> blockedAt;
    std::optional<double> arrivedAt;
    std::optional<double> finishedAt;
    std::vector<Burst> bursts;
    bool heardSpeech = false;
    bool passedBySkip = false;
    bool listenOnly = false; // the road's words are not assessed
    double micLevel = 0;     // 0…1 in steps of 0.05
    bool preview = false;
    int region = 0; // the road's zone as an index into kAllZoneKinds
    std::vector<RoadGateCard> cards;
    std::vector<RoadGateMode> modes;
    bool revealed = false;
    TranslationDisplay translationDisplay = TranslationDisplay::always;

    RoadSceneState() = default;
    RoadSceneState(const RoadRun &run, double micLevel, bool preview, TranslationDisplay translationDisplay);

    bool operator==(const RoadSceneState &) const = default;

    // The car's position at `now` (seconds since 2001-01-01 UTC).
    double position(double now) const;
    // The word of the current gate; empty when the road has none (never word −1).
    std::string currentWord() const;
    // The level rounded to the nearest step of 0.05, halves away from zero.
    static double quantisedMicLevel(double level);
};

template <>
inline constexpr EnumNames<RoadSceneState::TranslationDisplay, 3> enumNames<RoadSceneState::TranslationDisplay>{
    "translation display",
    {{{RoadSceneState::TranslationDisplay::always, "always"},
      {RoadSceneState::TranslationDisplay::afterAnswer, "afterAnswer"},
      {RoadSceneState::TranslationDisplay::never, "never"}}}};

inline std::string_view rawValue(RoadSceneState::TranslationDisplay d) { return enumText(d); }
// The setting's text: "afterAnswer" and "never" as such, anything else always.
inline RoadSceneState::TranslationDisplay translationDisplayFromSetting(std::string_view text)
{
    return enumFromRaw<RoadSceneState::TranslationDisplay>(text).value_or(RoadSceneState::TranslationDisplay::always);
}

// The side view's geometry for a scene size and its insets; lengths downward from the top edge.
struct SideLayout {
    double width = 0;
    double height = 0;
    double s = 1;          // layout scale, 0.55 … 1.7
    double top = 0;        // top inset
    double roadTop = 0;    // from the top edge to the top of the road
    double roadHeight = 0;
    double foreground = 0; // the strip below the road
    double unit = 0;       // points between two neighbouring gates
    double carX = 0;

    SideLayout(double width, double height, double top, double bottom);
};

} // namespace quendal
