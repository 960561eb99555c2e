pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// A take as a row of bars with an optional marked span; a tap reports the time under the finger.
//
//   WaveformView { samples: take; duration: take.length / 16000; highlight: [1.2, 1.6]; onTapped: t => … }
Item {
    id: root

    property alias samples: canvas.samples
    // [start, end] in seconds, or undefined.
    property alias highlight: canvas.highlight
    property alias duration: canvas.duration
    property ThemePalette colors: Theme.colors

    // The time in seconds under a tap; only when the take has a length.
    signal tapped(real seconds)

    implicitWidth: 358
    implicitHeight: 72
    height: 72
    Accessible.ignored: true

    WaveformCanvas {
        id: canvas
        objectName: "waveform.canvas"
        anchors.fill: parent
        color: root.colors.accent
    }
    MouseArea {
        anchors.fill: parent
        onClicked: mouse => {
            const seconds = canvas.timeAt(mouse.x)
            if (seconds !== undefined)
                root.tapped(seconds)
        }
    }
}
