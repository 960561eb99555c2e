pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The road's options: the reference tempo, the translation on the signs, hands-free listening,
// the sound effects and the ambient sound. Each choice is written to its setting at once; the
// play screen carries it to the running road.
//
//   RoadOptionsMenu { onClosed: … }
Rectangle {
    id: root
    objectName: "road.optionsMenu"

    property ThemePalette colors: Theme.colors
    signal closed()

    width: 280
    implicitHeight: column.implicitHeight + 16
    radius: 14
    color: root.colors.card
    border.color: root.colors.border
    border.width: 1

    component Choices: Column {
        id: choices
        property ThemePalette colors: Theme.colors
        property string title
        property var labels: []
        property var values: []
        property var current
        property string name
        signal chosen(var value)
        width: parent ? parent.width : 0
        spacing: 6
        Text {
            text: choices.title
            font.pixelSize: TextStyle.footnote
            font.weight: Font.DemiBold
            color: choices.colors.inkSecondary
        }
        SegmentedPicker {
            width: parent.width
            objectName: choices.name
            title: choices.title
            labels: choices.labels
            currentIndex: choices.values.indexOf(choices.current)
            colors: choices.colors
            onChosen: index => choices.chosen(choices.values[index])
        }
    }

    Column {
        id: column
        x: 12
        y: 8
        width: root.width - 24
        spacing: 10

        Choices {
            name: "road.options.tempo"
            colors: root.colors
            title: "Reference tempo"
            labels: ["1×", "0.75×", "0.5×"]
            values: [1.0, 0.75, 0.5]
            current: SpeechSettings.playbackRate
            onChosen: value => SpeechSettings.playbackRate = value
        }
        Choices {
            name: "road.options.translation"
            colors: root.colors
            title: "Translation on the sign"
            labels: ["Always", "After answering", "Never"]
            values: ["always", "afterAnswer", "never"]
            current: RoadSettings.translationDisplay
            onChosen: value => RoadSettings.translationDisplay = value
        }
        SettingsToggleRow {
            objectName: "road.options.autoListen"
            width: parent.width
            title: "Listen automatically"
            checked: SpeechSettings.autoListen
            colors: root.colors
            onToggled: on => SpeechSettings.autoListen = on
        }
        SettingsToggleRow {
            objectName: "road.options.sounds"
            width: parent.width
            title: "Sound effects"
            checked: RoadSettings.soundsOn
            colors: root.colors
            onToggled: on => RoadSettings.soundsOn = on
        }
        SettingsToggleRow {
            objectName: "road.options.ambience"
            width: parent.width
            title: "Ambient sound"
            checked: RoadSettings.ambienceOn
            separator: false
            colors: root.colors
            onToggled: on => RoadSettings.ambienceOn = on
        }
    }
}
