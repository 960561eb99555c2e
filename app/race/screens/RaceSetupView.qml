pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// "Race against practice rivals": the learner's level, and the stations, mode and content of a
// race against the ghost and three practice rivals, each written as soon as it is picked;
// "Start race" (only while the language package is ready) opens the race, or says that the level
// has too little content. The launch key starts a race by itself.
//
//   stack.push(raceSetupPage, { env: playEnv.race })
Rectangle {
    id: root
    objectName: "race.setup"

    required property RaceEnvironment env
    property NavigationStack stack: null
    property ThemePalette colors: Theme.colors
    readonly property string title: qsTr("Race against practice rivals")
    readonly property RaceSetupModel model: setup

    color: colors.background
    implicitWidth: 390
    implicitHeight: 844

    RaceSetupModel {
        id: setup
        env: root.env
        onRaceReady: if (root.stack) root.stack.push(racePage, { env: root.env, setup: setup })
    }
    Component {
        id: racePage
        RaceView {}
    }

    function countLabels(counts): list<string> {
        const labels = []
        for (let i = 0; i < counts.length; ++i)
            labels.push(String(counts[i]))
        return labels
    }

    Component.onCompleted: setup.autoStart()
    onVisibleChanged: if (visible) setup.autoStart()

    ColumnScroll {
        anchors.fill: parent
        centred: false
        sideInset: 20
        maxWidth: 640
        topInset: 12
        bottomInset: 12
        spacing: 18

        Text {
            width: parent.width
            wrapMode: Text.WordWrap
            text: qsTr("Drive against ghosts: your last run and three practice rivals. Same track, same tasks for everyone.")
            font.pixelSize: TextStyle.subheadline
            color: root.colors.inkSecondary
        }
        ListSection {
            width: parent.width
            footer: qsTr("Without speaking: articles, meanings, gaps, right or wrong – playable on the train. Twice wrong at a station: a red cross and a short stop, never a block. Vocabulary: words, meanings, plurals, listening. Grammar: gaps, right or wrong, which sentence fits.")

            ListRow {
                objectName: "race.level"
                title: qsTr("Your level")
                value: setup.levelName
            }
            MenuPickerRow {
                objectName: "race.stations"
                title: qsTr("Stations")
                labels: root.countLabels(setup.stationChoices)
                values: setup.stationChoices
                value: setup.stations
                onChosen: value => setup.stations = value
            }
            MenuPickerRow {
                objectName: "race.mode"
                title: qsTr("Mode")
                labels: setup.modeLabels
                values: setup.modeValues
                value: setup.mode
                onChosen: value => setup.mode = value
            }
            MenuPickerRow {
                objectName: "race.focus"
                title: qsTr("Content")
                labels: setup.focusLabels
                values: setup.focusValues
                value: setup.focus
                separator: false
                onChosen: value => setup.focus = value
            }
        }
        PrimaryButtonStyle {
            objectName: "race.start"
            width: parent.width
            enabled: setup.canStart
            text: qsTr("Start race")
            onClicked: setup.start()
        }
    }

    RaceNoContentAlert {
        anchors.fill: parent
        shown: setup.noContent
        onClosed: setup.noContent = false
    }
}
