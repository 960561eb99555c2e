pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// "Room with code": a room to create at the learner's level with the stations, mode and content
// picked here (each written at once), and the code of a room to join. "Create room" and "Join"
// (only while the language package is ready; Join from 4 characters of code) ask for the lobby
// with createRoomRequested(level, stations, mode, focus) and joinRoomRequested(code). Behind the
// race area's requirements.
//
//   stack.push(roomPage, { env: playEnv.race })
Rectangle {
    id: root
    objectName: "race.room"

    required property RaceEnvironment env
    property NavigationStack stack: null
    // What the race gate follows: the environment's readiness unless given another.
    property Readiness readiness: root.env ? root.env.readiness : null
    property ThemePalette colors: Theme.colors
    readonly property string title: qsTr("Room with code")
    readonly property PrivateRoomModel model: entry

    // "Create room": the learner's level and the room settings as stored, for the lobby.
    signal createRoomRequested(string level, int stations, string mode, string focus)
    // "Join": the typed code upper-cased, without blanks at its ends.
    signal joinRoomRequested(string code)

    color: colors.background
    implicitWidth: 390
    implicitHeight: 844

    PrivateRoomModel {
        id: entry
        env: root.env
        onCreateRoomRequested: (level, stations, mode, focus) => root.createRoomRequested(level, stations, mode, focus)
        onJoinRoomRequested: code => root.joinRoomRequested(code)
    }

    RequirementGate {
        anchors.fill: parent
        readiness: root.readiness
        area: "race"
        content: Component {
            ColumnScroll {
                centred: false
                sideInset: 20
                maxWidth: 640
                topInset: 12
                bottomInset: 12
                spacing: 18

                ListSection {
                    width: parent.width
                    header: qsTr("Create")
                    footer: qsTr("Your level, stations and mode apply to everyone in the room. Up to 6 players.")

                    ListRow {
                        objectName: "race.room.level"
                        title: qsTr("Your level")
                        value: entry.level
                    }
                    MenuPickerRow {
                        objectName: "race.stations"
                        title: qsTr("Stations")
                        labels: entry.stationLabels
                        values: entry.stationChoices
                        value: entry.stations
                        onChosen: value => entry.stations = value
                    }
                    MenuPickerRow {
                        objectName: "race.mode"
                        title: qsTr("Mode")
                        labels: entry.modeLabels
                        values: entry.modeValues
                        value: entry.mode
                        onChosen: value => entry.mode = value
                    }
                    MenuPickerRow {
                        objectName: "race.focus"
                        title: qsTr("Content")
                        labels: entry.focusLabels
                        values: entry.focusValues
                        value: entry.focus
                        separator: false
                        onChosen: value => entry.focus = value
                    }
                }
                PrimaryButtonStyle {
                    objectName: "race.createRoom"
                    width: parent.width
                    enabled: entry.packageReady
                    text: qsTr("Create room")
                    systemImage: "plus.circle.fill"
                    onClicked: entry.create()
                }

                ListSection {
                    width: parent.width
                    header: qsTr("Join")
                    footer: qsTr("Enter the six-letter code you received. Nobody has a name here – everyone appears as flag and number.")

                    Item {
                        width: parent.width
                        implicitHeight: 60
                        Row {
                            anchors.fill: parent
                            anchors.margins: 8
                            anchors.leftMargin: 16
                            anchors.rightMargin: 16
                            spacing: 10

                            Rectangle {
                                width: parent.width - join.width - 10
                                height: parent.height
                                radius: 10
                                color: root.colors.secondaryFill
                                border.width: 1
                                border.color: root.colors.border
                                antialiasing: true

                                TextInput {
                                    id: code
                                    objectName: "race.joinCode"
                                    anchors.fill: parent
                                    anchors.leftMargin: 12
                                    anchors.rightMargin: 12
                                    verticalAlignment: TextInput.AlignVCenter
                                    text: entry.joinCode
                                    onTextEdited: entry.joinCode = text
                                    font.pixelSize: TextStyle.body
                                    font.family: "monospace"
                                    color: root.colors.ink
                                    clip: true
                                    inputMethodHints: Qt.ImhUppercaseOnly | Qt.ImhNoPredictiveText
                                    EnterKey.type: Qt.EnterKeyGo
                                    onAccepted: entry.join()

                                    Text {
                                        anchors.fill: parent
                                        verticalAlignment: Text.AlignVCenter
                                        text: qsTr("Code")
                                        font: code.font
                                        color: root.colors.inkTertiary
                                        visible: code.text === ""
                                    }
                                }
                            }
                            PrimaryButtonStyle {
                                id: join
                                objectName: "race.join"
                                compact: true
                                height: parent.height
                                enabled: entry.canJoin
                                text: qsTr("Join")
                                onClicked: entry.join()
                            }
                        }
                    }
                }
            }
        }
    }
}
