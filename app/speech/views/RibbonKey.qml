pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The legend of the voice ribbon's colours: the five vowel tones and the consonants' grey. Given
// less width than it needs, its texts shrink down to 70 % and are then cut off.
Item {
    id: root

    property ThemePalette colors: Theme.colors

    readonly property var entries: [
        { tone: "front", label: "ü i" },
        { tone: "midFront", label: "ö e" },
        { tone: "back", label: "u" },
        { tone: "midBack", label: "o" },
        { tone: "open", label: "a" },
        { tone: "neutral", label: qsTranslate("Speech", "consonants") }
    ]
    readonly property real fit: width > 0 && natural.implicitWidth > width
                                ? Math.max(0.7, width / natural.implicitWidth) : 1

    implicitWidth: natural.implicitWidth
    implicitHeight: shown.implicitHeight
    clip: true

    component KeyRow: Row {
        id: keyRow

        property real textSize: TextStyle.caption2

        spacing: 12

        Repeater {
            model: root.entries
            delegate: Row {
                id: entry
                required property var modelData

                spacing: 4

                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 9
                    height: 9
                    radius: 4.5
                    antialiasing: true
                    color: SpeechPalette.tone(entry.modelData.tone, root.colors.dark)
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: entry.modelData.label
                    font.pixelSize: keyRow.textSize
                    color: root.colors.inkSecondary
                    maximumLineCount: 1
                    wrapMode: Text.NoWrap
                }
            }
        }
    }

    // Measures the legend at full size.
    KeyRow {
        id: natural
        opacity: 0
        Accessible.ignored: true
    }
    KeyRow {
        id: shown
        objectName: "ribbonKey.row"
        anchors.verticalCenter: parent.verticalCenter
        textSize: TextStyle.caption2 * root.fit
    }
}
