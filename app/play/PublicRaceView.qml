pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// "Public race": the level of public races (the learner's until one is picked here), the mode and
// the learner's league at that level, each choice written at once; "Find a race" (only while the
// language package is ready) asks for matchmaking with searchRequested(level, mode). Behind the
// race area's requirements.
//
//   stack.push(publicPage, { env: playEnv.race })
Rectangle {
    id: root
    objectName: "race.public"

    required property RaceEnvironment env
    property NavigationStack stack: null
    // What the race gate follows: the environment's readiness unless given another.
    property Readiness readiness: root.env ? root.env.readiness : null
    property ThemePalette colors: Theme.colors
    readonly property string title: qsTr("Public race")
    readonly property PublicRaceModel model: entry

    // "Find a race": the level as stored and the stored mode (a RaceEntryModel mode), for the
    // matchmaking screen.
    signal searchRequested(string level, int mode)

    color: colors.background
    implicitWidth: 390
    implicitHeight: 844

    PublicRaceModel {
        id: entry
        env: root.env
        onSearchRequested: (level, mode) => root.searchRequested(level, mode)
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
                    footer: qsTr("Public races are always mixed (vocabulary and grammar). 20 stations. The server starts as soon as players are found; alone after 40 seconds you drive against practice rivals (no points). Points: 1st 30, 2nd 20, 3rd 12, others 6, +1 per clean station, −2 per cross.")

                    Item {
                        width: parent.width
                        implicitHeight: 52
                        Text {
                            anchors.left: parent.left
                            anchors.leftMargin: 16
                            anchors.verticalCenter: parent.verticalCenter
                            text: qsTr("Level")
                            font.pixelSize: TextStyle.body
                            color: root.colors.ink
                        }
                        SegmentedPicker {
                            objectName: "race.level"
                            anchors.right: parent.right
                            anchors.rightMargin: 16
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.min(240, parent.width - 110)
                            title: qsTr("Level")
                            labels: entry.levels
                            currentIndex: entry.levelIndex
                            onChosen: index => entry.level = entry.levels[index]
                        }
                        RowSeparator { colors: root.colors }
                    }
                    MenuPickerRow {
                        objectName: "race.mode"
                        title: qsTr("Mode")
                        labels: entry.modeLabels
                        values: entry.modeValues
                        value: entry.mode
                        onChosen: value => entry.mode = value
                    }
                    ListRow {
                        objectName: "race.league"
                        title: qsTr("Your league")
                        value: entry.leagueLine
                        separator: false
                    }
                }
                PrimaryButtonStyle {
                    objectName: "race.search"
                    width: parent.width
                    enabled: entry.packageReady
                    text: qsTr("Find a race")
                    systemImage: "flag.checkered.2.crossed"
                    onClicked: entry.search()
                }
            }
        }
    }
}
