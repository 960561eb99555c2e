pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic as Basic
import Quendal

// "Public race": the connection, the learners waiting with their leagues, the countdown to the
// start, after 40 s alone the offer of practice rivals, "Find another race" after a race, and
// "Cancel" with the level, mode and server. The race screen opens when the race starts.
//
//   stack.push(raceSearchPage, { env: playEnv.race, level: "A1", mode: RaceEntryModel.Mixed })
Rectangle {
    id: root
    objectName: "race.searchView"

    required property RaceEnvironment env
    // The level code and the mode (a RaceEntryModel mode) searched for.
    required property string level
    required property int mode
    property NavigationStack stack: null
    property ThemePalette colors: Theme.colors
    readonly property string title: qsTr("Public race")
    readonly property RaceSearchModel model: search

    color: colors.background
    implicitWidth: 390
    implicitHeight: 844

    RaceSearchModel {
        id: search
        env: root.env
        onRaceReady: Qt.callLater(root.openRace)
        onDismissRequested: if (root.stack) root.stack.pop()
    }
    Component {
        id: racePage
        RaceView {}
    }

    function openRace() {
        if (root.stack && search.hasRace)
            root.stack.push(racePage, { env: root.env, room: search })
    }

    Component.onCompleted: {
        search.open(root.level, root.mode)
        search.appear()
    }
    onVisibleChanged: if (visible) search.appear()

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
                room: search
            }
        }
        ListSection {
            objectName: "race.search.players"
            width: parent.width
            visible: search.showsPlayers
            header: qsTr("Players")

            Repeater {
                model: search.waiting
                delegate: Item {
                    id: waitingRow
                    required property var modelData
                    required property int index
                    objectName: "race.search.player." + waitingRow.modelData.id
                    width: parent ? parent.width : 0
                    implicitHeight: 44

                    Row {
                        anchors { left: parent.left; leftMargin: 16; right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
                        spacing: 10
                        Text {
                            width: Math.min(implicitWidth, parent.width - (league.visible ? league.implicitWidth + 10 : 0))
                            text: waitingRow.modelData.name
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.pixelSize: TextStyle.body
                            font.weight: Font.DemiBold
                            color: root.colors.ink
                        }
                        Text {
                            id: league
                            anchors.verticalCenter: parent.verticalCenter
                            visible: waitingRow.modelData.league !== ""
                            text: waitingRow.modelData.league
                            font.pixelSize: TextStyle.caption
                            font.weight: Font.DemiBold
                            color: waitingRow.modelData.leagueColor
                        }
                    }
                    RowSeparator {
                        visible: waitingRow.index < search.waiting.length - 1
                    }
                }
            }
            Item {
                visible: search.waiting.length === 0
                width: parent.width
                implicitHeight: 44
                Row {
                    anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
                    spacing: 10
                    Basic.BusyIndicator {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 20
                        height: 20
                        running: parent.visible && root.visible
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Looking for players …")
                        font.pixelSize: TextStyle.body
                        color: root.colors.inkSecondary
                    }
                }
            }
        }
        ListSection {
            objectName: "race.search.countdown"
            width: parent.width
            visible: search.countdownText !== ""

            Item {
                width: parent.width
                implicitHeight: 52
                Row {
                    anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
                    spacing: 12
                    SymbolImage {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "timer"
                        size: TextStyle.title3
                        color: root.colors.accent
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: search.countdownText
                        font.pixelSize: TextStyle.title3
                        font.weight: Font.Bold
                        color: root.colors.ink
                    }
                }
            }
        }
        Column {
            objectName: "race.search.practice"
            width: parent.width
            visible: search.showsPractice
            spacing: 10

            Text {
                width: parent.width
                wrapMode: Text.WordWrap
                text: qsTr("Nobody yet – keep waiting or drive against practice rivals.")
                font.pixelSize: TextStyle.subheadline
                color: root.colors.inkSecondary
            }
            SecondaryButtonStyle {
                objectName: "race.search.solo"
                width: parent.width
                text: qsTr("Drive with practice rivals")
                onClicked: search.drivePractice()
            }
            Text {
                x: 16
                width: parent.width - 32
                wrapMode: Text.WordWrap
                text: qsTr("Practice rivals do not count for points or leagues.")
                font.pixelSize: TextStyle.footnote
                color: root.colors.inkSecondary
            }
        }
        PrimaryButtonStyle {
            objectName: "race.search.again"
            visible: search.showsAgain
            width: parent.width
            text: qsTr("Find another race")
            onClicked: search.findAnother()
        }
        Column {
            width: parent.width
            spacing: 6

            ListSection {
                width: parent.width
                ListRow {
                    objectName: "race.search.cancel"
                    title: qsTr("Cancel")
                    tappable: true
                    destructive: true
                    separator: false
                    onClicked: search.cancel()
                }
            }
            Text {
                objectName: "race.search.footer"
                x: 16
                width: parent.width - 32
                wrapMode: Text.WordWrap
                text: search.footer
                font.pixelSize: TextStyle.caption2
                color: root.colors.inkSecondary
            }
        }
    }

    RaceNoContentAlert {
        anchors.fill: parent
        shown: search.noContent
        onClosed: search.noContent = false
    }
}
