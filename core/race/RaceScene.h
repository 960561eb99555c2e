#pragma once
// The race track scene as a pure frame model. It holds the racers, the station numbers and
// where each car stands or drives to; from those and the scene clock it computes every sprite of
// a frame: the track's fixed drawing (RaceTrackDrawing: backdrop, road, start and finish), one
// badge and stripe per station, the cars with their name tags and the ring around the own car,
// short effects (a cross, an emoji, confetti), and a camera that follows the own car or shows
// the whole track. It holds no race logic: it is told where each
// car should be, as a station progress, and animates the cars there. Nothing is drawn before
// the first presentation; values given before are kept and drawn by the build. The camera's
// scale is the world's points per view point (above 1: zoomed out).
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/race/RaceSceneArt.h"
#include "core/race/RaceSpriteGroups.h"
#include "core/race/RaceTrack.h"
#include "core/race/RaceTrackDrawing.h"
#include "core/scene/ParticleEmitter.h"
#include "core/scene/SceneSprite.h"

namespace quendal {

class RaceScene {
public:
    struct Player {
        std::string id;
        std::string name;  // shown on the tag
        std::string color; // a colour name for raceColor()
        bool isSelf = false;
        bool isGhost = false;
        int lane = 0;
        bool operator==(const Player &) const = default;
    };

    static constexpr double kWorldWidth = 780;
    static constexpr double kCarSpeed = 170;  // points per second
    static constexpr double kSlowStretch = 30; // a car slows down over its last points
    static constexpr double kMaxStep = 0.05;  // seconds of driving per frame at most
    static constexpr double kCameraEase = 0.45;
    static constexpr double kFollow = 0.08; // of the way to the focus point per frame
    static constexpr double kLabelOffset = RaceTrackDrawing::kLabelOffset;

    // Sprite groups (the high half of a sprite's id).
    using Group = RaceSpriteGroups::Group;
    using enum RaceSpriteGroups::Group;

    RaceScene(RaceSceneArt &art, std::uint64_t seed, double width = 390, double height = 520);

    // The racers in lane order and the station numbers; forgets where every car was. Rebuilds
    // once built.
    void setRacers(std::vector<Player> players, std::vector<std::int64_t> stationNumbers);
    // The word an absent racer's tag ends with.
    void setAwayWord(std::string word) { m_awayWord = std::move(word); }

    // The view shows the scene: the first time it builds the track and everything on it.
    void present();
    void resize(double width, double height);
    // One frame at `t` seconds on the scene clock: moves the cars and the camera, runs the
    // effects, and gives every sprite (nothing before the first presentation).
    const SceneFrame &frame(double t);

    void rebuild();
    // Drives a car towards where it waits having passed `progress` stations (0: behind the
    // start line, count + 1: past the finish); returns the expected driving time in seconds.
    double move(const std::string &id, int progress);
    // Puts a car there at once.
    void place(const std::string &id, int progress);
    // The mistakes on a racer's tag (none or 0: only the name).
    void setMarks(const std::string &id, std::optional<int> count);
    void setAbsent(const std::string &id, bool absent);
    // The highlighted station, 1-based; none clears. Kept across rebuilds.
    void highlight(std::optional<int> station);
    // Zooms out to the whole track for `seconds`, then follows the own car again.
    void showOverview(double seconds);
    void cross(const std::string &id);
    void emoji(const std::string &id, const std::string &text);
    void confetti();

    // ---- Inspection
    struct CarView {
        double s = 0;
        double target = 0;
        int lane = 0;
        double alpha = 1;
        std::string tag;
        double tagWidth = 0;
        ScenePoint position;
        double heading = 0;
    };
    bool isBuilt() const { return m_built; }
    const std::optional<RaceTrack> &track() const { return m_track; }
    const std::vector<Player> &players() const { return m_players; }
    std::optional<CarView> car(const std::string &id) const;
    ScenePoint cameraPosition() const { return {m_camX, m_camY}; }
    double cameraScale() const { return m_camScale; }
    bool cameraBusy() const { return m_camAction.has_value(); }
    std::optional<int> highlighted() const { return m_highlight; }
    double overviewUntil() const { return m_overviewUntil; }
    ScenePoint focusPoint() const;
    int effectCount() const { return int(m_effects.size()); }
    int confettiCount() const { return int(m_confetti.size()); }
    const SceneFrame &lastFrame() const { return m_frame; }
    // Where a label of the track is centred: below the road on the first row, above on the others.
    ScenePoint labelPoint(double s, double offset) const;

private:
    struct Car {
        double s = 0;
        double target = 0;
        int lane = 0;
        double alpha = 1;
        std::string tag; // the tag's text and width, fixed while the tag lives
        double tagWidth = 0;
    };
    struct CameraAction {
        std::optional<double> start; // set by the first frame that runs it
        double fromX = 0, fromY = 0, fromScale = 1;
        double toX = 0, toY = 0, toScale = 1;
    };
    struct Effect {
        bool isCross = true;
        std::string text;
        double x = 0, y = 0;
        RaceTextSize size;
        std::optional<double> start;
        std::uint32_t serial = 0;
    };
    struct Confetti {
        ParticleEmitter emitter;
        std::uint32_t group = 0;
        std::optional<double> start;
        double last = 0;
    };
    using Pose = RaceTrackDrawing::Pose;

    RaceSceneArt &m_art;
    SceneRandom m_random;
    double m_width;
    double m_height;
    std::string m_awayWord = "away";

    std::optional<RaceTrack> m_track;
    std::vector<std::int64_t> m_stationNumbers;
    std::vector<Player> m_players;
    std::map<std::string, int> m_at;
    std::map<std::string, int> m_marks;
    std::set<std::string> m_absent;
    bool m_built = false;
    double m_lastTime = 0;
    std::optional<int> m_highlight;
    double m_overviewUntil = 0;
    std::map<std::string, Car> m_cars;

    double m_camX = 0, m_camY = 0, m_camScale = 1;
    std::optional<CameraAction> m_camAction;
    std::optional<double> m_pulseStart; // the highlighted stripe's pulse
    std::vector<Effect> m_effects;
    std::uint32_t m_effectSerial = 0;
    std::vector<Confetti> m_confetti;
    std::uint32_t m_nextConfetti = firstConfetti;

    std::optional<RaceTrackDrawing> m_drawing; // made by every build
    SceneFrame m_frame;

    const Player *player(const std::string &id) const;
    Pose carPose(const Car &car) const;
    Car makeCar(const Player &p, double s) const;
    std::string tagText(const Player &p) const;
    void clampCamera();
    void update(double t);
    void runActions(double t);

    void appendDynamic(std::vector<SceneSprite> &out, double t) const;
    void appendCars(std::vector<SceneSprite> &out) const;
    // Where a tag of that size stands at `distance` from its car.
    ScenePoint tagPlace(const Pose &pose, double distance, double width, double height) const;
    void appendEffects(std::vector<SceneSprite> &out, double t) const;
    void appendConfetti(std::vector<SceneSprite> &out) const;
};

} // namespace quendal
