pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The standings strip over the track: one chip per racer in the race's order, the learner's in
// the strong accent, faded for the ghost and for racers who are offline; each with its place,
// car colour, name, league, mistakes, finish flag and offline mark. The chips wrap onto a second
// line on a narrow phone rather than run past its edge.
Item {
    id: root
    objectName: "race.ranking"

    required property RaceViewModel race
    property ThemePalette colors: Theme.colors

    height: chips.height + 12

    Flow {
        id: chips
        objectName: "race.ranking.chips"
        x: 20
        y: 6
        width: root.width - 40
        spacing: 8

        Repeater {
            model: root.race.standings
            delegate: Rectangle {
                id: chip
                required property raceStandingChip modelData
                readonly property bool own: chip.modelData.self
                objectName: "race.chip." + chip.modelData.id
                width: content.width + 18
                height: content.height + 10
                radius: height / 2
                color: own ? root.colors.accentFill : root.colors.card
                opacity: chip.modelData.faded ? 0.55 : 1

                Row {
                    id: content
                    anchors.centerIn: parent
                    spacing: 6

                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: chip.modelData.place
                        font.pixelSize: TextStyle.caption
                        font.weight: Font.Bold
                        color: chip.own ? "white" : root.colors.inkTertiary
                    }
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 9
                        height: 9
                        radius: 4.5
                        color: chip.modelData.color
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: chip.modelData.name
                        textFormat: Text.PlainText
                        font.pixelSize: TextStyle.caption
                        font.weight: Font.DemiBold
                        color: chip.own ? "white" : root.colors.ink
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: chip.modelData.league !== ""
                        text: chip.modelData.league
                        font.pixelSize: TextStyle.caption2
                        font.weight: Font.Bold
                        color: chip.modelData.league !== "" ? chip.modelData.leagueColor : "transparent"
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: chip.modelData.mistakes > 0
                        text: "✕" + chip.modelData.mistakes
                        font.pixelSize: TextStyle.caption2
                        font.weight: Font.Bold
                        color: chip.own ? "white" : root.colors.danger
                    }
                    SymbolImage {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: chip.modelData.finished
                        name: "flag.checkered"
                        size: TextStyle.caption2
                        color: chip.own ? "white" : root.colors.inkSecondary
                    }
                    SymbolImage {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: chip.modelData.offline
                        name: "wifi.slash"
                        size: TextStyle.caption2
                        color: root.colors.inkTertiary
                    }
                }
            }
        }
    }
}
