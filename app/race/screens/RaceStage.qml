pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The stage: the round's track scene in a rounded frame, the toast at its top, the connection
// line or error card of a race in a room at its bottom, the start countdown in its centre, and
// the Overview button at its top right.
Item {
    id: root

    required property RaceViewModel race
    property ThemePalette colors: Theme.colors

    Item {
        id: frame
        anchors { fill: parent; leftMargin: 20; rightMargin: 20 }
        clip: true

        RaceSceneView {
            objectName: "race.scene." + root.race.roundID
            anchors.fill: parent
            game: root.race.game
        }
    }
    Rectangle {
        objectName: "race.toast"
        anchors { top: frame.top; topMargin: 10; horizontalCenter: frame.horizontalCenter }
        width: toastText.implicitWidth + 24
        height: toastText.implicitHeight + 12
        radius: height / 2
        color: Qt.rgba(0, 0, 0, 0.75)
        opacity: root.race.toast !== "" ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }

        Text {
            id: toastText
            anchors.centerIn: parent
            text: root.race.toast
            textFormat: Text.PlainText
            font.pixelSize: TextStyle.footnote
            font.weight: Font.DemiBold
            color: "white"
        }
    }

    Rectangle {
        objectName: "race.connection"
        visible: root.race.connection === RaceViewModel.Reconnecting
        anchors { bottom: frame.bottom; bottomMargin: 8; horizontalCenter: frame.horizontalCenter }
        width: connectionRow.implicitWidth + 24
        height: connectionRow.implicitHeight + 12
        radius: height / 2
        color: Qt.rgba(root.colors.card.r, root.colors.card.g, root.colors.card.b, 0.95)

        Row {
            id: connectionRow
            anchors.centerIn: parent
            spacing: 8
            SymbolImage {
                anchors.verticalCenter: parent.verticalCenter
                name: "arrow.triangle.2.circlepath"
                size: TextStyle.footnote
                color: root.colors.inkSecondary
                RotationAnimation on rotation {
                    running: root.race.connection === RaceViewModel.Reconnecting
                    from: 0
                    to: 360
                    duration: 1200
                    loops: Animation.Infinite
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Connection lost – reconnecting …")
                font.pixelSize: TextStyle.footnote
                font.weight: Font.DemiBold
                color: root.colors.ink
            }
        }
    }
    ErrorCard {
        visible: root.race.connection === RaceViewModel.Failed
        anchors { left: frame.left; right: frame.right; bottom: frame.bottom; margins: 8 }
        error: root.race.connectionError
        compact: true
        retry: function() { root.race.retryConnection() }
    }

    Text {
        id: countdown
        objectName: "race.countdown"
        anchors.centerIn: frame
        visible: root.race.countdownText !== ""
        text: root.race.countdownText
        font.pixelSize: 72
        font.weight: Font.Black
        color: "white"
        style: Text.Raised
        styleColor: Qt.rgba(0, 0, 0, 0.35)
        onTextChanged: if (countdown.text !== "") pop.restart()

        ParallelAnimation {
            id: pop
            NumberAnimation { target: countdown; property: "scale"; from: 0.4; to: 1; duration: 300; easing.type: Easing.OutCubic }
            NumberAnimation { target: countdown; property: "opacity"; from: 0; to: 1; duration: 300 }
        }
    }

    Rectangle {
        anchors { top: frame.top; right: frame.right; margins: 8 }
        width: overviewRow.implicitWidth + 20
        height: overviewRow.implicitHeight + 12
        radius: height / 2
        color: Qt.rgba(root.colors.card.r, root.colors.card.g, root.colors.card.b, 0.92)

        Row {
            id: overviewRow
            anchors.centerIn: parent
            spacing: 4
            SymbolImage {
                anchors.verticalCenter: parent.verticalCenter
                name: "map"
                size: TextStyle.caption
                color: root.colors.ink
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Overview")
                font.pixelSize: TextStyle.caption
                font.weight: Font.DemiBold
                color: root.colors.ink
            }
        }
        MouseArea {
            objectName: "race.overview"
            anchors.fill: parent
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("Overview")
            onClicked: root.race.overview()
        }
    }
}
