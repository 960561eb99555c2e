pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// "New room" or "Join room": the connection, the language package while it updates in the
// background, the invitation code with "Share code" and "Copy" and the room's race, the players,
// the host's "Start race" (or the guest's wait, or "Back to the race"), and "Leave room". The
// race screen opens when the server starts the race; coming back shows the lobby again.
//
//   stack.push(raceLobbyPage, { env: playEnv.race })                  // a new room
//   stack.push(raceLobbyPage, { env: playEnv.race, code: "ab12cd " })  // join, as typed
Rectangle {
    id: root
    objectName: "race.lobby"

    required property RaceEnvironment env
    // The room code to join as the learner typed it; empty: a new room.
    property string code: ""
    property NavigationStack stack: null
    property ThemePalette colors: Theme.colors
    readonly property string title: lobby.title
    readonly property RaceLobbyModel model: lobby

    color: colors.background
    implicitWidth: 390
    implicitHeight: 844

    RaceLobbyModel {
        id: lobby
        env: root.env
        onRaceReady: Qt.callLater(root.openRace)
        onDismissRequested: if (root.stack) root.stack.pop()
    }
    Component {
        id: racePage
        RaceView {}
    }

    function openRace() {
        if (root.stack && lobby.hasRace)
            root.stack.push(racePage, { env: root.env, room: lobby })
    }

    Component.onCompleted: {
        if (root.code === "")
            lobby.openCreate()
        else
            lobby.openJoin(root.code)
        lobby.appear()
    }
    onVisibleChanged: if (visible) lobby.appear()

    ColumnScroll {
        anchors.fill: parent
        centred: false
        sideInset: 20
        maxWidth: 640
        topInset: 12
        bottomInset: 12
        spacing: 18

        ListSection {
            width: parent.width
            RaceStatusRow {
                width: parent.width
                room: lobby
            }
        }
        ListSection {
            width: parent.width
            visible: lobby.packageUpdating
            SetupView {
                width: parent.width
                readiness: root.env.readiness
                intro: false
                packageOnly: true
            }
        }
        ListSection {
            objectName: "race.lobby.invitation"
            width: parent.width
            visible: lobby.code !== ""
            header: qsTr("Invitation code")
            footer: lobby.shareNote

            Text {
                objectName: "race.code"
                width: parent.width
                topPadding: 12
                bottomPadding: 6
                horizontalAlignment: Text.AlignHCenter
                text: lobby.spacedCode
                textFormat: Text.PlainText
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 20
                font.pixelSize: 34
                font.weight: Font.Black
                color: root.colors.ink
                Accessible.name: lobby.code
            }
            Item {
                width: parent.width
                height: buttons.height + 12

                Row {
                    id: buttons
                    x: 16
                    y: 6
                    width: parent.width - 32
                    spacing: 10

                    SecondaryButtonStyle {
                        objectName: "race.lobby.share"
                        width: (buttons.width - buttons.spacing) / 2
                        text: qsTr("Share code")
                        systemImage: "square.and.arrow.up"
                        onClicked: lobby.shareCode()
                    }
                    SecondaryButtonStyle {
                        objectName: "race.lobby.copy"
                        width: (buttons.width - buttons.spacing) / 2
                        text: lobby.copied ? qsTr("Copied") : qsTr("Copy")
                        systemImage: lobby.copied ? "checkmark" : "doc.on.doc"
                        onClicked: lobby.copyCode()
                    }
                }
            }
            ListRow {
                objectName: "race.lobby.race"
                title: qsTr("Race")
                value: lobby.raceLine
                separator: false
            }
        }
        ListSection {
            objectName: "race.lobby.players"
            width: parent.width
            header: qsTr("Players")

            Repeater {
                model: lobby.players
                delegate: RaceLobbyPlayerRow {
                    required property var modelData
                    required property int index
                    width: parent ? parent.width : 0
                    player: modelData
                    separator: index < lobby.players.length - 1
                }
            }
            Text {
                visible: lobby.players.length === 0
                width: parent.width
                leftPadding: 16
                topPadding: 12
                bottomPadding: 12
                text: "…"
                font.pixelSize: TextStyle.body
                color: root.colors.inkTertiary
            }
        }
        Column {
            width: parent.width
            spacing: 6
            visible: lobby.controls !== RaceLobbyModel.None

            Row {
                objectName: "race.lobby.broken"
                visible: lobby.controls === RaceLobbyModel.Broken
                width: parent.width
                spacing: 8
                SymbolImage {
                    id: brokenSymbol
                    name: "exclamationmark.triangle.fill"
                    size: TextStyle.subheadline
                    color: root.colors.danger
                }
                Text {
                    width: parent.width - brokenSymbol.width - parent.spacing
                    wrapMode: Text.WordWrap
                    text: qsTr("This race needs a newer app version. Please update.")
                    font.pixelSize: TextStyle.subheadline
                    color: root.colors.danger
                }
            }
            PrimaryButtonStyle {
                objectName: "race.lobby.resume"
                visible: lobby.controls === RaceLobbyModel.Resume
                width: parent.width
                text: qsTr("Back to the race")
                onClicked: lobby.resume()
            }
            PrimaryButtonStyle {
                objectName: "race.lobby.start"
                visible: lobby.controls === RaceLobbyModel.Start
                enabled: lobby.canStart
                width: parent.width
                text: qsTr("Start race")
                onClicked: lobby.startRace()
            }
            Text {
                objectName: "race.lobby.running"
                visible: lobby.controls === RaceLobbyModel.Start && lobby.hostNote !== ""
                width: parent.width
                wrapMode: Text.WordWrap
                text: lobby.hostNote
                font.pixelSize: TextStyle.footnote
                color: root.colors.warning
            }
            ErrorCard {
                visible: lobby.controls === RaceLobbyModel.Start && lobby.hostError !== undefined
                width: parent.width
                error: lobby.hostError
                compact: true
            }
            Text {
                objectName: "race.lobby.waiting"
                visible: lobby.controls === RaceLobbyModel.Waiting
                width: parent.width
                wrapMode: Text.WordWrap
                text: lobby.waitingText
                textFormat: Text.PlainText
                font.pixelSize: TextStyle.subheadline
                color: root.colors.inkSecondary
            }
        }
        Text {
            objectName: "race.lobby.footer"
            x: 16
            width: parent.width - 32
            wrapMode: Text.WordWrap
            text: lobby.controlsFooter
            font.pixelSize: TextStyle.footnote
            color: root.colors.inkSecondary
        }
        Column {
            width: parent.width
            spacing: 6

            ListSection {
                width: parent.width
                ListRow {
                    objectName: "race.lobby.leave"
                    title: qsTr("Leave room")
                    tappable: true
                    destructive: true
                    separator: false
                    onClicked: lobby.leave()
                }
            }
            Text {
                objectName: "race.lobby.server"
                x: 16
                width: parent.width - 32
                wrapMode: Text.WordWrap
                text: lobby.serverLine
                font.pixelSize: TextStyle.caption2
                color: root.colors.inkSecondary
            }
        }
    }

    RaceNoContentAlert {
        anchors.fill: parent
        shown: lobby.noContent
        onClosed: lobby.noContent = false
    }
}
