#pragma once
// The race track's fixed drawing, made once per build: the backdrop (sand, grass, a stream, laid
// out by a generator seeded with the station count), the serpentine road with its edges, lane
// dividers, kerbs and chevrons, the start line and the chequered finish with their labels; and
// where each station's stripe and badge stand, with the badge's number and its measured size.
#include <cstdint>
#include <string>
#include <vector>

#include "core/race/RaceSceneArt.h"
#include "core/race/RaceTrack.h"
#include "core/scene/SceneSprite.h"

namespace quendal {

class RaceTrackDrawing {
public:
    struct Pose {
        double x = 0, y = 0, heading = 0;
    };

    static constexpr double kLabelOffset = 16;

    // The drawing of `track`; station i's badge shows stationNumbers[i] (i + 1 where none).
    RaceTrackDrawing(RaceSceneArt &art, const RaceTrack &track, const std::vector<std::int64_t> &stationNumbers);

    // The backdrop, road and fixed marks, by z.
    const std::vector<SceneSprite> &sprites() const { return m_sprites; }
    const std::vector<Pose> &stripePoses() const { return m_stripePoses; }
    const std::vector<ScenePoint> &badgePoints() const { return m_badgePoints; }
    const std::vector<std::string> &badgeTexts() const { return m_badgeTexts; }
    const std::vector<RaceTextSize> &badgeSizes() const { return m_badgeSizes; }

    // The middle of the road at `s`.
    static Pose centreAt(const RaceTrack &track, double s);
    // Where a label of the track is centred: below the road on the first row, above on the others.
    static ScenePoint labelPoint(const RaceTrack &track, double s, double offset);

private:
    void drawBackdrop(const RaceTrack &track, std::size_t stationCount);
    void drawRoad(const RaceTrack &track);
    void drawMarks(const RaceTrack &track, const std::vector<std::int64_t> &stationNumbers);

    RaceSceneArt &m_art;
    std::vector<SceneSprite> m_sprites;
    std::vector<ScenePoint> m_badgePoints;
    std::vector<std::string> m_badgeTexts;
    std::vector<RaceTextSize> m_badgeSizes; // measured once per build
    std::vector<Pose> m_stripePoses;
};

} // namespace quendal
