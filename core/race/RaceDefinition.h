#pragma once
// The content of one race: its stations in driving order, each one small task made from the
// course content, and their JSON form, which the builder, the race server and every receiving
// device share. Definitions compare and hash by their id alone.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/RecordFields.h"
#include "core/json/StrictJson.h"
#include "core/vocabulary/Levels.h"
#include "core/vocabulary/SeededGenerator.h"

namespace quendal {

struct RaceContent;

// How much speaking a race asks for.
enum class RaceMode { speaking, silent, mixed };

template <>
inline constexpr EnumNames<RaceMode, 3> enumNames<RaceMode>{
    "race mode", {{{RaceMode::speaking, "speaking"}, {RaceMode::silent, "silent"}, {RaceMode::mixed, "mixed"}}}};

// Which content the tasks come from.
enum class RaceFocus { mixed, vocabulary, grammar };

template <>
inline constexpr EnumNames<RaceFocus, 3> enumNames<RaceFocus>{
    "race focus", {{{RaceFocus::mixed, "mixed"}, {RaceFocus::vocabulary, "vocabulary"}, {RaceFocus::grammar, "grammar"}}}};

enum class RaceStationKind { speak, article, meaning, gap, trueFalse, hear, translate, form, compare };

template <>
inline constexpr EnumNames<RaceStationKind, 9> enumNames<RaceStationKind>{
    "station kind",
    {{{RaceStationKind::speak, "speak"},
      {RaceStationKind::article, "article"},
      {RaceStationKind::meaning, "meaning"},
      {RaceStationKind::gap, "gap"},
      {RaceStationKind::trueFalse, "trueFalse"},
      {RaceStationKind::hear, "hear"},
      {RaceStationKind::translate, "translate"},
      {RaceStationKind::form, "form"},
      {RaceStationKind::compare, "compare"}}}};

inline constexpr std::array<RaceMode, 3> kAllRaceModes = enumCases<RaceMode>();
inline constexpr std::array<RaceFocus, 3> kAllRaceFocuses = enumCases<RaceFocus>();
inline constexpr std::array<RaceStationKind, 9> kAllRaceStationKinds = enumCases<RaceStationKind>();

inline std::string_view rawValue(RaceMode v) { return enumText(v); }
inline std::string_view rawValue(RaceFocus v) { return enumText(v); }
inline std::string_view rawValue(RaceStationKind v) { return enumText(v); }
// Only the exact raw texts ("truefalse", "Grammar" give none).
inline std::optional<RaceMode> raceModeFromRaw(std::string_view raw) { return enumFromRaw<RaceMode>(raw); }
inline std::optional<RaceFocus> raceFocusFromRaw(std::string_view raw) { return enumFromRaw<RaceFocus>(raw); }
inline std::optional<RaceStationKind> raceStationKindFromRaw(std::string_view raw)
{
    return enumFromRaw<RaceStationKind>(raw);
}

// One task of a race. Which fields a kind fills is the builder's business; the format only
// fixes their types. Equal when every field is.
struct RaceStation {
    // Any JSON integer is read: a peer's definition must not fail on a large one.
    std::int64_t number = 0; // 1-based position in the race, also the station's identity
    RaceStationKind kind = RaceStationKind::speak;
    std::optional<std::string> word;
    std::string prompt;
    std::optional<std::string> meaning;
    std::vector<std::string> options; // empty for speak
    std::int64_t answer = 0;          // index into options (one no option has is never right); 0 for speak
    std::optional<std::string> audio;
    std::string resolution;
    std::optional<std::string> resolutionAudio;
    std::optional<std::string> correctionBase;
    std::optional<std::string> why;
    std::string level;

    std::int64_t id() const { return number; }

    static constexpr auto fields()
    {
        return std::tuple{json::field("number", &RaceStation::number),
                          json::field("kind", &RaceStation::kind),
                          json::field("word", &RaceStation::word),
                          json::field("prompt", &RaceStation::prompt),
                          json::field("meaning", &RaceStation::meaning),
                          json::field("options", &RaceStation::options),
                          json::field("answer", &RaceStation::answer),
                          json::field("audio", &RaceStation::audio),
                          json::field("resolution", &RaceStation::resolution),
                          json::field("resolutionAudio", &RaceStation::resolutionAudio),
                          json::field("correctionBase", &RaceStation::correctionBase),
                          json::field("why", &RaceStation::why),
                          json::field("level", &RaceStation::level)};
    }
};

struct RaceDefinition {
    std::string id; // opaque to receivers; the builder writes an upper-case UUID
    std::string level;
    RaceMode mode = RaceMode::mixed;
    std::vector<RaceStation> stations;
    std::string contentVersion; // build number of the app that built it
    std::optional<RaceFocus> focus;

    static constexpr auto fields()
    {
        return std::tuple{json::field("id", &RaceDefinition::id),
                          json::field("level", &RaceDefinition::level),
                          json::field("mode", &RaceDefinition::mode),
                          json::field("stations", &RaceDefinition::stations),
                          json::field("contentVersion", &RaceDefinition::contentVersion),
                          json::field("focus", &RaceDefinition::focus)};
    }

    // Same id, whatever the stations.
    friend bool operator==(const RaceDefinition &a, const RaceDefinition &b) { return a.id == b.id; }

    // Strict: a missing required key, a wrong type or an unknown enum text throws
    // json::DecodeError for the whole definition.
    static RaceDefinition fromJson(const json::Json &value);
    static RaceDefinition fromText(std::string_view text);
    json::Json toJson() const { return json::encodeFields(*this); }
};

} // namespace quendal

template <> struct std::hash<quendal::RaceDefinition> {
    std::size_t operator()(const quendal::RaceDefinition &d) const { return std::hash<std::string>{}(d.id); }
};
