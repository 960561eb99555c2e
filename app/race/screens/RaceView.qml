pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls as QQC
import Quendal

// The screen of a running race: its own top row (leave, station counter), the standings strip,
// the stage with the track and its overlays, the progress line, the horn and reactions, and the
// task area with the station card or the finish panel; the results in place of all that once the
// round shows them; the leave dialog. The first round starts when the screen first shows; each
// further round replaces it on the same screen.
//
//   stack.push(racePage, { env: playEnv.race, setup: setupModel })
//   stack.push(racePage, { env: playEnv.race, room: lobbyModel })
Rectangle {
    id: root
    objectName: "race.view"

    required property RaceEnvironment env
    // The practice setup whose race this screen drives.
    property RaceSetupModel setup: null
    // Or the lobby or matchmaking whose race (online, or with practice rivals) it drives.
    property RaceRoomModel room: null
    property NavigationStack stack: null
    property ThemePalette colors: Theme.colors
    readonly property string title: qsTr("Race")
    readonly property bool hidesBack: true
    readonly property bool hidesTabBar: true
    readonly property RaceViewModel model: raceModel
    property bool showLeave: false

    color: colors.background
    implicitWidth: 390
    implicitHeight: 844

    RaceViewModel {
        id: raceModel
        onDismissRequested: if (root.stack) root.stack.pop()
    }

    Component.onCompleted: {
        if (root.setup)
            raceModel.openFrom(root.setup)
        else if (root.room)
            root.room.openRace(raceModel)
        raceModel.appear()
    }
    onVisibleChanged: visible ? raceModel.appear() : raceModel.disappear()
    Component.onDestruction: raceModel.disappear()

    Item {
        id: top
        width: parent.width
        height: 40

        QQC.Button {
            objectName: "race.leave"
            anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
            flat: true
            Accessible.name: qsTr("Leave the race")
            contentItem: Row {
                spacing: 6
                SymbolImage {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "rectangle.portrait.and.arrow.right"
                    size: TextStyle.headline
                    color: root.colors.accent
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Leave the race")
                    font.pixelSize: TextStyle.subheadline
                    color: root.colors.accent
                }
            }
            background: Item {}
            onClicked: root.showLeave = true
        }
        Text {
            objectName: "race.stationLine"
            visible: raceModel.screen !== RaceViewModel.Loading
            anchors { right: parent.right; rightMargin: 20; verticalCenter: parent.verticalCenter }
            text: raceModel.stationLine
            font.pixelSize: TextStyle.footnote
            font.weight: Font.DemiBold
            color: root.colors.accent
        }
    }

    QQC.BusyIndicator {
        anchors.centerIn: parent
        visible: raceModel.screen === RaceViewModel.Loading
        running: visible
    }

    RaceResultView {
        anchors { top: top.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
        visible: raceModel.screen === RaceViewModel.Results
        race: raceModel
    }

    Column {
        id: racing
        visible: raceModel.screen === RaceViewModel.Racing
        anchors { top: top.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }

        RaceStandingsStrip {
            width: parent.width
            race: raceModel
        }
        RaceStage {
            width: parent.width
            // The track takes most of a tall screen, but leaves the task card room for a column of
            // options below the strip, progress line and horn row.
            height: Math.round(Math.max(160, Math.min(0.56 * racing.height, racing.height - 420)))
            race: raceModel
        }
        RaceProgressLine {
            width: parent.width
            race: raceModel
        }
        RaceHornRow {
            width: parent.width
            race: raceModel
        }
        Item {
            id: taskArea
            width: parent.width
            height: Math.max(0, racing.height - y)

            Flickable {
                anchors { fill: parent; leftMargin: 20; rightMargin: 20; bottomMargin: 6 }
                contentHeight: taskCard.height
                clip: true
                boundsBehavior: Flickable.StopAtBounds

                CardModifier {
                    id: taskCard
                    objectName: "race.task"
                    width: parent.width
                    padding: 14
                    radius: 20

                    Column {
                        width: parent.width

                        RaceStationCard {
                            width: parent.width
                            race: raceModel
                        }
                        RaceFinishPanel {
                            width: parent.width
                            race: raceModel
                        }
                    }
                }
            }
        }
    }

    RaceLeaveDialog {
        anchors.fill: parent
        shown: root.showLeave
        race: raceModel
        onClosed: root.showLeave = false
    }
}
