pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Quendal

// The row that plays the learner's take: "Me" (or "Stop" while a single pass plays), an optional
// "Reference" button, and a repeat toggle that plays the same span looped.
//
//   PlaybackBar { player: takePlayer; range: [0.3, 0.9]; referenceHandler: function() { … } }
Item {
    id: root

    property QtObject player: null
    // [start, end] in seconds, or undefined for the whole file.
    property var range
    // Called by the "Reference" button; without one the button is left out.
    property var referenceHandler: null
    property ThemePalette colors: Theme.colors
    readonly property PlaybackBarModel model: bar

    implicitWidth: 358
    implicitHeight: 52

    PlaybackBarModel {
        id: bar
        player: root.player
        range: root.range
    }

    Row {
        id: row
        anchors.fill: parent
        spacing: 10

        readonly property real shared: (width - repeat.width - spacing * (reference.visible ? 2 : 1))
                                        / (reference.visible ? 2 : 1)

        PrimaryButtonStyle {
            id: play
            objectName: "playback.play"
            width: row.shared
            text: bar.playTitle
            systemImage: bar.playSymbol
            onClicked: bar.play()
        }
        SecondaryButtonStyle {
            id: reference
            objectName: "playback.reference"
            width: row.shared
            visible: typeof root.referenceHandler === "function"
            text: qsTr("Reference")
            systemImage: "speaker.wave.2.fill"
            onClicked: root.referenceHandler()
        }
        T.Button {
            id: repeat
            objectName: "playback.repeat"
            implicitWidth: 24 + 28
            implicitHeight: 52
            Accessible.name: bar.repeatName

            contentItem: SymbolImage {
                objectName: "playback.repeatSymbol"
                name: "repeat"
                size: TextStyle.body
                font.weight: Font.DemiBold
                color: bar.looping ? root.colors.accent : root.colors.ink
            }
            background: Rectangle {
                radius: 14
                antialiasing: true
                color: root.colors.secondaryFill

                PressTint {
                    anchors.fill: parent
                    radius: 14
                    pressed: repeat.pressed
                    pressedOpacity: 0.08
                    color: root.colors.ink
                }
            }
            onClicked: bar.toggleRepeat()
        }
    }
}
