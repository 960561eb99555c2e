pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// A spoken word as a coloured band over time: the reference faintly behind, the learner's own
// ribbon over it, verdict markers, playhead and scrub line. VoiceRibbonModel holds what is shown
// and turns touches into frames for the host: a tap reports its frame, a drag scrubs.
//
//   VoiceRibbonView { width: parent.width; ribbon: practice.ribbon }
Rectangle {
    id: root

    required property VoiceRibbonModel ribbon
    property ThemePalette colors: Theme.colors

    implicitWidth: 360
    implicitHeight: 170
    radius: 14
    antialiasing: true
    color: colors.card

    VoiceRibbonCanvas {
        objectName: "ribbon.canvas"
        anchors.fill: parent
        model: root.ribbon
        dark: root.colors.dark
    }
    // Touches go to the model in the canvas's own coordinates; a scroll view that takes the
    // touch over cancels a running scrub.
    MouseArea {
        objectName: "ribbon.touch"
        anchors.fill: parent
        onPressed: mouse => root.ribbon.press(mouse.x, mouse.y)
        onPositionChanged: mouse => root.ribbon.move(mouse.x, mouse.y, width, height)
        onReleased: mouse => root.ribbon.release(mouse.x, mouse.y, width, height)
        onCanceled: root.ribbon.cancel()
    }
}
