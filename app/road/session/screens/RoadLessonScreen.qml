import QtQuick
import Quendal

// The lesson's drive step: the road's play screen over the lesson's road; "Continue" on its
// summary hands the stars to the lesson.
//
//   Loader { source: road.screen } with { road: lessonRoad }
RoadGameView {
    required property RoadLessonRoad road
    model: road.game
}
