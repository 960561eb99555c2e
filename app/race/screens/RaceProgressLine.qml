pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The progress line under the track: the station count, and a track with one dot per racer
// moved along by the stations it has passed (the ghost's faded).
Item {
    id: root

    required property RaceViewModel race
    property ThemePalette colors: Theme.colors

    height: 30

    Row {
        anchors { left: parent.left; right: parent.right; top: parent.top; leftMargin: 20; rightMargin: 20; topMargin: 6 }
        height: 24
        spacing: 10

        Text {
            id: count
            anchors.verticalCenter: parent.verticalCenter
            text: root.race.stationCountText
            font.pixelSize: TextStyle.caption
            font.weight: Font.DemiBold
            color: root.colors.inkSecondary
        }
        Item {
            id: track
            objectName: "race.progress"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - count.width - parent.spacing
            height: 12

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                height: 6
                radius: 3
                color: root.colors.secondaryFill
            }
            Repeater {
                model: root.race.standings
                delegate: Rectangle {
                    id: dot
                    required property raceStandingChip modelData
                    x: (track.width - 12) * dot.modelData.progress
                    width: 12
                    height: 12
                    radius: 6
                    color: dot.modelData.color
                    border.width: 1.5
                    border.color: root.colors.background
                    opacity: dot.modelData.ghost ? 0.6 : 1
                }
            }
        }
    }
}
