pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic as Basic
import Quendal

// The connection row of the lobby and matchmaking: a spinner while connecting or reconnecting, a
// label with its symbol once connected (searching, the race running or over), or the error card
// of a failed connection with "Try again" and "Back".
//
//   RaceStatusRow { width: parent.width; room: lobby }
Item {
    id: root

    required property RaceRoomModel room
    property ThemePalette colors: Theme.colors

    readonly property int status: root.room.status
    readonly property bool spinning: status === RaceRoomModel.Connecting || status === RaceRoomModel.Reconnecting
    readonly property bool failed: status === RaceRoomModel.Failed

    objectName: "race.status"
    implicitHeight: failed ? card.implicitHeight + 12 : Math.max(44, label.implicitHeight + 22)

    function labelText(): string {
        switch (root.status) {
        case RaceRoomModel.Connecting: return qsTr("Connecting …")
        case RaceRoomModel.Reconnecting: return qsTr("Connection lost – reconnecting …")
        case RaceRoomModel.Searching: return qsTr("Looking for players …")
        case RaceRoomModel.Finished: return qsTr("Race finished")
        case RaceRoomModel.Running: return qsTr("Race running")
        case RaceRoomModel.Connected: return qsTr("Connected")
        }
        return ""
    }
    function symbol(): string {
        switch (root.status) {
        case RaceRoomModel.Searching: return "antenna.radiowaves.left.and.right"
        case RaceRoomModel.Finished:
        case RaceRoomModel.Running: return "flag.checkered"
        case RaceRoomModel.Connected: return "checkmark.circle.fill"
        }
        return ""
    }
    function tint(): color {
        switch (root.status) {
        case RaceRoomModel.Searching:
        case RaceRoomModel.Running: return root.colors.accent
        case RaceRoomModel.Finished: return root.colors.inkSecondary
        case RaceRoomModel.Connected: return root.colors.success
        }
        return root.colors.ink
    }

    Row {
        id: label
        visible: !root.failed
        anchors { left: parent.left; leftMargin: 16; right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
        spacing: 10

        Basic.BusyIndicator {
            visible: root.spinning
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 20
            running: visible && root.visible
        }
        SymbolImage {
            visible: !root.spinning
            anchors.verticalCenter: parent.verticalCenter
            name: root.symbol()
            size: TextStyle.body
            color: root.tint()
        }
        Text {
            objectName: "race.status.text"
            anchors.verticalCenter: parent.verticalCenter
            width: label.width - 30
            text: root.labelText()
            wrapMode: Text.WordWrap
            font.pixelSize: TextStyle.body
            color: root.spinning ? root.colors.ink : root.tint()
        }
    }
    ErrorCard {
        id: card
        visible: root.failed
        anchors { left: parent.left; leftMargin: 8; right: parent.right; rightMargin: 8; top: parent.top; topMargin: 6 }
        error: root.room.statusError
        retry: function() { root.room.retry() }
        actionHandler: function(action, level) { if (action === "back") root.room.dismissRequested() }
    }
}
