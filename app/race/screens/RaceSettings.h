#pragma once
// The race choices kept in the settings, shared by the practice setup, the Play tab's race
// entries and the room lobby: the level (the learner's, per learning language), the station
// count, the mode and the content focus, each stored under its key as the learner chose it; and
// the launch key that starts a practice race by itself. Read through here, typed; stored texts
// that name no choice read as the default. Over the store it is given. UI thread only.
#include <cstdint>

#include <QString>

#include "app/foundation/settings/LearnerSettings.h"
#include "core/race/RaceDefinition.h"
#include "core/vocabulary/Levels.h"

namespace quendal {

class AppSettings;
class LaunchHooks;

class RaceSettings {
public:
    static constexpr char kModeKey[] = "raceMode";
    static constexpr char kFocusKey[] = "raceFocus";
    static constexpr char kStartKey[] = "QuendalRaceStart";
    static constexpr char kServerKey[] = "raceServer";
    static constexpr char kHideReactionsKey[] = "raceHideReactions";
    static constexpr char kPublicLevelKey[] = "racePublicLevel";
    // The station counts offered, in order.
    static constexpr int kStationChoices[] = {10, 20, 30, 50, 100};

    RaceSettings(AppSettings &settings, LearnerSettings learner) : m_settings(settings), m_learner(learner) {}

    // The stored level text ("A1" when absent) and the level it names (A1 for any other text).
    QString levelText() const { return m_learner.level(); }
    CEFRLevel level() const;
    // The stored count as it stands (10 when absent or not a number), not clamped.
    std::int64_t stations() const;
    void setStations(std::int64_t count) const;
    // The stored raw texts ("mixed" when absent) and what they name (mixed for any other text).
    QString modeText() const;
    void setModeText(const QString &raw) const;
    RaceMode mode() const;
    QString focusText() const;
    void setFocusText(const QString &raw) const;
    RaceFocus focus() const;

    // The level chosen for public races as stored; empty: the learner's level.
    QString publicLevelText() const;
    void setPublicLevelText(const QString &raw) const;

    // The race server setting as stored (the built-in endpoint when absent).
    QString server() const;
    // "Server: " and the host of that address, or the setting itself when it names none.
    QString serverLine() const;
    // Other players' horns and emojis hidden in races (off when absent).
    bool hideReactions() const;
    void setHideReactions(bool hidden) const;

    // Whether the launch key asks for a race; true only once per run of the app (asking marks
    // it in the run's hooks).
    bool takeStartHook(LaunchHooks &run) const;

private:
    QString rawOr(const char *name, const QString &fallback) const;

    AppSettings &m_settings;
    LearnerSettings m_learner;
};

// The level a level text names; A1 for a text that names none.
CEFRLevel raceLevel(const std::string &text);

} // namespace quendal
