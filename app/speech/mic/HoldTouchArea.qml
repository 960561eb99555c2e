pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The touch surface of a round press-and-hold control: hands every touch inside the circle to
// `gesture`, which turns it into exactly one press and one release.
MouseArea {
    id: area

    property PressGesture gesture

    containmentMask: CircleMask { target: area }
    preventStealing: true

    onPressed: mouse => area.gesture.touchBegan(Qt.point(mouse.x, mouse.y))
    onPositionChanged: mouse => area.gesture.touchMoved(Qt.point(mouse.x, mouse.y))
    onReleased: area.gesture.touchEnded()
    onCanceled: area.gesture.touchCancelled()
}
