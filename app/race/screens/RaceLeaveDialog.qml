pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// "Leave race?" as an action sheet over the race: what leaving means here, "Leave", "End race
// for everyone" (the host of a room, while the round runs) and "Stay in the race". Tapping
// beside it stays too.
Rectangle {
    id: root
    objectName: "race.leaveDialog"

    required property RaceViewModel race
    property bool shown: false
    property ThemePalette colors: Theme.colors

    signal closed()

    visible: shown
    color: Qt.rgba(0, 0, 0, 0.4)

    MouseArea {
        anchors.fill: parent
        onClicked: root.closed()
    }
    Column {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 8 }
        spacing: 8

        ListSection {
            width: parent.width
            ListRow {
                title: qsTr("Leave race?")
                detail: root.race.leaveMessage
            }
            ListRow {
                objectName: "race.leave.confirm"
                title: qsTr("Leave")
                tappable: true
                destructive: true
                separator: root.race.showsEndForEveryone
                onClicked: {
                    root.closed()
                    root.race.leave()
                }
            }
            ListRow {
                objectName: "race.leave.endForEveryone"
                visible: root.race.showsEndForEveryone
                title: qsTr("End race for everyone")
                tappable: true
                destructive: true
                separator: false
                onClicked: {
                    root.closed()
                    root.race.endForEveryone()
                }
            }
        }
        ListSection {
            width: parent.width
            ListRow {
                objectName: "race.leave.stay"
                title: qsTr("Stay in the race")
                tappable: true
                separator: false
                onClicked: root.closed()
            }
        }
    }
}
