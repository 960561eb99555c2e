pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// One player of the room: the car colour, the name (bold and "you" for the learner), the note of
// a different app version, the host's badge and one trailing mark (away, offline or finished);
// faded while the player is offline or away.
Item {
    id: root

    // {id, name, color, self, host, versionNote, mark, faded}
    required property var player
    property bool separator: true
    property ThemePalette colors: Theme.colors

    objectName: "race.lobby.player." + root.player.id
    implicitHeight: Math.max(44, lines.implicitHeight + 20)
    opacity: root.player.faded ? 0.6 : 1

    Row {
        id: row
        anchors { left: parent.left; leftMargin: 16; right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
        spacing: 10

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 12
            height: 12
            radius: 6
            color: root.player.color
        }
        Column {
            id: lines
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - 22 - (badge.visible ? badge.width + 10 : 0) - (mark.visible ? mark.width + 10 : 0)
            spacing: 2

            Row {
                width: parent.width
                spacing: 6
                Text {
                    id: nameText
                    objectName: "race.lobby.player.name"
                    width: Math.min(implicitWidth, parent.width - (you.visible ? you.implicitWidth + 6 : 0))
                    text: root.player.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: TextStyle.body
                    font.weight: root.player.self ? Font.Bold : Font.Normal
                    color: root.colors.ink
                }
                Text {
                    id: you
                    anchors.baseline: nameText.baseline
                    visible: root.player.self
                    text: qsTr("you")
                    font.pixelSize: TextStyle.caption
                    color: root.colors.inkTertiary
                }
            }
            Text {
                objectName: "race.lobby.player.version." + root.player.id
                width: parent.width
                visible: root.player.versionNote !== ""
                text: root.player.versionNote
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                font.pixelSize: TextStyle.caption2
                color: root.colors.warning
            }
        }
        Rectangle {
            id: badge
            objectName: "race.lobby.host"
            visible: root.player.host
            anchors.verticalCenter: parent.verticalCenter
            width: hostText.implicitWidth + 14
            height: hostText.implicitHeight + 4
            radius: height / 2
            color: root.colors.accentSoft

            Text {
                id: hostText
                anchors.centerIn: parent
                text: qsTr("Host")
                font.pixelSize: TextStyle.caption
                font.weight: Font.DemiBold
                color: root.colors.accent
            }
        }
        Item {
            id: mark
            visible: root.player.mark !== ""
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(away.visible ? away.implicitWidth : 0, symbol.visible ? symbol.width : 0)
            height: Math.max(away.implicitHeight, symbol.height)

            Text {
                id: away
                objectName: "race.lobby.away." + root.player.id
                anchors.centerIn: parent
                visible: root.player.mark === "away"
                text: qsTr("away")
                font.pixelSize: TextStyle.caption
                font.weight: Font.DemiBold
                color: root.colors.inkTertiary
            }
            SymbolImage {
                id: symbol
                anchors.centerIn: parent
                visible: root.player.mark === "offline" || root.player.mark === "finished"
                name: root.player.mark === "offline" ? "wifi.slash" : "flag.checkered"
                size: TextStyle.body
                color: root.player.mark === "offline" ? root.colors.inkTertiary : root.colors.inkSecondary
            }
        }
    }
    RowSeparator {
        visible: root.separator
    }
}
