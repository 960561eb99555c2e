/*
 * Copies a run into a plain value the scene can compare and draw, then answers from that value
 * where the car is and which word is current. Instants become seconds as doubles, so position only
 * needs the same clock's `now`. SideLayout is separate: it turns a scene size and insets into the
 * measures the scenery is placed by.
 */
#include "core/road/RoadSceneState.h"

#include <algorithm>
#include <cmath>

#include "core/road/Zone.h"

namespace quendal {

namespace {

std::optional<double> seconds(const std::optional<Instant> &t)
{
    return t ? std::optional(t->referenceSeconds()) : std::nullopt;
}

} // namespace

RoadSceneState::RoadSceneState(const RoadRun &run, double mic, bool isPreview, TranslationDisplay display)
    : phase(run.phase), words(run.level.words), index(run.index), gateCount(static_cast<int>(run.level.words.size())),
      driveStart(seconds(run.driveStartedAt)), driveFrom(run.driveFrom), driveTo(run.driveTo),
      restPosition(run.restPosition), driveDuration(run.currentDriveDuration), openedAt(seconds(run.openedAt)),
      blockedAt(seconds(run.blockedAt)), arrivedAt(seconds(run.arrivedAt)), finishedAt(seconds(run.finishedAt)),
      heardSpeech(run.heardSpeech), passedBySkip(run.passedBySkip), listenOnly(!run.level.assessable),
      micLevel(quantisedMicLevel(mic)), preview(isPreview), cards(run.cards), modes(run.level.modes),
      revealed(run.revealed), translationDisplay(display)
{
    bursts.reserve(run.bursts.size());
    for (const RoadBurst &b : run.bursts)
        bursts.push_back({b.kind, b.at.referenceSeconds()});
    const Zone::Kind zone = roadZone(run.level);
    const auto found = std::find(kAllZoneKinds.begin(), kAllZoneKinds.end(), zone);
    // A zone missing from the list falls back to index 0, so region stays a valid index.
    region = found == kAllZoneKinds.end() ? 0 : static_cast<int>(found - kAllZoneKinds.begin());
}

double RoadSceneState::position(double now) const
{
    if (!driveStart)
        return restPosition;
    // The drive's progress comes from the elapsed time alone, so frames may be skipped or uneven.
    return easedRoadPosition(driveFrom, driveTo, now - *driveStart, driveDuration);
}

std::string RoadSceneState::currentWord() const
{
    if (words.empty())
        return {};
    // An index outside the list is pulled to its ends: with three words, index 3 still gives the
    // last one.
    return words[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(words.size()) - 1))];
}

double RoadSceneState::quantisedMicLevel(double level) { return std::round(level * 20.0) / 20.0; }

SideLayout::SideLayout(double w, double h, double topInset, double bottom) : width(w), height(h), top(topInset)
{
    const double usable = std::max(h - bottom, 220.0);
    const double avail = usable - topInset - 6.0;
    // The tighter direction decides. A width of 680 allows 2.0, but 318 points of usable height
    // allow only 1.0, so s is 1.0.
    s = std::min(w / 340.0, avail / 318.0);
    s = s > 1.7 ? 1.7 : std::max(s, 0.55);
    roadHeight = 92.0 * s;
    foreground = std::max(0.0, std::min(avail - 318.0 * s - 16.0, 80.0 * s));
    roadTop = usable - foreground - 92.0 * s + 6.0 * s;
    unit = std::max(0.84 * w, 300.0 * s);
    carX = 0.22 * w;
}

} // namespace quendal
